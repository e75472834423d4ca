// The index allowance, indexed cost and capital gain, worked from the texts as typed.

#include <gtest/gtest.h>

#include <string>

#include "base/failure.hpp"
#include "numbers/numbers.hpp"
#include "register/indexation.hpp"
#include "testkit/failures.hpp"

namespace travo {
namespace {

struct Figures {
  single index_allowance;
  single indexed_cost;
  single gain;
};

// The RPI defaults as the entry dialogues settle them: an empty transaction RPI is 1, an empty
// original RPI is a copy of the transaction RPI.
Figures figures_of(std::string trans_rpi, std::string orig_rpi, const std::string& orig_cost,
                   const std::string& value) {
  if (trans_rpi.empty()) trans_rpi = "1";
  if (orig_rpi.empty()) orig_rpi = trans_rpi;
  const single trans_rpi_value = store_single(text_value(trans_rpi));
  const single orig_rpi_value = store_single(text_value(orig_rpi));
  Figures figures{};
  figures.index_allowance = index_allowance_of(trans_rpi_value, orig_rpi_value);
  figures.indexed_cost = indexed_cost_of(figures.index_allowance, orig_cost);
  figures.gain = gain_of(value, figures.indexed_cost);
  return figures;
}

struct WorkedExample {
  const char* trans_rpi;
  const char* orig_rpi;
  const char* orig_cost;
  const char* value;
  single index_allowance;
  single indexed_cost;
  single gain;
  const char* index_allowance_text;
  const char* indexed_cost_text;
  const char* gain_text;
};

TEST(Indexation, WorkedExamples) {
  const WorkedExample examples[] = {
      {"120", "100", "1000", "1500", 1.2f, 1200.0f, 300.0f, " 1.2", " 1200", " 300"},
      // 130/100 is held as 1.29999995 and loses its last thousandth.
      {"130", "100", "100", "200", 1.299f, 129.9f, 70.1f, " 1.299", " 129.9", " 70.1"},
      // 69.9 is held as 69.9000015, so the gain falls just below 30.1.
      {"0.7", "1", "100", "100", 0.699f, 69.9f, 30.09f, " .699", " 69.9", " 30.09"},
      {"105.3", "100", "100", "100", 1.052f, 105.2f, -5.2f, " 1.052", " 105.2", "-5.2"},
      {"", "", "1000", "999.99", 1.0f, 1000.0f, -0.01f, " 1", " 1000", "-.01"},
      // A difference of -49.995 is floored away from zero.
      {"1", "1", "100", "50.005", 1.0f, 100.0f, -50.0f, " 1", " 100", "-50"},
      // An original cost with more than two decimals loses them.
      {"1", "1", "10.005", "10.005", 1.0f, 10.0f, 0.0f, " 1", " 10", " 0"},
      // A cost or value without a leading number counts as 0.
      {"1", "1", "", "ABC", 1.0f, 0.0f, 0.0f, " 1", " 0", " 0"},
  };
  for (const WorkedExample& e : examples) {
    SCOPED_TRACE(std::string(e.trans_rpi) + " / " + e.orig_rpi + ", cost " + e.orig_cost +
                 ", value " + e.value);
    const Figures figures = figures_of(e.trans_rpi, e.orig_rpi, e.orig_cost, e.value);
    EXPECT_EQ(figures.index_allowance, e.index_allowance);
    EXPECT_EQ(figures.indexed_cost, e.indexed_cost);
    EXPECT_EQ(figures.gain, e.gain);
    EXPECT_EQ(number_text(figures.index_allowance), e.index_allowance_text);
    EXPECT_EQ(number_text(figures.indexed_cost), e.indexed_cost_text);
    EXPECT_EQ(number_text(figures.gain), e.gain_text);
  }
}

struct FailingCase {
  const char* trans_rpi;
  const char* orig_rpi;
  const char* orig_cost;
  const char* value;
  FailureCode code;
};

TEST(Indexation, ArithmeticFailures) {
  const FailingCase cases[] = {
      {"130", "0", "100", "200", FailureCode::division_by_zero},
      {"130", "RPI", "100", "200", FailureCode::division_by_zero},  // a text that reads as 0
      {"0", "0", "100", "200", FailureCode::overflow},              // 0 / 0
      {"1E38", "1E-38", "100", "200", FailureCode::overflow},       // a ratio beyond a single
      {"1", "1", "1E300", "200", FailureCode::overflow},  // an indexed cost beyond a single
      {"1", "1", "100", "1E39", FailureCode::overflow},   // a gain beyond a single
  };
  for (const FailingCase& c : cases) {
    SCOPED_TRACE(std::string(c.trans_rpi) + " / " + c.orig_rpi + ", cost " + c.orig_cost +
                 ", value " + c.value);
    EXPECT_EQ(failure_raised([&] { figures_of(c.trans_rpi, c.orig_rpi, c.orig_cost, c.value); }),
              c.code);
  }
}

TEST(Indexation, FloorsTheBinaryValueOfTheRatio) {
  // 0.7 is held as 0.699999988: the allowance drops to 0.699 although the ratio reads 0.7.
  EXPECT_EQ(index_allowance_of(0.7f, 1.0f), 0.699f);
  // 1 / 0.800000012 lies just below 1.25 but is stored as 1.25, so the thousandth stays.
  EXPECT_EQ(index_allowance_of(1.0f, 0.8f), 1.25f);
  // A negative ratio is floored toward minus infinity.
  EXPECT_EQ(index_allowance_of(-1.0f, 3.0f), -0.334f);
}

}  // namespace
}  // namespace travo
