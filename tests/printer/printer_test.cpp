// The printer model (line ends of the channel and the file, width, column, connections) and the
// host ports behind it.

#include "printer/printer.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/failure.hpp"
#include "printer/printer_port.hpp"
#include "testkit/failures.hpp"
#include "testkit/names.hpp"
#include "testkit/recording_printer_port.hpp"
#include "testkit/sandbox.hpp"

namespace travo {
namespace {

class PrinterModel : public testing::Test {
 protected:
  Printer printer{Settings{}};
  std::shared_ptr<PrinterRecord> record = record_printer(printer);
};

TEST_F(PrinterModel, LineOnThePrinterFileThenBlankLineOnTheChannelIsOnePrintedLine) {
  printer.set_printer_width(255);
  printer.open_printer_file();
  put_line(printer.file(), "ABC");
  printer.close_all_files();
  put_line(printer.channel(), "");
  EXPECT_EQ(record->transcript, "<connect>ABC\r<disconnect><connect>\r\n");
  EXPECT_EQ(printer.channel().columns_used(), 0);
}

TEST_F(PrinterModel, ChannelBreaksAtEightyBeforeAnyWidthIsSet) {
  put_line(printer.channel(), std::string(100, 'X'));
  EXPECT_EQ(record->bytes, std::string(80, 'X') + "\r\n" + std::string(20, 'X') + "\r\n");
}

TEST_F(PrinterModel, WidthOf255LastsAcrossClosingAndHasNoLimit) {
  printer.set_printer_width(255);
  printer.open_printer_file();
  printer.close_all_files();
  put_line(printer.channel(), std::string(100, 'X'));
  put_spaces(printer.channel(), 300);
  EXPECT_EQ(printer.channel().line_width(), 255);
  EXPECT_EQ(record->bytes, std::string(100, 'X') + "\r\n" + std::string(45, ' '));
}

TEST_F(PrinterModel, WidthOutsideOneTo255IsAnIllegalFunctionCall) {
  for (int width : {0, -1, 256}) {
    try {
      printer.set_printer_width(width);
      ADD_FAILURE() << width << " was taken";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.code, FailureCode::illegal_function_call) << width;
    }
  }
  EXPECT_EQ(printer.channel().line_width(), 80);
  put_spaces(printer.channel(), 85);
  EXPECT_EQ(record->bytes, std::string(5, ' '));
}

TEST_F(PrinterModel, PrinterFileTakesTheWidthAtOpeningAndEndsLinesWithCarriageReturnAlone) {
  printer.set_printer_width(255);
  printer.open_printer_file();
  // A width set while the file is open is the channel's; the file keeps the one it took.
  printer.set_printer_width(80);
  put_spaces(printer.file(), 300);
  put_line(printer.file(), std::string(90, 'Y'));
  printer.close_all_files();
  put_text(printer.channel(), std::string(90, 'Z'));
  EXPECT_EQ(record->bytes, std::string(45, ' ') + std::string(90, 'Y') + "\r" +
                               std::string(80, 'Z') + "\r\n" + std::string(10, 'Z'));
}

TEST_F(PrinterModel, FitRuleAndAutomaticLineEndOnTheChannel) {
  struct Case {
    int blanks_first;
    std::string text;
    std::string bytes;
  };
  const Case cases[] = {
      // 78 used, 2 left: ABC starts a new line.
      {78, "ABC", std::string(78, ' ') + "\r\nABC"},
      // 77 used, ABC fits exactly and brings the column to 80: the line ends at once.
      {77, "ABC", std::string(77, ' ') + "ABC\r\n"},
      // One column left: X fits and fills the line.
      {79, "X", std::string(79, ' ') + "X\r\n"},
  };
  for (const Case& c : cases) {
    Printer fresh{Settings{}};
    auto fresh_record = record_printer(fresh);
    put_spaces(fresh.channel(), c.blanks_first);
    put_text(fresh.channel(), c.text);
    EXPECT_EQ(fresh_record->bytes, c.bytes) << c.blanks_first << " " << c.text;
  }
  // put_spaces ignores the fit rule but not the automatic line end.
  put_spaces(printer.channel(), 82);  // 82 modulo 80
  put_spaces(printer.channel(), 79);
  EXPECT_EQ(record->bytes, std::string(80, ' ') + "\r\n" + std::string(1, ' '));
  EXPECT_EQ(printer.channel().columns_used(), 1);
}

TEST_F(PrinterModel, ChannelConnectsAtItsFirstByteAndAgainAfterClosing) {
  printer.close_all_files();  // nothing connected: nothing to close
  EXPECT_EQ(record->transcript, "");
  put_text(printer.channel(), "A");
  put_text(printer.channel(), "B");
  printer.close_all_files();
  put_text(printer.channel(), "C");
  printer.end_of_report();
  EXPECT_EQ(record->transcript, "<connect>AB<disconnect><connect>C<disconnect><end>");
  EXPECT_EQ(printer.channel().columns_used(), 3);  // closing keeps the column
}

TEST_F(PrinterModel, BytesSentBeforeAFailureStaySentAndCount) {
  record->fail_at(3, FailureCode::device_fault, 1);
  EXPECT_EQ(failure_raised([&] { put_text(printer.channel(), "ABCDE"); }, FailureOrigin::printer),
            FailureCode::device_fault);
  EXPECT_EQ(record->bytes, "ABC");
  EXPECT_EQ(printer.channel().columns_used(), 3);
  put_text(printer.channel(), "ABCDE");
  EXPECT_EQ(record->bytes, "ABCABCDE");
  EXPECT_EQ(printer.channel().columns_used(), 8);
}

// A step's bytes are held and reach the port in one hand-over at its end; outside a step every
// byte is a hand-over of its own.
TEST_F(PrinterModel, AStepReachesThePortInOneHandOver) {
  put_text(printer.channel(), "AB");
  printer.in_one_write([&] {
    put_line(printer.channel(), "FIRST");
    EXPECT_TRUE(record->bytes == "AB") << "a held byte reached the port: " << record->bytes;
    EXPECT_EQ(printer.channel().columns_used(),
              0);  // the fit rule sees the column of what was written
    put_text(printer.channel(), "SECOND");
  });
  EXPECT_EQ(record->hand_overs, (std::vector<std::string>{"A", "B", "FIRST\r\nSECOND"}));
  EXPECT_EQ(printer.channel().columns_used(), 6);
}

// What a step leaves behind when the port refuses a byte or the step itself fails.
struct StepEnd {
  std::optional<FailureCode> code;
  FailureOrigin origin = FailureOrigin::general;
  std::string transcript;
  int column = 0;
  int width = 0;
  friend bool operator==(const StepEnd&, const StepEnd&) = default;
};

std::ostream& operator<<(std::ostream& out, const StepEnd& end) {
  out << "code " << (end.code ? static_cast<int>(*end.code) : 0) << " column " << end.column
      << " width " << end.width << " transcript ";
  for (const char c : end.transcript) {
    if (c == '\r')
      out << "\\r";
    else if (c == '\n')
      out << "\\n";
    else
      out << c;
  }
  return out;
}

StepEnd run_step(Printer& printer, const PrinterRecord& record, const std::function<void()>& step) {
  StepEnd end;
  try {
    step();
  } catch (const Failure& failure) {
    end.code = failure.code;
    end.origin = failure.origin;
  }
  end.transcript = record.transcript;
  end.column = printer.channel().columns_used();
  end.width = printer.channel().line_width();
  return end;
}

// Whether the printer file is open, as opening it tells: refused with 55 while it is. A closed
// one is opened by the asking, so this is the last look at a printer.
bool printer_file_refuses_opening(Printer& printer) {
  return failure_raised([&] { printer.open_printer_file(); }) == FailureCode::file_already_open;
}

// A held step leaves the printer exactly where the same step leaves it when every byte goes to
// the port on its own, whichever byte the port refuses: the same bytes on the printer (what
// was taken before the refusal), the same column, width and printer file; and the step run
// again, as the printer step runs it, prints the same. A printer file the first run left open
// shows in the run again, whose opening it refuses; the one the run again leaves is looked at
// last. The steps change the printer between their bytes, and one fails on its own after its
// bytes.
TEST(PrinterStepHeld, EndsWhereAStepOfSingleBytesEnds) {
  struct Case {
    std::string name;
    std::function<void(Printer&)> step;
  };
  const Case cases[] = {
      {"a title that does not fit in the 80 columns left",
       [](Printer& p) {
         put_spaces(p.channel(), 36);
         put_line(p.channel(), std::string(45, 'T'));
       }},
      {"a sold line through the printer file",
       [](Printer& p) {
         p.set_printer_width(255);
         p.open_printer_file();
         put_text(p.file(), "SOLD LINE");
         p.file().line_end();
         p.close_all_files();
       }},
      {"the width set between bytes",
       [](Printer& p) {
         put_text(p.channel(), "AB");
         p.set_printer_width(5);
         put_text(p.channel(), "CDEFGH");
       }},
      {"the printer file opened and closed between bytes",
       [](Printer& p) {
         put_text(p.channel(), "AB");
         p.open_printer_file();
         put_line(p.file(), "CD");
         p.close_all_files();
         put_line(p.channel(), "EF");
       }},
      {"a failure of the step after its bytes",
       [](Printer& p) {
         put_line(p.channel(), "ABC");
         throw Failure{FailureCode::overflow};
       }},
  };
  for (const Case& c : cases) {
    for (std::size_t refused = 0; refused <= 20; ++refused) {
      SCOPED_TRACE(c.name + ", byte " + std::to_string(refused) + " refused");
      Printer held{Settings{}};
      Printer alone{Settings{}};
      auto held_record = record_printer(held);
      auto alone_record = record_printer(alone);
      // The step starts at column 3 of the channel.
      put_text(held.channel(), "XYZ");
      put_text(alone.channel(), "XYZ");
      held_record->fail_at(3 + refused, FailureCode::device_fault, 1);
      alone_record->fail_at(3 + refused, FailureCode::device_fault, 1);
      const auto run_held = [&] { held.in_one_write([&] { c.step(held); }); };
      const auto run_alone = [&] { c.step(alone); };
      EXPECT_EQ(run_step(held, *held_record, run_held), run_step(alone, *alone_record, run_alone));
      EXPECT_EQ(run_step(held, *held_record, run_held), run_step(alone, *alone_record, run_alone))
          << "run again";
      EXPECT_EQ(printer_file_refuses_opening(held), printer_file_refuses_opening(alone));
    }
  }
}

TEST_F(PrinterModel, MissingPortIsFoundAtOpeningOrAtTheFirstByte) {
  record->connect_failure = FailureCode::device_unavailable;
  EXPECT_EQ(failure_raised([&] { printer.open_printer_file(); }, FailureOrigin::printer),
            FailureCode::device_unavailable);
  EXPECT_TRUE(testkit::printer_file_closed(printer));
  EXPECT_EQ(failure_raised([&] { put_line(printer.channel(), ""); }, FailureOrigin::printer),
            FailureCode::device_unavailable);
  record->connect_failure = std::nullopt;
  put_line(printer.channel(), "");
  EXPECT_EQ(record->transcript, "<connect>\r\n");
}

// The ports on the host.

class PrinterPorts : public testing::Test {
 protected:
  static void print(Printer& printer, const std::string& text) {
    put_line(printer.channel(), text);
    printer.close_all_files();
  }
  Printer printer_for(const std::string& setting) {
    return Printer(testkit::settings_of({{"TRAVO_PRINTER", setting}}));
  }
  TempDir dir;
};

TEST_F(PrinterPorts, FilePortAppends) {
  const auto path = dir.path() / "PRINTER.TXT";
  write_bytes(path, "OLD\r\n");
  Printer printer = printer_for(path.string());
  print(printer, "ONE");
  print(printer, "TWO");
  EXPECT_EQ(read_bytes(path), "OLD\r\nONE\r\nTWO\r\n");
}

TEST_F(PrinterPorts, DefaultIsLpt1PrnInTheWorkingDirectory) {
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  {
    Printer printer{Settings{}};
    print(printer, "DEFAULT");
  }
  std::filesystem::current_path(before);
  EXPECT_EQ(read_bytes(dir.path() / "LPT1.PRN"), "DEFAULT\r\n");
}

TEST_F(PrinterPorts, FailuresOfTheHostBecomePrinterCodes) {
  struct Case {
    std::string setting;
    std::optional<FailureCode> code;
  };
  const Case cases[] = {
      // a file port that cannot open
      {(dir.path() / "NO-SUCH-DIR" / "LPT1.PRN").string(), FailureCode::device_unavailable},
      {"/dev/travo-no-such-printer", FailureCode::device_unavailable},  // a device not plugged in
      {"/dev/full", FailureCode::out_of_paper},  // the lp driver's ENOSPC: out of paper
      {"/dev/null", std::nullopt},               // a device without status that takes everything
  };
  for (const Case& c : cases) {
    Printer printer = printer_for(c.setting);
    EXPECT_EQ(failure_raised([&] { print(printer, "X"); }, FailureOrigin::printer), c.code)
        << c.setting;
  }
}

TEST_F(PrinterPorts, FileThatRefusesAWriteIsAPrinterThatCannotBeUsed) {
  // A file on a full disk says nothing of paper or power: the host just refuses the byte.
  Printer printer(make_file_port("/dev/full"));
  EXPECT_EQ(failure_raised([&] { print(printer, "X"); }, FailureOrigin::printer),
            FailureCode::device_unavailable);
}

TEST(PrinterStatus, LpStatusLines) {
  struct Case {
    int status;
    std::optional<FailureCode> code;
  };
  // Error line (0x08) active low; paper out 0x20; selected 0x10; busy 0x80.
  const Case cases[] = {
      {0x18, std::nullopt},
      {0x98, std::nullopt},
      {0x08, std::nullopt},
      {0x30, FailureCode::out_of_paper},
      {0x20, FailureCode::out_of_paper},
      {0x00, FailureCode::device_fault},
      {0x10, FailureCode::device_io_error},
  };
  for (const Case& c : cases) EXPECT_EQ(printer_status_code(c.status), c.code) << c.status;
}

TEST_F(PrinterPorts, SpoolerTakesOneJobPerReport) {
  // Every job the spooler receives lands in a file of its own.
  const std::string command = "|cat > \"$(mktemp -p '" + dir.path().string() + "' job.XXXXXX)\"";
  Printer printer = printer_for(command);
  printer.set_printer_width(255);
  for (const char* text : {"FIRST", "SECOND"}) {
    printer.open_printer_file();
    put_line(printer.file(), text);
    printer.close_all_files();
    put_line(printer.channel(), "");
  }
  printer.end_of_report();
  print(printer, "NEXT REPORT");
  printer.end_of_report();

  std::multiset<std::string> jobs;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    jobs.insert(read_bytes(entry.path()));
  EXPECT_EQ(jobs, (std::multiset<std::string>{"FIRST\r\r\nSECOND\r\r\n", "NEXT REPORT\r\n"}));
}

TEST_F(PrinterPorts, SpoolerThatRefusesTheJob) {
  struct Case {
    std::string command;
    FailureCode code;
  };
  const Case cases[] = {
      {"|cat > /dev/null; exit 3", FailureCode::device_io_error},
      {"|cat > /dev/null; exec travo-no-such-spooler", FailureCode::device_unavailable},
  };
  for (const Case& c : cases) {
    Printer printer = printer_for(c.command);
    print(printer, "X");
    EXPECT_EQ(failure_raised([&] { printer.end_of_report(); }, FailureOrigin::printer), c.code)
        << c.command;
  }
}

// A spooler that cannot be started is a printer that is not there, and the failure keeps why:
// the command as it was set, and where the usual spoolers come from.
TEST_F(PrinterPorts, SpoolerThatCannotStartKeepsTheCommandAndWhereLpComesFrom) {
  const auto not_runnable = dir.path() / "spool";
  write_bytes(not_runnable, "#!/bin/sh\n");
  const std::string hint = " (on Debian, lp comes with the package cups-client, lpr with cups-bsd)";
  struct Case {
    std::string command;
    std::string detail;
  };
  const Case cases[] = {
      {"travo-no-such-spooler -d office",
       "the spooler command 'travo-no-such-spooler -d office' could not be started: its program "
       "was not found" +
           hint},
      {not_runnable.string(), "the spooler command '" + not_runnable.string() +
                                  "' could not be started: its program cannot be run" + hint},
  };
  for (const Case& c : cases) {
    Printer printer = printer_for("|" + c.command);
    try {
      // The shell may give up before the line is in the pipe, or after: either way it is told.
      print(printer, "X");
      printer.end_of_report();
      ADD_FAILURE() << c.command << " was taken";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.code, FailureCode::device_unavailable) << c.command;
      EXPECT_EQ(failure.detail, c.detail);
    }
  }
}

