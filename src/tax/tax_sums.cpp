#include "tax/tax_sums.hpp"

namespace travo {

Decimal gain_to_the_penny(const std::string& gain_text) {
  return leading_decimal(gain_text).rounded_half_up(2);
}

ProgramDisposal program_disposal(const Transaction& transaction) {
  const Decimal cost = leading_decimal(transaction.orig_cost);
  return ProgramDisposal{leading_decimal(transaction.value), cost,
                         leading_decimal(transaction.indexed_cost_text) - cost,
                         gain_to_the_penny(transaction.gain_text)};
}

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

void PortfolioSums::add(const ProgramDisposal& program_figures, const HmrcDisposal& hmrc_figures) {
  program.add(program_figures.proceeds, program_figures.cost, program_figures.indexation,
              program_figures.gain);
  if (!hmrc_figures.known) {
    ++hmrc_unknown;
    return;
  }
  hmrc.add(hmrc_figures.proceeds, hmrc_figures.cost, hmrc_figures.indexation, hmrc_figures.gain);
}

PortfolioSums& PortfolioSums::operator+=(const PortfolioSums& other) {
  program += other.program;
  hmrc += other.hmrc;
  hmrc_unknown += other.hmrc_unknown;
  return *this;
}

YearSums& operator+=(YearSums& total, const YearSums& year) {
  for (std::size_t i = 0; i < total.size(); ++i) total[i] += year[i];
  return total;
}

}  // namespace travo
