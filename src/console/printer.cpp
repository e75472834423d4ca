/*
 * Gives the printer channel and the printer file one shared output target, which throws failure 68
 * with the printer as its origin on any character or line end.
 */
#include "console/printer.hpp"

#include "console/failure.hpp"

namespace travo {

// Placeholder until the printer model lands: every use of the printer is "Device unavailable".
struct Printer::State {
  struct Unavailable : OutputTarget {
    int line_width() const override { return 80; }
    int columns_used() const override { return 0; }
    void write_char(unsigned char) override { throw Failure{68, FailureOrigin::printer}; }
    void line_end() override { throw Failure{68, FailureOrigin::printer}; }
  } unavailable;
};

Printer::Printer(const Settings&) : state_(std::make_unique<State>()) {}
// Defined here, where State is a complete type, because the unique_ptr must be able to delete it.
Printer::~Printer() = default;
OutputTarget& Printer::channel() { return state_->unavailable; }
OutputTarget& Printer::file() { return state_->unavailable; }
void Printer::set_printer_width(int) {}
void Printer::open_printer_file() { throw Failure{68, FailureOrigin::printer}; }
void Printer::close_all_files() {}

}  // namespace travo