// Sends bytes until the printer refuses one; the code, and how many bytes were taken.
struct Refusal {
  std::optional<FailureCode> code;
  std::size_t bytes_taken = 0;
};
Refusal send_until_refused(Printer& printer, std::size_t at_most) {
  // No line ends: every character is one byte.
  printer.set_printer_width(255);
  Refusal refusal;
  for (; refusal.bytes_taken < at_most; ++refusal.bytes_taken) {
    refusal.code =
        failure_raised([&] { put_text(printer.channel(), "X"); }, FailureOrigin::printer);
    if (refusal.code) break;
  }
  return refusal;
}

// More than any pipe holds, so that a reader who does not read is found.
constexpr std::size_t more_than_a_pipe_holds = 1 << 20;

// Short waits for the tests; the program's own are 20 and 3 seconds.
constexpr PortTimeouts short_timeouts{.byte_taken = std::chrono::milliseconds(200),
                                      .job_finished = std::chrono::milliseconds(300)};

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A spooler that broke its pipe has ended: a broken pipe is an error of the printer, not the end
// of the program, and no spooler remains a child of the program.
TEST_F(PrinterPorts, SpoolerThatStopsReadingIsAnIoErrorAndDoesNotEndTheProgram) {
  Printer printer = printer_for("|exec <&-; exec sleep 1");
  EXPECT_EQ(send_until_refused(printer, more_than_a_pipe_holds).code, FailureCode::device_io_error);
}

