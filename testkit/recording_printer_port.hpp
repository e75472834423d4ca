#pragma once
// A printer port for tests: it keeps a transcript of what reached the printer, with the
// connections and the end of each report marked in it, and can be told to refuse bytes.

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/failure.hpp"
#include "printer/printer.hpp"
#include "printer/printer_port.hpp"

namespace travo::testkit {

struct PrinterRecord {
  // The bytes as they reached the printer, with "<connect>", "<disconnect>" and "<end>" marked
  // where they happened.
  std::string transcript;
  // The bytes alone.
  std::string bytes;
  // The bytes of each hand-over to the port as they reached the printer (one refused, up to its
  // refusal): one host write each on a real port.
  std::vector<std::string> hand_overs;

  // Refuse the next `times` bytes with `code` once `accepted` bytes have been taken.
  void fail_at(std::size_t accepted, FailureCode code, int times) {
    fail_after = accepted;
    fail_code = code;
    failures_left = times;
  }
  // Refuse every connection with this code (none: connect normally).
  std::optional<FailureCode> connect_failure;

  std::size_t fail_after = 0;
  FailureCode fail_code = FailureCode{};
  int failures_left = 0;
  int failures_raised = 0;
};

class RecordingPrinterPort : public PrinterPort {
 public:
  explicit RecordingPrinterPort(std::shared_ptr<PrinterRecord> record)
      : record_(std::move(record)) {}

  void connect() override {
    if (record_->connect_failure) throw Failure{*record_->connect_failure, FailureOrigin::printer};
    record_->transcript += "<connect>";
  }
  void send(std::span<const unsigned char> bytes, std::size_t& sent) override {
    std::string& hand_over = record_->hand_overs.emplace_back();
    for (const unsigned char byte : bytes) {
      if (record_->failures_left > 0 && record_->bytes.size() >= record_->fail_after) {
        --record_->failures_left;
        ++record_->failures_raised;
        throw Failure{record_->fail_code, FailureOrigin::printer};
      }
      record_->transcript += static_cast<char>(byte);
      record_->bytes += static_cast<char>(byte);
      hand_over += static_cast<char>(byte);
      ++sent;
    }
  }
  void disconnect() override { record_->transcript += "<disconnect>"; }
  void end_of_report() override { record_->transcript += "<end>"; }

 private:
  std::shared_ptr<PrinterRecord> record_;
};

// Whether the printer file is closed, as writing to it tells: a closed one refuses a line end
// with failure 52 and takes nothing (an open one takes it).
inline bool printer_file_closed(Printer& printer) {
  try {
    printer.file().line_end();
  } catch (const Failure& failure) {
    return failure.code == FailureCode::bad_file_name_or_number;
  }
  return false;
}

// Puts a recording port in place of the printer's own; the record outlives the printer.
inline std::shared_ptr<PrinterRecord> record_printer(Printer& printer) {
  auto record = std::make_shared<PrinterRecord>();
  printer.use_port(std::make_unique<RecordingPrinterPort>(record));
  return record;
}

}  // namespace travo::testkit
