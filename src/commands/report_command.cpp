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
  explicit KeptPrinterPort(std::string& bytes) : bytes_(bytes) {}
  void connect() override {}
  void send(std::span<const unsigned char> bytes, std::size_t& sent) override {
    bytes_.append(bytes.begin(), bytes.end());
    sent = bytes.size();
  }
  void disconnect() override {}

 private:
  std::string& bytes_;
};

}  // namespace

std::string printed_report(const YearHeader& header, const TransactionRegister& transactions,
                           Portfolio portfolio) {
  std::string bytes;
  Printer printer(std::make_unique<KeptPrinterPort>(bytes));
  // A printer that refuses nothing has no fault to tell, so its steps run once each.
  PrinterReportDevice device(printer);
  portfolio_report(header, transactions, device, [portfolio] { return portfolio; });
  printer.end_of_report();
  return bytes;
}

}  // namespace travo
