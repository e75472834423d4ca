#include "tax/tax_date.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/upper_case.hpp"

namespace travo {

namespace {

constexpr std::array<std::string_view, 12> month_names = {
    "JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
    "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool all_digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), is_digit);
}

int number_of(std::string_view digits) {
  int number = 0;
  for (const char c : digits) number = number * 10 + (c - '0');
  return number;
}

std::vector<std::string_view> parts_of(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t place = 0; place <= text.size(); ++place) {
    if (place == text.size() || text[place] == separator) {
      if (place > start || separator != ' ') parts.push_back(text.substr(start, place - start));
      start = place + 1;
    }
  }
  return parts;
}

// The month of its name, its first three letters, or SEPT; 0 for none.
int month_of_name(std::string_view word) {
  const std::string name = upper_case(word);
  if (name == "SEPT") return 9;
  for (std::size_t i = 0; i < month_names.size(); ++i) {
    const std::string_view full = month_names[i];
    if (name == full || name == full.substr(0, 3)) return static_cast<int>(i) + 1;
  }
  return 0;
}

std::optional<int> year_of(std::string_view digits) {
  if (!all_digits(digits)) return std::nullopt;
  if (digits.size() == 2) return 1900 + number_of(digits);
  if (digits.size() == 4) return number_of(digits);
  return std::nullopt;
}

std::optional<int> small_number(std::string_view digits) {
  if (!all_digits(digits) || digits.size() > 2) return std::nullopt;
  return number_of(digits);
}

int days_in(int year, int month) {
  constexpr std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[static_cast<std::size_t>(month - 1)];
}

std::optional<TaxDate> checked(std::optional<int> day, int month, std::optional<int> year) {
  if (!day || !year || month < 1 || month > 12) return std::nullopt;
  if (*day < 1 || *day > days_in(*year, month)) return std::nullopt;
  return TaxDate{*year, month, *day};
}

std::optional<TaxDate> date_in_figures(std::string_view text, char separator) {
  const std::vector<std::string_view> parts = parts_of(text, separator);
  if (parts.size() != 3) return std::nullopt;
  const std::optional<int> month = small_number(parts[1]);
  if (!month) return std::nullopt;
  return checked(small_number(parts[0]), *month, year_of(parts[2]));
}

}  // namespace

std::optional<TaxDate> date_of_text(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  for (const char separator : {'/', '.'}) {
    if (text.find(separator) != std::string_view::npos) return date_in_figures(text, separator);
  }
  const std::vector<std::string_view> words = parts_of(text, ' ');
  if (words.size() != 3) return std::nullopt;
  return checked(small_number(words[0]), month_of_name(words[1]), year_of(words[2]));
}

}  // namespace travo
