#pragma once
// The save dialogue that ends every edit and the menu's S, as the tests answer it and see it:
// the keys that answer it, and the rows of a save that worked, on the screen and as the stream
// terminal writes them. The save's own tests spell the dialogue out row by row; the others,
// which pass through it, take it from here.

#include <initializer_list>
#include <string>
#include <vector>

#include "testkit/screen_text.hpp"

namespace travo::testkit {

inline const std::string save_title = "THIS PROGRAM PRINTS TO DISK BUYING AND SELLING DATA";

// The keys that answer the save of 1989: the financial year, then Enter at its "PRESS ENTER ".
inline const std::string save_answers = "1989\n\n";

// The rows of the save dialogue up to its question answered, as the screen holds them
// (right-trimmed): the title, an empty row, the year asked.
inline std::vector<std::string> save_asked_rows(const std::string& year = "1989") {
  return {save_title, "", "WHICH FINANCIAL YEAR? " + year};
}

// The rows of a save that worked, from its title to the PRESS ENTER at its end.
inline std::vector<std::string> saved_rows(const std::string& year = "1989") {
  const std::string file = "\\" + year + "BS";
  return {save_title,
          "",
          "WHICH FINANCIAL YEAR? " + year,
          file + " BEING SAVED",
          "DATA SAVED AS " + file,
          "PRESS ENTER"};
}

// The same save as the stream terminal writes it, each line ended by a newline: there the
// blanks after the title and after PRESS ENTER show.
inline std::string saved_transcript(const std::string& year = "1989") {
  std::vector<std::string> rows = saved_rows(year);
  rows.front() += ' ';
  rows.back() += ' ';
  return lines(rows);
}

// Rows, then more rows after them.
inline std::vector<std::string> followed_by(std::vector<std::string> rows,
                                            std::initializer_list<std::string> more) {
  rows.insert(rows.end(), more);
  return rows;
}

}  // namespace travo::testkit
