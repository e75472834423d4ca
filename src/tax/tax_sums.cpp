#include "tax/tax_sums.hpp"

#include "base/failure.hpp"

namespace travo {

void FigureSums::add(const Decimal& proceeds_of, const Decimal& cost_of,
                     const Decimal& indexation_of, const Decimal& gain) {
  ++disposals;
  proceeds += proceeds_of;
  cost += cost_of;
  indexation += indexation_of;
  if (gain.positive()) gains += gain;
  if (gain.negative()) losses += -gain;
}

FigureSums& FigureSums::operator+=(const FigureSums& other) {
  disposals += other.disposals;
  proceeds += other.proceeds;
  cost += other.cost;
  indexation += other.indexation;
  gains += other.gains;
  losses += other.losses;
  return *this;
}

namespace {

// Adds the figures to the sums, or leaves the sums as they were where the figures are not
// known or would make a sum too large; whether they were added.
bool added(FigureSums& sums, bool known, const Decimal& proceeds, const Decimal& cost,
           const Decimal& indexation, const Decimal& gain) {
  if (!known) return false;
  try {
    FigureSums with = sums;
    with.add(proceeds, cost, indexation, gain);
    sums = with;
    return true;
  } catch (const Failure&) {
    return false;
  }
}

}  // namespace

bool PortfolioSums::add(const ProgramDisposal& p, const HmrcDisposal& h) {
  bool too_large = false;
  if (!added(program, p.known, p.proceeds, p.cost, p.indexation, p.gain)) {
    ++program_unknown;
    too_large = p.known;
  }
  if (!added(hmrc, h.known, h.proceeds, h.cost, h.indexation, h.gain)) {
    ++hmrc_unknown;
    too_large = too_large || h.known;
  }
  return too_large;
}

PortfolioSums& PortfolioSums::operator+=(const PortfolioSums& other) {
  program += other.program;
  hmrc += other.hmrc;
  program_unknown += other.program_unknown;
  hmrc_unknown += other.hmrc_unknown;
  return *this;
}

YearSums& operator+=(YearSums& total, const YearSums& year) {
  for (std::size_t i = 0; i < total.size(); ++i) total[i] += year[i];
  return total;
}

}  // namespace travo
