#pragma once

#include "shell/failure_trap.hpp"

namespace travo {

struct Session;

// The whole run: banner, title, data directory, menu. Returns the exit status.
int start_up(Session& session);
void show_banner(Session& session);
// The data-directory prompt, the default portfolio names, then the menu until L.
void ask_data_dir(Session& session);
// The run from the given point on: every failure the armed trap handles resumes where the trap
// says, until the user leaves with L. Returns the exit status.
int run_from(Session& session, Resume where);
// The menu loop; returns when the user leaves with L.
void main_menu(Session& session);
// Menu choice B: the base program in place of this one. Returns only by a failure.
void hand_over(Session& session);

}  // namespace travo
