#include "terminfo/capabilities.hpp"

#include <algorithm>
#include <cstdint>

// term.h also defines a macro for every capability's long name (columns, cursor_address...):
// it is included only where no such name is used.
#include <term.h>

namespace travo {

std::string string_capability(const std::string& name) {
  const char* value = tigetstr(name.c_str());
  // A null is a capability absent or cancelled, -1 a name that is no string capability.
  if (value == nullptr || reinterpret_cast<std::intptr_t>(value) == -1) return {};
  return value;
}

int number_capability(const std::string& name) {
  // -2 is a name that is no number capability.
  return std::max(tigetnum(name.c_str()), -1);
}

bool flag_capability(const std::string& name) {
  // -1 is a name that is no flag.
  return tigetflag(name.c_str()) > 0;
}

std::string without_padding(const std::string& sequence) {
  std::string out;
  for (std::size_t i = 0; i < sequence.size(); ++i) {
    if (sequence[i] == '$' && i + 1 < sequence.size() && sequence[i + 1] == '<') {
      const std::size_t end = sequence.find('>', i);
      if (end != std::string::npos) {
        i = end;
        continue;
      }
    }
    out.push_back(sequence[i]);
  }
  return out;
}

// tiparm takes int parameters.
std::string parameterised(const std::string& capability, int first, int second) {
  if (capability.empty()) return {};
  const char* made = tiparm(capability.c_str(), first, second);
  return made == nullptr ? std::string() : without_padding(made);
}

std::string parameterised(const std::string& capability, const std::array<int, 9>& p) {
  if (capability.empty()) return {};
  const char* made =
      tiparm(capability.c_str(), p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]);
  return made == nullptr ? std::string() : without_padding(made);
}

}  // namespace travo
