// No file is left open after the operations that open files: a save, a load, a printed report
// (to a file and through a spooler), and each of them when the open or the reading fails. The
// open descriptors of the process are read from /proc/self/fd before and after.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "base/failure.hpp"
#include "reports/print_portfolio_report.hpp"
#include "shell/start_up.hpp"
#include "testkit/dialogue.hpp"
#include "testkit/names.hpp"
#include "testkit/sample_register.hpp"
#include "yearfile/load_year_file.hpp"
#include "yearfile/save_year_file.hpp"

namespace travo {
namespace {

// Each open descriptor with what it refers to; the listing's own descriptor left out.
std::map<int, std::string> open_descriptors() {
  std::map<int, std::string> open;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
    if (error || target.rfind("/proc/", 0) == 0) continue;
    open.emplace(std::stoi(entry.path().filename().string()), target);
  }
  return open;
}

// Three sold transactions of portfolio R, named so that its report gets past the gate.
void hold_three_of_smith(Session& session) {
  testkit::fill_register(session, 3, testkit::figured_transaction);
  session.header.portfolio_name_r = "SMITH";
  session.header.portfolio_name_p = "P";
  session.header.portfolio_name_rp = "RP";
  session.data_dir = "C:";
}

struct OpenFilesCase {
  const char* what;
  std::map<std::string, std::string> settings;
  // Done before the descriptors are first counted.
  std::function<void(DialogueSession&)> prepare;
  std::string typed;
  std::function<void(Session&)> operation;
  std::optional<FailureCode> failure;  // the failure the operation ends with, if any
};

void write_year_1990(DialogueSession& d) {
  testkit::write_bytes(
      d.drive_c() / "1990BS",
      "\"R\",\"P\",\"RP\",1,\"31 MARCH 1991\",\"1990\"\r\n"
      "\" 1\",\"101\",\"FIRM\",\"1 MAY 1990\",\"100\",\"250\",\"200\",\"1 JAN 1985\",\" 50\"\r\n"
      "\"S\",\"R\",\"90\",\" 200\",\"90\",\" 1\"\r\n");
}

void nothing(DialogueSession&) {}

const OpenFilesCase open_files_cases[] = {
    {"a save", {}, nothing, "1990\r\r", save_year_file, std::nullopt},
    {"a save into a directory that does not exist",
     {},
     [](DialogueSession& d) { d.session.data_dir = "C:\\MISSING"; },
     "1990\r\r",
     save_year_file,
     FailureCode::path_not_found},
    {"a load", {}, write_year_1990, "1990\r\r\r\r\r", load_year_file, std::nullopt},
    {"a load of a year that has no file",
     {},
     nothing,
     "1989\r",
     load_year_file,
     FailureCode::file_not_found},
    {"a load of a file that ends too soon",
     {},
     [](DialogueSession& d) {
       testkit::write_bytes(d.drive_c() / "1990BS", "\"R\",\"P\",\"RP\",2,\"D\",\"1990\"\r\n");
     },
     "1990\r",
     load_year_file,
     FailureCode::input_past_end_of_file},
    {"a printed report", {}, nothing, "R\r", print_portfolio_report, std::nullopt},
    {"a printed report through a spooler",
     {{"TRAVO_PRINTER", "|cat > /dev/null"}},
     nothing,
     "R\r",
     print_portfolio_report,
     std::nullopt},
    {"a printed report on a printer that is not there",
     {{"TRAVO_PRINTER", "/dev/travo-no-such-printer"}},
     nothing,
     "R\r",
     print_portfolio_report,
     FailureCode::device_unavailable},
    {"a hand-over without the base program",
     {},
     nothing,
     "",
     hand_over,
     FailureCode::file_not_found},
};

TEST(OpenFiles, NoneLeftOpenAfterAnOperation) {
  for (const OpenFilesCase& c : open_files_cases) {
    SCOPED_TRACE(c.what);
    DialogueSession d(c.settings);
    hold_three_of_smith(d.session);
    c.prepare(d);
    d.terminal.type(c.typed);
    const std::map<int, std::string> before = open_descriptors();
    std::optional<FailureCode> failure;
    try {
      c.operation(d.session);
    } catch (const Failure& raised) {
      failure = raised.code;
    } catch (const InputExhausted&) {
      ADD_FAILURE() << "the operation wanted more keys";
    }
    EXPECT_EQ(failure, c.failure);
    EXPECT_EQ(open_descriptors(), before);
    // A spooler's job has ended and been waited for: no child is left.
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
  }
}

}  // namespace
}  // namespace travo
