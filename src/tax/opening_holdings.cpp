/*
 * Reads the opening holdings from comma-separated text, one row to a line. Each line that is not
 * blank is parted into fields, which are then checked and converted into a row; column names are
 * passed over where they stand first. The reading is all or nothing: the first line that fails
 * empties the rows and gives a refusal with the file, the line number and the reason. The helpers
 * hand that reason back through a string that starts empty for each line, and row_of relies on its
 * being empty.
 */
#include "tax/opening_holdings.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "base/code_page_437.hpp"
#include "base/upper_case.hpp"

namespace travo {

namespace {

bool digits_only(std::string_view text) {
  // Without the test for empty text, all_of would accept a field with nothing in it.
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The result is a view into the caller's text and must not outlive it.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The fields of one line, as RFC 4180 parts them: a field that begins with a quote runs to
// the quote that closes it, a doubled quote inside it standing for one. Refused with why.
bool fields_of_line(std::string_view line, std::vector<std::string>& fields, std::string& why) {
  // One empty field stands ready and each comma adds another, so "a,,b" gives three fields and a
  // trailing comma gives an empty last one.
  fields.assign(1, std::string());
  std::size_t at = 0;
  while (at < line.size()) {
    const char c = line[at++];
    if (c == ',') {
      fields.emplace_back();
      continue;
    }
    // A quote opens a quoted field only where nothing but blanks came before it; in ab"c it is an
    // ordinary character.
    if (c != '"' || !trimmed(fields.back()).empty()) {
      fields.back() += c;
      continue;
    }
    // A quoted field: what was before its quote was blanks only.
    fields.back().clear();
    for (;;) {
      // The text is cut into lines before this is called, so a quoted field cannot run on to the
      // next line.
      if (at >= line.size()) {
        why = "a quoted field has no closing quote on its line";
        return false;
      }
      const char q = line[at++];
      if (q != '"') {
        fields.back() += q;
      } else if (at < line.size() && line[at] == '"') {
        // A doubled quote is taken as one and both are passed over: "a ""b""" is read as a "b".
        fields.back() += '"';
        ++at;
      } else {
        break;
      }
    }
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    if (at < line.size() && line[at] != ',') {
      why = "a quoted field has more after its closing quote";
      return false;
    }
  }
  // Quoted fields are trimmed too, so blanks just inside the quotes are lost.
  for (std::string& field : fields) field = std::string(trimmed(field));
  return true;
}

// The row that names the columns, which a spreadsheet's export puts first.
bool names_the_columns(const std::vector<std::string>& fields) {
  static constexpr std::array<std::string_view, 6> names{"DATE",   "PORTFOLIO", "COMPANY",
                                                         "SHARES", "COST",      "INDEXED_COST"};
  // Five names are enough because the indexed cost is optional; the count also keeps the index
  // within the array.
  if (fields.size() != 5 && fields.size() != 6) return false;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (upper_case(fields[i]) != names[i]) return false;
  }
  return true;
}

std::string quoted(std::string_view field) { return "\"" + std::string(field) + "\""; }

// A sum of money as the file writes it: pounds, and one or two decimals of pence after a point.
std::optional<Decimal> money_of(std::string_view text) {
  const std::size_t point = text.find('.');
  const std::string_view pounds = text.substr(0, point);
  const std::string_view pence =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  // Pounds are required, so ".50" is refused, as are a sign and a thousands comma.
  if (!digits_only(pounds) || pounds.size() > 15) return std::nullopt;
  // A point must have pence after it: "12.5" and "12.50" pass, "12." and "12.505" do not.
  if (point != std::string_view::npos && (!digits_only(pence) || pence.size() > 2)) {
    return std::nullopt;
  }
  return whole_decimal(text);
}

// The company as the register holds names: each character its byte of code page 437.
std::optional<std::string> cp437_of_utf8(std::string_view utf8) {
  std::string text;
  while (!utf8.empty()) {
    const int length = utf8_length_of_lead(static_cast<unsigned char>(utf8.front()));
    // A byte that cannot begin a character, or a character cut short by the end, is refused here,
    // which keeps the substr and remove_prefix below within the text.
    if (length <= 0 || static_cast<std::size_t>(length) > utf8.size()) return std::nullopt;
    const std::optional<char32_t> code_point =
        code_point_of_utf8(utf8.substr(0, static_cast<std::size_t>(length)));
    const std::optional<unsigned char> byte =
        code_point ? cp437_of_typed(*code_point) : std::nullopt;
    if (!byte) return std::nullopt;
    text += static_cast<char>(*byte);
    utf8.remove_prefix(static_cast<std::size_t>(length));
  }
  return text;
}

std::optional<Portfolio> portfolio_of(std::string_view text) {
  const std::string letters = upper_case(text);
  if (letters == "R") return Portfolio::r;
  if (letters == "P") return Portfolio::p;
  if (letters == "RP") return Portfolio::rp;
  return std::nullopt;
}

// The row of one line's fields, or why it cannot be read.
std::optional<OpeningRow> row_of(const std::vector<std::string>& fields, std::string& why) {
  if (fields.size() < 5 || fields.size() > 6) {
    why = "it has " + std::to_string(fields.size()) +
          " fields, not date,portfolio,company,shares,cost[,indexed_cost]";
    return std::nullopt;
  }
  OpeningRow row;
  // Every field is converted before any is judged, so the first failing test below gives the
  // reason. An empty company converts without fault and therefore has a test of its own.
  const std::optional<TaxDate> date = date_of_iso_text(fields[0]);
  const std::optional<Portfolio> portfolio = portfolio_of(fields[1]);
  const std::optional<std::string> company = cp437_of_utf8(fields[2]);
  const std::optional<Decimal> cost = money_of(fields[4]);
  if (!date) {
    why = "the date " + quoted(fields[0]) + " is no date YYYY-MM-DD";
  } else if (!portfolio) {
    why = "the portfolio " + quoted(fields[1]) + " is none of R, P and RP";
  } else if (fields[2].empty()) {
    why = "the company is empty: give its reference number or its firm's name";
  } else if (!company) {
    why = "the company " + quoted(fields[2]) + " has a character the PC's names cannot hold";
  } else if (!digits_only(fields[3]) || fields[3].size() > 15 ||
             fields[3].find_first_not_of('0') == std::string::npos) {
    why = "the shares " + quoted(fields[3]) + " are not a whole number above nought";
  } else if (!cost) {
    why = "the cost " + quoted(fields[4]) + " is not a sum of pounds (and pence after a point)";
  }
  // Past this point each optional above holds a value, so they are dereferenced without a test.
  if (!why.empty()) return std::nullopt;
  row.date = *date;
  row.portfolio = *portfolio;
  row.company = *company;
  row.shares = *whole_decimal(fields[3]);
  row.cost = *cost;
  // An empty sixth field counts as no indexed cost, not as a fault.
  if (fields.size() == 6 && !fields[5].empty()) {
    row.indexed_cost = money_of(fields[5]);
    if (!row.indexed_cost) {
      why = "the indexed cost " + quoted(fields[5]) +
            " is not a sum of pounds (and pence after a point)";
      return std::nullopt;
    }
    // Indexation only ever adds to a cost.
    if (*row.indexed_cost < row.cost) {
      why = "the indexed cost " + quoted(fields[5]) + " is less than the cost " + quoted(fields[4]);
      return std::nullopt;
    }
  }
  return row;
}

bool blank(std::string_view line) { return trimmed(line).empty(); }

}  // namespace

OpeningHoldingsRead read_opening_holdings(std::string_view text, const std::string& file) {
  OpeningHoldingsRead read;
  // A UTF-8 byte order mark would otherwise stick to the first field and spoil its date or column
  // name.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  bool first_row = true;
  for (int line_number = 1; !text.empty(); ++line_number) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a newline takes the rest of the text, which ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Blank lines still count in the line number, and column names may follow them.
    if (blank(line)) continue;
    std::vector<std::string> fields;
    std::string why;
    std::optional<OpeningRow> row;
    if (fields_of_line(line, fields, why)) {
      // Only the first line that is not blank may name the columns; repeated further down, they
      // are refused because "DATE" is no date.
      if (first_row && names_the_columns(fields)) {
        first_row = false;
        continue;
      }
      row = row_of(fields, why);
    }
    first_row = false;
    if (!row) {
      // Rows already read are discarded, so a refused file gives no part of its holdings.
      read.rows.clear();
      read.refused = true;
      read.refusal.append(file).append(": line ").append(std::to_string(line_number));
      read.refusal.append(": ").append(why);
      return read;
    }
    row->file = file;
    row->line = line_number;
    read.rows.push_back(std::move(*row));
  }
  return read;
}

}  // namespace travo