// A command that is not there is a printer that is not there, however much of the report went
// into the pipe before the shell gave up.
TEST_F(PrinterPorts, SpoolerCommandThatIsNotThereIsUnavailableHoweverLongTheReport) {
  Printer printer = printer_for("|travo-no-such-spooler");
  EXPECT_EQ(send_until_refused(printer, more_than_a_pipe_holds).code,
            FailureCode::device_unavailable);
}

// A FIFO as TRAVO_PRINTER, with a program behind it or nobody.
class PrinterFifo : public PrinterPorts {
 protected:
  PrinterFifo() {
    if (::mkfifo(fifo.c_str(), 0600) != 0) ADD_FAILURE() << "no FIFO";
  }
  ~PrinterFifo() override {
    if (reader >= 0) ::close(reader);
  }
  void open_reader() { reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK); }
  std::string read_all() {
    std::string got;
    char buffer[4096];
    for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;)
      got.append(buffer, static_cast<std::size_t>(n));
    return got;
  }
  const std::filesystem::path fifo = dir.path() / "PRINTER.FIFO";
  int reader = -1;
};

TEST_F(PrinterFifo, NobodyReadingIsUnavailableAtOnce) {
  Printer printer(make_file_port(fifo.string()));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(failure_raised([&] { print(printer, "X"); }, FailureOrigin::printer),
            FailureCode::device_unavailable);
  EXPECT_EQ(failure_raised([&] { printer.open_printer_file(); }, FailureOrigin::printer),
            FailureCode::device_unavailable);
  EXPECT_LT(seconds_since(start), 1.0);
}

