#pragma once
// A session on a scripted terminal whose drives and printer are in a sandbox, removed again at
// the end.

#include "session/session.hpp"
#include "testkit/sandbox.hpp"
#include "testkit/scripted_terminal.hpp"

namespace travo::benchmarks {

struct TemporarySession {
  TemporarySession() : session(terminal, sandbox.settings()) {}

  testkit::Sandbox sandbox;
  ScriptedTerminal terminal;
  Session session;
};

}  // namespace travo::benchmarks
