#pragma once
// The layout of a chart's axes, apart from any drawing: which of the groups along the bottom
// are labelled, the round figures up the side, and those figures as pounds. Drawn by the PDF
// module (paper_pdf_module.cpp); pure, so that the choices can be tried on their own.

#include <cstddef>
#include <string>
#include <vector>

namespace travo {

// What a chart's value axis counts: sums of pounds (to the penny at the finest), or shares
// (whole, with no pound sign).
enum class ChartFigures { pounds, shares };

// Every how many groups a label is written under the bars, the first group always labelled:
// the smallest of 1, 2, 5, 10, 20, 50, 100... at which labels `label_width` wide (its widest
// text and the room to leave before the next) fit side by side when `groups` groups share
// `across` evenly. At most one label (a step of `groups` or more) when even that is too many.
std::size_t label_step(std::size_t groups, double label_width, double across);

// Round figures for the value axis from at or below `lowest` to at or above `highest`: the
// multiples of one step of 1, 2 or 5 times a power of ten, never less than a penny (a share
// where the axis counts shares), that give
// the fewest ticks up to eight (at least four where the pennies allow), so that 0 is one of
// them whenever the range spans it. A range of no width is taken as the pound above it; a
// figure that is not finite gives the one tick 0.
std::vector<double> axis_ticks(double lowest, double highest,
                               ChartFigures figures = ChartFigures::pounds);

// A sum of pounds as the axis writes it (UTF-8): the sign, the pound sign, whole pounds in
// groups of three ("-£12,000"), and the pence after a point when asked for ("£0.50"). A sum
// that rounds to nothing has no sign.
std::string pounds_text(double pounds, bool with_pence);

// A number of shares as the axis writes it: whole, in groups of three ("12,000").
std::string shares_text(double shares);

// The texts of the ticks, all with their pence when any tick is not a whole number of pounds;
// as shares where the axis counts shares.
std::vector<std::string> tick_texts(const std::vector<double>& ticks,
                                    ChartFigures figures = ChartFigures::pounds);

}  // namespace travo
