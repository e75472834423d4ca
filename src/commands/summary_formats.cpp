#include "commands/summary_formats.hpp"

#include <nlohmann/json.hpp>
#include <string_view>

#include "base/code_page_437.hpp"
#include "commands/csv_text.hpp"
#include "commands/text_columns.hpp"

namespace travo {

namespace {

std::string amount(const Decimal& figure) { return figure.text(2); }

std::string without_leading_blank(const std::string& text) {
  return !text.empty() && text.front() == ' ' ? text.substr(1) : text;
}

// An amount in its column of eleven, a blank before it however wide it is.
std::string column(const Decimal& figure) { return " " + right(amount(figure), 10); }

std::string plural(int count, const char* one, const char* many) {
  return std::to_string(count) + (count == 1 ? one : many);
}

// A row of the table: its label, the number of disposals and the six amounts.
std::string figures_row(std::string_view label, const FigureSums& sums) {
  std::string row = left(label, 8) + right(std::to_string(sums.disposals), 5);
  for (const Decimal& figure :
       {sums.proceeds, sums.cost, sums.indexation, sums.gains, sums.losses, sums.net()}) {
    row += column(figure);
  }
  return row + "\n";
}

std::string left_out_line(const char* whose, int unknown) {
  if (unknown == 0) return "";
  return std::string(" ") + whose + " LEAVES OUT " + plural(unknown, " DISPOSAL", " DISPOSALS") +
         " WHOSE FIGURES CANNOT BE WORKED OUT\n";
}

std::string portfolio_table(std::string_view heading, const PortfolioSums& sums) {
  std::string table = std::string(heading) + "\n";
  table += "         SOLD   PROCEEDS       COST INDEXATION      GAINS     LOSSES        NET\n";
  table += figures_row(" PROGRAM", sums.program);
  table += figures_row(" HMRC", sums.hmrc);
  table += left_out_line("PROGRAM", sums.program_unknown);
  table += left_out_line("HMRC", sums.hmrc_unknown);
  return table;
}

std::string heading_of(Portfolio portfolio, const std::string& name) {
  return std::string(letter_of(portfolio)) + "  " + utf8_of_text(name);
}

std::string causes_text(const HmrcDisposal& hmrc, const char* between) {
  std::string text;
  for (const Cause cause : hmrc.causes)
    text += (text.empty() ? "" : between) + std::string(cause_text(cause));
  return text;
}

}  // namespace

std::string disposal_lines(const DisposalSummary& d) {
  const Transaction& t = d.texts;
  std::string line = left(letter_of(d.portfolio), 3) + right(without_leading_blank(t.event_no), 5) +
                     " " + left(utf8_of_text(t.firm), 15) + " " +
                     left(utf8_of_text(t.trans_date), 14);
  if (d.program.known) line += column(d.program.proceeds) + column(d.program.cost);
  line += "\n         PROGRAM";
  if (d.program.known) {
    line += column(d.program.indexation) + column(d.program.gain) + "  HMRC";
  } else {
    line += "    UNKNOWN               HMRC";
  }
  if (!d.hmrc.known) return line + " UNKNOWN\n";
  line += " " + right(d.hmrc.indexed_rise.text(3), 6) + column(d.hmrc.indexation) +
          column(d.hmrc.gain) + "\n";
  // The causes under the figures, as many to a line as fit in 80 columns.
  std::string causes;
  for (const Cause cause : d.hmrc.causes) {
    const std::string text = cause_text(cause);
    if (!causes.empty() && causes.size() + 2 + text.size() > 80) {
      line += causes + ",\n";
      causes.clear();
    }
    causes += causes.empty() ? "                 " + text : ", " + text;
  }
  if (!causes.empty()) line += causes + "\n";
  return line;
}

std::string disposals_heading() {
  return "    EVENT FIRM            DATE             PROCEEDS       COST\n"
         "                 INDEXATION       GAIN        RISE INDEXATION       GAIN\n"
         "                 CAUSES\n";
}

std::string year_heading(const YearSummary& year) {
  std::string heading = "FINANCIAL YEAR " + utf8_of_text(year.header.financial_year);
  if (!year.header.as_at_date.empty()) heading += " TO " + utf8_of_text(year.header.as_at_date);
  return heading + "\n";
}

std::string what_hmrc_is() {
  return "HMRC: ITS INDEXATION WORKED OUT AFRESH FROM THE TYPED FIGURES; NOT TAX ADVICE\n";
}

std::string year_tables(const YearSummary& year) {
  std::string text = "FROM " + year.file + "\n";
  for (const Portfolio portfolio : portfolios) {
    text += "\n" + portfolio_table(heading_of(portfolio, portfolio_name(year.header, portfolio)),
                                   year.sums[static_cast<std::size_t>(portfolio)]);
  }
  return text;
}

std::string year_text(const YearSummary& year, bool details) {
  std::string text = year_heading(year) + what_hmrc_is() + year_tables(year);
  if (!details || year.disposals.empty()) return text;
  text += "\nDISPOSALS\n" + disposals_heading();
  for (const DisposalSummary& d : year.disposals) text += disposal_lines(d);
  return text;
}

std::string totals_name(const Summary& summary, Portfolio portfolio) {
  return summary.years.empty() ? std::string()
                               : portfolio_name(summary.years.back().header, portfolio);
}

std::string years_text(const std::vector<YearGap>& gaps) {
  std::string text;
  for (const YearGap& gap : gaps) {
    text += (text.empty() ? "" : ", ") + std::to_string(gap.first);
    if (gap.last != gap.first) text += " TO " + std::to_string(gap.last);
  }
  return text;
}

std::string left_out_text(const Summary& summary) {
  std::string text;
  if (!summary.not_summed.empty()) {
    text += "\nNOT SUMMED\n";
    for (const NotSummed& file : summary.not_summed) text += file.file + ": " + file.reason + "\n";
  }
  if (!summary.missing_years.empty()) {
    text += "\nYEARS MISSING BETWEEN THE FIRST AND THE LAST: " + years_text(summary.missing_years) +
            "\n";
  }
  return text;
}

std::string totals_text(const Summary& summary) {
  const auto count = static_cast<int>(summary.years.size());
  std::string text = "ALL " + plural(count, " YEAR", " YEARS") + "\n";
  if (summary.years.empty()) text += what_hmrc_is();
  text += left_out_text(summary);
  for (const Portfolio portfolio : portfolios) {
    text += "\n" + portfolio_table(heading_of(portfolio, totals_name(summary, portfolio)),
                                   summary.totals[static_cast<std::size_t>(portfolio)]);
  }
  return text;
}

std::string warnings_text(const Summary& summary) {
  const std::vector<std::string> warnings = warnings_of(summary);
  if (warnings.empty()) return "";
  std::string text = "WARNINGS\n";
  for (const std::string& warning : warnings) text += warning + "\n";
  return text;
}

void without_what_hmrc_is(std::string& part) {
  const std::size_t line = part.find(what_hmrc_is());
  if (line != std::string::npos) part.erase(line, what_hmrc_is().size());
}

namespace {

// The year's part, taken out of the summary where it was made as the year was read.
std::string taken_part(YearSummary& year, const std::string& format, bool details) {
  if (year.written.empty()) return year_part(year, format, details);
  std::string part;
  part.swap(year.written);
  return part;
}

}  // namespace

std::string year_part(const YearSummary& year, const std::string& format, bool details) {
  if (format == "csv") return year_part_csv(year, details);
  if (format == "json") return year_part_json(year, details);
  return year_part_text(year, details);
}

std::string joined(const std::vector<std::string>& pieces) {
  std::string whole;
  for (const std::string& piece : pieces) whole += piece;
  return whole;
}

std::string summary_text(const Summary& summary, bool details) {
  Summary copy = summary;
  return joined(summary_pieces(copy, "text", details));
}

std::string year_part_text(const YearSummary& year, bool details) {
  return year_text(year, details) + "\n";
}

namespace {

std::string name_field(const std::string& text) { return csv_name_field(utf8_of_text(text)); }

void append_sums_row(std::string& csv, const std::string& year, const std::string& as_at,
                     Portfolio portfolio, const std::string& name, const PortfolioSums& sums) {
  const FigureSums& p = sums.program;
  const FigureSums& h = sums.hmrc;
  append_csv_row(csv, {year,
                       as_at,
                       letter_of(portfolio),
                       name,
                       std::to_string(p.disposals),
                       amount(p.proceeds),
                       amount(p.cost),
                       amount(p.indexation),
                       amount(p.gains),
                       amount(p.losses),
                       amount(p.net()),
                       std::to_string(h.disposals),
                       amount(h.proceeds),
                       amount(h.cost),
                       amount(h.indexation),
                       amount(h.gains),
                       amount(h.losses),
                       amount(h.net()),
                       std::to_string(sums.hmrc_unknown),
                       std::to_string(sums.program_unknown)});
}

std::string known_amount(bool known, const Decimal& figure) {
  return known ? amount(figure) : std::string();
}

std::string used_rpi(const std::optional<Decimal>& figure) {
  return figure ? figure->text(figure->scale()) : std::string();
}

void append_disposal_row(std::string& csv, const YearSummary& year, const DisposalSummary& d) {
  const Transaction& t = d.texts;
  const ProgramDisposal& p = d.program;
  const HmrcDisposal& h = d.hmrc;
  append_csv_row(csv, {name_field(year.header.financial_year),
                       csv_name_field(year.file),
                       letter_of(d.portfolio),
                       csv_field(utf8_of_text(without_leading_blank(t.event_no))),
                       name_field(t.ref_no),
                       name_field(t.firm),
                       name_field(t.trans_date),
                       name_field(t.orig_date),
                       known_amount(p.known, p.proceeds),
                       known_amount(p.known, p.cost),
                       known_amount(p.known, p.indexation),
                       known_amount(p.known, p.gain),
                       name_field(t.trans_rpi),
                       name_field(t.orig_rpi),
                       used_rpi(h.rpi_used),
                       used_rpi(h.orig_rpi_used),
                       h.known ? h.indexed_rise.text(3) : std::string(),
                       known_amount(h.known, h.indexation),
                       known_amount(h.known, h.gain),
                       csv_field(causes_text(h, ";"))});
}

}  // namespace

std::string year_part_csv(const YearSummary& year, bool details) {
  std::string csv;
  if (details) {
    for (const DisposalSummary& d : year.disposals) append_disposal_row(csv, year, d);
    return csv;
  }
  for (const Portfolio portfolio : portfolios) {
    append_sums_row(csv, name_field(year.header.financial_year), name_field(year.header.as_at_date),
                    portfolio, name_field(portfolio_name(year.header, portfolio)),
                    year.sums[static_cast<std::size_t>(portfolio)]);
  }
  return csv;
}

std::string summary_csv(const Summary& summary, bool details) {
  Summary copy = summary;
  return joined(summary_pieces(copy, "csv", details));
}

namespace {

using Json = nlohmann::ordered_json;

Json figures_json(const FigureSums& sums) {
  return Json{{"disposals", sums.disposals}, {"proceeds", amount(sums.proceeds)},
              {"cost", amount(sums.cost)},   {"indexation", amount(sums.indexation)},
              {"gains", amount(sums.gains)}, {"losses", amount(sums.losses)},
              {"net", amount(sums.net())}};
}

Json portfolio_json(Portfolio portfolio, const std::string& name, const PortfolioSums& sums) {
  Json program = figures_json(sums.program);
  program["unknown"] = sums.program_unknown;
  Json hmrc = figures_json(sums.hmrc);
  hmrc["unknown"] = sums.hmrc_unknown;
  return Json{{"letter", letter_of(portfolio)},
              {"name", utf8_of_text(name)},
              {"program", program},
              {"hmrc", hmrc}};
}

Json optional_json(bool known, const std::string& text) { return known ? Json(text) : Json(); }

Json rpi_json(const std::string& typed, const std::optional<Decimal>& used) {
  return Json{{"typed", utf8_of_text(typed)}, {"used", used ? Json(used_rpi(used)) : Json()}};
}

Json disposal_json(const DisposalSummary& d) {
  const Transaction& t = d.texts;
  const ProgramDisposal& p = d.program;
  const HmrcDisposal& h = d.hmrc;
  Json causes = Json::array();
  for (const Cause cause : h.causes) causes.push_back(cause_text(cause));
  return Json{{"portfolio", letter_of(d.portfolio)},
              {"event_no", utf8_of_text(without_leading_blank(t.event_no))},
              {"reference", utf8_of_text(t.ref_no)},
              {"firm", utf8_of_text(t.firm)},
              {"date", utf8_of_text(t.trans_date)},
              {"original_date", utf8_of_text(t.orig_date)},
              {"rpi", rpi_json(t.trans_rpi, h.rpi_used)},
              {"original_rpi", rpi_json(t.orig_rpi, h.orig_rpi_used)},
              {"proceeds", optional_json(p.known, amount(p.proceeds))},
              {"cost", optional_json(p.known, amount(p.cost))},
              {"indexation", optional_json(p.known, amount(p.indexation))},
              {"gain", optional_json(p.known, amount(p.gain))},
              {"hmrc_indexed_rise", optional_json(h.known, h.indexed_rise.text(3))},
              {"hmrc_indexation", optional_json(h.known, amount(h.indexation))},
              {"hmrc_gain", optional_json(h.known, amount(h.gain))},
              {"causes", causes},
              {"notes", h.notes}};
}

Json year_json(const YearSummary& year, bool details) {
  Json portfolios_json = Json::array();
  for (const Portfolio portfolio : portfolios) {
    portfolios_json.push_back(portfolio_json(portfolio, portfolio_name(year.header, portfolio),
                                             year.sums[static_cast<std::size_t>(portfolio)]));
  }
  Json json{{"file", year.file},
            {"financial_year", utf8_of_text(year.header.financial_year)},
            {"as_at", utf8_of_text(year.header.as_at_date)},
            {"portfolios", portfolios_json}};
  if (details) {
    Json disposals = Json::array();
    for (const DisposalSummary& d : year.disposals) disposals.push_back(disposal_json(d));
    json["disposals"] = disposals;
  }
  return json;
}

Json left_out_json(const Summary& summary, Json& missing) {
  Json not_summed = Json::array();
  for (const NotSummed& file : summary.not_summed) {
    not_summed.push_back(Json{{"file", file.file}, {"reason", file.reason}});
  }
  missing = Json::array();
  for (const YearGap& gap : summary.missing_years) {
    missing.push_back(Json{{"first", gap.first}, {"last", gap.last}});
  }
  return not_summed;
}

}  // namespace

std::string summary_json(const Summary& summary, bool details) {
  Summary copy = summary;
  return joined(summary_pieces(copy, "json", details));
}

namespace {

std::string plain_line(const std::string& warning) { return warning; }
std::string json_string(const std::string& warning) { return Json(warning).dump(); }

// The warnings, a year's at a time, each year's let go once it is a piece: the heading, then
// each warning as `shown` gives it between `before` and `after`.
void add_warning_pieces(Summary& summary, std::vector<std::string>& pieces, const char* heading,
                        const char* before, const char* after,
                        std::string (*shown)(const std::string&)) {
  bool any = !summary.warnings.empty();
  for (const YearSummary& year : summary.years) any = any || !year.warnings.empty();
  if (!any) return;
  pieces.emplace_back(heading);
  const auto add = [&](std::vector<std::string>& warnings) {
    std::string piece;
    for (const std::string& warning : warnings)
      piece.append(before).append(shown(warning)).append(after);
    std::vector<std::string>().swap(warnings);
    if (!piece.empty()) pieces.push_back(std::move(piece));
  };
  for (YearSummary& year : summary.years) add(year.warnings);
  add(summary.warnings);
}

void add_text_pieces(Summary& summary, bool details, std::vector<std::string>& pieces) {
  for (std::size_t i = 0; i < summary.years.size(); ++i) {
    pieces.push_back(taken_part(summary.years[i], "text", details));
    if (i > 0) without_what_hmrc_is(pieces.back());
  }
  pieces.push_back(totals_text(summary));
  add_warning_pieces(summary, pieces, "\nWARNINGS\n", "", "\n", plain_line);
}

void add_csv_pieces(Summary& summary, bool details, std::vector<std::string>& pieces) {
  pieces.emplace_back(
      details ? "financial_year,file,portfolio,event,reference,firm,date,original_date,proceeds,"
                "cost,indexation,gain,rpi,original_rpi,hmrc_rpi,hmrc_original_rpi,"
                "hmrc_indexed_rise,hmrc_indexation,hmrc_gain,causes\r\n"
              : "financial_year,as_at,portfolio,name,disposals,proceeds,cost,indexation,gains,"
                "losses,net,hmrc_disposals,hmrc_proceeds,hmrc_cost,hmrc_indexation,hmrc_gains,"
                "hmrc_losses,hmrc_net,hmrc_unknown,program_unknown\r\n");
  for (YearSummary& year : summary.years) pieces.push_back(taken_part(year, "csv", details));
  if (details) return;
  std::string totals;
  for (const Portfolio portfolio : portfolios) {
    append_sums_row(totals, "ALL", "", portfolio, name_field(totals_name(summary, portfolio)),
                    summary.totals[static_cast<std::size_t>(portfolio)]);
  }
  pieces.push_back(std::move(totals));
}

// Written a year at a time, so that many years never stand as one tree in memory.
void add_json_pieces(Summary& summary, bool details, std::vector<std::string>& pieces) {
  pieces.emplace_back("{\n  \"years\": [");
  for (std::size_t i = 0; i < summary.years.size(); ++i) {
    pieces.emplace_back(i == 0 ? "\n    " : ",\n    ");
    pieces.push_back(taken_part(summary.years[i], "json", details));
  }
  Json totals = Json::array();
  for (const Portfolio portfolio : portfolios) {
    totals.push_back(portfolio_json(portfolio, totals_name(summary, portfolio),
                                    summary.totals[static_cast<std::size_t>(portfolio)]));
  }
  Json missing;
  Json not_summed = left_out_json(summary, missing);
  const Json rest{{"totals", Json{{"portfolios", totals}}},
                  {"not_summed", not_summed},
                  {"missing_years", missing},
                  {"warnings", Json::array()}};
  std::string tail = rest.dump(2);
  // The rest's members, without its own braces, follow the years; the warnings, written a
  // year's at a time, go between the brackets of its empty array.
  std::string end = summary.years.empty() ? "]" : "\n  ]";
  const std::size_t warnings_end = tail.rfind(']');
  end.append(",\n").append(tail, 2, warnings_end - 2);
  pieces.push_back(std::move(end));
  const std::size_t before_warnings = pieces.size();
  add_warning_pieces(summary, pieces, "", "\n    ", ",", json_string);
  if (pieces.size() > before_warnings) pieces.back().pop_back();  // the last warning's comma
  pieces.emplace_back(pieces.size() > before_warnings ? "\n  ]\n}\n" : "]\n}\n");
}

}  // namespace

std::vector<std::string> summary_pieces(Summary& summary, const std::string& format, bool details) {
  std::vector<std::string> pieces;
  if (format == "csv") {
    add_csv_pieces(summary, details, pieces);
  } else if (format == "json") {
    add_json_pieces(summary, details, pieces);
  } else {
    add_text_pieces(summary, details, pieces);
  }
  return pieces;
}

std::string year_part_json(const YearSummary& year, bool details) {
  // Laid out at the depth the year's object has inside the years' array.
  std::string part;
  for (const char c : year_json(year, details).dump(2)) {
    part += c;
    if (c == '\n') part += "    ";
  }
  return part;
}

}  // namespace travo
