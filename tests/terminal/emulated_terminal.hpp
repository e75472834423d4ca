#pragma once
// A tiny terminal for the painter's tests: it applies the few sequences the painter sends to
// the ANSI terminals described here (xterm, vt220, the Linux console, tmux, ansi) to what it
// shows, as those terminals do: cursor addressing, the attributes and colours (SGR), the
// scrolling region with index and reverse index, erasing the screen and the line's end, the
// line-drawing set (designated with ESC ( 0, or shifted in as G1 with ^N, or SGR 11), the
// cursor's visibility and shape, the cursor moved along its row (back, on, to a column),
// characters deleted and inserted, lines deleted and inserted, the region scrolled by a count,
// and the auto margin with or without its late wrap. A sequence it does not know is kept, for the
// test to fail on.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace travo::testkit {

struct EmulatedCell {
  // The character shown, or line_drawing plus the letter of the terminal's line-drawing set.
  char32_t ch = ' ';
  int foreground = -1;  // -1: the terminal's own colour
  int background = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
};

inline constexpr char32_t line_drawing = 0x110000;

class EmulatedTerminal {
 public:
  struct Kind {
    bool auto_margins = true;
    bool wraps_late = true;
    bool erases_in_colour = true;
    bool utf8 = true;
  };

  EmulatedTerminal(int rows, int columns, Kind kind)
      : rows_(rows),
        columns_(columns),
        kind_(kind),
        cells_(static_cast<std::size_t>(rows * columns)),
        bottom_(rows - 1) {}

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  const EmulatedCell& cell(int row, int column) const {
    return cells_.at(static_cast<std::size_t>(row * columns_ + column));
  }
  int cursor_row() const { return row_; }
  int cursor_column() const { return column_; }
  bool cursor_visible() const { return cursor_visible_; }
  int cursor_shape() const { return cursor_shape_; }  // DECSCUSR's number, -1 never set
  // The cursor's colour as OSC 12 set it, empty for the terminal's own.
  const std::string& cursor_colour() const { return cursor_colour_; }
  int operating_system_commands() const { return operating_system_commands_; }
  const std::vector<std::string>& not_understood() const { return not_understood_; }
  // How often a character written at the foot of the region has scrolled it.
  int whole_screen_scrolls() const { return whole_screen_scrolls_; }

