#include "terminfo/capabilities.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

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
  if (sequence.find("$<") == std::string::npos) return sequence;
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

namespace {

// A capability's parameters filled in by the program itself, as terminfo's tiparm fills them:
// the program makes some eight hundred sequences before its first screen (every look of the
// PC's attributes in the description's own sgr, setaf and setab), and tiparm takes some three
// thousand instructions for each. Only the common operators are known here: a capability with
// any other (%c, %s, the variables, a width or a flag) is none of these, and goes to tiparm.
class Expansion {
 public:
  explicit Expansion(const std::array<int, 9>& parameters) : parameters_(parameters) {}

  // The capability expanded, padding and all; nothing where it is not one of the common.
  std::optional<std::string> expand(std::string_view format);

 private:
  void push(int value) {
    if (depth_ < stack_.size()) stack_[depth_++] = value;
  }
  // An empty stack gives 0, as tiparm's does.
  int pop() { return depth_ > 0 ? stack_[--depth_] : 0; }
  bool arithmetic(char op);
  bool compare(char op, int x, int y);
  bool push_parameter(std::string_view format, std::size_t& at);
  bool push_number(std::string_view format, std::size_t& at);
  bool push_character(std::string_view format, std::size_t& at);
  bool operate(std::string_view format, std::size_t& at, std::string& out);

  std::array<int, 9> parameters_;
  std::array<int, 20> stack_{};
  std::size_t depth_ = 0;
  bool incremented_ = false;
};

// Skips from a branch not taken to just before the %e (when `to_else`) or the %; that ends it
// at its own level.
std::size_t skip_branch(std::string_view format, std::size_t at, bool to_else) {
  int level = 0;
  for (++at; at < format.size(); ++at) {
    if (format[at] != '%' || ++at >= format.size()) continue;
    const char c = format[at];
    if (c == '?') {
      ++level;
    } else if (c == ';') {
      if (level == 0) return at;
      --level;
    } else if (c == 'e' && to_else && level == 0) {
      return at;
    }
  }
  return at;
}

bool Expansion::arithmetic(char op) {
  const int y = pop();
  const int x = pop();
  switch (op) {
    case '+': push(x + y); return true;
    case '-': push(x - y); return true;
    case '*': push(x * y); return true;
    case '/': push(y != 0 ? x / y : 0); return true;
    case 'm': push(y != 0 ? x % y : 0); return true;
    case '&': push(x & y); return true;
    case '|': push(x | y); return true;
    case '^': push(x ^ y); return true;
    default: return compare(op, x, y);
  }
}

bool Expansion::compare(char op, int x, int y) {
  switch (op) {
    case '=': push(x == y ? 1 : 0); return true;
    case '<': push(x < y ? 1 : 0); return true;
    case '>': push(x > y ? 1 : 0); return true;
    case 'A': push(x != 0 && y != 0 ? 1 : 0); return true;
    case 'O': push(x != 0 || y != 0 ? 1 : 0); return true;
    default: return false;
  }
}

// %p1 to %p9; `at` on the p.
bool Expansion::push_parameter(std::string_view format, std::size_t& at) {
  if (at + 1 >= format.size() || format[at + 1] < '1' || format[at + 1] > '9') return false;
  push(parameters_[static_cast<std::size_t>(format[++at] - '1')]);
  return true;
}

// %{n}, a number of digits alone; `at` on the {.
bool Expansion::push_number(std::string_view format, std::size_t& at) {
  const std::size_t end = format.find('}', at);
  if (end == std::string_view::npos || at + 1 == end || format[at + 1] < '0' ||
      format[at + 1] > '9')
    return false;
  int value = 0;
  const auto [stop, failed] = std::from_chars(format.data() + at + 1, format.data() + end, value);
  if (failed != std::errc() || stop != format.data() + end) return false;
  push(value);
  at = end;
  return true;
}

// %'c'; `at` on the first quote.
bool Expansion::push_character(std::string_view format, std::size_t& at) {
  if (at + 2 >= format.size() || format[at + 2] != '\'') return false;
  push(static_cast<unsigned char>(format[at + 1]));
  at += 2;
  return true;
}

// One operator, `at` on the character after its %; false for one not known here.
bool Expansion::operate(std::string_view format, std::size_t& at, std::string& out) {
  switch (format[at]) {
    case 'p': return push_parameter(format, at);
    case '{': return push_number(format, at);
    case '\'': return push_character(format, at);
    case 'd': {
      char digits[12];
      const auto written = std::to_chars(digits, digits + sizeof digits, pop());
      out.append(digits, written.ptr);
      return true;
    }
    case '%': out += '%'; return true;
    case 'i':
      // Once, however often it is said.
      if (!incremented_) {
        ++parameters_[0];
        ++parameters_[1];
        incremented_ = true;
      }
      return true;
    case 't':
      if (pop() == 0) at = skip_branch(format, at, true);
      return true;
    case 'e': at = skip_branch(format, at, false); return true;
    case '?':
    case ';': return true;
    case '!': push(pop() == 0 ? 1 : 0); return true;
    case '~': push(~pop()); return true;
    default: return arithmetic(format[at]);
  }
}

std::optional<std::string> Expansion::expand(std::string_view format) {
  // A format that names no parameter has them pushed for it, as termcap's did: tiparm's own.
  if (format.find('%') != std::string_view::npos && format.find("%p") == std::string_view::npos)
    return std::nullopt;
  std::string out;
  out.reserve(format.size() + 16);
  for (std::size_t at = 0; at < format.size(); ++at) {
    if (format[at] != '%') {
      out += format[at];
    } else if (++at >= format.size() || !operate(format, at, out)) {
      return std::nullopt;
    }
  }
  return out;
}

std::string filled_in(const std::string& capability, const std::array<int, 9>& p) {
  if (capability.empty()) return {};
  if (std::optional<std::string> made = Expansion(p).expand(capability)) {
    if (made->find("$<") == std::string::npos) return std::move(*made);
    return without_padding(*made);
  }
  // tiparm takes int parameters.
  const char* made =
      tiparm(capability.c_str(), p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]);
  return made == nullptr ? std::string() : without_padding(made);
}

}  // namespace

std::string parameterised(const std::string& capability, int first, int second) {
  return filled_in(capability, {first, second, 0, 0, 0, 0, 0, 0, 0});
}

std::string parameterised_with_text(const std::string& capability, const std::string& text) {
  if (capability.empty()) return {};
  // tiparm takes a %s parameter as a pointer to the text.
  const char* made = tiparm(capability.c_str(), text.c_str());
  return made == nullptr ? std::string() : without_padding(made);
}

std::string parameterised(const std::string& capability, const std::array<int, 9>& p) {
  return filled_in(capability, p);
}

}  // namespace travo
