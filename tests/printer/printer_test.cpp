// The printer model (line ends of the channel and the file, width, column, connections) and the
// host ports behind it.

#include "printer/printer.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "base/failure.hpp"
#include "printer/printer_port.hpp"
#include "testing/recording_printer_port.hpp"
#include "testing/failures.hpp"
#include "testing/sandbox.hpp"

namespace travo {
namespace {

using testing::PrinterRecord;
using testing::read_bytes;
using testing::record_printer;
using testing::TempDir;
using testing::write_bytes;

class PrinterModel : public ::testing::Test {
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
  EXPECT_EQ(printer.column(), 0);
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
  EXPECT_EQ(printer.width(), 255);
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
  EXPECT_EQ(printer.width(), 80);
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
  EXPECT_EQ(printer.column(), 1);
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
  EXPECT_EQ(printer.column(), 3);  // closing keeps the column
}

TEST_F(PrinterModel, BytesSentBeforeAFailureStaySentAndCount) {
  record->fail_at(3, FailureCode::device_fault, 1);
  EXPECT_EQ(failure_raised([&] { put_text(printer.channel(), "ABCDE"); }, FailureOrigin::printer),
            FailureCode::device_fault);
  EXPECT_EQ(record->bytes, "ABC");
  EXPECT_EQ(printer.column(), 3);
  put_text(printer.channel(), "ABCDE");
  EXPECT_EQ(record->bytes, "ABCABCDE");
  EXPECT_EQ(printer.column(), 8);
}

TEST_F(PrinterModel, MissingPortIsFoundAtOpeningOrAtTheFirstByte) {
  record->connect_failure = FailureCode::device_unavailable;
  EXPECT_EQ(failure_raised([&] { printer.open_printer_file(); }, FailureOrigin::printer),
            FailureCode::device_unavailable);
  EXPECT_FALSE(printer.file_is_open());
  EXPECT_EQ(failure_raised([&] { put_line(printer.channel(), ""); }, FailureOrigin::printer),
            FailureCode::device_unavailable);
  record->connect_failure = std::nullopt;
  put_line(printer.channel(), "");
  EXPECT_EQ(record->transcript, "<connect>\r\n");
}

// The ports on the host.

class PrinterPorts : public ::testing::Test {
 protected:
  static void print(Printer& printer, const std::string& text) {
    put_line(printer.channel(), text);
    printer.close_all_files();
  }
  Printer printer_for(const std::string& setting) {
    return Printer(Settings::from_map({{"TRAVO_PRINTER", setting}}));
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
      {"/dev/null", std::nullopt},  // a device without status that takes everything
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

TEST_F(PrinterPorts, SpoolerThatStopsReadingIsUnavailableAndDoesNotEndTheProgram) {
  Printer printer = printer_for("|exec <&-; exec sleep 1");
  std::optional<FailureCode> code;
  for (int i = 0; i < (1 << 20) && !code; ++i)
    code = failure_raised([&] { put_text(printer.channel(), "X"); }, FailureOrigin::printer);
  EXPECT_EQ(code, FailureCode::device_unavailable);
}

}  // namespace
}  // namespace travo
