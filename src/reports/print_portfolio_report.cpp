#include "reports/print_portfolio_report.hpp"

#include "base/failure.hpp"
#include "reports/portfolio_report.hpp"
#include "reports/printer_step.hpp"
#include "session/session.hpp"

namespace travo {

namespace {

// The printer's columns: 255 wide once the sold heading has set the width, so every line comes
// out whole and net_gain stands under gain_text.
const ReportLayout printer_layout{
    .blanks_before_financial_year = 48,
    .blanks_before_to = 53,
    .title_width = {116, 116, 116},
    .orig_date_width = 9,
    .blanks_before_net_gain = {28, 24, 24},
    .blanks_before_sold_none = {24, 51, 24},
    .blanks_before_bought_none = {51, 51, 24},
};

// The report on the printer, without pauses. The sold heading and the sold lines go through
// the printer file, whose line end is CR alone; the bare line end on the channel that follows
// each of them moves the paper on, so every line reaches the paper as its text, CR, CR, LF.
// Every group of output is one printer step: a printer fault repeats it from its beginning.
class PrinterReportDevice : public ReportDevice {
 public:
  explicit PrinterReportDevice(Session& session) : session_(session), printer_(session.printer) {}

  const ReportLayout& layout() const override { return printer_layout; }

  void step(const ReportItems& items) override {
    printer_step(session_, [&] { items(printer_.channel()); });
  }

  void sold_columns_heading() override {
    through_printer_file([](OutputTarget& file) {
      put_line(file,
               "EVENT  REFNO      FIRM        DATE      RPI     SHARES    FOR        COST    "
               "DATE      RPI INDX ALLCE EQUIVCOST  GAIN");
    });
  }

  void before_report_line() override {}

  void sold_line(const ReportItems& items) override {
    through_printer_file([&](OutputTarget& file) {
      items(file);
      file.line_end();
    });
  }

  void walk_ended(Section, Portfolio) override {}

  void between_sections() override { blank_line(); }

  void end_sequence(Portfolio) override { blank_line(); }

 private:
  void through_printer_file(const ReportItems& items) {
    printer_step(session_, [&] {
      printer_.set_printer_width(255);
      printer_.open_printer_file();
    });
    printer_step(session_, [&] { items(printer_.file()); });
    printer_step(session_, [&] { printer_.close_all_files(); });
    blank_line();
  }

  void blank_line() {
    printer_step(session_, [&] { put_line(printer_.channel(), ""); });
  }

  Session& session_;
  Printer& printer_;
};

}  // namespace

void print_portfolio_report(Session& session) {
  PrinterReportDevice printer(session);
  try {
    portfolio_report(session, printer);
  } catch (...) {
    // An abandoned report leaves no printer file open and hands a spooler what it has, so the
    // next report starts afresh.
    try {
      session.printer.end_of_report();
    } catch (const Failure&) {
    }
    throw;
  }
  session.printer.end_of_report();
}

}  // namespace travo
