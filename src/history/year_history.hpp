#pragma once
// The years as one history. Each year file's register is read once into events: every
// transaction once, its texts kept as stored and read into typed values (its dates placed near
// the file's financial year, its shares and amounts exact, each RPI with the base it is on),
// with its file, its event number, its portfolio and its holding. The years together give
// every event in date order, across the years, for whatever goes through them as time went.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "history/tax_date.hpp"
#include "numbers/decimal.hpp"
#include "register/portfolio.hpp"
#include "register/transaction_register.hpp"
#include "register/year_header.hpp"

namespace travo {

// The RPI was rebased to 100.0 in January 1987 (394.5 on the January 1974 base it replaced).
enum class RpiBase { january_1987, january_1974, unknown };

// An RPI as typed, with the base it is on: for a month before February 1987 a figure above
// 100 is on the January 1974 base and one at or below 100 on the 1987 base; for a later month
// every figure is on the 1987 base; where the month is unknown a figure above 100 may be on
// either.
struct RpiFigure {
  std::optional<Decimal> typed;  // nullopt when the text is no positive number
  RpiBase base = RpiBase::unknown;
};

RpiFigure rpi_figure_of(const std::string& text, const std::optional<TaxDate>& month);

// A company held in a portfolio is known by its reference number, or by its firm's name (upper
// case, outer blanks trimmed) where it has no reference number.
struct Holding {
  bool by_reference = false;
  std::string key;
  // clang-tidy 14 takes the 0 and the bool the defaulted comparison is made of for a null
  // pointer and a conversion.
  // NOLINTNEXTLINE(modernize-use-nullptr,readability-implicit-bool-conversion)
  friend auto operator<=>(const Holding&, const Holding&) = default;
};

struct HistoryEvent {
  Transaction texts;  // as stored
  int event = 0;      // the event number, 0 when its text is no whole number
  // The portfolio its investor names; nullopt when it names none of R, P and RP (the reports
  // then count it in all three).
  std::optional<Portfolio> portfolio;
  Holding holding;
  std::optional<TaxDate> date;      // of the transaction
  std::optional<TaxDate> acquired;  // of the original cost
  std::optional<Decimal> shares;
  std::optional<Decimal> value;
  std::optional<Decimal> cost;
  RpiFigure rpi;       // at the transaction
  RpiFigure orig_rpi;  // at the original cost
  // Each a whole line of UTF-8 naming the file and the transaction: what its typed values
  // could not be made of, and a sale dated outside its file's financial year.
  std::vector<std::string> warnings;

  // Whether the portfolio's changes report lists it among the sold or the bought.
  bool listed_in(Portfolio in, Section section) const {
    return travo::listed_in(texts, in, section);
  }
  // Listed among the sold of any portfolio.
  bool sold() const;
};

struct YearOfHistory {
  std::string file;  // the name its messages give it
  YearHeader header;
  std::optional<FinancialYear> financial_year;
  std::vector<HistoryEvent> events;  // in the file's order
  // Each a whole line of UTF-8 naming the file: what the year's header does not tell.
  std::vector<std::string> warnings;
};

// The year's transactions read once. `file` is the name its warnings begin with.
YearOfHistory year_of_history(const std::string& file, const YearHeader& header,
                              const std::vector<Transaction>& transactions);

// "transaction 2 (MARKS & SPENCER)": the event number as the list shows it, and the firm, in
// UTF-8 with every byte as the PC's screen shows it.
std::string transaction_name(const Transaction& transaction);
// transaction_name added to the end of `to`.
void append_transaction_name(std::string& to, const Transaction& transaction);

// The years together, each once, and their events in date order.
class History {
 public:
  void add(YearOfHistory year);
  const std::vector<YearOfHistory>& years() const { return years_; }
  // Every event of every year by its date, then its year's order and its place in its file;
  // an event whose date cannot be read stands at its year's end.
  std::vector<const HistoryEvent*> in_date_order() const;

 private:
  std::vector<YearOfHistory> years_;
};

// Financial years missing between the first and the last of those given: each run of missing
// years as its first and last.
struct YearGap {
  int first = 0;
  int last = 0;
  friend bool operator==(const YearGap&, const YearGap&) = default;
};
std::vector<YearGap> missing_years(std::vector<int> years);

}  // namespace travo
