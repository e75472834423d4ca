#include "commands/tax_return_formats.hpp"

#include <nlohmann/json.hpp>
#include <string_view>

#include "commands/csv_text.hpp"

namespace travo {

namespace {

constexpr std::size_t line_width = 80;

std::string amount(const Decimal& figure) { return figure.text(2); }

std::string amount_or_none(const std::optional<Decimal>& figure) {
  return figure ? amount(*figure) : "NOT KNOWN";
}

// A line of the table: its label, then its figure at the end of the 80 columns.
std::string row(std::string_view label, std::string_view figure) {
  std::string line = "  " + std::string(label);
  const std::size_t room = line_width - figure.size();
  line += line.size() < room ? std::string(room - line.size(), ' ') : " ";
  return line + std::string(figure) + "\n";
}

// A note's words run over lines of 80 columns: "  - " before its first, four blanks before
// the others.
std::string note_lines(std::string_view note) {
  std::string lines;
  std::string line = "  -";
  std::size_t start = 0;
  while (start < note.size()) {
    std::size_t end = note.find(' ', start);
    if (end == std::string_view::npos) end = note.size();
    const std::string_view word = note.substr(start, end - start);
    if (line.size() + 1 + word.size() > line_width && line.size() > 4) {
      lines += line + "\n";
      line = "   ";
    }
    line += " " + std::string(word);
    start = end + 1;
  }
  return lines + line + "\n";
}

std::string whose(const TaxReturn& tax_return) {
  return std::string(letter_of(tax_return.person)) + ", WITH " +
         percent_text(tax_return.joint_share) + "% OF EACH JOINT (RP) DISPOSAL";
}

std::string year_title(const TaxReturnYear& y) {
  return "TAX YEAR " + tax_year_text(y.year) + (y.couple ? ": R, P AND RP TOGETHER" : "");
}

std::string taper_rows(const YearComputation& c) {
  if (c.taper.empty()) return {};
  std::string rows = "  Taper relief, after losses (TCGA 1992 s2A):\n";
  for (const TaperPart& part : c.taper) {
    rows += row("  " + amount(part.gain) + " at " + std::to_string(part.percent) + "% chargeable",
                amount(part.tapered));
  }
  return rows;
}

std::string taper_cell(const YearComputation& c) {
  std::string cell;
  for (const TaperPart& part : c.taper) {
    cell += (cell.empty() ? "" : "; ") + std::to_string(part.percent) + "% " + amount(part.gain) +
            " = " + amount(part.tapered);
  }
  return cell;
}

std::string notes_cell(const TaxReturnYear& y) {
  std::string cell;
  for (const std::string& note : y.notes) cell += (cell.empty() ? "" : " ") + note;
  return cell;
}

nlohmann::json year_json(const TaxReturnYear& y) {
  const YearComputation& c = y.computation;
  nlohmann::json taper = nlohmann::json::array();
  for (const TaperPart& part : c.taper) {
    taper.push_back({{"percent", part.percent},
                     {"gain", amount(part.gain)},
                     {"tapered", amount(part.tapered)}});
  }
  const auto optional_amount = [](const std::optional<Decimal>& figure) {
    return figure ? nlohmann::json(amount(*figure)) : nlohmann::json(nullptr);
  };
  return {{"tax_year", tax_year_text(y.year)},
          {"couple", y.couple},
          {"disposals", y.disposals},
          {"proceeds", amount(y.proceeds)},
          {"allowable_costs", amount(y.allowable_costs)},
          {"indexation", amount(y.indexation)},
          {"gains", amount(c.gains)},
          {"losses", amount(c.losses)},
          {"losses_brought_forward", amount(c.losses_brought_forward)},
          {"losses_used", amount(c.losses_used)},
          {"losses_carried_forward", amount(c.losses_carried_forward)},
          {"exempt_amount", optional_amount(c.exempt_amount)},
          {"exempt_amount_source", annual_exempt_amount_source(y.year)},
          {"taper", taper},
          {"chargeable", optional_amount(c.chargeable)},
          {"notes", y.notes}};
}

}  // namespace

std::string percent_text(const Decimal& percent) {
  std::string text = percent.text(percent.scale());
  if (text.find('.') == std::string::npos) return text;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

std::string tax_return_heading(const TaxReturn& tax_return) {
  return "TAX RETURN FIGURES OF " + whose(tax_return) +
         "\nTHE POOLED GAINS OF TRAVO HOLDINGS: A SECOND OPINION, NOT TAX ADVICE\n";
}

std::string tax_return_year_text(const TaxReturnYear& y) {
  const YearComputation& c = y.computation;
  std::string text = "\n" + year_title(y) + "\n";
  text += row("Number of disposals", std::to_string(y.disposals));
  text += row("Disposal proceeds", amount(y.proceeds));
  text += row("Allowable costs (including purchase price)", amount(y.allowable_costs));
  text += row("Indexation allowance", amount(y.indexation));
  text += row("Gains in the year, before losses", amount(c.gains));
  text += row("Losses in the year", amount(c.losses));
  text += row("Losses brought forward", amount(c.losses_brought_forward));
  text += row("Losses brought forward and used in the year", amount(c.losses_used));
  text += row("Losses carried forward", amount(c.losses_carried_forward));
  text += taper_rows(c);
  text += row("Annual exempt amount", amount_or_none(c.exempt_amount));
  if (c.exempt_amount) {
    text += "    as fixed by " + std::string(annual_exempt_amount_source(y.year)) + "\n";
  }
  text += row("Chargeable gains", amount_or_none(c.chargeable));
  for (const std::string& note : y.notes) text += note_lines(note);
  return text;
}

std::string tax_return_text(const TaxReturn& tax_return) {
  std::string text = tax_return_heading(tax_return);
  if (tax_return.years.empty()) text += "\nNO TAX YEAR WAS READ\n";
  for (const TaxReturnYear& y : tax_return.years) text += tax_return_year_text(y);
  return text;
}

std::string tax_return_csv(const TaxReturn& tax_return) {
  std::string csv;
  append_csv_row(csv, {"person", "joint_share", "tax_year", "couple", "disposals", "proceeds",
                       "allowable_costs", "indexation", "gains", "losses", "losses_brought_forward",
                       "losses_used", "losses_carried_forward", "exempt_amount", "taper",
                       "chargeable", "notes"});
  for (const TaxReturnYear& y : tax_return.years) {
    const YearComputation& c = y.computation;
    append_csv_row(
        csv,
        {letter_of(tax_return.person), percent_text(tax_return.joint_share), tax_year_text(y.year),
         y.couple ? "yes" : "no", std::to_string(y.disposals), amount(y.proceeds),
         amount(y.allowable_costs), amount(y.indexation), amount(c.gains), amount(c.losses),
         amount(c.losses_brought_forward), amount(c.losses_used), amount(c.losses_carried_forward),
         c.exempt_amount ? amount(*c.exempt_amount) : "", csv_field(taper_cell(c)),
         c.chargeable ? amount(*c.chargeable) : "", csv_field(notes_cell(y))});
  }
  return csv;
}

std::string tax_return_json(const TaxReturn& tax_return) {
  nlohmann::json years = nlohmann::json::array();
  for (const TaxReturnYear& y : tax_return.years) years.push_back(year_json(y));
  const nlohmann::json document = {{"person", letter_of(tax_return.person)},
                                   {"joint_share", percent_text(tax_return.joint_share)},
                                   {"years", years}};
  return document.dump(2) + "\n";
}

}  // namespace travo
