#include "commands/output_guard.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <variant>

#include "base/printable_text.hpp"
#include "base/upper_case.hpp"
#include "yearfile/read_year_file.hpp"

namespace travo {

namespace fs = std::filesystem;

namespace {

// The name the save gives an empty year, BS, ends in BS too.
bool ends_in(const std::string& upper, std::string_view end) {
  return upper.size() >= end.size() &&
         upper.compare(upper.size() - end.size(), end.size(), end) == 0;
}

// The rule by which summary takes a folder's files for years.
bool names_a_year(const std::string& upper) {
  return ends_in(upper, "BS") || ends_in(upper, "B.S");
}

// The backup a save keeps beside a year: the year's name part with the extension BAK (1989BS
// gives 1989BS.BAK, 1990-91B.S gives 1990-91B.BAK).
bool names_a_backup(const std::string& upper) {
  if (!ends_in(upper, ".BAK")) return false;
  const std::string stem = upper.substr(0, upper.size() - 4);
  return ends_in(stem, "BS") || ends_in(stem, "B");
}

// The refusal of a file by its name; `is` says how the output stands to it ("is", "leads to a
// file").
std::string name_refusal(const fs::path& file, std::string_view is) {
  const std::string upper = upper_case(file.filename().string());
  const std::string what = names_a_year(upper)     ? "named as a year file"
                           : names_a_backup(upper) ? "named as a year file's backup"
                                                   : "";
  if (what.empty()) return "";
  return std::string(is) + " " + what + ", which no sub-command writes";
}

// The first line of an existing regular file, as far as a year file's header could run (six
// fields of at most 255 characters); nothing for any other file.
std::optional<std::string> first_line_of(const fs::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  std::string bytes(2048, '\0');
  const ssize_t n = ::read(fd, bytes.data(), bytes.size());
  ::close(fd);
  if (n <= 0) return std::nullopt;
  bytes.resize(static_cast<std::size_t>(n));
  return bytes.substr(0, bytes.find_first_of("\r\n"));
}

// A header reads whole when the line alone is a year of no transactions, or is cut short only
// after it, where the transactions it counts would begin.
bool reads_as_year_header(const std::string& line) {
  const auto read = read_year_file_bytes(line + "\r\n");
  const auto* damage = std::get_if<YearFileDamage>(&read);
  return damage == nullptr || damage->line > 1;
}

bool same_file(const fs::path& a, const fs::path& b) {
  std::error_code error;
  return fs::equivalent(a, b, error);
}

}  // namespace

std::string why_output_is_refused(const std::string& output, const std::vector<std::string>& paths,
                                  const std::vector<std::string>& also_read) {
  const fs::path given(output);
  if (std::string why = name_refusal(given, "is"); !why.empty()) return why;
  std::error_code error;
  // The file a link leads to, where it leads to one that is there.
  const fs::path real = fs::canonical(given, error);
  if (!error) {
    if (std::string why = name_refusal(real, "leads to a file"); !why.empty()) return why;
  }
  for (const std::string& path : paths) {
    std::error_code ignored;
    if (!fs::is_directory(path, ignored) && same_file(given, path)) {
      return "is a year file the command reads, which no sub-command writes";
    }
  }
  for (const std::string& file : also_read) {
    if (same_file(given, file)) return "is a file the command reads, which it would replace";
  }
  if (const auto line = first_line_of(given); line && reads_as_year_header(*line)) {
    return "holds a year file (its first line is a year's header), which no sub-command writes";
  }
  return "";
}

bool refuse_output_onto_years(std::string_view command, const std::optional<std::string>& output,
                              const std::vector<std::string>& paths, bool on_terminal,
                              std::ostream& err, const std::vector<std::string>& also_read) {
  if (!output) return false;
  const std::string why = why_output_is_refused(*output, paths, also_read);
  if (why.empty()) return false;
  err << "travo " << command << ": " << printable(*output, on_terminal) << ": " << why << '\n';
  return true;
}

}  // namespace travo
