#pragma once
// The tax return's figures: for one person and each tax year, the listed shares' figures of the
// capital gains pages (disposals, proceeds, allowable costs, gains and losses of the year), the
// losses brought forward, used and carried forward, the annual exempt amount, taper relief
// (1998-99 to 2007-08) and the chargeable gains that are left. The gains are the pooled ones
// of the holdings (HMRC's identification and indexation), each match on its own, so that taper
// takes each part of a sale at its own percentage. A second opinion, not tax advice: the
// register knows nothing of rates, other reliefs, other assets or whether R and P were married.

#include <optional>
#include <string>
#include <vector>

#include "history/tax_date.hpp"
#include "numbers/decimal.hpp"
#include "register/portfolio.hpp"
#include "tax/holdings.hpp"

namespace travo {

// The annual exempt amount of an individual for the tax year that begins on 6 April of `year`,
// from the one table of figures and their sources; none before 1982-83, where the table starts.
std::optional<Decimal> annual_exempt_amount(int year);
// The Finance Act or statutory instrument that fixed that year's figure.
const char* annual_exempt_amount_source(int year);

// "1989-90", "1999-00".
std::string tax_year_text(int year);

// One part of a disposal as the person's return takes it: a match of the identification, or
// the person's share of one.
struct ReturnGain {
  Decimal proceeds;
  Decimal cost;
  Decimal indexation;
  Decimal gain;       // proceeds less cost and indexation; a loss below nil
  int percent = 100;  // of the gain chargeable after taper (TCGA 1992 s2A(5))
};

// A gain's part after the year's losses and the losses brought forward, at one percentage.
struct TaperPart {
  int percent = 100;
  Decimal gain;     // after losses, before taper
  Decimal tapered;  // that percentage of it
};

// One year's computation, as TCGA 1992 s2(2), s2A and s3(5) to (5C) set it out (CG18031; the
// same principles before 1992, CG18201, CG18202).
struct YearComputation {
  Decimal gains;   // the year's gains before losses
  Decimal losses;  // the year's losses, as a positive amount
  Decimal losses_brought_forward;
  Decimal losses_used;  // of those brought forward
  Decimal losses_carried_forward;
  std::optional<Decimal> exempt_amount;  // none where the table has no figure for the year
  std::vector<TaperPart> taper;          // 1998-99 to 2007-08, highest percentage first
  std::optional<Decimal> chargeable;     // none where the exempt amount is not known
};

// The year's gains and losses less its exempt amount, with the losses brought forward.
YearComputation compute_year(int year, const std::vector<ReturnGain>& gains,
                             const Decimal& brought_forward);

// Whose return: R or P, with a share of each joint (RP) disposal.
struct TaxReturnOptions {
  Portfolio person = Portfolio::r;  // r or p
  Decimal joint_share{50, 0};       // percent of each RP disposal, 0 to 100
  Decimal losses_brought_forward;   // into the first year
  // Before 1990-91: R, P and RP together as a married couple, with one exempt amount.
  bool couple = false;
};

struct TaxReturnYear {
  int year = 0;         // the tax year from 6 April of it
  bool couple = false;  // computed for R, P and RP together
  int disposals = 0;
  Decimal proceeds;
  Decimal allowable_costs;
  Decimal indexation;
  YearComputation computation;
  std::vector<std::string> notes;  // each a whole sentence of UTF-8
};

struct TaxReturn {
  Portfolio person = Portfolio::r;
  Decimal joint_share;
  std::vector<TaxReturnYear> years;  // in order
};

// The person's return for each tax year `years_read` names (the financial years of the files
// read) and each year a disposal of theirs falls in, from the holdings' pooled gains.
TaxReturn tax_return_of(const Holdings& holdings, const std::vector<int>& years_read,
                        const TaxReturnOptions& options);

}  // namespace travo
