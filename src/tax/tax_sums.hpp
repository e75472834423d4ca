#pragma once
// The figures of a year's disposals, the program's own and HMRC's, summed exactly in decimal
// over a portfolio's sold lines, a year and many years.

#include <array>

#include "numbers/decimal.hpp"
#include "tax/hmrc_indexation.hpp"

namespace travo {

struct FigureSums {
  int disposals = 0;
  Decimal proceeds;
  Decimal cost;
  Decimal indexation;
  Decimal gains;   // the gains above nil
  Decimal losses;  // the gains below nil, as a positive amount
  Decimal net() const { return gains - losses; }

  void add(const Decimal& proceeds_of, const Decimal& cost_of, const Decimal& indexation_of,
           const Decimal& gain);
  FigureSums& operator+=(const FigureSums& other);
};

// One portfolio's sums: the program's, HMRC's, and how many of its disposals each leaves out
// because their texts cannot be read or their figures are too large to sum.
struct PortfolioSums {
  FigureSums program;
  FigureSums hmrc;
  int program_unknown = 0;
  int hmrc_unknown = 0;

  // Adds a disposal's two opinions; each one not known is counted as unknown. True when a
  // figure that is known would make a sum too large: it too is counted as unknown.
  bool add(const ProgramDisposal& program_figures, const HmrcDisposal& hmrc_figures);
  PortfolioSums& operator+=(const PortfolioSums& other);
};

// R, P and RP in that order.
using YearSums = std::array<PortfolioSums, 3>;

YearSums& operator+=(YearSums& total, const YearSums& year);

}  // namespace travo
