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

// The PDF module as the program loads it: beside the program in the build tree, in lib/travo
// beside its bin when installed. Nothing is kept here: the dynamic loader keeps a module once
// loaded, and opening it again only counts one more use of it. A module that is missing or
// cannot be loaded (a library of its own missing) is as no font found.
const PdfModule* pdf_module() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return nullptr;
  const std::filesystem::path here = program.parent_path();
  for (const std::filesystem::path& place :
       {here / "travo-pdf.so", here / ".." / "lib" / "travo" / "travo-pdf.so"}) {
    void* module = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) continue;
    void* entry = ::dlsym(module, "travo_pdf_module_1");
    if (entry != nullptr) {
      const PdfModule* (*entry_point)() = nullptr;
      std::memcpy(&entry_point, &entry, sizeof entry_point);
      return entry_point();
    }
    ::dlclose(module);
  }
  return nullptr;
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

bool pdf_font_found() {
  const PdfModule* module = pdf_module();
  return module != nullptr && module->font_found();
}

std::string pdf_of(const PrintedPaper& paper, PaperSize size) {
  const PdfModule* module = pdf_module();
  if (module == nullptr) printer_failure(FailureCode::device_unavailable);
  std::string document;
  switch (module->document_of(paper.pages(), paper.widest_line(), size, document)) {
    case PdfMade::made: break;
    case PdfMade::no_font: printer_failure(FailureCode::device_unavailable);
    case PdfMade::not_made: printer_failure(FailureCode::device_io_error);
  }
  return document;
}

}  // namespace travo
