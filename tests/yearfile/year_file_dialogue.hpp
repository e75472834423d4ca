#pragma once
// Registers, expected file bytes and a run of the menu with the failure trap, for the dialogue
// tests of save and load.

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/failure.hpp"
#include "base/upper_case.hpp"
#include "shell/start_up.hpp"
#include "testkit/names.hpp"

namespace travo::testkit {

// The same transaction as save leaves it: five fields upper case.
inline Transaction saved_form(Transaction t) {
  t.firm = upper_case(t.firm);
  t.trans_date = upper_case(t.trans_date);
  t.orig_date = upper_case(t.orig_date);
  t.bought_sold = upper_case(t.bought_sold);
  t.investor = upper_case(t.investor);
  return t;
}

inline std::vector<std::string> first_rows(const Screen& screen, int n) {
  std::vector<std::string> rows;
  for (int r = 1; r <= n; ++r) rows.push_back(row_text(screen, r));
  return rows;
}

// The session knows the year file as it now stands, as a load that found it so would leave it:
// a save over it then asks nothing, as a save over a file it never saw does.
inline void know_year_file(DialogueSession& d, const std::filesystem::path& file) {
  struct stat status {};
  if (stat(file.c_str(), &status) != 0) throw std::filesystem::filesystem_error("stat", file, {});
  d.session.year_files_seen.remember(file, identity_of(status));
}

// The run at the menu, as the shell runs it once the trap is armed, until the keys run out.
inline void run_menu(DialogueSession& d) {
  d.session.trap = TrapState::armed;
  try {
    run_from(d.session, Resume::main_menu);
  } catch (const InputExhausted&) {
  }
}

// Rows the year-file dialogues show, as the screen holds them (right-trimmed).
inline const std::string data_dir_prompt = "           WHICH DRIVE AND DIRECTORY ARE YOU USING ?";
// After a missing directory or a refused save.
inline const std::string reinsert_drive =
    "             PRESS ANY KEY AND RE-INSERT DRIVE AND DIRECTORY";
inline const std::string menu_title = std::string(27, ' ') + "ITEMS BOUGHT AND SOLD";

// Whether a row of the screen reads the text, whole: the trap's screens tell one another by
// their rows, which the trap's own tests check in full.
inline bool shows_row(const Screen& screen, const std::string& text) {
  const std::vector<std::string> rows = rows_of(screen);
  return std::find(rows.begin(), rows.end(), text) != rows.end();
}

// The row the cursor stands on: the question asked when the screen was taken.
inline std::string asked(const Screen& screen) { return row_text(screen, screen.row()); }

}  // namespace travo::testkit

namespace travo {

using testkit::asked;
using testkit::data_dir_prompt;
using testkit::first_rows;
using testkit::know_year_file;
using testkit::menu_title;
using testkit::reinsert_drive;
using testkit::run_menu;
using testkit::saved_form;
using testkit::shows_row;

}  // namespace travo
