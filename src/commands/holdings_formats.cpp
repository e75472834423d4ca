/*
 * Writes worked-out holdings as text for a screen, as CSV or as JSON; it computes no tax figure
 * beyond adding up the indexation lost over a sale's matches. All three walk the same tree:
 * holdings, then each holding's events in their given order, then a sale's matches, then what is
 * held at the end. The text is built from small line makers whose column widths must agree with
 * the headings typed above them, and the CSV rows from pieces whose field counts must add up to
 * the header's 28 columns. Unknown figures are shown as unknown, blank or null, not as nought.
 */
#include "commands/holdings_formats.hpp"

#include <nlohmann/json.hpp>
#include <string_view>

#include "base/code_page_437.hpp"
#include "commands/csv_text.hpp"
#include "commands/paged_text.hpp"
#include "commands/text_columns.hpp"
#include "tax/opening_holdings.hpp"

namespace travo {

namespace {

// Money has two decimals in all three formats and shares have none, because each of them goes
// through this pair.
std::string amount(const Decimal& figure) { return figure.text(2); }
std::string whole(const Decimal& shares) { return shares.text(0); }

// A figure in its column, a blank before it however wide it is.
std::string column(std::string_view text, std::size_t width) {
  // One place of the width is kept for the blank: in a column of 11 a figure is set to the right
  // of 10 places.
  return " " + right(text, width - 1);
}

// There is no default case, so a compiler that checks switches over an enum can point out a kind
// added later without a word here.
std::string upper_kind(HoldingEventKind kind) {
  switch (kind) {
    case HoldingEventKind::buy: return "BUY";
    case HoldingEventKind::sale: return "SALE";
    case HoldingEventKind::opening: return "OPENING";
  }
  return "";
}

// The text joins causes with ", " and the CSV with ";", which keeps the list free of separating
// commas within its one field. With no causes the result is empty.
std::string causes_text(const HmrcDisposal& hmrc, const char* between) {
  std::string text;
  for (const Cause cause : hmrc.causes)
    text += (text.empty() ? "" : between) + std::string(cause_text(cause));
  return text;
}

// One year is singular, any other number plural: 1 and 95 give "TAPER: 1 WHOLE YEAR, 95% OF THE
// GAIN CHARGEABLE", 0 gives "0 WHOLE YEARS".
std::string taper_text(int years, int percent) {
  return "TAPER: " + std::to_string(years) + (years == 1 ? " WHOLE YEAR, " : " WHOLE YEARS, ") +
         std::to_string(percent) + "% OF THE GAIN CHARGEABLE";
}

// One match as one to three lines. The figures end at places 28, 39, 50 and 61 (2 + 16 + 10, then
// 11 each), which is where the words of the MATCHED WITH heading in sale_lines end; change both
// together.
std::string match_lines(const ShareMatch& match, bool own_taper) {
  std::string line = "  " + left(match_rule_text(match.rule), 16) +
                     column(whole(match.shares), 10) + column(amount(match.cost), 11) +
                     column(amount(match.indexation), 11) + column(amount(match.gain), 11);
  // A match with no single day of acquisition leaves the last column empty.
  if (match.acquired) line += "  " + iso_text_of_date(*match.acquired);
  line += "\n";
  if (match.indexation_lost.positive()) {
    line += "    INDEXATION RESTRICTED BY " + amount(match.indexation_lost) +
            ": IT MAY NOT MAKE OR INCREASE A LOSS\n";
  }
  // The match's taper is told only where the sale has no one percentage of its own, and only when
  // both the years and the percentage are there.
  if (own_taper && match.taper_years && match.taper_percent) {
    line += "    " + taper_text(*match.taper_years, *match.taper_percent) + "\n";
  }
  return line;
}

// Returns the row without a line end, because three_ways may still add the taper to the POOLED
// row.
std::string figures_row(std::string_view label, const Decimal& proceeds, const Decimal& cost,
                        const Decimal& indexation, const Decimal& gain) {
  return "  " + left(label, 20) + column(amount(proceeds), 11) + column(amount(cost), 11) +
         column(amount(indexation), 11) + column(amount(gain), 11);
}

// The sale three ways: the pooled figures of its matches, the program's from its typed cost,
// and HMRC's for that typed cost, with the causes that part HMRC's from the program's.
std::string three_ways(const HoldingEvent& sale) {
  std::string text = "                         PROCEEDS       COST INDEXATION       GAIN\n";
  text += figures_row("POOLED", sale.amount, sale.cost, sale.indexation, sale.gain);
  if (sale.taper_percent) text += "  TAPER " + std::to_string(*sale.taper_percent) + "%";
  text += "\n";
  const ProgramDisposal& p = sale.program;
  text += p.known ? figures_row("PROGRAM", p.proceeds, p.cost, p.indexation, p.gain) + "\n"
                  : "  PROGRAM              UNKNOWN\n";
  const HmrcDisposal& h = sale.hmrc;
  // Returns early, so the reason stands in place of the figures and no causes are listed: without
  // HMRC's figures there is no difference to explain.
  if (!h.known) return text + "  HMRC                 UNKNOWN: " + h.why_unknown + "\n";
  text += figures_row("HMRC", h.proceeds, h.cost, h.indexation, h.gain) + "\n";
  if (!h.causes.empty()) text += "                       " + causes_text(h, ", ") + "\n";
  return text;
}

// The lines below a sale: its matches under their own heading, if it has any, then the three ways.
// A sale without matches still gets the three ways.
std::string sale_lines(const HoldingEvent& sale) {
  std::string text;
  if (!sale.matches.empty()) {
    // Decided once for the whole sale: either the POOLED row gives one percentage or each match
    // gives its own, so a taper is not shown in both places.
    const bool own_taper = !sale.taper_percent;
    text += "  MATCHED WITH        SHARES       COST INDEXATION       GAIN  ACQUIRED\n";
    for (const ShareMatch& match : sale.matches) text += match_lines(match, own_taper);
  }
  text += three_ways(sale);
  if (sale.provisional) {
    text += "  PROVISIONAL: A BUY AFTER THE LAST TRANSACTION READ COULD CHANGE ITS MATCHES\n";
  }
  return text;
}

// The label has 20 places, which "HELD ON 6 APRIL 2008" fills exactly; a longer label would need a
// wider column here and in the heading of held_lines.
std::string held_row(std::string_view label, const PooledFigures& held) {
  return "  " + left(label, 20) + column(whole(held.shares), 11) + column(amount(held.cost), 11) +
         column(amount(held.indexed_cost), 11) + "\n";
}

}  // namespace

// Both ends count: 5 April 2008 is inside and 6 April 2008 is outside. Here it decides which sales
// have taper keys in the JSON.
bool in_taper_years(const TaxDate& date) {
  return TaxDate{1998, 4, 6} <= date && date <= TaxDate{2008, 4, 5};
}

// A holding with no firm's name goes by its key, so the result names it even then. One held by
// reference shows the key as well: "BP (REFERENCE 1007)", or "1007 (REFERENCE 1007)" where the
// firm is empty.
std::string company_text(const HoldingStatement& holding) {
  std::string firm = utf8_of_text(holding.firm.empty() ? holding.holding.key : holding.firm);
  if (!holding.holding.by_reference) return firm;
  return firm.append(" (REFERENCE ").append(utf8_of_text(holding.holding.key)).append(")");
}

std::string holdings_heading(const Holdings& holdings) {
  return "HOLDINGS ON " + iso_text_of_date(holdings.at) +
         ", EACH SALE MATCHED AND POOLED BY HMRC'S RULES OF ITS DAY\n"
         "POOLED: THE SHARES MATCHED BY THOSE RULES; PROGRAM: THE TYPED ORIGINAL COST;\n"
         "HMRC: ITS INDEXATION OF THE TYPED COST. A SECOND OPINION, NOT TAX ADVICE\n";
}

// The portfolio's enum value is the index into names, the same index that names_of fills by; the
// two must stay in step.
std::string holding_heading(const HoldingStatement& holding, const PortfolioNames& names) {
  return std::string(letter_of(holding.portfolio)) + "  " +
         utf8_of_text(names[static_cast<std::size_t>(holding.portfolio)]) + ": " +
         company_text(holding) + "\n";
}

// The widths are those of event_lines: 10 for the date, a blank, 7 for the kind, then 10, 11, 13,
// 11 and 11 for the figures.
std::string events_heading() {
  return "DATE       EVENT      SHARES     AMOUNT  POOL SHARES       COST    INDEXED\n";
}

std::string event_lines(const HoldingEvent& event) {
  std::string text = left(iso_text_of_date(event.date), 10) + " " +
                     left(upper_kind(event.kind), 7) + column(whole(event.shares), 10) +
                     column(amount(event.amount), 11) + column(whole(event.pool_after.shares), 13) +
                     column(amount(event.pool_after.cost), 11) +
                     column(amount(event.pool_after.indexed_cost), 11) + "\n";
  // Only a sale has matches and a comparison three ways; a buy or an opening is the one line.
  if (event.kind == HoldingEventKind::sale) text += sale_lines(event);
  return text;
}

std::string held_lines(const HoldingStatement& holding, const Holdings& holdings) {
  std::string text = "                           SHARES       COST    INDEXED\n";
  text += held_row("HELD ON " + iso_text_of_date(holdings.at), holding.at);
  // The row for 6 April 2008 is there only when the holding has that position worked out.
  if (holding.april_2008) text += held_row("HELD ON 6 APRIL 2008", *holding.april_2008);
  return text;
}

std::string holdings_warnings_text(const Holdings& holdings) {
  if (holdings.warnings.empty()) return "";
  std::string text = "WARNINGS\n";
  for (const std::string& warning : holdings.warnings) text += warning + "\n";
  return text;
}

// Builds the whole report first and wraps it last, so that the line makers can keep to their
// columns without minding the screen's width.
std::string holdings_text(const Holdings& holdings, const PortfolioNames& names) {
  std::string text = holdings_heading(holdings);
  if (holdings.holdings.empty()) text += "\nNO HOLDING WAS BOUGHT OR SOLD IN THE YEARS READ\n";
  for (const HoldingStatement& holding : holdings.holdings) {
    text += "\n" + holding_heading(holding, names) + events_heading();
    for (const HoldingEvent& event : holding.events) text += event_lines(event);
    text += held_lines(holding, holdings);
  }
  // Tested here as well as in holdings_warnings_text, since otherwise the blank line before the
  // heading would be left at the end of a report without warnings.
  if (!holdings.warnings.empty()) text += "\n" + holdings_warnings_text(holdings);
  // A firm's name, a warning or a figure of many digits may make a line longer than a screen.
  return wrapped(text);
}

namespace {

// Converts to UTF-8 before making the field, so it is for texts as the year file stores them. The
// file names in the rows go to csv_name_field directly.
std::string name_field(const std::string& text) { return csv_name_field(utf8_of_text(text)); }

std::string optional_number(const std::optional<int>& number) {
  return number ? std::to_string(*number) : std::string();
}

// The columns every row has: the holding, the date and kind of the row, its shares and amount,
// and where it was read.
std::vector<std::string> row_start(const HoldingStatement& holding, const TaxDate& date,
                                   const char* kind, const Decimal& shares,
                                   const std::string& amount_text) {
  // Seven fields, the first seven columns of the header. The reference is blank for a holding
  // known by its firm, and the firm falls back to the key as in company_text.
  return {letter_of(holding.portfolio),
          holding.holding.by_reference ? name_field(holding.holding.key) : std::string(),
          name_field(holding.firm.empty() ? holding.holding.key : holding.firm),
          iso_text_of_date(date),
          kind,
          whole(shares),
          amount_text};
}

void append_figures(std::vector<std::string>& row, const std::vector<std::string>& figures) {
  row.insert(row.end(), figures.begin(), figures.end());
}

// What the loss restriction took off the sale's allowance, over all its matches.
Decimal indexation_lost(const HoldingEvent& sale) {
  Decimal lost;
  for (const ShareMatch& match : sale.matches) lost += match.indexation_lost;
  return lost;
}

// Writes the event's row, then one "match" row for each of its matches. Both kinds come to 28
// fields: 7 + 4 + 14 + 3 for the event and 7 + 10 + 11 for a match. A column added to the header
// needs a field in both, in append_held_row too, and at the same place.
void append_event_rows(std::string& csv, const HoldingStatement& holding,
                       const HoldingEvent& event) {
  const bool sale = event.kind == HoldingEventKind::sale;
  std::vector<std::string> row = row_start(holding, event.date, event_kind_text(event.kind),
                                           event.shares, amount(event.amount));
  const ProgramDisposal& p = event.program;
  const HmrcDisposal& h = event.hmrc;
  // An unknown figure is left blank, so that a spreadsheet does not take it for a gain or cost of
  // 0.00.
  const auto known = [](bool is_known, const Decimal& figure) {
    return is_known ? amount(figure) : std::string();
  };
  // Rule and date acquired belong to a match, so the event's own row leaves these two blank.
  append_figures(row, {csv_name_field(event.file), std::to_string(event.event_no), "", ""});
  if (sale) {
    // Fourteen fields, from cost to hmrc_causes. The blank after the gain is taper_years, which is
    // kept for each match and not for the sale.
    append_figures(
        row,
        {amount(event.cost), amount(event.indexation), amount(indexation_lost(event)),
         amount(event.gain), "", optional_number(event.taper_percent),
         event.provisional ? "yes" : "no", known(p.known, p.cost), known(p.known, p.indexation),
         known(p.known, p.gain), known(h.known, h.cost), known(h.known, h.indexation),
         known(h.known, h.gain), csv_field(causes_text(h, ";"))});
  } else {
    // As many blanks as a sale has fields above, which keeps the pool's three figures under their
    // headings for a buy or an opening.
    append_figures(row, std::vector<std::string>(14));
  }
  append_figures(row, {whole(event.pool_after.shares), amount(event.pool_after.cost),
                       amount(event.pool_after.indexed_cost)});
  append_csv_row(csv, row);
  // These rows break down the sale already written, so a sum over the shares or gain column has to
  // take one kind of row only.
  for (const ShareMatch& match : event.matches) {
    std::vector<std::string> match_row =
        row_start(holding, event.date, "match", match.shares, amount(match.proceeds));
    append_figures(
        match_row,
        {csv_name_field(event.file), std::to_string(event.event_no), match_rule_text(match.rule),
         match.acquired ? iso_text_of_date(*match.acquired) : "", amount(match.cost),
         amount(match.indexation), amount(match.indexation_lost), amount(match.gain),
         optional_number(match.taper_years), optional_number(match.taper_percent)});
    // No figures three ways and no pool of its own: those are the sale's.
    append_figures(match_row, std::vector<std::string>(11));
    append_csv_row(csv, match_row);
  }
}

void append_held_row(std::string& csv, const HoldingStatement& holding, const TaxDate& date,
                     const PooledFigures& held) {
  // The amount is blank, and the 18 blanks after it cover file to hmrc_causes (4 + 14), which
  // leaves the position held under the three pool columns.
  std::vector<std::string> row = row_start(holding, date, "held", held.shares, "");
  append_figures(row, std::vector<std::string>(18));
  append_figures(row, {whole(held.shares), amount(held.cost), amount(held.indexed_cost)});
  append_csv_row(csv, row);
}

}  // namespace

// The header's order is what the row makers above fill by position. CSV has no place for the
// warnings; holdings_in_format tells them on err instead.
std::string holdings_csv(const Holdings& holdings) {
  std::string csv =
      "portfolio,reference,firm,date,kind,shares,amount,file,event_no,rule,acquired,cost,"
      "indexation,indexation_lost,gain,taper_years,taper_percent,provisional,program_cost,"
      "program_indexation,program_gain,hmrc_cost,hmrc_indexation,hmrc_gain,hmrc_causes,"
      "pool_shares,pool_cost,pool_indexed_cost\r\n";
  for (const HoldingStatement& holding : holdings.holdings) {
    for (const HoldingEvent& event : holding.events) append_event_rows(csv, holding, event);
    if (holding.april_2008) append_held_row(csv, holding, {2008, 4, 6}, *holding.april_2008);
    append_held_row(csv, holding, holdings.at, holding.at);
  }
  return csv;
}

namespace {

using Json = nlohmann::ordered_json;

// Figures go out as strings, not JSON numbers: "1480.00" keeps its two decimals and is not turned
// into binary floating point by whatever reads it.
Json pooled_json(const PooledFigures& figures) {
  return Json{{"shares", whole(figures.shares)},
              {"cost", amount(figures.cost)},
              {"indexed_cost", amount(figures.indexed_cost)}};
}

Json optional_amount(bool known, const Decimal& figure) {
  // A default-made Json is null, so the key is present either way and a script can tell unknown
  // from "0.00".
  return known ? Json(amount(figure)) : Json();
}

Json optional_json(const std::optional<int>& number) { return number ? Json(*number) : Json(); }

Json program_json(const ProgramDisposal& p) {
  return Json{{"proceeds", optional_amount(p.known, p.proceeds)},
              {"cost", optional_amount(p.known, p.cost)},
              {"indexation", optional_amount(p.known, p.indexation)},
              {"gain", optional_amount(p.known, p.gain)}};
}

// The causes are an array, empty where there are none. The key why_unknown exists only when the
// figures are unknown, and the four figures are then null.
Json hmrc_json(const HmrcDisposal& h) {
  Json causes = Json::array();
  for (const Cause cause : h.causes) causes.push_back(cause_text(cause));
  Json json{{"proceeds", optional_amount(h.known, h.proceeds)},
            {"cost", optional_amount(h.known, h.cost)},
            {"indexation", optional_amount(h.known, h.indexation)},
            {"gain", optional_amount(h.known, h.gain)},
            {"causes", causes},
            {"notes", h.notes}};
  if (!h.known) json["why_unknown"] = h.why_unknown;
  return json;
}

// The taper keys are left out altogether unless own_taper is true; when it is, a missing year
// count or percentage is null.
Json match_json(const ShareMatch& match, bool own_taper) {
  Json json{{"rule", match_rule_text(match.rule)},
            {"shares", whole(match.shares)},
            {"proceeds", amount(match.proceeds)},
            {"cost", amount(match.cost)},
            {"indexation", amount(match.indexation)},
            {"indexation_lost", amount(match.indexation_lost)},
            {"gain", amount(match.gain)},
            {"acquired", match.acquired ? Json(iso_text_of_date(*match.acquired)) : Json()}};
  if (own_taper) {
    json["taper_years"] = optional_json(match.taper_years);
    json["taper_percent"] = optional_json(match.taper_percent);
  }
  return json;
}

// A sale outside the taper years has no taper key at all. One dated 2008-04-05 has taper_percent,
// null if its matches are tapered one by one, and only in that case do the matches carry taper
// keys; one dated 2008-04-06 has none.
void add_sale_json(Json& json, const HoldingEvent& sale) {
  const bool taper = in_taper_years(sale.date);
  Json matches = Json::array();
  for (const ShareMatch& match : sale.matches) {
    matches.push_back(match_json(match, taper && !sale.taper_percent));
  }
  json["matches"] = matches;
  json["cost"] = amount(sale.cost);
  json["indexation"] = amount(sale.indexation);
  json["gain"] = amount(sale.gain);
  if (taper) json["taper_percent"] = optional_json(sale.taper_percent);
  json["provisional"] = sale.provisional;
  json["program"] = program_json(sale.program);
  json["hmrc"] = hmrc_json(sale.hmrc);
}

// The sale's keys are added before the two positions, and the ordered JSON type keeps that order
// in the output. held_after is given here alone; the text and the CSV show just pool_after.
Json event_json(const HoldingEvent& event) {
  Json json{{"date", iso_text_of_date(event.date)},
            {"kind", event_kind_text(event.kind)},
            {"shares", whole(event.shares)},
            {"amount", amount(event.amount)},
            {"file", event.file},
            {"event_no", event.event_no}};
  if (event.kind == HoldingEventKind::sale) add_sale_json(json, event);
  json["pool_after"] = pooled_json(event.pool_after);
  json["held_after"] = pooled_json(event.held_after);
  return json;
}

Json holding_json(const HoldingStatement& holding, const Holdings& holdings,
                  const PortfolioNames& names) {
  Json events = Json::array();
  for (const HoldingEvent& event : holding.events) events.push_back(event_json(event));
  // A braced list becomes a JSON object when each element is a pair that begins with a string; an
  // element of another shape would turn the whole into an array.
  const Json at{{"date", iso_text_of_date(holdings.at)},
                {"shares", whole(holding.at.shares)},
                {"cost", amount(holding.at.cost)},
                {"indexed_cost", amount(holding.at.indexed_cost)}};
  Json json{{"portfolio", letter_of(holding.portfolio)},
            {"portfolio_name", utf8_of_text(names[static_cast<std::size_t>(holding.portfolio)])},
            {"company", utf8_of_text(holding.holding.key)},
            {"by_reference", holding.holding.by_reference},
            {"firm", utf8_of_text(holding.firm)},
            {"events", events},
            {"at", at}};
  // Has no date inside, unlike "at", since the key itself names the time.
  if (holding.april_2008) json["april_2008"] = pooled_json(*holding.april_2008);
  return json;
}

}  // namespace

std::string holdings_json(const Holdings& holdings, const PortfolioNames& names) {
  Json list = Json::array();
  for (const HoldingStatement& holding : holdings.holdings) {
    list.push_back(holding_json(holding, holdings, names));
  }
  const Json json{
      {"at", iso_text_of_date(holdings.at)},
      {"last_transaction",
       holdings.last_transaction ? Json(iso_text_of_date(*holdings.last_transaction)) : Json()},
      {"holdings", list},
      {"warnings", holdings.warnings}};
  // By default dump throws on a string that is not valid UTF-8. Names and keys are converted on
  // the way in, while file names, notes and warnings go in as they are and must already be UTF-8.
  return json.dump(2) + "\n";
}

}  // namespace travo
