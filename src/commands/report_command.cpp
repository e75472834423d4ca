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
  void send(unsigned char byte) override { bytes_ += static_cast<char>(byte); }
  void disconnect() override {}

 private:
  std::string& bytes_;
};

}  // namespace

std::string printed_report(const YearHeader& header, const TransactionRegister& transactions,
                           const std::string& portfolio) {
  // The report asks its question on the screen; the answer is typed in advance and the
  // screen goes nowhere.
  std::istringstream keys(portfolio + "\r");
  std::ostream nowhere(nullptr);
  StreamTerminal terminal(keys, nowhere);
  Session session(terminal, Settings{});
  session.header = header;
  session.transactions = transactions;
  std::string bytes;
  session.printer.use_port(std::make_unique<KeptPrinterPort>(bytes));
  print_portfolio_report(session);
  return bytes;
}

}  // namespace travo
