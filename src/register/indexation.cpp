#include "register/indexation.hpp"

#include <utility>

#include "base/failure.hpp"

namespace travo {

namespace {

// Both factors are exact in binary; the thousand is a single and the hundred a double, as the
// register's arithmetic has always held them.
constexpr single thousandths = 1000.0F;
constexpr double hundredths = 100.0;

}  // namespace

single index_allowance_of(single trans_rpi_value, single orig_rpi_value) {
  const single ratio = store_single(divide(trans_rpi_value, orig_rpi_value));
  // The floor acts on the stored single of the ratio, so 130/100, held as 1.29999995, loses
  // its last thousandth and gives 1.299.
  const extended scaled = static_cast<extended>(ratio) * static_cast<extended>(thousandths);
  return store_single(divide(floor_of(scaled), thousandths));
}

single indexed_cost_of(single index_allowance, std::string_view orig_cost) {
  const extended product = static_cast<extended>(index_allowance) *
                           static_cast<extended>(text_value(orig_cost)) *
                           static_cast<extended>(hundredths);
  return store_single(divide(floor_of(product), hundredths));
}

single gain_of(std::string_view value, single indexed_cost) {
  // The cost enters as its stored single: 69.9 is held as 69.9000015, so 100 less it gives
  // 30.09, not 30.1.
  const extended difference =
      (static_cast<extended>(text_value(value)) - static_cast<extended>(indexed_cost)) *
      static_cast<extended>(hundredths);
  return store_single(divide(floor_of(difference), hundredths));
}

RpiTexts rpi_texts_of(const Transaction& transaction) {
  const std::string_view trans_rpi =
      transaction.trans_rpi.empty() ? std::string_view("1") : transaction.trans_rpi;
  const std::string_view orig_rpi =
      transaction.orig_rpi.empty() ? trans_rpi : std::string_view(transaction.orig_rpi);
  return {trans_rpi, orig_rpi};
}

WorkedFigures figures_of_texts(const Transaction& transaction) {
  const RpiTexts rpi = rpi_texts_of(transaction);
  WorkedFigures figures;
  figures.index_allowance = index_allowance_of(store_single(text_value(rpi.trans_rpi)),
                                               store_single(text_value(rpi.orig_rpi)));
  figures.indexed_cost = indexed_cost_of(figures.index_allowance, transaction.orig_cost);
  figures.gain = gain_of(transaction.value, figures.indexed_cost);
  return figures;
}

std::vector<FigureWarning> figure_warnings(const Transaction& transaction) {
  std::vector<FigureWarning> warnings;
  try {
    const WorkedFigures figures = figures_of_texts(transaction);
    const std::pair<const char*, const std::string*> stored[] = {
        {"index allowance", &transaction.index_allowance_text},
        {"indexed cost", &transaction.indexed_cost_text},
        {"gain", &transaction.gain_text}};
    const single worked[] = {figures.index_allowance, figures.indexed_cost, figures.gain};
    for (std::size_t i = 0; i < 3; ++i) {
      std::string text = number_text(worked[i]);
      if (text != *stored[i].second) {
        warnings.push_back(FigureWarning{stored[i].first, *stored[i].second, std::move(text)});
      }
    }
  } catch (const Failure& failure) {
    // Amend would stop at the same figure with the same message.
    warnings.push_back(FigureWarning{"", "", standard_text(failure.code)});
  }
  return warnings;
}

}  // namespace travo
