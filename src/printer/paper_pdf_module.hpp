#pragma once
// What the PDF module, travo-pdf.so, offers the program. The module is the only code that
// needs cairo and fontconfig (and the twenty libraries they bring), so the program loads it at
// its first PDF and no other run loads it. It is built with the program from the same tree, so
// the program's own types cross between them.

#include <string>
#include <vector>

#include "printer/paper_pdf.hpp"
#include "printer/printed_paper.hpp"

namespace travo {

enum class PdfMade { made, no_font, not_made };

struct PdfModule {
  // Whether fontconfig knows a monospaced font with every character of code page 437.
  bool (*font_found)();
  // The PDF document of the pages, the widest line of which has that many places, into
  // document: no_font when no such font is found, not_made when cairo cannot make it.
  // The document's title (UTF-8, none when empty) is in its information, with the program and
  // its version as its creator.
  PdfMade (*document_of)(const std::vector<PaperPage>& pages, int widest_line, PaperSize size,
                         const std::string& title, std::string& document);
  // The same, then the charts on pages of their own after the paper's.
  PdfMade (*document_with_charts)(const std::vector<PaperPage>& pages, int widest_line,
                                  const std::vector<PairedBarChart>& charts, PaperSize size,
                                  const std::string& title, std::string& document);
};

}  // namespace travo

// The module's one entry point. Its number changes with PdfModule, so that a module left from
// another build of the program is not mistaken for this one's.
extern "C" const travo::PdfModule* travo_pdf_module_3();
