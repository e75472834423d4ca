/*
 * Builds a throwaway directory tree and the settings that point a session into it. TempDir owns
 * the directory, Sandbox adds drive folders to it, and its settings hold paths that are good only
 * while the Sandbox lives.
 */
#include "testkit/sandbox.hpp"

#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace travo::testkit {

TempDir::TempDir() {
  // mkdtemp replaces the X's in place, so the pattern must be a writable string, and afterwards it
  // holds the real name.
  std::string pattern = (std::filesystem::temp_directory_path() / "travo-sandbox-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  path_ = pattern;
}

TempDir::~TempDir() {
  // The overload with an error code reports failure without throwing, as a destructor must.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

Sandbox::Sandbox(const std::string& drives) {
  for (char letter : drives) std::filesystem::create_directory(drive(letter));
}

Settings Sandbox::settings(std::map<std::string, std::string> given) const {
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    // emplace leaves an existing key alone, so a given setting wins. All 26 letters are set, with
    // or without a folder.
    given.emplace(std::string("TRAVO_DRIVE_") + letter, drive(letter).string());
  }
  given.emplace("TRAVO_PRINTER", printer_file().string());
  return settings_of(std::move(given));
}

Settings settings_of(std::map<std::string, std::string> values) {
  return Settings(
      [values = std::move(values)](const std::string& name) -> std::optional<std::string> {
        auto it = values.find(name);
        if (it == values.end()) return std::nullopt;
        return it->second;
      });
}

std::string read_bytes(const std::filesystem::path& path) {
  // A file that cannot be opened reads as an empty string, the same as an empty file.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> entry_names(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace travo::testkit