  void feed(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) at = take(bytes, at);
  }

 private:
  std::size_t take(std::string_view bytes, std::size_t at) {
    const unsigned char byte = static_cast<unsigned char>(bytes[at]);
    switch (byte) {
      case 0x1B: return escape(bytes, at);
      case '\r':
        column_ = 0;
        pending_ = false;
        return at + 1;
      case '\n': line_feed(); return at + 1;
      case '\b':
        if (column_ > 0) --column_;
        pending_ = false;
        return at + 1;
      case '\a': return at + 1;
      case 0x0E: shifted_ = true; return at + 1;
      case 0x0F: shifted_ = false; return at + 1;
      default: break;
    }
    if (byte < 0x20 || byte == 0x7F) {
      not_understood_.push_back(std::string(1, static_cast<char>(byte)));
      return at + 1;
    }
    char32_t ch = byte;
    std::size_t length = 1;
    if (kind_.utf8 && byte >= 0x80) {
      length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
      ch = byte & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
      for (std::size_t i = 1; i < length && at + i < bytes.size(); ++i)
        ch = (ch << 6) | (static_cast<unsigned char>(bytes[at + i]) & 0x3F);
    }
    const bool graphics = sgr_font_ || (shifted_ ? g1_graphics_ : g0_graphics_);
    // The font SGR 11 selects shows every byte as the PC would; the VT100's set has its letters.
    if (graphics && (sgr_font_ || (byte >= 0x5F && byte <= 0x7E))) ch = line_drawing + byte;
    print(ch);
    return at + length;
  }

  std::size_t escape(std::string_view bytes, std::size_t at) {
    if (at + 1 >= bytes.size()) {
      not_understood_.push_back("ESC at the end");
      return bytes.size();
    }
    const char next = bytes[at + 1];
    switch (next) {
      case '[': return control_sequence(bytes, at + 2);
      case ']': return operating_system_command(bytes, at + 2);
      case '(':
      case ')': {
        if (at + 2 >= bytes.size()) return bytes.size();
        const bool graphics = bytes[at + 2] == '0';
        (next == '(' ? g0_graphics_ : g1_graphics_) = graphics;
        return at + 3;
      }
      case 'D': line_feed(); return at + 2;
      case 'M': reverse_line_feed(); return at + 2;
      case 'E':
        column_ = 0;
        line_feed();
        return at + 2;
      case '=':
      case '>': return at + 2;
      default: not_understood_.push_back(std::string("ESC ") + next); return at + 2;
    }
  }

  // An operating system command, ended by BEL or ST: the cursor's colour set (12) or given
  // back (112), as xterm-compatible terminals take them.
  std::size_t operating_system_command(std::string_view bytes, std::size_t at) {
    std::string text;
    while (at < bytes.size() && bytes[at] != '\a' && bytes[at] != '\x1b')
      text.push_back(bytes[at++]);
    if (at >= bytes.size()) {
      not_understood_.push_back("OSC " + text + " unfinished");
      return at;
    }
    const std::size_t end = bytes[at] == '\a' ? at + 1 : at + 2;
    ++operating_system_commands_;
    if (text.starts_with("12;")) {
      cursor_colour_ = text.substr(3);
    } else if (text == "112") {
      cursor_colour_.clear();
    } else {
      not_understood_.push_back("OSC " + text);
    }
    return end;
  }

  std::size_t control_sequence(std::string_view bytes, std::size_t at) {
    std::string parameters;
    while (at < bytes.size() && !(bytes[at] >= 0x40 && bytes[at] <= 0x7E))
      parameters.push_back(bytes[at++]);
    if (at >= bytes.size()) {
      not_understood_.push_back("CSI " + parameters + " unfinished");
      return at;
    }
    const char final_byte = bytes[at];
    const bool is_private = !parameters.empty() && parameters[0] == '?';
    const bool has_space = !parameters.empty() && parameters.back() == ' ';
    std::vector<int> numbers;
    {
      std::string digits = parameters;
      if (is_private) digits.erase(0, 1);
      if (has_space) digits.pop_back();
      int value = -1;
      for (char c : digits) {
        if (c >= '0' && c <= '9') {
          value = (value < 0 ? 0 : value * 10) + (c - '0');
        } else if (c == ';') {
          numbers.push_back(value);
          value = -1;
        }
      }
      numbers.push_back(value);
    }
    const auto number = [&](std::size_t i, int otherwise) {
      return i < numbers.size() && numbers[i] >= 0 ? numbers[i] : otherwise;
    };
    pending_ = false;
    switch (final_byte) {
      case 'H':
      case 'f':
        row_ = clamp(number(0, 1) - 1, rows_);
        column_ = clamp(number(1, 1) - 1, columns_);
        break;
      case 'd': row_ = clamp(number(0, 1) - 1, rows_); break;
      case 'G': column_ = clamp(number(0, 1) - 1, columns_); break;
      case 'C': column_ = clamp(column_ + number(0, 1), columns_); break;
      case 'D': column_ = clamp(column_ - number(0, 1), columns_); break;
      case 'P': shift_line(-number(0, 1)); break;
      case 'L': move_lines(number(0, 1)); break;
      case 'M': move_lines(-number(0, 1)); break;
      case '@': shift_line(number(0, 1)); break;
      case 'S':
        for (int line = number(0, 1); line > 0; --line) scroll_region(true);
        break;
      case 'T':
        for (int line = number(0, 1); line > 0; --line) scroll_region(false);
        break;
      case 'r':
        top_ = clamp(number(0, 1) - 1, rows_);
        bottom_ = clamp(number(1, rows_) - 1, rows_);
        row_ = column_ = 0;
        break;
      case 'J':
        if (number(0, 0) == 2) {
          for (int r = 0; r < rows_; ++r) erase(r, 0, columns_);
        } else {
          erase(row_, column_, columns_);
          for (int r = row_ + 1; r < rows_; ++r) erase(r, 0, columns_);
        }
        break;
      case 'K':
        // 0 to the line's end, 1 from its start up to the cursor, 2 all of it.
        if (number(0, 0) == 1) {
          erase(row_, 0, column_ + 1);
        } else {
          erase(row_, number(0, 0) == 2 ? 0 : column_, columns_);
        }
        break;
      case 'X': erase(row_, column_, std::min(columns_, column_ + number(0, 1))); break;
      case 'm': select_graphic_rendition(numbers); break;
      case 'h':
      case 'l':
        if (is_private) {
          for (int mode : numbers) {
            if (mode == 25) cursor_visible_ = final_byte == 'h';
            if (mode == 7) kind_.auto_margins = final_byte == 'h';
          }
        }
        break;
      case 'q':
        if (has_space) cursor_shape_ = number(0, 0);
        break;
      case 'c':
      case 't': break;
      default: not_understood_.push_back("CSI " + parameters + final_byte);
    }
    return at + 1;
  }

  void select_graphic_rendition(const std::vector<int>& numbers) {
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      const int n = numbers[i] < 0 ? 0 : numbers[i];
      if (n == 0) {
        attributes_ = EmulatedCell{};
        sgr_font_ = false;
      } else if (n == 1) {
        attributes_.bold = true;
      } else if (n == 5) {
        attributes_.blink = true;
      } else if (n == 7) {
        attributes_.reverse = true;
      } else if (n == 10) {
        sgr_font_ = false;
      } else if (n == 11) {
        sgr_font_ = true;
      } else if (n == 22) {
        attributes_.bold = false;
      } else if (n == 25) {
        attributes_.blink = false;
      } else if (n == 27) {
        attributes_.reverse = false;
      } else if (n >= 30 && n <= 37) {
        attributes_.foreground = n - 30;
      } else if (n == 39) {
        attributes_.foreground = -1;
      } else if (n >= 40 && n <= 47) {
        attributes_.background = n - 40;
      } else if (n == 49) {
        attributes_.background = -1;
      } else if (n >= 90 && n <= 97) {
        attributes_.foreground = n - 90 + 8;
      } else if (n >= 100 && n <= 107) {
        attributes_.background = n - 100 + 8;
      } else if ((n == 38 || n == 48) && i + 2 < numbers.size() && numbers[i + 1] == 5) {
        (n == 38 ? attributes_.foreground : attributes_.background) = numbers[i + 2];
        i += 2;
      } else {
        not_understood_.push_back("SGR " + std::to_string(n));
      }
    }
  }

  static int clamp(int value, int limit) {
    return value < 0 ? 0 : value >= limit ? limit - 1 : value;
  }

  EmulatedCell erased() const {
    EmulatedCell cell;
    if (kind_.erases_in_colour) {
      cell.foreground = attributes_.foreground;
      cell.background = attributes_.background;
    }
    return cell;
  }

  void erase(int row, int from, int to) {
    for (int c = from; c < to; ++c) cells_[static_cast<std::size_t>(row * columns_ + c)] = erased();
  }

  void scroll_region(bool up) {
    if (up) {
      for (int r = top_; r < bottom_; ++r) copy_row(r + 1, r);
      erase(bottom_, 0, columns_);
    } else {
      for (int r = bottom_; r > top_; --r) copy_row(r - 1, r);
      erase(top_, 0, columns_);
    }
  }

  // The cells from the cursor to the line's end move right by `count` (inserted) or left
  // (deleted); the cells that come in are erased ones.
  void shift_line(int count) {
    const auto at = [&](int column) -> EmulatedCell& {
      return cells_[static_cast<std::size_t>(row_ * columns_ + column)];
    };
    if (count > 0) {
      for (int c = columns_ - 1; c >= column_ + count; --c) at(c) = at(c - count);
      erase(row_, column_, std::min(columns_, column_ + count));
    } else {
      for (int c = column_; c < columns_ + count; ++c) at(c) = at(c - count);
      erase(row_, std::max(column_, columns_ + count), columns_);
    }
  }

  // Lines inserted at the cursor's row (`count` more than 0) or deleted there, within the
  // scrolling region and only where the cursor is in it: the rows below move down or up, those
  // pushed past the region's foot are lost, those that come in are erased; the cursor goes to
  // the row's start, as on the VT102.
  void move_lines(int count) {
    if (row_ < top_ || row_ > bottom_) return;
    const int lines = std::min(count < 0 ? -count : count, bottom_ - row_ + 1);
    if (count > 0) {
      for (int r = bottom_; r >= row_ + lines; --r) copy_row(r - lines, r);
      for (int r = row_; r < row_ + lines; ++r) erase(r, 0, columns_);
    } else {
      for (int r = row_; r + lines <= bottom_; ++r) copy_row(r + lines, r);
      for (int r = bottom_ - lines + 1; r <= bottom_; ++r) erase(r, 0, columns_);
    }
    column_ = 0;
  }

  void copy_row(int from, int to) {
    for (int c = 0; c < columns_; ++c)
      cells_[static_cast<std::size_t>(to * columns_ + c)] =
          cells_[static_cast<std::size_t>(from * columns_ + c)];
  }

  void line_feed() {
    pending_ = false;
    if (row_ == bottom_) {
      scroll_region(true);
    } else if (row_ < rows_ - 1) {
      ++row_;
    }
  }

  void reverse_line_feed() {
    pending_ = false;
    if (row_ == top_) {
      scroll_region(false);
    } else if (row_ > 0) {
      --row_;
    }
  }

  void print(char32_t ch) {
    if (pending_ && kind_.auto_margins) {
      if (row_ == bottom_) ++whole_screen_scrolls_;
      column_ = 0;
      line_feed();
    }
    pending_ = false;
    EmulatedCell cell = attributes_;
    cell.ch = ch;
    cells_[static_cast<std::size_t>(row_ * columns_ + column_)] = cell;
    if (column_ < columns_ - 1) {
      ++column_;
    } else if (kind_.auto_margins) {
      if (kind_.wraps_late) {
        pending_ = true;
      } else {
        if (row_ == bottom_) ++whole_screen_scrolls_;
        column_ = 0;
        line_feed();
      }
    }
  }

  int rows_;
  int columns_;
  Kind kind_;
  std::vector<EmulatedCell> cells_;
  EmulatedCell attributes_;
  int row_ = 0;
  int column_ = 0;
  bool pending_ = false;
  int top_ = 0;
  int bottom_;
  bool g0_graphics_ = false;
  // The line-drawing set as G1, as the description's enacs designates it at the take-over.
  bool g1_graphics_ = true;
  bool shifted_ = false;
  bool sgr_font_ = false;
  bool cursor_visible_ = true;
  int cursor_shape_ = -1;
  std::string cursor_colour_;
  int operating_system_commands_ = 0;
  int whole_screen_scrolls_ = 0;
  std::vector<std::string> not_understood_;
};

}  // namespace travo::testkit
