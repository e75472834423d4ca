#pragma once
// What carries the printer's bytes to the host: a file to append to, a printer device, or a
// spooler command that takes each report as one job. Each refusal is raised as the printer's
// failure code, with the printer as its origin.

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "base/failure_code.hpp"
#include "base/settings.hpp"

namespace travo {

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // Makes the connection; raises device_unavailable when there is no printer to connect to.
  virtual void connect() = 0;
  // Hands the bytes over in their order, in as few host writes as the host allows: when this
  // returns, every one of them has left the program. A byte refused is raised as the printer's
  // failure, with `sent` counting the bytes that left before it, so that the printer knows how
  // much reached the paper.
  virtual void send(std::span<const unsigned char> bytes, std::size_t& sent) = 0;
  // Ends the connection. A spooler keeps its job open until the report ends.
  virtual void disconnect() = 0;
  // The report is complete. A spooler hands its job over and says whether it was taken.
  virtual void end_of_report() {}
  // What the report now printing is, for a port that makes documents with titles (a PDF).
  virtual void title_report(const std::string& /*title*/) {}
};

// How long a port waits on the host, so that no printer, pipe or spooler can hold the user
// for ever: a printer that takes no byte in that time is "Device timeout"; a spooler that has
// not finished its job in time is left to finish on its own, its outcome unreported. The
// program always uses these; tests give shorter ones.
struct PortTimeouts {
  std::chrono::milliseconds byte_taken = std::chrono::seconds(20);
  std::chrono::milliseconds job_finished = std::chrono::seconds(3);
};

// Appends to a host file, created when missing, kept open from the first connection of a report
// to its end. A FIFO is opened without waiting for its reader: with nobody reading it the
// printer is unavailable at once.
std::unique_ptr<PrinterPort> make_file_port(std::string path, PortTimeouts timeouts = {});
// Writes to a printer device, asking the Linux lp driver for the printer's status where the
// device answers that question.
std::unique_ptr<PrinterPort> make_device_port(std::string path, PortTimeouts timeouts = {});
// Starts `/bin/sh -c command` at the first byte of a report and feeds it the report on its
// standard input; the job ends with the report.
std::unique_ptr<PrinterPort> make_spooler_port(std::string command, PortTimeouts timeouts = {});

// The port TRAVO_PRINTER names: "pdf:folder" a folder of PDFs on the paper TRAVO_PAPER names,
// "|command" a spooler, a character device (or anything under /dev/) a device, any other value
// a file; unset, the file LPT1.PRN in the working directory.
std::unique_ptr<PrinterPort> choose_printer_port(const Settings& settings);

// The failure code for a status byte of the lp driver (paper out is out_of_paper, off line is
// device_fault, any other error device_io_error), or nothing when the printer reports no fault.
std::optional<FailureCode> printer_status_code(int status);

// Raises the code as a failure of the printer, the origin the printer step and the trap know.
[[noreturn]] void printer_failure(FailureCode code);
// The same, with the cause told off the screen (Failure::detail).
[[noreturn]] void printer_failure(FailureCode code, std::string detail);

}  // namespace travo
