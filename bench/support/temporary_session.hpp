#pragma once
// A session on a scripted terminal whose drive C and printer are in a fresh temporary
// directory, removed again at the end.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "session/session.hpp"
#include "testing/scripted_terminal.hpp"

namespace travo::benchmarks {

class TemporaryDirectory {
 public:
  TemporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "travo-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~TemporaryDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct TemporarySession {
  TemporarySession() : session(terminal, settings_for(dir)) {}

  static Settings settings_for(const TemporaryDirectory& dir) {
    std::filesystem::create_directory(dir.path() / "C");
    return Settings::from_map({{"TRAVO_DRIVE_C", (dir.path() / "C").string()},
                               {"TRAVO_PRINTER", (dir.path() / "LPT1.PRN").string()}});
  }

  TemporaryDirectory dir;
  ScriptedTerminal terminal;
  Session session;
};

}  // namespace travo::benchmarks
