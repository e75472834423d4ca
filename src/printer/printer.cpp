#include "printer/printer.hpp"

#include "base/failure.hpp"

namespace travo {

namespace {

constexpr unsigned char carriage_return = 0x0D;
constexpr unsigned char line_feed = 0x0A;

// The column after the printer has taken one byte more.
int column_after(int column, unsigned char byte) {
  if (byte == carriage_return) column = 0;
  if (byte >= ' ') ++column;
  return column;
}

}  // namespace

class Printer::Channel : public OutputTarget {
 public:
  explicit Channel(Printer& printer) : printer_(printer) {}
  int line_width() const override { return printer_.width_; }
  int columns_used() const override { return printer_.column_; }
  void write_char(unsigned char c) override { printer_.channel_char(c); }
  void line_end() override { printer_.channel_line_end(); }

 private:
  Printer& printer_;
};

class Printer::File : public OutputTarget {
 public:
  explicit File(Printer& printer) : printer_(printer) {}
  int line_width() const override { return printer_.file_width_; }
  int columns_used() const override { return printer_.column_; }
  void write_char(unsigned char c) override { printer_.file_char(c); }
  void line_end() override { printer_.file_line_end(); }

 private:
  Printer& printer_;
};

Printer::Printer(const Settings& settings) : Printer(choose_printer_port(settings)) {}

Printer::Printer(std::unique_ptr<PrinterPort> port)
    : port_(std::move(port)),
      channel_(std::make_unique<Channel>(*this)),
      file_(std::make_unique<File>(*this)) {}

Printer::~Printer() = default;

OutputTarget& Printer::channel() { return *channel_; }
OutputTarget& Printer::file() { return *file_; }

// A width of 0 would leave put_spaces nothing to count blanks modulo.
void Printer::set_printer_width(int width) {
  hand_over_held_bytes();
  if (width < 1 || width > unlimited_width) throw Failure{FailureCode::illegal_function_call};
  width_ = width;
}

void Printer::open_printer_file() {
  hand_over_held_bytes();
  if (file_open_) throw Failure{FailureCode::file_already_open};
  if (!connected_) {
    port_->connect();
    connected_ = true;
  }
  file_open_ = true;
  file_width_ = width_;
}

void Printer::close_all_files() {
  hand_over_held_bytes();
  file_open_ = false;
  if (!connected_) return;
  connected_ = false;
  port_->disconnect();
}

void Printer::end_of_report() {
  close_all_files();
  port_->end_of_report();
}

void Printer::in_one_write(const std::function<void()>& step) {
  const bool was_holding = holding_;
  holding_ = true;
  try {
    step();
  } catch (...) {
    holding_ = was_holding;
    if (!holding_) hand_over_held_bytes();
    throw;
  }
  holding_ = was_holding;
  if (!holding_) hand_over_held_bytes();
}

void Printer::use_port(std::unique_ptr<PrinterPort> port) {
  held_.clear();
  port_ = std::move(port);
  connected_ = false;
  file_open_ = false;
}

// The column moves on as the byte is written, so that the fit rule and the automatic line end
// see it; should the port refuse the byte, the column goes back to what reached the printer.
void Printer::send(unsigned char byte) {
  if (!connected_) {
    port_->connect();
    connected_ = true;
  }
  if (held_.empty()) column_before_held_ = column_;
  held_.push_back(byte);
  column_ = column_after(column_, byte);
  if (!holding_) hand_over_held_bytes();
}

void Printer::hand_over_held_bytes() {
  if (held_.empty()) return;
  std::size_t sent = 0;
  try {
    port_->send(held_, sent);
  } catch (...) {
    int column = column_before_held_;
    for (std::size_t i = 0; i < sent && i < held_.size(); ++i)
      column = column_after(column, held_[i]);
    column_ = column;
    held_.clear();
    throw;
  }
  held_.clear();
}

void Printer::channel_char(unsigned char c) {
  send(c);
  if (width_ != unlimited_width && column_ >= width_) channel_line_end();
}

void Printer::channel_line_end() {
  send(carriage_return);
  send(line_feed);
}

void Printer::file_char(unsigned char c) {
  if (!file_open_) throw Failure{FailureCode::bad_file_name_or_number};
  send(c);
  if (file_width_ != unlimited_width && column_ >= file_width_) file_line_end();
}

void Printer::file_line_end() {
  if (!file_open_) throw Failure{FailureCode::bad_file_name_or_number};
  send(carriage_return);
}

}  // namespace travo
