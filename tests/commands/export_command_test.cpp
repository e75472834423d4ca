// travo export: the CSV a spreadsheet reads and the JSON a script reads, both from the
// register's own texts.

#include "commands/export_command.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "base/code_page_437.hpp"
#include "commands/command_line.hpp"
#include "testkit/names.hpp"
#include "testkit/pseudo_terminal.hpp"
#include "testkit/sandbox.hpp"

namespace travo {
namespace {

YearHeader header_of(int count) {
  YearHeader header;
  header.portfolio_name_r = "SMITH, JOHN";
  header.portfolio_name_p = "O'NEIL";
  header.portfolio_name_rp = "BOTH";
  header.transaction_count = count;
  header.as_at_date = "5 APRIL 1990";
  header.financial_year = "1989/90";
  return header;
}

TransactionRegister register_of(std::initializer_list<Transaction> transactions) {
  TransactionRegister held;
  int j = 0;
  for (const Transaction& t : transactions) held.slot(++j) = t;
  return held;
}

const Transaction sold_by_r{"1001",
                            "MARKS, SPENCER",
                            "14 AUG 1989",
                            "750",
                            "\x9c"
                            "1650",
                            "1000",
                            "2 MAR 1983",
                            " 277",
                            "S",
                            "R",
                            "84.3",
                            " 1373",
                            "115.8",
                            " 1.373",
                            " 1"};
// A reference left empty, a quote turned apostrophe by the save, a loss.
const Transaction sold_by_p{"",     "O'NEIL & CO", "3 SEP 1989", "1000", "1350.75",
                            "1400", "1 DEC 1986",  "-49.25",     "S",    "P",
                            "1",    " 1400",       "1",          " 1",   " 2"};
// From a file edited elsewhere: a double quote in an unquoted field, a line break inside a
// quoted one, an investor that names no portfolio.
const Transaction from_elsewhere{
    "7", "A \"B\" C", "1 FEB\r\n1990", "300",  "999",   "999", "1 FEB 1990", " 0",
    "B", "X",         "119.5",         " 999", "119.5", " 1",  " 3"};

TEST(ExportCsv, AHeaderRowThenOneRowPerTransactionQuotedWhereRfc4180AsksIt) {
  const std::string csv = csv_of(header_of(3), register_of({sold_by_r, sold_by_p, from_elsewhere}));
  EXPECT_EQ(csv,
            "year,as_at_date,portfolio,portfolio_name,event,reference,firm,date,shares,value,"
            "original_cost,original_date,gain,bought_sold,investor,original_rpi,indexed_cost,"
            "rpi,index_allowance\r\n"
            "1989/90,5 APRIL 1990,R,\"SMITH, JOHN\",1,1001,\"MARKS, SPENCER\",14 AUG 1989,750,"
            "£1650,1000,2 MAR 1983,277,S,R,84.3,1373,115.8,1.373\r\n"
            "1989/90,5 APRIL 1990,P,O'NEIL,2,,O'NEIL & CO,3 SEP 1989,1000,1350.75,1400,"
            "1 DEC 1986,-49.25,S,P,1,1400,1,1\r\n"
            "1989/90,5 APRIL 1990,,,3,7,\"A \"\"B\"\" C\",\"1 FEB\r\n1990\",300,999,999,"
            "1 FEB 1990,0,B,X,119.5,999,119.5,1\r\n");
}

TEST(ExportCsv, AnEmptyYearIsItsHeaderRowAlone) {
  const std::string csv = csv_of(header_of(0), register_of({sold_by_r}));
  EXPECT_EQ(csv.find("\r\n"), csv.size() - 2);
}

TEST(ExportJson, TheHeaderAndEveryTextExactlyAsStored) {
  const TransactionRegister held = register_of({sold_by_r, sold_by_p, from_elsewhere});
  const nlohmann::json year = nlohmann::json::parse(json_of(header_of(3), held));
  EXPECT_EQ(year["year"], "1989/90");
  EXPECT_EQ(year["as_at_date"], "5 APRIL 1990");
  EXPECT_EQ(year["portfolio_names"],
            nlohmann::json({{"R", "SMITH, JOHN"}, {"P", "O'NEIL"}, {"RP", "BOTH"}}));
  EXPECT_EQ(year["transaction_count"], 3);
  ASSERT_EQ(year["transactions"].size(), 3u);
  const nlohmann::json& first = year["transactions"][0];
  EXPECT_EQ(first.size(), 15u);
  EXPECT_EQ(first["event"], " 1");
  EXPECT_EQ(first["firm"], "MARKS, SPENCER");
  EXPECT_EQ(first["value"], "£1650");
  EXPECT_EQ(first["gain"], " 277");
  EXPECT_EQ(first["index_allowance"], " 1.373");
  EXPECT_EQ(year["transactions"][1]["reference"], "");
  EXPECT_EQ(year["transactions"][2]["firm"], "A \"B\" C");
  EXPECT_EQ(year["transactions"][2]["date"], "1 FEB\r\n1990");
}

TEST(ExportJson, EveryByteIsOneCharacterAndComesBackAsItWas) {
  Transaction all_bytes;
  for (int byte = 1; byte <= 255; ++byte) all_bytes.firm += static_cast<char>(byte);
  const nlohmann::json year =
      nlohmann::json::parse(json_of(header_of(1), register_of({all_bytes})));
  const std::string firm = year["transactions"][0]["firm"];
  std::string back;
  for (std::size_t at = 0; at < firm.size();) {
    const auto length =
        static_cast<std::size_t>(utf8_length_of_lead(static_cast<unsigned char>(firm[at])));
    ASSERT_GT(length, 0u);
    const std::optional<char32_t> character = code_point_of_utf8(firm.substr(at, length));
    ASSERT_TRUE(character.has_value());
    // A control character is its own byte; any other is the glyph of exactly one byte.
    std::string bytes_with_it;
    for (int byte = 1; byte <= 255; ++byte) {
      const bool control = byte < 0x20 || byte == 0x7F;
      const char32_t shown = control ? static_cast<char32_t>(byte)
                                     : code_point_of_cp437(static_cast<unsigned char>(byte));
      if (shown == *character) bytes_with_it += static_cast<char>(byte);
    }
    EXPECT_EQ(bytes_with_it.size(), 1u) << "U+" << std::hex << static_cast<int>(*character);
    back += bytes_with_it;
    at += length;
  }
  EXPECT_EQ(back, all_bytes.firm);
}

// A crafted firm that would retitle the terminal, and a date that would clear it.
const Transaction crafted{"1",           "\x1b]0;owned\x07",
                          "\x1b[2J\x9b", "10",
                          "100",         "100",
                          "1 JAN 1985",  " 0",
                          "B",           "R",
                          "1",           " 100",
                          "1",           " 1",
                          " 1"};

bool holds_a_control_inside_a_row(const std::string& csv) {
  for (std::size_t at = 0; at < csv.size(); ++at) {
    const auto byte = static_cast<unsigned char>(csv[at]);
    const bool row_end =
        csv.compare(at, 2, "\r\n") == 0 || (byte == '\n' && at > 0 && csv[at - 1] == '\r');
    if ((byte < 0x20 || byte == 0x7F) && !row_end) return true;
  }
  return false;
}

TEST(ExportCsv, ForATerminalEveryControlInATextIsDrawnAndOnlyTheRowEndsStay) {
  const TransactionRegister held = register_of({crafted, from_elsewhere});
  const std::string for_terminal = csv_of(header_of(2), held, true);
  EXPECT_FALSE(holds_a_control_inside_a_row(for_terminal));
  EXPECT_NE(for_terminal.find(",←]0;owned•,←[2J¢,"), std::string::npos) << for_terminal;
  // Its line break drawn, the date needs no quotes.
  EXPECT_NE(for_terminal.find(",1 FEB♪◙1990,"), std::string::npos) << for_terminal;
  EXPECT_EQ(std::count(for_terminal.begin(), for_terminal.end(), '\n'), 3);
  // For a file or a pipe the bytes are the texts' own.
  const std::string for_file = csv_of(header_of(2), held);
  EXPECT_NE(for_file.find(",\x1b]0;owned\x07,\x1b[2J¢,"), std::string::npos) << for_file;
  EXPECT_EQ(csv_of(header_of(2), held, false), for_file);
}

// travo export FILE as the user runs it: to a pseudo-terminal no escape from the year's texts
// arrives; to a pipe the CSV is the texts' bytes, escape and all.
class ExportTo : public testing::Test {
 protected:
  ExportTo() {
    std::string bytes = "\"R\",\"P\",\"RP\",1,\"\",\"1989\"\r\n";
    bytes += "\"1\",\"1\",\"\x1b]0;owned\x07\",\"\x1b[2J\",\"10\",\"100\",\"100\",\"\",\" 0\"\r\n";
    bytes += "\"B\",\"R\",\"1\",\" 100\",\"1\",\" 1\"\r\n";
    write_bytes(dir.path() / "1989BS", bytes);
  }
  int run_export() {
    std::string program = "travo", command = "export", file = (dir.path() / "1989BS").string();
    std::vector<char*> argv = {program.data(), command.data(), file.data(), nullptr};
    return run_command(3, argv.data());
  }
  testkit::TempDir dir;
};

TEST_F(ExportTo, APseudoTerminalGetsNoEscapeFromAText) {
  testkit::PseudoTerminal terminal(25, 80);
  testkit::TerminalChild child(terminal, [this] { return run_export(); });
  terminal.close_program_side();
  std::string shown;
  const int status =
      child.wait_status(std::chrono::seconds(10), [&] { terminal.read_waiting(&shown); });
  terminal.read_waiting(&shown);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_NE(shown.find("←]0;owned•,←[2J"), std::string::npos) << shown;
  EXPECT_EQ(shown.find('\x1b'), std::string::npos) << shown;
  EXPECT_EQ(shown.find('\x07'), std::string::npos) << shown;
}

TEST_F(ExportTo, APipeGetsTheTextsBytesAsTheyAre) {
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(pipe_ends[1], STDOUT_FILENO);
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    _exit(run_export());
  }
  close(pipe_ends[1]);
  std::string csv;
  char buffer[4096];
  for (ssize_t n; (n = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) {
    csv.append(buffer, static_cast<std::size_t>(n));
  }
  close(pipe_ends[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_NE(csv.find(",\x1b]0;owned\x07,\x1b[2J,"), std::string::npos) << csv;
}

}  // namespace
}  // namespace travo
