#include "testkit/scripted_terminal.hpp"

#include "base/failure.hpp"

namespace travo {

ScriptedTerminal& ScriptedTerminal::type(std::string_view typed) {
  for (char c : typed) {
    if (c == '\n' || c == '\r') {
      keys_.push_back(Key::character(keys::enter));
    } else {
      keys_.push_back(Key::character(static_cast<unsigned char>(c)));
    }
  }
  return *this;
}

ScriptedTerminal& ScriptedTerminal::press(Key key) {
  keys_.push_back(key);
  return *this;
}

void ScriptedTerminal::present(const Screen& screen) {
  last_ = &screen;
  if (present_observer_) present_observer_(screen);
}

void ScriptedTerminal::input_started(const Screen& screen) {
  if (observer_) observer_(screen);
  if (keep_screens_) screens_.push_back(screen);
}

Key ScriptedTerminal::read_key() {
  if (keys_.empty()) throw InputExhausted{};
  Key key = keys_.front();
  keys_.pop_front();
  return key;
}

}  // namespace travo