// The reader takes 100 bytes and leaves: the next byte is "Device I/O error", and this test
// program, which leaves SIGPIPE as it was, is still here to say so.
TEST_F(PrinterFifo, ReaderThatLeavesIsAnIoError) {
  open_reader();
  ASSERT_GE(reader, 0);
  Printer printer = printer_for(fifo.string());
  printer.set_printer_width(255);  // no line ends among the 100
  put_text(printer.channel(), std::string(100, 'A'));
  EXPECT_EQ(read_all(), std::string(100, 'A'));
  ::close(reader);
  reader = -1;
  EXPECT_EQ(failure_raised([&] { put_text(printer.channel(), "B"); }, FailureOrigin::printer),
            FailureCode::device_io_error);
  EXPECT_EQ(printer.channel().columns_used(), 100);
}

// A reader that is there but does not read: once the pipe is full, a byte that waits the
// port's time is "Device timeout", which the printer step offers to retry.
TEST_F(PrinterFifo, ReaderThatDoesNotReadIsATimeout) {
  open_reader();
  ASSERT_GE(reader, 0);
  Printer printer(make_file_port(fifo.string(), short_timeouts));
  const auto start = std::chrono::steady_clock::now();
  const Refusal refusal = send_until_refused(printer, more_than_a_pipe_holds);
  const double waited = seconds_since(start);
  EXPECT_EQ(refusal.code, FailureCode::device_timeout);
  EXPECT_GE(refusal.bytes_taken, 4096u);  // the pipe took what it holds first
  EXPECT_GE(waited, 0.2);
  EXPECT_LT(waited, 3.0);
  // Once the reader reads again, the retried byte goes through.
  EXPECT_EQ(read_all().size(), refusal.bytes_taken);
  put_text(printer.channel(), "Y");
  EXPECT_EQ(read_all(), "Y");
}

