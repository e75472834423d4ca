#include "commands/report_command.hpp"

#include <memory>
#include <sstream>

#include "printer/printer_port.hpp"
#include "reports/print_portfolio_report.hpp"
#include "session/session.hpp"
#include "terminal/stream_terminal.hpp"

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
                           const std::string& portfolio) {
  // The report asks its question on the screen; the answer is typed in advance and what the
  // screen shows is kept aside and dropped (a stream that takes nothing would read as an output
  // nobody reads, which ends the run).
  std::istringstream keys(portfolio + "\r");
  std::ostringstream screen;
  StreamTerminal terminal(keys, screen);
  Session session(terminal, Settings{});
  session.header = header;
  session.transactions = transactions;
  std::string bytes;
  session.printer.use_port(std::make_unique<KeptPrinterPort>(bytes));
  print_portfolio_report(session);
  return bytes;
}

}  // namespace travo
