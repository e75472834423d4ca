#pragma once
// A session whose every drive and printer are inside a sandbox, removed again when the session
// ends, so that no typed path can reach the host's own files. Drives C and D are there; every
// other letter names a directory that does not exist, as a drive without a disk.

#include <cerrno>
#include <string>

#include "session/session.hpp"
#include "testkit/sandbox.hpp"
#include "testkit/scripted_terminal.hpp"

namespace travo::fuzzing {

// One run of the program: its drives, its terminal and its session. The base program is never
// started: handing over finds no program to start.
struct FuzzSession {
  FuzzSession() : session(terminal, drives.settings()) {
    session.start_program = [](const std::string&) { return ENOENT; };
  }

  testkit::Sandbox drives{"CD"};
  ScriptedTerminal terminal;
  Session session;
};

}  // namespace travo::fuzzing
