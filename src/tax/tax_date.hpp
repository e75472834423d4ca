#pragma once
// A date as users type it into the register: "12 JUNE 1989", "3 sept 89", "1 Jan 1985",
// "12/6/1989", "12.6.89". The register keeps dates as the texts typed, so the tax rules read
// them here; a text that is none of these forms is a date that cannot be read.

#include <compare>
#include <optional>
#include <string_view>

namespace travo {

struct TaxDate {
  int year = 0;
  int month = 0;  // 1 to 12
  int day = 0;

  // clang-tidy 14 takes the 0 the defaulted comparison is made of for a null pointer.
  friend auto operator<=>(const TaxDate&,
                          const TaxDate&) = default;  // NOLINT(modernize-use-nullptr)
};

// A day, a month's name or its first three letters (SEPT too) in any case, and a year of four
// digits or of two (19xx), parted by blanks; or day, month and year in figures parted by "/"
// or by ".". The day must be one its month has.
std::optional<TaxDate> date_of_text(std::string_view text);

}  // namespace travo
