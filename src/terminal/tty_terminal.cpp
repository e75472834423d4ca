#include "terminal/tty_terminal.hpp"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/signalfd.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <vector>

#include "base/failure.hpp"
#include "terminal/screen_painter.hpp"
#include "terminal/terminal_rescue.hpp"
#include "terminfo/capabilities.hpp"

namespace travo {

namespace {

// The locale's character set, for the bytes typed and the characters drawn. The C and POSIX
// locales name plain ASCII, which no terminal of today sends: they are taken as UTF-8.
Codeset use_locale_characters() {
  std::setlocale(LC_CTYPE, "");
  const std::string name = nl_langinfo(CODESET);
  if (name != "ANSI_X3.4-1968") {
    if (std::optional<Codeset> codeset = Codeset::named(name)) return *codeset;
  }
  std::setlocale(LC_CTYPE, "C.UTF-8");
  return Codeset::utf8();
}

// The host terminal's size changes arrive as a signal, and so does a stop asked from outside
// (Ctrl+Z reaches the program as a byte, its signal key being off); blocked, they are read
// from a descriptor beside the keys, so that none is lost between two looks. A stop the host
// told us to ignore is left alone.
sigset_t watched_signals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGWINCH);
  struct sigaction stop {};
  if (::sigaction(SIGTSTP, nullptr, &stop) == 0 && stop.sa_handler == SIG_DFL)
    sigaddset(&signals, SIGTSTP);
  return signals;
}

// A handler of our own, so that the signal is never the default's; the descriptor does the
// work.
extern "C" void ignore_size_change(int /*signal_number*/) {}

// The program's modes, made from the host's: every byte typed reaches the program as it is
// typed, one at a time, with no echo, no signal keys, no flow control and no translation of
// CR and NL either way; the rest of the host's modes stand.
termios program_modes_of(termios modes) {
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | BRKINT | PARMRK | ICRNL | INLCR | IGNCR);
  modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ISIG | IEXTEN | ECHO | ECHONL);
  // The typed keys waiting are kept when a signal is sent.
  modes.c_lflag |= NOFLSH;
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

// The host's suspend character where its modes let a key stop a job: Ctrl+Z, unless stty says
// otherwise. Without the host's modes, Ctrl+Z.
std::optional<Key> suspend_key_of(const termios& host_modes, bool known) {
  if (!known) return Key::character(0x1A);
  const cc_t suspend = host_modes.c_cc[VSUSP];
  if ((host_modes.c_lflag & ISIG) == 0 || suspend == _POSIX_VDISABLE) return std::nullopt;
  // A control character is the key of that code; any other byte is no key the decoder gives.
  if (suspend >= 0x20 && suspend != 0x7F) return std::nullopt;
  return Key::character(suspend);
}

// A positive whole number from a setting, or 0.
int positive_number(const std::optional<std::string>& setting) {
  if (!setting) return 0;
  int value = 0;
  const char* end = setting->data() + setting->size();
  const auto [stop, failed] = std::from_chars(setting->data(), end, value);
  return failed == std::errc() && stop == end && value > 0 ? value : 0;
}

// The host terminal's size as it tells it; false where it does not.
bool told_size(int& rows, int& columns) {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0)
    return false;
  rows = size.ws_row;
  columns = size.ws_col;
  return true;
}

// The description set up; a refusal is thrown before anything is read or sent.
std::unique_ptr<DescriptionInUse> usable(DescriptionSetUp& description) {
  if (!description.chosen.refusal.empty()) throw std::runtime_error(description.chosen.refusal);
  if (!description.in_use || !description.in_use->set_up()) {
    throw std::runtime_error("travo: the terminal description " + description.chosen.type +
                             " cannot be read");
  }
  return std::move(description.in_use);
}

}  // namespace

TtyTerminal::TtyTerminal(const Settings& settings)
    : TtyTerminal(set_up_description(settings.get_as_set("TERM")), settings) {}

