#pragma once
// The one place that turns a PC path (drive, directories, name) into a host path and host
// errors into failure codes.

#include <string>
#include <string_view>

#include "console/settings.hpp"

namespace travo {

class HostFiles {
 public:
  explicit HostFiles(Settings settings) : settings_(std::move(settings)) {}

  // The host path of the program file named by pc_path (no extension) or pc_path + ".EXE",
  // found case-insensitively. Raises 64 for a malformed name, 75 when access is refused, 67
  // when no file can be opened, 53 for every other reason.
  std::string find_program(std::string_view pc_path) const;

 private:
  Settings settings_;
};

}  // namespace travo
