#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "base/failure.hpp"
#include "session/session.hpp"
#include "shell/failure_trap.hpp"
#include "shell/start_up.hpp"

namespace travo {

namespace {

int start_in_place(const std::string& host_path) {
  char* const argv[] = {const_cast<char*>(host_path.c_str()), nullptr};
  // The base program starts with SIGPIPE as a fresh program has it, not ignored as here; if it
  // does not start, this program goes on as before.
  struct sigaction normal {};
  normal.sa_handler = SIG_DFL;
  sigemptyset(&normal.sa_mask);
  struct sigaction kept {};
  sigaction(SIGPIPE, &normal, &kept);
  execv(host_path.c_str(), argv);
  const int error = errno;
  sigaction(SIGPIPE, &kept, nullptr);
  return error;
}

}  // namespace

void hand_over(Session& session) {
  // The base program is checked before anything is given up, so that a missing one leaves this
  // program intact.
  const std::string program = session.files.find_program(session.data_dir + "\\QVBASE");
  session.printer.close_all_files();
  session.console.terminal().restore();
  keep_unguarded_folders(session);
  tell_notes(session.notes_at_exit);
  session.notes_at_exit.clear();
  const int error =
      session.start_program ? session.start_program(program) : start_in_place(program);
  if (error == ENOMEM || error == E2BIG) throw ProgramExit{8};
  throw Failure{error == EACCES ? FailureCode::path_file_access_error
                                : FailureCode::file_not_found};
}

}  // namespace travo
