#pragma once
// The screen model read as text, for tests to compare with the rows they expect.

#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "output/screen.hpp"

namespace travo::testkit {

// The 80 character bytes of a row, blanks included.
inline std::string row_bytes(const Screen& screen, int row) {
  std::string bytes;
  bytes.reserve(screen_columns);
  for (int column = 1; column <= screen_columns; ++column) {
    bytes.push_back(static_cast<char>(screen.cell(row, column).ch));
  }
  return bytes;
}

// The row as code page 437 bytes with trailing blanks removed.
inline std::string row_text(const Screen& screen, int row) {
  std::string text = row_bytes(screen, row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Rows 1 to 25 of a screen, right-trimmed.
inline std::vector<std::string> rows_of(const Screen& screen) {
  std::vector<std::string> rows;
  for (int r = 1; r <= screen_rows; ++r) rows.push_back(row_text(screen, r));
  return rows;
}

// A screen written as text: one row per line, right-trimmed rows, trailing empty rows left out.
inline std::string screen_text(const Screen& screen) {
  std::vector<std::string> rows = rows_of(screen);
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  std::ostringstream out;
  for (const std::string& row : rows) out << row << '\n';
  return out.str();
}

// Lines each ended by a newline, as screen_text writes rows and the stream terminal a
// transcript. A line's trailing blanks are part of it.
inline std::string lines(const std::vector<std::string>& texts) {
  std::string joined;
  for (const std::string& text : texts) joined += text + "\n";
  return joined;
}

inline std::string lines(std::initializer_list<const char*> texts) {
  std::string joined;
  for (const char* text : texts) joined += std::string(text) + "\n";
  return joined;
}

}  // namespace travo::testkit