// The file stays open from the report's first connection to its end, however often the report
// closes its printer file: a program reading the FIFO gets the report as one stream, and its
// end when the report ends.
TEST_F(PrinterFifo, ReaderGetsTheReportWholeAndItsEndAtTheEnd) {
  open_reader();
  ASSERT_GE(reader, 0);
  Printer printer = printer_for(fifo.string());
  const auto end_of_stream = [&] {
    char byte = 0;
    return ::read(reader, &byte, 1) == 0;
  };
  printer.set_printer_width(255);
  for (const char* text : {"FIRST", "SECOND"}) {
    printer.open_printer_file();
    put_line(printer.file(), text);
    printer.close_all_files();
    put_line(printer.channel(), "");
  }
  EXPECT_EQ(read_all(), "FIRST\r\r\nSECOND\r\r\n");
  EXPECT_FALSE(end_of_stream());
  printer.end_of_report();
  EXPECT_TRUE(end_of_stream());
}

// A step larger than the pipe holds, held for one write: the pipe takes what it holds, the rest
// waits the port's time and is "Device timeout"; the column counts what the reader can read,
// and nothing of the rest reaches it later.
TEST_F(PrinterFifo, StepThatTheReaderDoesNotTakeWholeCountsWhatItTook) {
  open_reader();
  ASSERT_GE(reader, 0);
  Printer printer(make_file_port(fifo.string(), short_timeouts));
  printer.set_printer_width(255);  // no line ends
  EXPECT_EQ(failure_raised(
                [&] {
                  printer.in_one_write([&] {
                    put_text(printer.channel(), std::string(more_than_a_pipe_holds, 'X'));
                  });
                },
                FailureOrigin::printer),
            FailureCode::device_timeout);
  const std::size_t taken = read_all().size();
  EXPECT_GE(taken, 4096u);
  EXPECT_LT(taken, more_than_a_pipe_holds);
  EXPECT_EQ(printer.channel().columns_used(), static_cast<int>(taken));
  put_text(printer.channel(), "Y");
  EXPECT_EQ(read_all(), "Y");
}

