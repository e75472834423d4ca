#include "commands/year_file_on_host.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "base/code_page_437.hpp"
#include "base/failure.hpp"
#include "files/host_disk.hpp"
#include "files/host_files.hpp"
#include "files/input_file.hpp"

namespace travo {

YearOnHost read_year_on_host(const std::string& path) {
  YearOnHost year;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    year.unreadable = std::strerror(errno);
    return year;
  }
  // A folder, a device or a pipe is no year file; reading one might never end.
  if (!S_ISREG(info.st_mode)) {
    year.unreadable = S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "not a regular file";
    return year;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    year.unreadable = std::strerror(errno);
    return year;
  }
  // The file's own reading, as the load reads it: its limits and host errors hold here too.
  InputFile file(fd, std::make_shared<HostDisk>());
  std::string bytes;
  try {
    bytes = file.read_all();
  } catch (const Failure& failure) {
    year.unreadable = failure_text(failure);
    return year;
  }
  year.damage = read_year_file_bytes(bytes, year.transactions, year.header);
  return year;
}

std::string damage_text(const YearFileDamage& damage) {
  return "damaged in line " + std::to_string(damage.line) + ": " + failure_text(damage.failure);
}

std::string utf8_of_text(std::string_view text) {
  std::string utf8;
  for (const char c : text) utf8 += utf8_of_cp437(static_cast<unsigned char>(c));
  return utf8;
}

std::string printable(std::string_view argument) {
  std::string text;
  for (const char c : argument) {
    text += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
  }
  return text;
}

}  // namespace travo
