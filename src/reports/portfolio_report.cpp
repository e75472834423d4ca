#include "reports/portfolio_report.hpp"

#include "base/code_page_437.hpp"
#include "base/upper_case.hpp"
#include "console/console.hpp"
#include "numbers/numbers.hpp"

namespace travo {

namespace {

constexpr std::string_view bought_columns_heading =
    "EVENT  REFNO       FIRM      DATE      RPI      SHARES     FOR   ";

std::size_t index_of(Portfolio portfolio) { return static_cast<std::size_t>(portfolio); }

int length_of(const std::string& text) { return static_cast<int>(text.size()); }

// A number field of a line is the text's value as a single before anything else is done with
// it, so that what is shown and what is summed agree.
single single_value(const std::string& text) { return store_single(text_value(text)); }

single added(single total, single amount) {
  return store_single(static_cast<extended>(total) + static_cast<extended>(amount));
}

std::string portfolio_title(const YearHeader& header, Portfolio portfolio) {
  return portfolio_name(header, portfolio) + "'S INVESTMENT CHANGES";
}

std::string utf8_of(const std::string& text) {
  std::string utf8;
  for (const char byte : text) utf8 += utf8_of_cp437(static_cast<unsigned char>(byte));
  return utf8;
}

// The running values of one section.
struct Totals {
  single value_total = 0;
  single cost_total = 0;
  single net_gain = 0;
};

// The seven columns every line begins with, sold or bought: the number, reference and firm
// left in their fields, the date and the RPI right-aligned, then shares and value as report
// amounts.
void first_columns(OutputTarget& out, const Transaction& t) {
  put_spaces(out, 5 - length_of(t.event_no));
  put_text(out, t.event_no);
  put_spaces(out, 5 - length_of(t.ref_no));
  put_text(out, t.ref_no);
  put_spaces(out, 2);
  put_text(out, t.firm);
  put_spaces(out, 23 - length_of(t.firm) - length_of(t.trans_date));
  put_text(out, t.trans_date);
  put_spaces(out, 9 - length_of(t.trans_rpi));
  put_text(out, t.trans_rpi);
  put_report_amount(out, single_value(t.shares));
  put_report_amount(out, single_value(t.value));
}

void line(ReportDevice& device, std::string_view text) {
  device.step([&](OutputTarget& out) { put_line(out, text); });
}

void end_line(ReportDevice& device) { line(device, ""); }

void sold_heading(ReportDevice& device) { device.sold_columns_heading(); }

void bought_heading(ReportDevice& device) {
  device.step([&](OutputTarget& out) { put_text(out, bought_columns_heading); });
  end_line(device);
}

void write_sold_line(ReportDevice& device, const Transaction& t, Totals& totals) {
  const int orig_date_width = device.layout().orig_date_width;
  device.sold_line([&](OutputTarget& out) {
    first_columns(out, t);
    put_report_amount(out, single_value(t.orig_cost));
    put_spaces(out, orig_date_width - length_of(t.orig_date));
    put_text(out, t.orig_date);
    put_spaces(out, 9 - length_of(t.orig_rpi));
    put_text(out, t.orig_rpi);
    put_spaces(out, 9 - length_of(t.index_allowance_text));
    put_text(out, t.index_allowance_text);
    put_spaces(out, 10 - length_of(t.indexed_cost_text));
    put_text(out, t.indexed_cost_text);
    put_spaces(out, 8 - length_of(t.gain_text));
    put_text(out, t.gain_text);
  });
  totals.net_gain = added(totals.net_gain, rounded_gain(t.gain_text));
  totals.value_total = added(totals.value_total, single_value(t.value));
  totals.cost_total = added(totals.cost_total, single_value(t.orig_cost));
}

void write_bought_line(ReportDevice& device, const Transaction& t, Totals& totals) {
  device.step([&](OutputTarget& out) {
    first_columns(out, t);
    out.line_end();
  });
  totals.value_total = added(totals.value_total, single_value(t.value));
}

void totals_heading(OutputTarget& out) {
  put_spaces(out, 42);
  put_text(out, "TOTALS");
  put_spaces(out, 6);
}

void sold_totals(ReportDevice& device, Portfolio portfolio, const Totals& totals) {
  device.step([&](OutputTarget& out) {
    totals_heading(out);
    put_report_amount(out, totals.value_total);
    put_report_amount(out, totals.cost_total);
    put_spaces(out, 35);
    put_report_amount(out, totals.net_gain);
  });
  end_line(device);
  device.step([&](OutputTarget& out) {
    put_spaces(out, device.layout().blanks_before_net_gain[index_of(portfolio)]);
    put_text(out, "NET GAIN/LOSS= ");
    put_number_line(out, totals.net_gain);
  });
}

void bought_totals(ReportDevice& device, Portfolio portfolio, const Totals& totals) {
  device.step([&](OutputTarget& out) {
    totals_heading(out);
    put_report_amount(out, totals.value_total);
  });
  end_line(device);
  // Only the report of R leaves a blank line under its last total.
  if (portfolio == Portfolio::r) end_line(device);
}

// What makes one section of the report what it is; the walk over the register is the same.
struct ReportSection {
  Section section;
  std::string_view title;
  std::array<int, 3> ReportLayout::*blanks_before_none;
  void (*columns_heading)(ReportDevice& device);
  void (*report_line)(ReportDevice& device, const Transaction& t, Totals& totals);
  void (*totals_lines)(ReportDevice& device, Portfolio portfolio, const Totals& totals);
};

constexpr ReportSection sold_section{
    .section = Section::sold,
    .title = "INVESTMENTS SOLD",
    .blanks_before_none = &ReportLayout::blanks_before_sold_none,
    .columns_heading = sold_heading,
    .report_line = write_sold_line,
    .totals_lines = sold_totals,
};

constexpr ReportSection bought_section{
    .section = Section::bought,
    .title = "INVESTMENTS BOUGHT",
    .blanks_before_none = &ReportLayout::blanks_before_bought_none,
    .columns_heading = bought_heading,
    .report_line = write_bought_line,
    .totals_lines = bought_totals,
};

void write_section(const ReportSection& section, const YearHeader& header,
                   const TransactionRegister& transactions, ReportDevice& device,
                   Portfolio portfolio) {
  line(device, section.title);
  end_line(device);
  section.columns_heading(device);
  Totals totals;
  bool listed = false;
  for (int i = 1; i <= header.transaction_count; ++i) {
    const Transaction& t = transactions.slot(i);
    if (!listed_in(t, portfolio, section.section)) continue;
    listed = true;
    device.before_report_line();
    section.report_line(device, t, totals);
  }
  device.walk_ended(section.section, portfolio);
  if (!listed) {
    device.step([&](OutputTarget& out) {
      put_spaces(out, (device.layout().*section.blanks_before_none)[index_of(portfolio)]);
      put_line(out, "NO TRANSACTIONS");
    });
    return;
  }
  end_line(device);
  section.totals_lines(device, portfolio, totals);
}

void write_title(const YearHeader& header, ReportDevice& device, Portfolio portfolio) {
  const std::string title = portfolio_title(header, portfolio);
  const int width = device.layout().title_width[index_of(portfolio)];
  device.step([&](OutputTarget& out) {
    put_spaces(out, whole_number(static_cast<extended>(width - length_of(title)) / 2.0L));
    put_line(out, title);
  });
  end_line(device);
}

}  // namespace

// Half a penny is added as a single, the sum is held as a single and then floored to pennies,
// so a gain of 0.125 gives 0.12: 0.125 plus the single's 0.00499999989 lies just below 0.13.
single rounded_gain(const std::string& gain_text) {
  const single half_penny = 0.005F;
  const single g = store_single(text_value(gain_text) + static_cast<double>(half_penny));
  return store_single(floor_of(static_cast<extended>(g) * 100.0L) / 100.0L);
}

std::string report_title(const YearHeader& header, Portfolio portfolio) {
  return utf8_of(portfolio_title(header, portfolio)) + " (PORTFOLIO " + letter_of(portfolio) +
         "), FINANCIAL YEAR " + utf8_of(header.financial_year);
}

void portfolio_report(const YearHeader& header, const TransactionRegister& transactions,
                      ReportDevice& device, const ChoosePortfolio& choose_portfolio) {
  const ReportLayout& layout = device.layout();

  // Until portfolio R has been given a name there is no report to show.
  if (header.portfolio_name_r == "R") {
    device.end_sequence(Portfolio::r);
    return;
  }

  device.step([&](OutputTarget& out) {
    put_spaces(out, layout.blanks_before_financial_year);
    put_text(out, "FINANCIAL YEAR ");
    put_line(out, header.financial_year);
  });
  device.step([&](OutputTarget& out) {
    put_spaces(out, layout.blanks_before_to);
    put_text(out, "TO ");
    put_line(out, header.as_at_date);
  });
  end_line(device);

  const Portfolio portfolio = choose_portfolio();
  device.title(report_title(header, portfolio));
  write_title(header, device, portfolio);
  write_section(sold_section, header, transactions, device, portfolio);
  device.between_sections();
  write_section(bought_section, header, transactions, device, portfolio);
  device.end_sequence(portfolio);
}

ChoosePortfolio ask_portfolio(Console& console) {
  return [&console] {
    return portfolio_of_answer(console.ask_text("WHICH PORTFOLIO R,P OR RP ", QuestionMark::yes));
  };
}

Portfolio portfolio_of_answer(std::string_view answer) {
  const std::string letter = upper_case(answer);
  if (letter == "P") return Portfolio::p;
  if (letter == "RP") return Portfolio::rp;
  return Portfolio::r;
}

}  // namespace travo
