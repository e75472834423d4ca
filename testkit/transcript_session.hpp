#pragma once
// A dialogue run on the stream terminal, for what the screen cannot show: the blanks at the
// end of a line, which on the screen look just like the empty cells after it. The transcript
// has every character written and a newline at every line end.

#include <sstream>
#include <string>

#include "base/failure.hpp"
#include "session/session.hpp"
#include "terminal/stream_terminal.hpp"
#include "testkit/sandbox.hpp"
#include "testkit/screen_text.hpp"

namespace travo::testkit {

class TranscriptSession {
 public:
  // The keys as the stream terminal reads them: "\n" is Enter.
  explicit TranscriptSession(const std::string& keys)
      : in_(keys), terminal_(in_, out_), session(terminal_, sandbox.settings()) {}

  // Runs an operation until it returns or the keys run out, and gives what it wrote.
  template <typename Operation>
  std::string run(Operation&& operation) {
    try {
      operation(session);
    } catch (const InputExhausted&) {
    }
    return out_.str();
  }

  std::filesystem::path drive_c() const { return sandbox.drive('C'); }

  Sandbox sandbox;

 private:
  std::istringstream in_;
  std::ostringstream out_;
  StreamTerminal terminal_;

 public:
  Session session;
};

}  // namespace travo::testkit
