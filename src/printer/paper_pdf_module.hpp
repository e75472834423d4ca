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

enum class PdfMade { made, not_made };

// A font's file, and which of the faces in it (0 but in a collection); no path when no font was
// found.
struct FontFile {
  std::string path;
  int index = 0;
};

struct PdfModule {
  // The font the documents are drawn in: the first of places_first that holds a monospaced font
  // with every character of code page 437, as fontconfig reads that one file; else the first
  // such font that fontconfig's whole configuration knows, DejaVu Sans Mono before any other.
  FontFile (*font_file)(const std::vector<std::string>& places_first);
  // The PDF document of the pages in that font, the widest line of which has that many places,
  // into document: not_made when cairo cannot make it. The document's title (UTF-8, none when
  // empty) is in its information, with the program and its version as its creator.
  PdfMade (*document_of)(const FontFile& font, const std::vector<PaperPage>& pages, int widest_line,
                         PaperSize size, const std::string& title, std::string& document);
  // The same, then the charts on pages of their own after the paper's.
  PdfMade (*document_with_charts)(const FontFile& font, const std::vector<PaperPage>& pages,
                                  int widest_line, const std::vector<PairedBarChart>& charts,
                                  PaperSize size, const std::string& title, std::string& document);
};

}  // namespace travo

// The module's one entry point. Its number changes with PdfModule, so that a module left from
// another build of the program is not mistaken for this one's.
extern "C" const travo::PdfModule* travo_pdf_module_4();