// A spooler that writes its process id where the test can find it, and then does what it is
// told; the test ends it by that id.
class SlowSpooler : public PrinterPorts {
 protected:
  ~SlowSpooler() override {
    if (const pid_t pid = spooler_pid(); pid > 0) ::kill(pid, SIGKILL);
  }
  std::string command(const std::string& then) const {
    return "echo $$ > '" + pid_file.string() + "'; " + then;
  }
  pid_t spooler_pid() const {
    const std::string text = read_bytes(pid_file);
    return text.empty() ? -1 : static_cast<pid_t>(std::stol(text));
  }
  // Waits until the spooler has said who it is.
  pid_t wait_for_spooler() const {
    for (int i = 0; i < 500 && spooler_pid() < 0; ++i) ::usleep(10'000);
    return spooler_pid();
  }
  // The parent of a process, from /proc.
  static pid_t parent_of(pid_t pid) {
    const std::string stat = read_bytes("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t after_name = stat.rfind(')');
    if (after_name == std::string::npos) return -1;
    std::istringstream fields(stat.substr(after_name + 2));
    char state = 0;
    pid_t parent = -1;
    fields >> state >> parent;
    return parent;
  }
  static bool program_has_children() {
    int status = 0;
    return ::waitpid(-1, &status, WNOHANG) != -1 || errno != ECHILD;
  }
  const std::filesystem::path pid_file = dir.path() / "SPOOLER.PID";
};

// `|sleep 1000`: the report is handed over and the program goes on after the port's time; the
// spooler finishes on its own, never a child of the program, so never its zombie.
TEST_F(SlowSpooler, ThatNeverFinishesIsLeftToFinishOnItsOwn) {
  Printer printer(make_spooler_port(command("exec sleep 1000"), short_timeouts));
  print(printer, "REPORT");
  const pid_t spooler = wait_for_spooler();
  ASSERT_GT(spooler, 0);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_NO_THROW(printer.end_of_report());
  const double waited = seconds_since(start);
  EXPECT_GE(waited, 0.3);
  EXPECT_LT(waited, 3.0);
  EXPECT_EQ(::kill(spooler, 0), 0) << "the spooler is still at work";
  EXPECT_NE(parent_of(spooler), ::getpid());
  EXPECT_FALSE(program_has_children());
  // The next report is a job of its own.
  std::filesystem::remove(pid_file);
  ::kill(spooler, SIGKILL);
  print(printer, "NEXT");
  EXPECT_GT(wait_for_spooler(), 0);
  EXPECT_NE(spooler_pid(), spooler);
  EXPECT_NO_THROW(printer.end_of_report());
}

// A spooler that does not read: once the pipe is full, "Device timeout" after the port's time;
// the abandoned report's end does not wait longer than the port's time either.
TEST_F(SlowSpooler, ThatDoesNotReadIsATimeout) {
  Printer printer(make_spooler_port(command("exec sleep 1000"), short_timeouts));
  const auto start = std::chrono::steady_clock::now();
  const Refusal refusal = send_until_refused(printer, more_than_a_pipe_holds);
  EXPECT_EQ(refusal.code, FailureCode::device_timeout);
  EXPECT_GE(refusal.bytes_taken, 4096u);
  EXPECT_NO_THROW(printer.end_of_report());
  EXPECT_LT(seconds_since(start), 3.0);
  EXPECT_FALSE(program_has_children());
}

// The spooler starts with the signals as a fresh process has them, whatever the program does
// with its own: the program ignores SIGPIPE, the spooler must not.
TEST_F(SlowSpooler, StartsWithNoSignalIgnoredOrBlocked) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction kept {};
  ::sigaction(SIGPIPE, &ignore, &kept);
  sigset_t usr1;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  sigset_t kept_mask;
  ::pthread_sigmask(SIG_BLOCK, &usr1, &kept_mask);
  const auto masks = dir.path() / "MASKS";
  Printer printer(make_spooler_port(
      "cat > /dev/null; grep -E '^Sig(Ign|Blk)' /proc/self/status > '" + masks.string() + "'"));
  print(printer, "X");
  printer.end_of_report();
  ::pthread_sigmask(SIG_SETMASK, &kept_mask, nullptr);
  ::sigaction(SIGPIPE, &kept, nullptr);
  EXPECT_EQ(read_bytes(masks), "SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n");
}

}  // namespace
}  // namespace travo
