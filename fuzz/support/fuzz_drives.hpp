#pragma once
// A session whose every drive and printer are inside one fresh temporary directory, removed
// again when the session ends, so that no typed path can reach the host's own files. Drives C
// and D are there; every other letter names a directory that does not exist, as a drive
// without a disk.

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "base/settings.hpp"
#include "session/session.hpp"
#include "testing/scripted_terminal.hpp"

namespace travo::fuzzing {

class TemporaryDrives {
 public:
  TemporaryDrives() {
    std::string pattern = (std::filesystem::temp_directory_path() / "travo-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    root_ = pattern;
    std::filesystem::create_directory(drive('C'));
    std::filesystem::create_directory(drive('D'));
  }
  ~TemporaryDrives() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  TemporaryDrives(const TemporaryDrives&) = delete;
  TemporaryDrives& operator=(const TemporaryDrives&) = delete;

  std::filesystem::path drive(char letter) const { return root_ / std::string(1, letter); }
  std::filesystem::path printer_file() const { return root_ / "LPT1.PRN"; }

  Settings settings() const {
    std::map<std::string, std::string> values;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      values.emplace(std::string("TRAVO_DRIVE_") + letter, drive(letter).string());
    }
    values.emplace("TRAVO_PRINTER", printer_file().string());
    return Settings::from_map(std::move(values));
  }

 private:
  std::filesystem::path root_;
};

// One run of the program: its drives, its terminal and its session. The base program is never
// started: handing over finds no program to start.
struct FuzzSession {
  FuzzSession() : session(terminal, drives.settings()) {
    session.start_program = [](const std::string&) { return ENOENT; };
  }

  TemporaryDrives drives;
  ScriptedTerminal terminal;
  Session session;
};

}  // namespace travo::fuzzing
