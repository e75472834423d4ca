#pragma once
// The printer on "LPT1:": its width and column, the printer channel and the printer file, and
// the port that carries the bytes to the host's printer, spooler or file.

#include <memory>

#include "console/output_target.hpp"
#include "console/settings.hpp"

namespace travo {

class Printer {
 public:
  explicit Printer(const Settings& settings);
  ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  OutputTarget& channel();
  OutputTarget& file();

  void set_printer_width(int width);
  void open_printer_file();
  void close_all_files();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace travo
