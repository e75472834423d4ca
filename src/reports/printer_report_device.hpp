#pragma once
// The portfolio changes report on the printer: its layout, and how its lines reach the paper.

#include <functional>

#include "printer/printer.hpp"
#include "reports/portfolio_report.hpp"

namespace travo {

// How one printer output step is run. The menu's (printer_step) tells the user of a printer
// that may come back and runs the step again after a key; on a printer that cannot fault a
// step is one write of its bytes.
using RunPrinterStep = std::function<void(const std::function<void()>& step)>;

// The report on the printer, without pauses. The sold heading and the sold lines go through
// the printer file, whose line end is CR alone; the bare line end on the channel that follows
// each of them moves the paper on, so every line reaches the paper as its text, CR, CR, LF.
// Every group of output is one printer step: a printer fault repeats it from its beginning.
// The report leaves the printer's report open: its caller ends it (Printer::end_of_report).
class PrinterReportDevice : public ReportDevice {
 public:
  PrinterReportDevice(Printer& printer, RunPrinterStep run_step);
  // For a printer that cannot fault: each step runs once, its bytes in one write.
  explicit PrinterReportDevice(Printer& printer);

  const ReportLayout& layout() const override;
  void step(const ReportItems& items) override;
  void sold_columns_heading() override;
  void before_report_line() override {}
  void sold_line(const ReportItems& items) override;
  void walk_ended(Section /*section*/, Portfolio /*portfolio*/) override {}
  void between_sections() override;
  void end_sequence(Portfolio portfolio) override;
  void title(const std::string& title) override { printer_.title_report(title); }

 private:
  void through_printer_file(const ReportItems& items);
  void blank_line();

  Printer& printer_;
  RunPrinterStep run_step_;
};

}  // namespace travo