TtyTerminal::TtyTerminal(DescriptionSetUp description, const Settings& settings)
    : description_(usable(description)),
      note_at_restore_(std::move(description.chosen.note)),
      escape_delay_ms_(escape_delay_ms(settings.get("ESCDELAY"))) {
  const Codeset codeset = use_locale_characters();
  // The size the terminal tells, unless the settings say otherwise; the description's where
  // neither does.
  if (!told_size(rows_, columns_)) {
    rows_ = number_capability("lines");
    columns_ = number_capability("cols");
  }
  if (const int rows = positive_number(settings.get("LINES"))) rows_ = rows;
  if (const int columns = positive_number(settings.get("COLUMNS"))) columns_ = columns;
  if (rows_ <= 0) rows_ = 24;
  if (columns_ <= 0) columns_ = 80;

  decoder_ = KeyDecoder(key_table(string_capability), codeset);
  PaintingCapabilities painting =
      PaintingCapabilities::of_current_terminal(description.chosen.type, settings.get("COLORFGBG"));
  if (!painting.cursor_shape_insert.empty()) {
    // DECSCUSR 0 is the shape the user chose for the terminal, which the description's reset
    // (a steady block on xterm) is not.
    cursor_shape_reset_ = "\x1b[0 q";
  }
  cursor_colour_back_ = painting.cursor_colour_back;
  painter_.emplace(std::move(painting), codeset);
  painter_->set_size(rows_, columns_);
  bytes_.reserve(16384);
  // The bell, else the screen flashed, as the terminal has one.
  bell_ = without_padding(string_capability("bel"));
  if (bell_.empty()) bell_ = without_padding(string_capability("flash"));
  give_back_sequences_ = without_padding(string_capability("rmkx")) + cursor_shape_reset_;

  // The fatal signals and the size changes are ours before anything is changed.
  prepare_rescue();
  host_modes_known_ = ::tcgetattr(STDIN_FILENO, &host_modes_) == 0;
  program_modes_ = program_modes_of(host_modes_);
  suspend_key_ = suspend_key_of(host_modes_, host_modes_known_);
  struct sigaction size_change {};
  size_change.sa_handler = ignore_size_change;
  sigemptyset(&size_change.sa_mask);
  ::sigaction(SIGWINCH, &size_change, nullptr);
  watched_ = watched_signals();
  block_watched(true);
  size_changes_ = ::signalfd(-1, &watched_, SFD_NONBLOCK | SFD_CLOEXEC);

  take_over();
  painter_->scrolls_whole_screen();
  arm_rescue(rescue_sequences());
}

// Where the shell goes on, on a clean row, however the program ends: the cursor on the bottom
// row's first column, then on a terminal with a screen of its own that screen given back (its
// cursor where the shell left it, on the row after its command), and on one without, a new
// line, which scrolls the program's last screen up a row and leaves the bottom row blank.
std::string TtyTerminal::to_a_clean_row() const {
  const std::string own_screen_off = without_padding(string_capability("rmcup"));
  std::string bytes = parameterised(string_capability("cup"), rows_ - 1, 0);
  if (!own_screen_off.empty()) return bytes + own_screen_off + "\r";
  std::string new_line = without_padding(string_capability("ind"));
  return bytes + "\r" + (new_line.empty() ? "\n" : new_line);
}

// What a fatal signal or an exit writes, from whatever state the program was in: no
// attributes, the terminal's own colours, the cursor's colour and shape, the cursor shown,
// the keypad mode off, scrolling over the whole screen, and the clean row.
std::string TtyTerminal::rescue_sequences() const {
  const auto unpadded = [](const char* name) { return without_padding(string_capability(name)); };
  return unpadded("sgr0") + unpadded("op") + cursor_shape_reset_ + cursor_colour_back_ +
         unpadded("cnorm") + unpadded("rmkx") +
         parameterised(string_capability("csr"), 0, rows_ - 1) + to_a_clean_row();
}

