#include "history/year_history.hpp"

#include <algorithm>
#include <tuple>
#include <utility>

#include "base/code_page_437.hpp"
#include "base/failure.hpp"
#include "base/upper_case.hpp"

namespace travo {

namespace {

// The month from which every RPI is on the January 1987 base.
constexpr TaxDate rebased_index_starts{1987, 2, 1};

// The events and warnings of one year as they are read.
class YearReader {
 public:
  explicit YearReader(YearOfHistory& year) : year_(year) {}

  HistoryEvent event_of(const Transaction& t) {
    HistoryEvent event;
    event.texts = t;
    event.event = whole_number_of(t.event_no);
    event.portfolio = portfolio_named(t.investor);
    event.holding = holding_of(t);
    event.date = date_of_text(t.trans_date, year_.financial_year);
    event.acquired = acquisition_date_of_text(t.orig_date, year_.financial_year, event.date);
    event.shares = amount_of(event, "shares", t.shares);
    event.value = amount_of(event, "value", t.value);
    event.cost = amount_of(event, "original cost", t.orig_cost);
    event.rpi = rpi_figure_of(t.trans_rpi, event.date);
    event.orig_rpi = rpi_figure_of(t.orig_rpi, event.acquired);
    return event;
  }

  void warn_of_date(HistoryEvent& event) {
    if (!event.sold() || !event.date || !year_.financial_year) return;
    if (year_.financial_year->holds(*event.date)) return;
    const int year = year_.financial_year->year;
    warn(event, "its date " + quoted_text(event.texts.trans_date) +
                    " is outside the financial year " + std::to_string(year) + " (6 April " +
                    std::to_string(year) + " to 5 April " + std::to_string(year + 1) +
                    "); it is used as it stands");
  }

 private:
  static int whole_number_of(std::string_view text) {
    text = outer_blanks_trimmed(text);
    if (text.empty() || text.size() > 6) return 0;
    int number = 0;
    for (const char c : text) {
      if (c < '0' || c > '9') return 0;
      number = number * 10 + (c - '0');
    }
    return number;
  }

  static std::optional<Portfolio> portfolio_named(const std::string& investor) {
    for (const Portfolio portfolio : portfolios) {
      if (investor == letter_of(portfolio)) return portfolio;
    }
    return std::nullopt;
  }

  static Holding holding_of(const Transaction& t) {
    const std::string_view reference = outer_blanks_trimmed(t.ref_no);
    if (!reference.empty()) return Holding{true, std::string(reference)};
    return Holding{false, upper_case(outer_blanks_trimmed(t.firm))};
  }

  // The amount a text gives exactly; nullopt when it is no number, or one too large to work
  // with, which is warned of, since it would otherwise pass for a text that is no number.
  std::optional<Decimal> amount_of(HistoryEvent& event, const char* name, const std::string& text) {
    try {
      return whole_decimal(text);
    } catch (const Failure&) {
      warn(event,
           std::string("its ") + name + " " + quoted_text(text) + " is too large to work with");
      return std::nullopt;
    }
  }

  void warn(HistoryEvent& event, const std::string& what) const {
    event.warnings.push_back(year_.file + ": " + transaction_name(event.texts) + ": " + what);
  }

  YearOfHistory& year_;
};

}  // namespace

RpiFigure rpi_figure_of(const std::string& text, const std::optional<TaxDate>& month) {
  RpiFigure figure;
  try {
    figure.typed = whole_decimal(text);
  } catch (const Failure&) {
    figure.typed.reset();
  }
  if (figure.typed && !figure.typed->positive()) figure.typed.reset();
  if (!figure.typed) return figure;
  const bool above_100 = *figure.typed > Decimal::whole(100);
  if (!above_100 || (month && *month >= rebased_index_starts)) {
    figure.base = RpiBase::january_1987;
  } else if (month) {
    figure.base = RpiBase::january_1974;
  }
  return figure;
}

bool HistoryEvent::sold() const {
  return std::any_of(portfolios.begin(), portfolios.end(),
                     [this](Portfolio p) { return listed_in(p, Section::sold); });
}

std::string transaction_name(const Transaction& transaction) {
  std::string name;
  append_transaction_name(name, transaction);
  return name;
}

void append_transaction_name(std::string& to, const Transaction& transaction) {
  std::string_view event = transaction.event_no;
  if (!event.empty() && event.front() == ' ') event.remove_prefix(1);
  to += "transaction ";
  append_utf8_of_text(to, event);
  to += " (";
  append_utf8_of_text(to, transaction.firm);
  to += ')';
}

YearOfHistory year_of_history(const std::string& file, const YearHeader& header,
                              const std::vector<Transaction>& transactions) {
  YearOfHistory year;
  year.file = file;
  year.header = header;
  year.financial_year = financial_year_of(header);
  if (!year.financial_year) {
    year.warnings.push_back(file + ": its financial year " + quoted_text(header.financial_year) +
                            " cannot be read, so no date of two-digit year can be placed");
  }
  YearReader reader(year);
  year.events.reserve(transactions.size());
  for (const Transaction& t : transactions) {
    year.events.push_back(reader.event_of(t));
    reader.warn_of_date(year.events.back());
  }
  return year;
}

void History::add(YearOfHistory year) {
  const auto year_of = [](const YearOfHistory& y) {
    return y.financial_year ? y.financial_year->year : 0;
  };
  const auto place = std::upper_bound(
      years_.begin(), years_.end(), year,
      [&](const YearOfHistory& a, const YearOfHistory& b) { return year_of(a) < year_of(b); });
  years_.insert(place, std::move(year));
}

std::vector<const HistoryEvent*> History::in_date_order() const {
  struct Placed {
    TaxDate date;
    std::size_t year;
    std::size_t place;
    const HistoryEvent* event;
  };
  std::vector<Placed> placed;
  for (std::size_t y = 0; y < years_.size(); ++y) {
    const YearOfHistory& year = years_[y];
    const TaxDate year_end =
        year.financial_year ? year.financial_year->last_day() : TaxDate{9999, 12, 31};
    for (std::size_t e = 0; e < year.events.size(); ++e) {
      const HistoryEvent& event = year.events[e];
      placed.push_back(Placed{event.date.value_or(year_end), y, e, &event});
    }
  }
  std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
    return std::tie(a.date, a.year, a.place) < std::tie(b.date, b.year, b.place);
  });
  std::vector<const HistoryEvent*> events;
  events.reserve(placed.size());
  for (const Placed& p : placed) events.push_back(p.event);
  return events;
}

std::vector<YearGap> missing_years(std::vector<int> years) {
  std::sort(years.begin(), years.end());
  years.erase(std::unique(years.begin(), years.end()), years.end());
  std::vector<YearGap> gaps;
  for (std::size_t i = 1; i < years.size(); ++i) {
    if (years[i] > years[i - 1] + 1) gaps.push_back(YearGap{years[i - 1] + 1, years[i] - 1});
  }
  return gaps;
}

}  // namespace travo
