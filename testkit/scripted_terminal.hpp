#pragma once
// A terminal that plays a list of keys, for tests, fuzzing and benchmarks. Whenever the program
// waits for a key the screen can be looked at; when the keys run out the run ends.

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/terminal.hpp"

namespace travo {

class ScriptedTerminal : public Terminal {
 public:
  ScriptedTerminal() = default;
  explicit ScriptedTerminal(std::string_view typed) { type(typed); }

  // Each byte becomes a character key; "\n" and "\r" are Enter.
  ScriptedTerminal& type(std::string_view typed);
  ScriptedTerminal& press(Key key);

  void present(const Screen& screen) override;
  Key read_key() override;
  // Every scripted key counts as typed after the program asked for it, so nothing is thrown
  // away here.
  void discard_waiting_keys() override { ++discards_; }
  void bell() override { ++bells_; }
  bool is_console() const override { return console_; }
  void input_started(const Screen& screen) override;

  void set_console(bool console) { console_ = console; }
  // Called with the screen each time an input operation begins (an answer or a wait for a key).
  void on_wait(std::function<void(const Screen&)> observer) { observer_ = std::move(observer); }
  // Called with the screen each time it is presented without a key being read (a wait the
  // program tells of, a slow disk).
  void on_present(std::function<void(const Screen&)> observer) {
    present_observer_ = std::move(observer);
  }

  int bells() const { return bells_; }
  int discards() const { return discards_; }
  std::size_t keys_left() const { return keys_.size(); }
  // The screens at the start of every input operation, in order (only when keep_screens(true)).
  void keep_screens(bool keep) { keep_screens_ = keep; }
  const std::vector<Screen>& screens() const { return screens_; }
  const Screen* last_presented() const { return last_; }

 private:
  std::deque<Key> keys_;
  std::function<void(const Screen&)> observer_;
  std::function<void(const Screen&)> present_observer_;
  std::vector<Screen> screens_;
  const Screen* last_ = nullptr;
  bool console_ = true;
  bool keep_screens_ = false;
  int bells_ = 0;
  int discards_ = 0;
};

}  // namespace travo
