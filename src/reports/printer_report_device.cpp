/*
 * Prints report steps by handing each one to a runner supplied by the caller, which decides how it
 * is carried out. Ordinary steps write on the printer's channel, while the sold heading and the
 * sold lines go through the printer file, opened and closed again for each of them.
 */
#include "reports/printer_report_device.hpp"

#include <utility>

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

}  // namespace

PrinterReportDevice::PrinterReportDevice(Printer& printer, RunPrinterStep run_step)
    : printer_(printer), run_step_(std::move(run_step)) {}

// With no runner given, each step becomes one write of the printer, which is captured by reference
// and must outlive the device.
PrinterReportDevice::PrinterReportDevice(Printer& printer)
    : PrinterReportDevice(
          printer, [&printer](const std::function<void()>& step) { printer.in_one_write(step); }) {}

const ReportLayout& PrinterReportDevice::layout() const { return printer_layout; }

void PrinterReportDevice::step(const ReportItems& items) {
  run_step_([&] { items(printer_.channel()); });
}

void PrinterReportDevice::sold_columns_heading() {
  through_printer_file([](OutputTarget& file) {
    put_line(file,
             "EVENT  REFNO      FIRM        DATE      RPI     SHARES    FOR        COST    "
             "DATE      RPI INDX ALLCE EQUIVCOST  GAIN");
  });
}

void PrinterReportDevice::sold_line(const ReportItems& items) {
  through_printer_file([&](OutputTarget& file) {
    items(file);
    file.line_end();
  });
}

void PrinterReportDevice::between_sections() { blank_line(); }

void PrinterReportDevice::end_sequence(Portfolio /*portfolio*/) { blank_line(); }

void PrinterReportDevice::through_printer_file(const ReportItems& items) {
  // Opening, writing and closing are separate steps, so repeating a failed write does not open the
  // file a second time. The width is set before the file is opened.
  run_step_([&] {
    printer_.set_printer_width(255);
    printer_.open_printer_file();
  });
  run_step_([&] { items(printer_.file()); });
  run_step_([&] { printer_.close_all_files(); });
  // Goes to the channel, after the file has been closed.
  blank_line();
}

void PrinterReportDevice::blank_line() {
  run_step_([&] { put_line(printer_.channel(), ""); });
}

}  // namespace travo
