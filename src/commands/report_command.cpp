#include "commands/report_command.hpp"

#include <memory>

#include "printer/printer.hpp"
#include "printer/printer_port.hpp"
#include "reports/printer_report_device.hpp"

namespace travo {

namespace {

// The printer of the report: every byte it gets is kept, none refused.
class KeptPrinterPort : public PrinterPort {
 public:
  KeptPrinterPort(std::string& bytes, std::string& title) : bytes_(bytes), title_(title) {}
  void connect() override {}
  void send(std::span<const unsigned char> bytes, std::size_t& sent) override {
    bytes_.append(bytes.begin(), bytes.end());
    sent = bytes.size();
  }
  void disconnect() override {}
  void title_report(const std::string& title) override { title_ = title; }

 private:
  std::string& bytes_;
  std::string& title_;
};

}  // namespace

std::string printed_report(const YearHeader& header, const TransactionRegister& transactions,
                           Portfolio portfolio, std::string* title) {
  std::string bytes;
  std::string kept_title;
  Printer printer(std::make_unique<KeptPrinterPort>(bytes, kept_title));
  // A printer that refuses nothing has no fault to tell, so its steps run once each.
  PrinterReportDevice device(printer);
  portfolio_report(header, transactions, device, [portfolio] { return portfolio; });
  printer.end_of_report();
  if (title != nullptr) *title = kept_title;
  return bytes;
}

}  // namespace travo