TtyTerminal::~TtyTerminal() {
  restore();
  if (size_changes_ >= 0) ::close(size_changes_);
}

// The program's modes, then what the picture counts on: the line-drawing set ready, the
// screen of its own, scrolling over the whole screen, no attributes, no insert mode, the
// margins wrapping, and the keypad mode the description's key sequences are written for. The
// painter clears the screen with its first paint, in its own colours.
void TtyTerminal::take_over() {
  if (host_modes_known_) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &program_modes_);
  const auto unpadded = [](const char* name) { return without_padding(string_capability(name)); };
  take_over_sequences_ = unpadded("enacs") + unpadded("smcup") +
                         parameterised(string_capability("csr"), 0, rows_ - 1) + unpadded("sgr0") +
                         unpadded("rmir") + unpadded("smam") + unpadded("smkx");
  write_to_terminal(take_over_sequences_.data(), take_over_sequences_.size());
}

void TtyTerminal::block_watched(bool block) const {
  ::sigprocmask(block ? SIG_BLOCK : SIG_UNBLOCK, &watched_, nullptr);
}

void TtyTerminal::restore() {
  give_back();
  // Said once the terminal shows the shell's screen again, where it stays to be read.
  if (!note_at_restore_.empty()) {
    std::fprintf(stderr, "%s\n", note_at_restore_.c_str());
    note_at_restore_.clear();
  }
}

// Asked to stop, by Ctrl+Z or from outside: the terminal is given back, the program stops as
// the signal asks, and once it goes on (fg) it takes the terminal over again and paints the
// whole screen, the answer being typed with it; the keys typed behind Ctrl+Z come after it. (Where
// nothing could continue it, its process group orphaned, the stop is not made and the screen comes
// back at once.)
void TtyTerminal::suspend() {
  give_back();
  ::raise(SIGTSTP);
  if (wanted_) {
    present(*wanted_);
  } else {
    take_over_again();
  }
}

void TtyTerminal::give_back() {
  if (restored_) return;
  restored_ = true;
  // The attributes, the line-drawing set and the cursor as the host had them, the cursor at
  // the foot, the shell's screen and keypad mode back: one write, drained before the host's
  // modes are put back.
  bytes_.clear();
  painter_->leave(bytes_);
  bytes_ += to_a_clean_row();
  bytes_ += give_back_sequences_;
  write_to_terminal(bytes_.data(), bytes_.size());
  if (host_modes_known_) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &host_modes_);
  disarm_rescue();
  block_watched(false);
}

void TtyTerminal::take_over_again() {
  restored_ = false;
  rearm_rescue();
  block_watched(true);
  // The host terminal may have been resized while it was given back.
  told_size(rows_, columns_);
  arm_rescue(rescue_sequences());
  take_over();
  // The painter then paints everything, from a cleared screen.
  painter_->set_size(rows_, columns_);
  painter_->forget(true);
  painter_->scrolls_whole_screen();
}

// The whole present reaches the terminal in one write: the cells that changed, the border,
// the cursor's place, visibility and shape.
void TtyTerminal::present(const Screen& screen) {
  if (restored_) take_over_again();
  wanted_ = screen;
  bytes_.clear();
  if (rows_ < screen_rows || columns_ < screen_columns) {
    if (!too_small_) {
      too_small_ = true;
      std::vector<std::string> notice = {
          "TRAVO needs a terminal of at least 80 columns and 25 rows"};
      if (rows_ > 1) {
        notice.push_back("This terminal has " + std::to_string(columns_) + " columns and " +
                         std::to_string(rows_) + " rows.");
      }
      painter_->paint_notice(notice, bytes_);
    }
  } else {
    too_small_ = false;
    painter_->paint(screen, bytes_);
  }
  write_to_terminal(bytes_.data(), bytes_.size());
}

Key TtyTerminal::read_key() {
  if (restored_ && wanted_) present(*wanted_);
  return next_key(nullptr);
}

