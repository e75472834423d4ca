#pragma once
// The tax years at a glance as text (a table per year, then the totals, within 80 columns),
// as CSV (RFC 4180, CR LF, a row per year and portfolio, then the rows of all the years; with
// the details a row per disposal) and as JSON. Every amount has two decimals and a leading
// minus where it is negative.

#include <string>
#include <vector>

#include "tax/years_summary.hpp"

namespace travo {

// The whole output of the format ("text", "csv" or "json") in the pieces it is written in: the
// years' parts, each taken out of the summary (YearSummary::written, else made there), and what
// follows them. The pieces joined are summary_text, summary_csv or summary_json.
std::vector<std::string> summary_pieces(Summary& summary, const std::string& format, bool details);

std::string summary_text(const Summary& summary, bool details);
std::string summary_csv(const Summary& summary, bool details);
std::string summary_json(const Summary& summary, bool details);

// One year as each format writes it, made as soon as the year is summed so that its disposals
// need not be kept (YearSummary::written): the text's lines (with the line that says what
// HMRC's row is, which the whole keeps for its first year only), the CSV's rows, the JSON's
// object.
std::string year_part_text(const YearSummary& year, bool details);
std::string year_part_csv(const YearSummary& year, bool details);
std::string year_part_json(const YearSummary& year, bool details);
// The year's part in the format named ("text", "csv" or "json").
std::string year_part(const YearSummary& year, const std::string& format, bool details);
// The pieces as one text.
std::string joined(const std::vector<std::string>& pieces);
// The part without the line that says what HMRC's row is.
void without_what_hmrc_is(std::string& part);

// The pieces of the text, for the pages of a PDF too: a year's heading, the line under the
// first heading that says what HMRC's row is, the year's tables, the heading of its disposals
// and each disposal's lines, the totals, the warnings.
std::string year_heading(const YearSummary& year);
std::string what_hmrc_is();
std::string year_tables(const YearSummary& year);
std::string disposals_heading();
std::string disposal_lines(const DisposalSummary& disposal);
std::string year_text(const YearSummary& year, bool details);
std::string totals_text(const Summary& summary);
std::string warnings_text(const Summary& summary);

}  // namespace travo
