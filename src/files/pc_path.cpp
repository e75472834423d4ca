#include "files/pc_path.hpp"

#include "base/failure.hpp"
#include "base/upper_case.hpp"

namespace travo {

namespace {

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_separator(char c) { return c == '\\' || c == '/'; }

bool forbidden_in_path(unsigned char c) {
  if (c < 0x20) return true;
  switch (c) {
    case '"':
    case '+':
    case ',':
    case ';':
    case '<':
    case '=':
    case '>':
    case '[':
    case ']':
    case '|':
    case '*':
    case '?': return true;
    default: return false;
  }
}

bool has_drive_letter(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' && is_letter(path[0]);
}

}  // namespace

PcPath parse_pc_path(std::string_view pc_path) {
  for (std::size_t i = 0; i < pc_path.size(); ++i) {
    const char c = pc_path[i];
    if (forbidden_in_path(static_cast<unsigned char>(c))) throw Failure{FailureCode::bad_file_name};
    if (c == ':' && !(i == 1 && is_letter(pc_path[0]))) throw Failure{FailureCode::bad_file_name};
  }
  PcPath path;
  std::string_view rest = pc_path;
  if (has_drive_letter(pc_path)) {
    path.drive = upper_case(pc_path.substr(0, 1)).front();
    rest = pc_path.substr(2);
  }
  std::vector<std::string> components;
  std::size_t start = 0;
  while (start <= rest.size()) {
    std::size_t end = start;
    while (end < rest.size() && !is_separator(rest[end])) ++end;
    const std::string component = upper_case(rest.substr(start, end - start));
    if (component == "..") {
      // The root's parent is the root, as on the PC.
      if (!components.empty()) components.pop_back();
    } else if (!component.empty() && component != ".") {
      components.push_back(component);
    }
    start = end + 1;
  }
  // The last component names the file: after a separator, "." or ".." there is none.
  const std::string_view last = rest.substr(rest.find_last_of("\\/") + 1);
  if (last.empty() || last == "." || last == "..") throw Failure{FailureCode::bad_file_name};
  path.name = std::move(components.back());
  components.pop_back();
  path.directories = std::move(components);
  return path;
}

std::string eight_three_name(std::string_view component) {
  const std::string upper = upper_case(component);
  const std::size_t dot = upper.find('.');
  std::string name = upper.substr(0, dot);
  std::string extension = dot == std::string::npos ? std::string() : upper.substr(dot + 1);
  if (dot == std::string::npos && name.size() > 8) {
    extension = name.substr(8);
    name.resize(8);
  }
  if (name.size() > 8) name.resize(8);
  if (extension.size() > 3) extension.resize(3);
  return extension.empty() ? name : name + "." + extension;
}

std::string backup_name(std::string_view eight_three) {
  return std::string(eight_three.substr(0, eight_three.find('.'))) + ".BAK";
}

}  // namespace travo
