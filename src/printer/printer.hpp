#pragma once
// The printer on "LPT1:": its width and column, the printer channel and the printer file, and
// the port that carries the bytes to the host's printer, spooler or file.
//
// The channel and the file are two paths to the one printer and share its column. The channel
// ends its lines with CR LF and, below the width of 255, breaks a line that reaches the width;
// the file ends its lines with CR alone.
//
// Outside an output step every byte goes to the port as it is written. Within one (in_one_write)
// the bytes are held and handed to the port in one piece at the step's end, or sooner, before
// anything else the printer does. When the port refuses one of them, what it took before has
// reached the printer and the column counts it; the rest is dropped, as if the step had stopped
// at the refused byte. So the printer stands where it would if every byte had gone on its own,
// and a step run again from its beginning prints what it would have.

#include <functional>
#include <memory>
#include <vector>

#include "base/settings.hpp"
#include "output/output_target.hpp"
#include "printer/printer_port.hpp"

namespace travo {

class Printer {
 public:
  // The port named by TRAVO_PRINTER.
  explicit Printer(const Settings& settings);
  explicit Printer(std::unique_ptr<PrinterPort> port);
  ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // The printer channel: connects to the port at its first byte.
  OutputTarget& channel();
  // The printer file: only between open_printer_file and close_all_files.
  OutputTarget& file();

  // The channel uses the width (1 to 255, else illegal_function_call) from now on; a printer file
  // opened later takes it.
  void set_printer_width(int width);
  // Opens the printer file with the printer's width; raises device_unavailable when the port is
  // missing.
  void open_printer_file();
  // Closes the printer file and the channel's connection. Width and column stay.
  void close_all_files();
  // The report is complete: the connection closes and a spooler hands its job over.
  void end_of_report();
  // What the report now printing is (UTF-8), for a port whose documents have titles.
  void title_report(const std::string& title) { port_->title_report(title); }

  // Runs one output step with its bytes held, then hands them to the port at once. A failure
  // of the step itself comes after the bytes it wrote before it have gone to the port, unless
  // the port refuses one of them: that refusal came first, and is the step's failure.
  void in_one_write(const std::function<void()>& step);

  // Another port in place of the one chosen at start, for tests.
  void use_port(std::unique_ptr<PrinterPort> port);

 private:
  class Channel;
  class File;

  void send(unsigned char byte);
  // The held bytes to the port; the column falls back to what it took when it refuses one.
  void hand_over_held_bytes();
  void channel_char(unsigned char c);
  void channel_line_end();
  void file_char(unsigned char c);
  void file_line_end();

  std::unique_ptr<PrinterPort> port_;
  std::unique_ptr<Channel> channel_;
  std::unique_ptr<File> file_;
  int width_ = 80;
  int file_width_ = 80;
  int column_ = 0;
  bool connected_ = false;
  bool file_open_ = false;
  // Within an output step: the bytes not yet handed to the port, and the column before them.
  bool holding_ = false;
  std::vector<unsigned char> held_;
  int column_before_held_ = 0;
};

}  // namespace travo
