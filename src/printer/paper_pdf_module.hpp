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

// A document the module is drawing, page by page; the program holds it only by its address.
struct PdfDocument;

struct PdfModule {
  // The font the documents are drawn in: the first of places_first that holds a monospaced font
  // with every character of code page 437, as fontconfig reads that one file; else the first
  // such font that fontconfig's whole configuration knows, DejaVu Sans Mono before any other.
  FontFile (*font_file)(const std::vector<std::string>& places_first);
  // Begins a PDF document in that font, on a pitch at which a line of widest_line places fits
  // across the sheet, written into `document` as its pages are drawn; null when cairo cannot
  // begin it. The title (UTF-8, none when empty) is in its information, with the program and
  // its version as its creator. Whatever becomes of it, it is let go by close_document.
  PdfDocument* (*begin_document)(const FontFile& font, int widest_line, PaperSize size,
                                 const std::string& title, std::string& document);
  // Draws the pages as the document's next, each on a sheet of its own: not_made when cairo
  // cannot, after which nothing more can be drawn.
  PdfMade (*draw_pages)(PdfDocument* document, const std::vector<PaperPage>& pages);
  // Draws the charts on pages of their own and ends the document, the last of its bytes
  // written: not_made when cairo could not make it.
  PdfMade (*end_document)(PdfDocument* document, const std::vector<PairedBarChart>& charts);
  // Lets the document go (null is let be); one not ended is ended as it stands.
  void (*close_document)(PdfDocument* document);
};

}  // namespace travo

// The module's one entry point. Its number changes with PdfModule and the types it is handed
// (PairedBarChart), so that a module left from another build of the program is not mistaken
// for this one's.
extern "C" const travo::PdfModule* travo_pdf_module_6();
