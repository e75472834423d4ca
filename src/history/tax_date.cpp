#include "history/tax_date.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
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

// A year as typed: four digits as they stand; two digits as the year's last two, its century
// still to be chosen (marked by a negative number, -1 to -100 for 00 to 99).
std::optional<int> year_of(std::string_view digits) {
  if (!all_digits(digits)) return std::nullopt;
  if (digits.size() == 2) return -1 - number_of(digits);
  if (digits.size() == 4) return number_of(digits);
  return std::nullopt;
}

std::optional<int> small_number(std::string_view digits) {
  if (!all_digits(digits) || digits.size() > 2) return std::nullopt;
  return number_of(digits);
}

std::optional<TaxDate> checked(std::optional<int> day, int month, int year) {
  if (!day || month < 1 || month > 12) return std::nullopt;
  if (*day < 1 || *day > days_in_month(year, month)) return std::nullopt;
  return TaxDate{year, month, *day};
}

long long days_apart(const TaxDate& date, const FinancialYear& year) {
  if (year.holds(date)) return 0;
  const long long day = day_number(date);
  return date < year.first_day() ? day_number(year.first_day()) - day
                                 : day - day_number(year.last_day());
}

// Where a two-digit year is placed: nearest to the financial year, and no later than a date
// where one is given (an acquisition comes before its disposal) and any century allows it.
struct Placing {
  std::optional<FinancialYear> near;
  std::optional<TaxDate> not_after;
};

// The date whose year ends in those two digits nearest to the financial year; of two as near,
// the earlier, since a register looks back on what was bought.
std::optional<TaxDate> nearest(std::optional<int> day, int month, int last_two,
                               const FinancialYear& near,
                               const std::optional<TaxDate>& not_after = std::nullopt) {
  const int century = near.year - ((near.year % 100) + 100) % 100;
  std::optional<TaxDate> best;
  bool best_in_time = false;
  for (const int year : {century - 100 + last_two, century + last_two, century + 100 + last_two}) {
    const std::optional<TaxDate> date = checked(day, month, year);
    if (!date) continue;
    const bool in_time = !not_after || *date <= *not_after;
    const bool nearer = !best || days_apart(*date, near) < days_apart(*best, near);
    if ((in_time && !best_in_time) || (in_time == best_in_time && nearer)) {
      best = date;
      best_in_time = in_time;
    }
  }
  return best;
}

std::optional<TaxDate> dated(std::optional<int> day, int month, std::optional<int> year,
                             const Placing& placing) {
  if (!year) return std::nullopt;
  if (*year >= 0) return checked(day, month, *year);
  if (!placing.near) return std::nullopt;
  return nearest(day, month, -1 - *year, *placing.near, placing.not_after);
}

std::optional<TaxDate> date_in_figures(std::string_view text, char separator,
                                       const Placing& placing) {
  const std::vector<std::string_view> parts = parts_of(text, separator);
  if (parts.size() != 3) return std::nullopt;
  const std::optional<int> month = small_number(parts[1]);
  if (!month) return std::nullopt;
  return dated(small_number(parts[0]), *month, year_of(parts[2]), placing);
}

std::optional<TaxDate> placed_date(std::string_view text, const Placing& placing) {
  text = outer_blanks_trimmed(text);
  for (const char separator : {'/', '.'}) {
    if (text.find(separator) != std::string_view::npos) {
      return date_in_figures(text, separator, placing);
    }
  }
  const std::vector<std::string_view> words = parts_of(text, ' ');
  if (words.size() != 3) return std::nullopt;
  return dated(small_number(words[0]), month_of_name(words[1]), year_of(words[2]), placing);
}

}  // namespace

std::optional<TaxDate> date_of_text(std::string_view text, std::optional<FinancialYear> near) {
  return placed_date(text, Placing{near, std::nullopt});
}

std::optional<TaxDate> acquisition_date_of_text(std::string_view text,
                                                std::optional<FinancialYear> near,
                                                std::optional<TaxDate> disposal) {
  return placed_date(text, Placing{near, disposal});
}

std::optional<FinancialYear> financial_year_of(const YearHeader& header) {
  const std::string_view year = outer_blanks_trimmed(header.financial_year);
  const std::optional<TaxDate> as_at = date_of_text(header.as_at_date);
  if (all_digits(year) && year.size() == 4) return FinancialYear{number_of(year)};
  if (!as_at) return std::nullopt;
  // The financial year that holds the as-at date, or that ends on it.
  const FinancialYear holding = financial_year_holding(*as_at);
  if (all_digits(year) && year.size() == 2) {
    const std::optional<TaxDate> placed =
        nearest(1, 6, number_of(year), FinancialYear{holding.year});
    if (placed) return FinancialYear{placed->year};
  }
  return holding;
}

long long day_number(const TaxDate& date) {
  // Days before the year, then before the month in it, then the day.
  const long long y = date.year - 1;
  long long days = y * 365 + y / 4 - y / 100 + y / 400;
  for (int month = 1; month < date.month; ++month) days += days_in_month(date.year, month);
  return days + date.day;
}

int days_in_month(int year, int month) {
  constexpr std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[static_cast<std::size_t>(month - 1)];
}

TaxDate day_after(const TaxDate& date) {
  if (date.month < 1 || date.month > 12) return date;
  if (date.day < days_in_month(date.year, date.month)) return {date.year, date.month, date.day + 1};
  if (date.month < 12) return {date.year, date.month + 1, 1};
  return {date.year + 1, 1, 1};
}

std::optional<TaxDate> date_of_iso_text(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const std::string_view year = text.substr(0, 4);
  const std::string_view month = text.substr(5, 2);
  const std::string_view day = text.substr(8, 2);
  if (!all_digits(year) || !all_digits(month) || !all_digits(day)) return std::nullopt;
  const TaxDate date{number_of(year), number_of(month), number_of(day)};
  if (date.year < 1 || date.month < 1 || date.month > 12) return std::nullopt;
  if (date.day < 1 || date.day > days_in_month(date.year, date.month)) return std::nullopt;
  return date;
}

std::string iso_text_of_date(const TaxDate& date) {
  std::array<char, 16> text{};
  std::snprintf(text.data(), text.size(), "%04d-%02d-%02d", date.year, date.month, date.day);
  return text.data();
}

}  // namespace travo
