#pragma once
// A fresh session on a scripted terminal, with its drives and printer in a sandbox, for
// dialogue tests: keys in, screen rows and files out.

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/failure.hpp"
#include "files/disk.hpp"
#include "files/host_disk.hpp"
#include "session/session.hpp"
#include "testkit/sandbox.hpp"
#include "testkit/scripted_terminal.hpp"

namespace travo::testkit {

// Rows 1 to 25 of a screen, right-trimmed.
inline std::vector<std::string> rows_of(const Screen& screen) {
  std::vector<std::string> rows;
  for (int r = 1; r <= screen_rows; ++r) rows.push_back(screen.row_text(r));
  return rows;
}

// A screen written as text: one row per line, right-trimmed rows, trailing empty rows left out.
inline std::string screen_text(const Screen& screen) {
  std::vector<std::string> rows = rows_of(screen);
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  std::ostringstream out;
  for (const std::string& row : rows) out << row << '\n';
  return out.str();
}

// How a dialogue session is set up beyond its settings; the defaults are a test's.
struct DialogueSetup {
  // The disk its files are on: the host's, or a failing one in front of it (FaultyDisk).
  std::shared_ptr<Disk> disk = std::make_shared<HostDisk>();
};

struct DialogueSession {
  explicit DialogueSession(std::map<std::string, std::string> settings = {},
                           DialogueSetup setup = {})
      : session(terminal, sandbox.settings(std::move(settings)), std::move(setup.disk)) {
    terminal.keep_screens(true);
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
  std::string row(int r) const { return screen().row_text(r); }
  // The screen as it was when the n-th input operation began (an answer or a wait for a key;
  // 0 is the first); negative counts back from the last.
  const Screen& screen_at_wait(int n) const {
    const auto& screens = terminal.screens();
    return n >= 0 ? screens.at(static_cast<std::size_t>(n))
                  : screens.at(screens.size() - static_cast<std::size_t>(-n));
  }
  std::filesystem::path drive_c() const { return sandbox.drive('C'); }
  std::filesystem::path printer_file() const { return sandbox.printer_file(); }

  // Only drive C exists unless a test makes another.
  Sandbox sandbox;
  ScriptedTerminal terminal;
  Session session;
};

}  // namespace travo::testkit
