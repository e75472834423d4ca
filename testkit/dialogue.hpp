#pragma once
// A fresh session on a scripted terminal, with its drives and printer in a sandbox: keys in,
// screen rows and files out. The one sandboxed session of the tests, the fuzzers and the
// benchmarks; nothing typed into it reaches the host's own files.

#include <cerrno>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/failure.hpp"
#include "files/disk.hpp"
#include "files/host_disk.hpp"
#include "session/session.hpp"
#include "testkit/sandbox.hpp"
#include "testkit/screen_text.hpp"
#include "testkit/scripted_terminal.hpp"

namespace travo::testkit {

// How a dialogue session is set up beyond its settings; the defaults are a test's.
struct DialogueSetup {
  // The drive letters that have a disk, each a folder of the sandbox.
  std::string drives = "C";
  // The screen of every input operation kept (for screen_at_wait), which a fuzzer or a
  // benchmark need not pay for.
  bool keep_screens = true;
  // The disk its files are on: the host's, or a failing one in front of it (FaultyDisk).
  std::shared_ptr<Disk> disk = std::make_shared<HostDisk>();
  // Whether a hand-over starts the base program it finds, as the program does (execv); when
  // not, it fails as if the host found no such program (ENOENT), so that no keys a fuzzer
  // types can start a program of the host's.
  bool starts_programs = true;
};

struct DialogueSession {
  explicit DialogueSession(std::map<std::string, std::string> settings = {},
                           DialogueSetup setup = {})
      : sandbox(setup.drives),
        session(terminal, sandbox.settings(std::move(settings)), std::move(setup.disk)) {
    terminal.keep_screens(setup.keep_screens);
    if (!setup.starts_programs) session.start_program = [](const std::string&) { return ENOENT; };
  }

  // Runs an operation until it returns or the scripted keys run out.
  template <typename Operation>
  void run(Operation&& operation) {
    try {
      operation(session);
    } catch (const InputExhausted&) {
    }
  }

  const Screen& screen() const { return session.console.screen(); }
  std::string row(int r) const { return row_text(screen(), r); }
  // The screen as it was when the n-th input operation began (an answer or a wait for a key;
  // 0 is the first); negative counts back from the last.
  const Screen& screen_at_wait(int n) const {
    const auto& screens = terminal.screens();
    return n >= 0 ? screens.at(static_cast<std::size_t>(n))
                  : screens.at(screens.size() - static_cast<std::size_t>(-n));
  }
  std::filesystem::path drive_c() const { return sandbox.drive('C'); }
  std::filesystem::path printer_file() const { return sandbox.printer_file(); }

  Sandbox sandbox;
  ScriptedTerminal terminal;
  Session session;
};

}  // namespace travo::testkit
