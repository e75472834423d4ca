#include "commands/summary_formats.hpp"

#include <nlohmann/json.hpp>
#include <string_view>

#include "commands/year_file_on_host.hpp"

namespace travo {

namespace {

std::string amount(const Decimal& figure) { return figure.text(2); }

std::string right(std::string_view text, std::size_t width) {
  return text.size() >= width ? std::string(text)
                              : std::string(width - text.size(), ' ') + std::string(text);
}

std::string left(std::string_view text, std::size_t width) {
  return text.size() >= width ? std::string(text)
                              : std::string(text) + std::string(width - text.size(), ' ');
}

std::string without_leading_blank(const std::string& text) {
  return !text.empty() && text.front() == ' ' ? text.substr(1) : text;
}

// An amount in its column of eleven, a blank before it however wide it is.
std::string column(const Decimal& figure) { return " " + right(amount(figure), 10); }

// A row of the table: its label, the number of disposals and the six amounts.
std::string figures_row(std::string_view label, const FigureSums& sums) {
  std::string row = left(label, 8) + right(std::to_string(sums.disposals), 5);
  for (const Decimal& figure :
       {sums.proceeds, sums.cost, sums.indexation, sums.gains, sums.losses, sums.net()}) {
    row += column(figure);
  }
  return row + "\n";
}

std::string portfolio_table(std::string_view heading, const PortfolioSums& sums) {
  std::string table = std::string(heading) + "\n";
  table += "         SOLD   PROCEEDS       COST INDEXATION      GAINS     LOSSES        NET\n";
  table += figures_row(" PROGRAM", sums.program);
  table += figures_row(" HMRC", sums.hmrc);
  if (sums.hmrc_unknown > 0) {
    table += " HMRC LEAVES OUT " + std::to_string(sums.hmrc_unknown) +
             (sums.hmrc_unknown == 1 ? " DISPOSAL" : " DISPOSALS") +
             " WHOSE TEXTS CANNOT BE READ\n";
  }
  return table;
}

std::string disposal_lines(const DisposalSummary& d) {
  const Transaction& t = d.transaction;
  std::string line = left(letter_of(d.portfolio), 3) + right(without_leading_blank(t.event_no), 5) +
                     " " + left(utf8_of_text(t.firm), 15) + " " +
                     left(utf8_of_text(t.trans_date), 14) + column(d.program.proceeds) +
                     column(d.program.cost);
  const std::string rule = rule_text(d.hmrc, d.program.indexation);
  line += (rule.empty() ? "" : " " + rule) + "\n";
  line += "         PROGRAM" + column(d.program.indexation) + column(d.program.gain) + "  HMRC";
  if (!d.hmrc.known) return line + " UNKNOWN\n";
  return line + " " + right(d.hmrc.indexed_rise.text(3), 6) + column(d.hmrc.indexation) +
         column(d.hmrc.gain) + "\n";
}

std::string details_text(const YearSummary& year) {
  if (year.disposals.empty()) return "";
  std::string text = "\nDISPOSALS\n";
  text += "    EVENT FIRM            DATE             PROCEEDS       COST RULE\n";
  text += "                 INDEXATION       GAIN        RISE INDEXATION       GAIN\n";
  for (const DisposalSummary& d : year.disposals) text += disposal_lines(d);
  return text;
}

const YearHeader* last_header(const Summary& summary) {
  return summary.years.empty() ? nullptr : &summary.years.back().header;
}

std::string totals_name(const Summary& summary, Portfolio portfolio) {
  const YearHeader* header = last_header(summary);
  return header == nullptr ? std::string() : utf8_of_text(portfolio_name(*header, portfolio));
}

}  // namespace

std::string year_text(const YearSummary& year, bool details) {
  std::string text = "FINANCIAL YEAR " + utf8_of_text(year.header.financial_year) + " TO " +
                     utf8_of_text(year.header.as_at_date) + "\n";
  text += "FROM " + year.file + "\n";
  for (const Portfolio portfolio : portfolios) {
    text += "\n" + portfolio_table(std::string(letter_of(portfolio)) + "  " +
                                       utf8_of_text(portfolio_name(year.header, portfolio)),
                                   year.sums[static_cast<std::size_t>(portfolio)]);
  }
  if (details) text += details_text(year);
  return text;
}

std::string totals_text(const Summary& summary) {
  const std::size_t count = summary.years.size();
  std::string text = "ALL " + std::to_string(count) + (count == 1 ? " YEAR" : " YEARS") + "\n";
  for (const Portfolio portfolio : portfolios) {
    text += "\n" + portfolio_table(
                       std::string(letter_of(portfolio)) + "  " + totals_name(summary, portfolio),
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

std::string summary_text(const Summary& summary, bool details) {
  std::string text;
  for (const YearSummary& year : summary.years) text += year_text(year, details) + "\n";
  text += totals_text(summary);
  const std::string warnings = warnings_text(summary);
  if (!warnings.empty()) text += "\n" + warnings;
  return text;
}

namespace {

std::string csv_field(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string csv_row(const std::string& year, const std::string& as_at, Portfolio portfolio,
                    const std::string& name, const PortfolioSums& sums) {
  const FigureSums& p = sums.program;
  const FigureSums& h = sums.hmrc;
  const std::string fields[] = {csv_field(year),
                                csv_field(as_at),
                                letter_of(portfolio),
                                csv_field(name),
                                std::to_string(p.disposals),
                                amount(p.proceeds),
                                amount(p.cost),
                                amount(p.indexation),
                                amount(p.gains),
                                amount(p.losses),
                                amount(p.net()),
                                std::to_string(h.disposals),
                                amount(h.indexation),
                                amount(h.gains),
                                amount(h.losses),
                                amount(h.net()),
                                std::to_string(sums.hmrc_unknown)};
  std::string row;
  for (const std::string& field : fields) row += (row.empty() ? "" : ",") + field;
  return row + "\r\n";
}

}  // namespace

std::string summary_csv(const Summary& summary) {
  std::string csv =
      "financial_year,as_at,portfolio,name,disposals,proceeds,cost,indexation,gains,losses,net,"
      "hmrc_disposals,hmrc_indexation,hmrc_gains,hmrc_losses,hmrc_net,hmrc_unknown\r\n";
  for (const YearSummary& year : summary.years) {
    for (const Portfolio portfolio : portfolios) {
      csv += csv_row(utf8_of_text(year.header.financial_year), utf8_of_text(year.header.as_at_date),
                     portfolio, utf8_of_text(portfolio_name(year.header, portfolio)),
                     year.sums[static_cast<std::size_t>(portfolio)]);
    }
  }
  for (const Portfolio portfolio : portfolios) {
    csv += csv_row("ALL", "", portfolio, totals_name(summary, portfolio),
                   summary.totals[static_cast<std::size_t>(portfolio)]);
  }
  return csv;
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
  Json hmrc = figures_json(sums.hmrc);
  hmrc["unknown"] = sums.hmrc_unknown;
  return Json{{"letter", letter_of(portfolio)},
              {"name", name},
              {"program", figures_json(sums.program)},
              {"hmrc", hmrc}};
}

Json disposal_json(const DisposalSummary& d) {
  const Transaction& t = d.transaction;
  const bool known = d.hmrc.known;
  return Json{{"portfolio", letter_of(d.portfolio)},
              {"event_no", utf8_of_text(without_leading_blank(t.event_no))},
              {"firm", utf8_of_text(t.firm)},
              {"date", utf8_of_text(t.trans_date)},
              {"proceeds", amount(d.program.proceeds)},
              {"cost", amount(d.program.cost)},
              {"indexation", amount(d.program.indexation)},
              {"gain", amount(d.program.gain)},
              {"hmrc_indexed_rise", known ? Json(d.hmrc.indexed_rise.text(3)) : Json()},
              {"hmrc_indexation", known ? Json(amount(d.hmrc.indexation)) : Json()},
              {"hmrc_gain", known ? Json(amount(d.hmrc.gain)) : Json()},
              {"rule", rule_text(d.hmrc, d.program.indexation)}};
}

Json year_json(const YearSummary& year, bool details) {
  Json portfolios_json = Json::array();
  for (const Portfolio portfolio : portfolios) {
    portfolios_json.push_back(portfolio_json(portfolio,
                                             utf8_of_text(portfolio_name(year.header, portfolio)),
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

}  // namespace

std::string summary_json(const Summary& summary, bool details) {
  Json years = Json::array();
  for (const YearSummary& year : summary.years) years.push_back(year_json(year, details));
  Json totals = Json::array();
  for (const Portfolio portfolio : portfolios) {
    totals.push_back(portfolio_json(portfolio, totals_name(summary, portfolio),
                                    summary.totals[static_cast<std::size_t>(portfolio)]));
  }
  const Json json{{"years", years},
                  {"totals", Json{{"portfolios", totals}}},
                  {"warnings", warnings_of(summary)}};
  return json.dump(2) + "\n";
}

}  // namespace travo
