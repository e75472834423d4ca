#pragma once
// The sixteen colours of the PC's text screen by name, in the PC's own numbering (which is not
// the ANSI order: PC 1 is blue, ANSI 1 is red). A foreground of 16 to 31 is the same colour
// blinking.

namespace travo::colour {

inline constexpr int black = 0;
inline constexpr int blue = 1;
inline constexpr int green = 2;
inline constexpr int cyan = 3;
inline constexpr int red = 4;
inline constexpr int magenta = 5;
inline constexpr int brown = 6;
inline constexpr int white = 7;  // the normal light grey of text
inline constexpr int grey = 8;
inline constexpr int light_blue = 9;
inline constexpr int light_green = 10;
inline constexpr int light_cyan = 11;
inline constexpr int light_red = 12;
inline constexpr int light_magenta = 13;
inline constexpr int yellow = 14;
inline constexpr int bright_white = 15;

// The foreground number that shows colour c blinking.
constexpr int blinking(int c) { return c + 16; }

}  // namespace travo::colour
