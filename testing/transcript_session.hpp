#pragma once
// A dialogue run on the stream terminal, for what the screen cannot show: the blanks at the
// end of a line, which on the screen look just like the empty cells after it. The transcript
// has every character written and a newline at every line end.

#include <initializer_list>
#include <sstream>
#include <string>

#include "base/failure.hpp"
#include "session/session.hpp"
#include "testing/dialogue.hpp"
#include "terminal/stream_terminal.hpp"

namespace travo::testing {

class TranscriptSession {
 public:
  // The keys as the stream terminal reads them: "\n" is Enter.
  explicit TranscriptSession(const std::string& keys)
      : in_(keys), terminal_(in_, out_), session(terminal_, settings_of(dir)) {}

  // Runs an operation until it returns or the keys run out, and gives what it wrote.
  template <typename Operation>
  std::string run(Operation&& operation) {
    try {
      operation(session);
    } catch (const InputExhausted&) {
    }
    return out_.str();
  }

  std::filesystem::path drive_c() const { return dir.path() / "C"; }

  TempDir dir;

 private:
  static Settings settings_of(const TempDir& dir) {
    std::filesystem::create_directories(dir.path() / "C");
    std::map<std::string, std::string> settings;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      settings.emplace(std::string("TRAVO_DRIVE_") + letter, (dir.path() / std::string(1, letter)).string());
    }
    settings.emplace("TRAVO_PRINTER", (dir.path() / "LPT1.PRN").string());
    return Settings::from_map(std::move(settings));
  }

  std::istringstream in_;
  std::ostringstream out_;
  StreamTerminal terminal_;

 public:
  Session session;
};

// Lines of a transcript, each ended by a newline. A line's trailing blanks are part of it.
inline std::string lines(std::initializer_list<const char*> texts) {
  std::string joined;
  for (const char* text : texts) joined += std::string(text) + "\n";
  return joined;
}

}  // namespace travo::testing
