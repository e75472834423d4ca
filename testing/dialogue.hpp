#pragma once
// A fresh session on a scripted terminal, with drive C and the printer in a temporary
// directory, for dialogue tests: keys in, screen rows and files out.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/failure.hpp"
#include "session/session.hpp"
#include "testing/scripted_terminal.hpp"

namespace travo::testing {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "travo-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::string read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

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

struct DialogueSession {
  explicit DialogueSession(std::map<std::string, std::string> settings = {})
      : session(terminal, make_settings(dir, std::move(settings))) {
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
  std::filesystem::path drive_c() const { return dir.path() / "C"; }
  std::filesystem::path printer_file() const { return dir.path() / "LPT1.PRN"; }

  TempDir dir;
  ScriptedTerminal terminal;
  Session session;

 private:
  static Settings make_settings(const TempDir& dir, std::map<std::string, std::string> settings) {
    std::filesystem::create_directories(dir.path() / "C");
    // Every drive letter stands for a folder of the test, so that no dialogue reaches the
    // working directory; only drive C exists unless a test makes another.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      settings.emplace(std::string("TRAVO_DRIVE_") + letter, (dir.path() / std::string(1, letter)).string());
    }
    settings.emplace("TRAVO_PRINTER", (dir.path() / "LPT1.PRN").string());
    return Settings::from_map(std::move(settings));
  }
};

}  // namespace travo::testing
