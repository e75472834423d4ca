#pragma once
// A date as users type it into the register: "12 JUNE 1989", "3 sept 89", "1 Jan 1985",
// "12/6/1989", "12.6.89". The register keeps dates as the texts typed, so the history reads
// them here; a text that is none of these forms is a date that cannot be read. A year of two
// digits says nothing of its century, so it is placed by the financial year of the file that
// holds it: "5/4/08" in the register of 2007 is 5 April 2008, not 1908. The sub-commands'
// own dates (`--at`, the opening holdings, every date they write) are YYYY-MM-DD, read and
// written here too.

#include <compare>
#include <optional>
#include <string>
#include <string_view>

#include "register/year_header.hpp"

namespace travo {

struct TaxDate {
  int year = 0;
  int month = 0;  // 1 to 12
  int day = 0;

  // clang-tidy 14 takes the 0 the defaulted comparison is made of for a null pointer.
  friend auto operator<=>(const TaxDate&,
                          const TaxDate&) = default;  // NOLINT(modernize-use-nullptr)
};

// The financial year that runs from 6 April of `year` to 5 April of the next.
struct FinancialYear {
  int year = 0;

  TaxDate first_day() const { return {year, 4, 6}; }
  TaxDate last_day() const { return {year + 1, 4, 5}; }
  bool holds(const TaxDate& date) const { return first_day() <= date && date <= last_day(); }
  friend bool operator==(const FinancialYear&, const FinancialYear&) = default;
};

// The financial year that holds the date: 5 April 1990 is in 1989's, 6 April 1990 in 1990's.
inline FinancialYear financial_year_holding(const TaxDate& date) {
  return {date < TaxDate{date.year, 4, 6} ? date.year - 1 : date.year};
}

// A day, a month's name or its first three letters (SEPT too) in any case, and a year of four
// digits or of two, parted by blanks; or day, month and year in figures parted by "/" or by
// ".". The day must be one its month has. A year of two digits is taken in the century that
// puts the date nearest to the financial year `near`; with none, the date cannot be read.
std::optional<TaxDate> date_of_text(std::string_view text,
                                    std::optional<FinancialYear> near = std::nullopt);

// The same for the date of an original cost: a two-digit year is placed, among the centuries
// that put it no later than its disposal, nearest to the financial year.
std::optional<TaxDate> acquisition_date_of_text(std::string_view text,
                                                std::optional<FinancialYear> near,
                                                std::optional<TaxDate> disposal);

// The financial year a year file's header names: its year text of four digits ("1989"), or of
// two placed by the as-at date's year ("89" as at 5 APRIL 1990); else the year the as-at date
// (read with four digits) falls in. nullopt when neither tells.
std::optional<FinancialYear> financial_year_of(const YearHeader& header);

// The number of days from 1 January of year 1 to the date: how far apart two dates are.
long long day_number(const TaxDate& date);

// The days of the month, 29 for February of a leap year.
int days_in_month(int year, int month);

// The next day; a date of no month (nothing read) as it is.
TaxDate day_after(const TaxDate& date);

// A date as the sub-commands read and write it, YYYY-MM-DD ("1985-04-06"): four digits, two
// and two, a day its month has; nullopt for anything else.
std::optional<TaxDate> date_of_iso_text(std::string_view text);

// "1985-04-06"
std::string iso_text_of_date(const TaxDate& date);

}  // namespace travo
