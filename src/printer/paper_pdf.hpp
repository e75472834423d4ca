#pragma once
// The printed paper as a PDF: one PDF page for each page of paper, every character in its
// place on a fixed pitch in a monospaced font that has every character of code page 437 (found
// at a known place, else through fontconfig), characters struck on one place drawn over one
// another. The pitch is chosen so that the widest line (a sold line is as wide as its texts make
// it, 120 places or more) fits across the sheet within its margins, and the 66 lines of a page
// fit down it.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "base/settings.hpp"
#include "printer/chart_layout.hpp"
#include "printer/printed_paper.hpp"

namespace travo {

enum class PaperSize { a4, letter };

// TRAVO_PAPER: "letter" (in any case) for US Letter; A4 otherwise.
PaperSize paper_size_of(const Settings& settings);

// Where the font of the PDFs is looked for first, before fontconfig's whole configuration is
// read: the places where the systems the program is packaged for keep DejaVu Sans Mono.
std::vector<std::string> known_font_places();

// The file of the font the PDFs are drawn in: the first of places_first that holds a
// monospaced font with every character of code page 437, else the first such font fontconfig
// knows, DejaVu Sans Mono before any other; empty when there is none. The code that draws
// PDFs is a module of its own (printer/paper_pdf_module.hpp), loaded here at the first PDF,
// from beside the program (the build tree) or from lib/travo beside its bin (installed);
// without a module there is no font to draw with (empty).
std::string pdf_font_file(const std::vector<std::string>& places_first);

// Whether there is a font to draw the PDFs in (looked for at the known places first).
bool pdf_font_found();

// The same as a printer failure: device_unavailable when there is no font, its detail the
// cause (no PDF module where it was looked for, one that would not load, or no such font).
void require_pdf_font(const std::vector<std::string>& places_first = known_font_places());

// The PDF document of the paper, with its title (UTF-8; none when empty) and "travo" and its
// version as its creator. Raises device_unavailable (printer origin) when there is no font,
// with its cause as for require_pdf_font, and device_io_error when the document cannot be
// made.
std::string pdf_of(const PrintedPaper& paper, PaperSize size, const std::string& title = {});

// A bar chart of two figures side by side for each of its labels (the program's net gain and
// HMRC's for each year; the shares held in all and in the pool after each event), drawn on a
// page after the paper's, up a scale of round sums of pounds, or of shares, with their figures
// beside it. Its texts are UTF-8; where there are too many labels to write
// side by side, only every second, fifth, tenth... is written.
struct PairedBarChart {
  std::string title;
  std::array<std::string, 2> series_names;
  std::vector<std::string> labels;
  std::vector<std::array<double, 2>> values;
  ChartFigures figures = ChartFigures::pounds;
};

// The PDF document of the paper, then the charts, as many to a page as fit. Raises as pdf_of.
std::string pdf_with_charts(const PrintedPaper& paper, const std::vector<PairedBarChart>& charts,
                            PaperSize size, const std::string& title = {});

// Fills `paper` with the next part of the document (a part is any run of whole pages: a year's
// pages, say); false when there is none left. The paper handed in is empty each time.
using NextPaper = std::function<bool(PrintedPaper& paper)>;

// The PDF document of every part's pages in turn, then the charts, so that a document of
// thousands of pages never holds more than one part's paper: each part's pages are drawn as
// soon as the part is made, then let go, and only the PDF's own bytes grow. A part left empty
// has no page (one of a form feed alone is a blank page); a document of no pages and no
// charts is one blank page, as the PDF of empty paper. `widest_line` (places) sets the pitch
// for the whole document, since it cannot be learnt from parts not yet made; a longer line
// runs on past the right margin. Raises as pdf_of, and lets through what next_part raises,
// the document then abandoned.
// `room_for` is the bytes the document is expected to come to, where the caller can tell:
// the room is taken at once, so that a long document is never copied to a larger place as it
// grows (room taken and not written to costs the host no memory).
std::string pdf_of_parts(const NextPaper& next_part, int widest_line,
                         const std::vector<PairedBarChart>& charts, PaperSize size,
                         const std::string& title = {}, std::size_t room_for = 0);

}  // namespace travo