Key TtyTerminal::present_then_read_key(const Screen& screen) {
  // Given back, the terminal is taken over again before anything is read from it.
  if (restored_) {
    present(screen);
    return next_key(nullptr);
  }
  return next_key(&screen);
}

// Whether a key decoded is one for the program.
bool TtyTerminal::for_the_program(const Decoded& decoded) {
  // Ctrl+Z stops the program, as it stops a job, and is no key of the program's; where the
  // host ignores a stop, it does nothing.
  if (decoded.kind != Decoded::Kind::refused && decoded.key == suspend_key_) {
    if (sigismember(&watched_, SIGTSTP) == 1) suspend();
    return false;
  }
  // Behind the notice the user sees nothing a key would do: it is refused, not kept.
  if (decoded.kind == Decoded::Kind::refused || too_small_) {
    bell();
    return false;
  }
  return true;
}

Key TtyTerminal::next_key(const Screen* to_present) {
  int failed_reads = 0;
  for (;;) {
    if (const std::optional<Decoded> decoded = decoder_.take()) {
      if (for_the_program(*decoded)) return decoded->key;
      continue;
    }
    // Bytes held that may begin a key's sequence wait the escape delay for the rest.
    const int timeout_ms = decoder_.waits_for_more() ? escape_delay_ms_ : -1;
    Waited waited = Waited::nothing_more;
    if (to_present != nullptr) {
      // Bytes already there are read first; the screen is drawn once none are left.
      waited = wait_for_input(0);
      if (waited == Waited::nothing_more) {
        present(*to_present);
        to_present = nullptr;
        waited = wait_for_input(timeout_ms);
      }
    } else {
      waited = wait_for_input(timeout_ms);
    }
    switch (waited) {
      case Waited::bytes: failed_reads = 0; break;
      case Waited::interrupted: break;
      case Waited::nothing_more: decoder_.no_more_bytes_for_now(); break;
      case Waited::resized: follow_new_size(); break;
      case Waited::stopped: suspend(); break;
      case Waited::failed:
        // A terminal that keeps failing has gone away, and no key can ever come.
        if (++failed_reads > 3) throw InputExhausted{};
        break;
    }
  }
}

TtyTerminal::Waited TtyTerminal::wait_for_input(int timeout_ms) {
  pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {size_changes_, POLLIN, 0}};
  const int ready = ::poll(watched, size_changes_ >= 0 ? 2 : 1, timeout_ms);
  if (ready < 0) return errno == EINTR ? Waited::interrupted : Waited::failed;
  if (ready == 0) return Waited::nothing_more;
  if (size_changes_ >= 0 && (watched[1].revents & POLLIN) != 0) {
    signalfd_siginfo taken{};
    bool stop = false;
    while (::read(size_changes_, &taken, sizeof taken) == static_cast<ssize_t>(sizeof taken)) {
      stop = stop || taken.ssi_signo == SIGTSTP;
    }
    return stop ? Waited::stopped : Waited::resized;
  }
  char bytes[512];
  const ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return Waited::interrupted;
  if (got <= 0) return Waited::failed;
  decoder_.feed(std::string_view(bytes, static_cast<std::size_t>(got)));
  return Waited::bytes;
}

// The host terminal may have reflowed what it showed: everything is painted afresh, at the
// new size.
void TtyTerminal::follow_new_size() {
  told_size(rows_, columns_);
  arm_rescue(rescue_sequences());
  painter_->set_size(rows_, columns_);
  too_small_ = false;
  if (wanted_) present(*wanted_);
}

void TtyTerminal::discard_waiting_keys() {
  decoder_.discard();
  ::tcflush(STDIN_FILENO, TCIFLUSH);
}

void TtyTerminal::bell() { write_to_terminal(bell_.data(), bell_.size()); }

void TtyTerminal::pause_briefly() {
  timespec left{0, 50'000'000};
  while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

}  // namespace travo
