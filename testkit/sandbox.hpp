#pragma once
// A temporary directory that stands for the whole PC of a run: every drive letter names a folder
// in it and the printer is a file in it, so that nothing a test, a fuzzer or a benchmark types
// reaches the host's own files. The directory is removed with everything in it at the end.

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "base/settings.hpp"

namespace travo::testkit {

// A fresh directory under the system's temporary directory (TMPDIR), removed at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Drive X is the folder X of the sandbox, the printer the file LPT1.PRN beside them. Only the
// drives named at the making exist; every other letter is a drive without a disk.
class Sandbox {
 public:
  explicit Sandbox(const std::string& drives = "C");

  const std::filesystem::path& path() const { return dir_.path(); }
  std::filesystem::path drive(char letter) const { return path() / std::string(1, letter); }
  std::filesystem::path printer_file() const { return path() / "LPT1.PRN"; }

  // TRAVO_DRIVE_A to TRAVO_DRIVE_Z and TRAVO_PRINTER into the sandbox, for a Session; a setting
  // given here is kept as given.
  Settings settings(std::map<std::string, std::string> given = {}) const;

 private:
  TempDir dir_;
};

// Settings of exactly these values, in place of the process environment.
Settings settings_of(std::map<std::string, std::string> values);

std::string read_bytes(const std::filesystem::path& path);
// The names of the entries of a folder, not of its folders' entries.
std::set<std::string> entry_names(const std::filesystem::path& folder);
// Writes the file anew with exactly these bytes.
void write_bytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace travo::testkit
