#include "reports/show_portfolio_report.hpp"

#include "reports/portfolio_report.hpp"
#include "session/session.hpp"

namespace travo {

namespace {

// The screen's columns: the wide sold heading and sold lines run on over the next row.
const ReportLayout screen_layout{
    .blanks_before_financial_year = 32,
    .blanks_before_to = 36,
    .title_width = {58, 78, 116},
    .orig_date_width = 25,
    .blanks_before_net_gain = {28, 24, 24},
    .blanks_before_sold_none = {24, 34, 24},
    .blanks_before_bought_none = {51, 51, 24},
};

// The report on the screen, read in small pieces: a pause before every third line, between the
// sections and at the end.
class ScreenReportDevice : public ReportDevice {
 public:
  ScreenReportDevice(Console& console, const YearHeader& header)
      : console_(console), header_(header) {}

  const ReportLayout& layout() const override { return screen_layout; }

  void step(const ReportItems& items) override { items(console_); }

  void sold_columns_heading() override {
    console_.put_line(
        "EVENT  REFNO      FIRM        DATE      RPI     SHARES    FOR           COST      "
        "            DATE      RPI INDX ALLCE EQUIVCOST  GAIN");
    console_.put_line("");
  }

  void before_report_line() override {
    ++line_count_;
    if (line_count_ % 3 == 0) pause();
  }

  void sold_line(const ReportItems& items) override {
    items(console_);
    console_.line_end();
  }

  // The count starts again for the bought lines of R and P; in RP the bought lines go on
  // counting from the sold ones.
  void walk_ended(Section section, Portfolio portfolio) override {
    if (portfolio == Portfolio::rp) return;
    if (section == Section::sold || portfolio == Portfolio::r) line_count_ = 0;
  }

  void between_sections() override {
    console_.put_line("");
    pause();
  }

  void end_sequence(Portfolio portfolio) override {
    switch (portfolio) {
      case Portfolio::r:
        pause();
        if (header_.portfolio_name_p == "P") pause();
        console_.put_line("");
        pause();
        break;
      case Portfolio::p:
        pause();
        console_.put_line("");
        pause();
        break;
      case Portfolio::rp:
        console_.put_line("");
        pause();
        break;
    }
  }

 private:
  void pause() { console_.ask_text("PRESS ENTER", QuestionMark::no); }

  Console& console_;
  const YearHeader& header_;
  int line_count_ = 0;
};

}  // namespace

void show_portfolio_report(Session& session) {
  session.console.clear_screen();
  ScreenReportDevice screen(session.console, session.header);
  portfolio_report(session.header, session.transactions, screen, ask_portfolio(session.console));
}

}  // namespace travo
