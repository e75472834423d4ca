#pragma once
// The figures of a year's disposals, the program's own and HMRC's, summed exactly in decimal
// over a portfolio's sold lines, a year and many years.

#include <array>

#include "numbers/decimal.hpp"
#include "register/transaction_register.hpp"
#include "tax/hmrc_indexation.hpp"

namespace travo {

// A sold line as the portfolio report reads it: its value, original cost, indexed cost less
// the original cost, and its gain to the penny as the net gain takes it.
struct ProgramDisposal {
  Decimal proceeds;
  Decimal cost;
  Decimal indexation;
  Decimal gain;
};

ProgramDisposal program_disposal(const Transaction& transaction);

// The gain text to the penny, half a penny up, as the report's net gain adds it.
Decimal gain_to_the_penny(const std::string& gain_text);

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

// One portfolio's sums: the program's, HMRC's, and how many of its disposals HMRC's figures
// leave out because their texts cannot be read.
struct PortfolioSums {
  FigureSums program;
  FigureSums hmrc;
  int hmrc_unknown = 0;

  void add(const ProgramDisposal& program_figures, const HmrcDisposal& hmrc_figures);
  PortfolioSums& operator+=(const PortfolioSums& other);
};

// R, P and RP in that order.
using YearSums = std::array<PortfolioSums, 3>;

YearSums& operator+=(YearSums& total, const YearSums& year);

}  // namespace travo
