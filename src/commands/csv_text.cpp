#include "commands/csv_text.hpp"

namespace travo {

std::string csv_field(std::string_view utf8) {
  if (utf8.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(utf8);
  std::string quoted = "\"";
  for (const char c : utf8) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string csv_name_field(std::string_view utf8) {
  const bool formula =
      !utf8.empty() && std::string_view("=+-@\t\r").find(utf8.front()) != std::string_view::npos;
  return formula ? csv_field("'" + std::string(utf8)) : csv_field(utf8);
}

void append_csv_row(std::string& csv, const std::vector<std::string>& fields) {
  bool first = true;
  for (const std::string& field : fields) {
    if (!first) csv += ',';
    first = false;
    csv += field;
  }
  csv += "\r\n";
}

}  // namespace travo
