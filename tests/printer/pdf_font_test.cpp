// The font the PDFs are drawn in: found at a known place without reading fontconfig's
// configuration, the same font as fontconfig chooses, and fontconfig asked only when no known
// place holds one; no font at all is the failure the screen shows as Device unavailable.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/failure.hpp"
#include "printer/paper_pdf.hpp"
#include "printer/printed_paper.hpp"
#include "testkit/missing_tool.hpp"
#include "testkit/names.hpp"
#include "testkit/sandbox.hpp"

namespace travo {
namespace {

namespace fs = std::filesystem;

// FONTCONFIG_FILE set for as long as it lives, then as it was.
class FontconfigFile {
 public:
  explicit FontconfigFile(const std::string& file) {
    if (const char* was = std::getenv("FONTCONFIG_FILE")) was_ = was;
    ::setenv("FONTCONFIG_FILE", file.c_str(), 1);
  }
  ~FontconfigFile() {
    if (was_) {
      ::setenv("FONTCONFIG_FILE", was_->c_str(), 1);
    } else {
      ::unsetenv("FONTCONFIG_FILE");
    }
  }
  FontconfigFile(const FontconfigFile&) = delete;
  FontconfigFile& operator=(const FontconfigFile&) = delete;

 private:
  std::optional<std::string> was_;
};

bool same_file(const std::string& a, const std::string& b) {
  std::error_code error;
  return !a.empty() && !b.empty() && fs::equivalent(a, b, error);
}

TEST(PdfFont, TheKnownPlaceHoldsTheFontFontconfigChooses) {
  const std::string fontconfigs = pdf_font_file({});
  const std::string known = pdf_font_file(known_font_places());
  if (fontconfigs.empty()) TRAVO_SKIP_FOR_MISSING("a monospaced font with all of code page 437");
  EXPECT_TRUE(same_file(known, fontconfigs))
      << "known place [" << known << "], fontconfig [" << fontconfigs << "]";
  const std::vector<std::string> places = known_font_places();
  EXPECT_NE(std::find(places.begin(), places.end(), known), places.end())
      << known << " is not one of the known places: this system keeps DejaVu Sans Mono "
      << fontconfigs;
}

TEST(PdfFont, ThePlacesGivenFirstAreTakenOnlyForAFontThatFitsTheWholePaper) {
  const std::string fontconfigs = pdf_font_file({});
  if (fontconfigs.empty()) TRAVO_SKIP_FOR_MISSING("a monospaced font with all of code page 437");
  const fs::path fonts = fs::path(fontconfigs).parent_path();
  const testkit::TempDir dir;
  const std::string not_a_font = (dir.path() / "DejaVuSansMono.ttf").string();
  write_bytes(not_a_font, "not a font at all\n");
  const std::string proportional = (fonts / "DejaVuSans.ttf").string();
  const std::string bold = (fonts / "DejaVuSansMono-Bold.ttf").string();
  struct Case {
    const char* what;
    std::vector<std::string> places_first;
    std::string chosen;
  };
  const Case cases[] = {
      {"no place given: fontconfig's choice", {}, fontconfigs},
      {"a place with no file", {(dir.path() / "none.ttf").string()}, fontconfigs},
      {"a file that is no font", {not_a_font}, fontconfigs},
      {"a proportional font", {proportional}, fontconfigs},
      {"the first place that fits, past one that does not", {not_a_font, bold}, bold},
      {"a monospaced font given first is taken before fontconfig's", {bold}, bold},
  };
  for (const std::string& font : {proportional, bold}) {
    ASSERT_TRUE(fs::exists(font)) << "fonts-dejavu-core keeps " << fs::path(font).filename()
                                  << " beside " << fontconfigs;
  }
  for (const Case& c : cases) {
    EXPECT_TRUE(same_file(pdf_font_file(c.places_first), c.chosen)) << c.what;
  }
}

// A fontconfig configuration that knows no font at all.
std::string configuration_without_fonts(const testkit::TempDir& dir) {
  const std::string file = (dir.path() / "fonts.conf").string();
  write_bytes(file, "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
  return file;
}

// Where no known place holds a font and fontconfig knows none. Fontconfig reads its
// configuration once a process, so this runs in a process of its own (the test program started
// again for this test alone), which tells the failure's detail on standard error.
void fail_for_no_font() {
  const testkit::TempDir dir;
  const FontconfigFile knows_none(configuration_without_fonts(dir));
  const std::vector<std::string> nowhere{(dir.path() / "DejaVuSansMono.ttf").string()};
  if (!pdf_font_file(nowhere).empty()) std::_Exit(1);
  try {
    require_pdf_font(nowhere);
  } catch (const Failure& failure) {
    const bool as_the_screen_shows =
        failure.code == FailureCode::device_unavailable && failure.origin == FailureOrigin::printer;
    std::fprintf(stderr, "[%s]\n", failure.detail.c_str());
    std::_Exit(as_the_screen_shows ? 0 : 2);
  }
  std::_Exit(3);
}

TEST(PdfFont, NoFontAnywhereIsDeviceUnavailableWithItsCause) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(fail_for_no_font(), testing::ExitedWithCode(0),
              "^\\[no monospaced font with every character of code page 437 was found "
              "\\(fonts-dejavu-core has one\\)\\]\n$");
}

TEST(PdfFont, AFontAtAKnownPlaceNeedsNoFontconfigConfiguration) {
  if (pdf_font_file(known_font_places()).empty())
    TRAVO_SKIP_FOR_MISSING("DejaVu Sans Mono at a known place");
  PrintedPaper paper;
  paper.feed("\x9c 12.50\r\n");
  const std::string as_configured = pdf_of(paper, PaperSize::a4);
  const testkit::TempDir dir;
  const FontconfigFile knows_none(configuration_without_fonts(dir));
  EXPECT_NE(pdf_font_file(known_font_places()), "");
  // The same document, but for the moment it was made.
  const auto undated = [](std::string pdf) {
    for (const char* key : {"/CreationDate", "/ModDate"}) {
      const std::size_t date = pdf.find(key);
      if (date != std::string::npos) pdf.erase(date, pdf.find('\n', date) - date);
    }
    return pdf;
  };
  EXPECT_EQ(undated(pdf_of(paper, PaperSize::a4)), undated(as_configured));
}

// The program's output of a PDF report, with FONTCONFIG_FILE naming a file that is not there:
// fontconfig complains on standard error whenever it reads its configuration.
TEST(PdfFont, AReportsPdfReadsNoFontconfigConfiguration) {
  if (pdf_font_file(known_font_places()).empty())
    TRAVO_SKIP_FOR_MISSING("DejaVu Sans Mono at a known place");
  const testkit::TempDir dir;
  const std::string year = std::string(TRAVO_FIXTURES) + "/readme/home/accounts/shares/1989BS";
  const std::string pdf = (dir.path() / "1989.pdf").string();
  const std::string errors = (dir.path() / "errors").string();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int error_file = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(error_file, STDERR_FILENO);
    ::setenv("FONTCONFIG_FILE", (dir.path() / "none" / "fonts.conf").c_str(), 1);
    ::execl(TRAVO_BINARY, "travo", "report", "--format", "pdf", "--output", pdf.c_str(),
            year.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = -1;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(read_bytes(errors), "");
  EXPECT_TRUE(read_bytes(pdf).starts_with("%PDF-"));
}

}  // namespace
}  // namespace travo
