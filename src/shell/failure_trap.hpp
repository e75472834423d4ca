#pragma once
// The one handler of failures: it shows the message of a handled code and says where the run
// resumes, or ends the run with the standard failure report.

#include <string>
#include <vector>

#include "base/failure.hpp"

namespace travo {

struct Session;

enum class Resume { ask_data_dir, main_menu };

// Handles a failure raised while the trap is armed. Returns where the run resumes, or throws
// ProgramExit after the standard failure report.
Resume failure_trap(Session& session, const Failure& failure);

// The report for a failure nobody handles; ends the run (throws ProgramExit with status 0).
[[noreturn]] void standard_failure_report(Session& session, const Failure& failure);
// Its closing steps alone, as Ctrl+C ends the run after "*Break*".
[[noreturn]] void end_after_report(Session& session);

// Writes the notes kept for the end of the run (Session::notes_at_exit) on standard error, once
// the terminal has been given back: the causes of the printer failures the screen told only by
// their texts.
void tell_notes(const std::vector<std::string>& notes);

// Adds to the notes for the end of the run one line for each folder whose lock the file system
// refused (HostFiles::untold_unguarded_folders): its saves went ahead unguarded.
void keep_unguarded_folders(Session& session);

}  // namespace travo
