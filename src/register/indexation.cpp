#include "register/indexation.hpp"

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

}  // namespace travo
