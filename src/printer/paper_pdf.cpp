#include "printer/paper_pdf.hpp"

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "printer/paper_pdf_module.hpp"
#include "printer/printer_port.hpp"

namespace travo {

namespace {

// The PDF module as the program loads it, or why it has none.
struct LoadedPdfModule {
  const PdfModule* module = nullptr;
  std::string why_none;
};

constexpr const char* module_name = "travo-pdf.so";

std::string loader_error() {
  const char* error = ::dlerror();
  return error != nullptr ? error : "the dynamic loader gave no reason";
}

// The module beside the program in the build tree, or in lib/travo beside its bin when
// installed. Nothing is kept here: the dynamic loader keeps a module once loaded, and opening
// it again only counts one more use of it. A module that is there but cannot be loaded (a
// library of its own missing) is told as that, not as missing. The module binds its own
// symbols as it is loaded (it is linked so), which finds a function it needs that is missing
// then; the twenty libraries it brings bind theirs as each is first called, which spares a
// PDF the binding of the thousands that a report never calls.
LoadedPdfModule load_pdf_module() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    return {nullptr, std::string("the PDF module ") + module_name +
                         " cannot be looked for: the program's own place is unknown (" +
                         error.message() + ")"};
  }
  const std::filesystem::path here = program.parent_path();
  const std::filesystem::path installed = (here / ".." / "lib" / "travo").lexically_normal();
  std::string refused;
  for (const std::filesystem::path& folder : {here, installed}) {
    const std::filesystem::path place = folder / module_name;
    void* module = ::dlopen(place.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (module == nullptr) {
      if (refused.empty() && std::filesystem::exists(place, error)) {
        refused = "the PDF module " + place.string() + " cannot be loaded: " + loader_error();
      }
      continue;
    }
    void* entry = ::dlsym(module, "travo_pdf_module_6");
    if (entry != nullptr) {
      const PdfModule* (*entry_point)() = nullptr;
      std::memcpy(&entry_point, &entry, sizeof entry_point);
      return {entry_point(), {}};
    }
    if (refused.empty()) {
      refused = "the PDF module " + place.string() + " is not one of this program's build";
    }
    ::dlclose(module);
  }
  if (!refused.empty()) return {nullptr, refused};
  return {nullptr, std::string("the PDF module ") + module_name +
                       " was not found beside the program (" + here.string() + ") nor in " +
                       installed.string()};
}

constexpr const char* no_font =
    "no monospaced font with every character of code page 437 was found (fonts-dejavu-core has "
    "one)";

// The module, or the failure of its absence.
const PdfModule& required_module() {
  const LoadedPdfModule loaded = load_pdf_module();
  if (loaded.module == nullptr) printer_failure(FailureCode::device_unavailable, loaded.why_none);
  return *loaded.module;
}

FontFile required_font(const PdfModule& module, const std::vector<std::string>& places_first) {
  FontFile font = module.font_file(places_first);
  if (font.path.empty()) printer_failure(FailureCode::device_unavailable, no_font);
  return font;
}

void require_made(PdfMade made) {
  if (made != PdfMade::made) printer_failure(FailureCode::device_io_error);
}

// A document the module draws into `bytes`, let go however its drawing ends: a part whose
// making raises leaves it as it stands.
class DrawnDocument {
 public:
  DrawnDocument(const PdfModule& module, int widest_line, PaperSize size, const std::string& title,
                std::string& bytes)
      : module_(module),
        document_(module.begin_document(required_font(module, known_font_places()), widest_line,
                                        size, title, bytes)) {
    if (document_ == nullptr) printer_failure(FailureCode::device_io_error);
  }
  ~DrawnDocument() { module_.close_document(document_); }
  DrawnDocument(const DrawnDocument&) = delete;
  DrawnDocument& operator=(const DrawnDocument&) = delete;

  void draw(const std::vector<PaperPage>& pages) {
    require_made(module_.draw_pages(document_, pages));
  }
  void end(const std::vector<PairedBarChart>& charts) {
    require_made(module_.end_document(document_, charts));
  }

 private:
  const PdfModule& module_;
  PdfDocument* document_;
};

// The paper's pages, then the charts.
std::string pdf_of_pages(const std::vector<PaperPage>& pages, int widest_line,
                         const std::vector<PairedBarChart>& charts, PaperSize size,
                         const std::string& title) {
  std::string bytes;
  {
    DrawnDocument document(required_module(), widest_line, size, title, bytes);
    document.draw(pages);
    document.end(charts);
  }
  return bytes;
}

}  // namespace

PaperSize paper_size_of(const Settings& settings) {
  const auto setting = settings.get("TRAVO_PAPER");
  if (!setting) return PaperSize::a4;
  std::string name = *setting;
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name == "letter" ? PaperSize::letter : PaperSize::a4;
}

std::vector<std::string> known_font_places() {
  // DejaVu Sans Mono, the font fontconfig is asked for first, where each family of systems
  // keeps it: Debian and Ubuntu (fonts-dejavu-core), Fedora, Arch, openSUSE and Alpine.
  return {
      "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
      "/usr/share/fonts/dejavu-sans-mono-fonts/DejaVuSansMono.ttf",
      "/usr/share/fonts/TTF/DejaVuSansMono.ttf",
      "/usr/share/fonts/truetype/DejaVuSansMono.ttf",
      "/usr/share/fonts/dejavu/DejaVuSansMono.ttf",
  };
}

std::string pdf_font_file(const std::vector<std::string>& places_first) {
  const LoadedPdfModule loaded = load_pdf_module();
  return loaded.module != nullptr ? loaded.module->font_file(places_first).path : std::string();
}

bool pdf_font_found() { return !pdf_font_file(known_font_places()).empty(); }

void require_pdf_font(const std::vector<std::string>& places_first) {
  required_font(required_module(), places_first);
}

std::string pdf_of(const PrintedPaper& paper, PaperSize size, const std::string& title) {
  return pdf_of_pages(paper.pages(), paper.widest_line(), {}, size, title);
}

std::string pdf_with_charts(const PrintedPaper& paper, const std::vector<PairedBarChart>& charts,
                            PaperSize size, const std::string& title) {
  return pdf_of_pages(paper.pages(), paper.widest_line(), charts, size, title);
}

std::string pdf_of_parts(const NextPaper& next_part, int widest_line,
                         const std::vector<PairedBarChart>& charts, PaperSize size,
                         const std::string& title, std::size_t room_for) {
  std::string bytes;
  bytes.reserve(room_for);
  {
    DrawnDocument document(required_module(), widest_line, size, title, bytes);
    for (;;) {
      PrintedPaper part;
      if (!next_part(part)) break;
      // A part that printed nothing and never moved the paper has no page.
      if (!part.empty()) document.draw(part.pages());
    }
    document.end(charts);
  }
  return bytes;
}

}  // namespace travo
