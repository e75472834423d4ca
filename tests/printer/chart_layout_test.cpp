// The layout of a chart's axes: which groups are labelled under the bars, the round figures up
// the side and their texts in pounds.

#include "printer/chart_layout.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace travo {
namespace {

TEST(ChartLayout, LabelsAreThinnedByTheSmallestStepAtWhichTheyFit) {
  struct Case {
    std::size_t groups;
    double label_width;
    double across;
    std::size_t step;
  };
  // Labels 20 wide across 1000: 50 groups are 20 apart, exactly enough.
  const Case cases[] = {
      {0, 20, 1000, 1},           {1, 20, 1000, 1},       {10, 20, 1000, 1},
      {50, 20, 1000, 1},          {51, 20, 1000, 2},      {100, 20, 1000, 2},
      {101, 20, 1000, 5},         {250, 20, 1000, 5},     {251, 20, 1000, 10},
      {500, 20, 1000, 10},        {501, 20, 1000, 20},    {1000, 20, 1000, 20},
      {1001, 20, 1000, 50},       {10000, 20, 1000, 200}, {10001, 20, 1000, 500},
      {1000000, 20, 1000, 20000}, {24, 23.3, 453, 2},     {24, 12, 453, 1},
      {3, 5000, 1000, 5},         {200, 5000, 1000, 200}, {24, 0, 453, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(label_step(c.groups, c.label_width, c.across), c.step)
        << c.groups << " groups, labels " << c.label_width << " wide across " << c.across;
  }
}

TEST(ChartLayout, NoTwoLabelsWrittenOverlapAndNoSmallerStepWouldDo) {
  const std::vector<std::size_t> steps = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000};
  for (const std::size_t groups : {2u, 7u, 24u, 99u, 365u, 1234u, 10000u}) {
    for (const double width : {3.0, 17.5, 23.3, 60.0}) {
      const double across = 453;
      const std::size_t step = label_step(groups, width, across);
      const double spacing = across * static_cast<double>(step) / static_cast<double>(groups);
      if (step < groups) {
        EXPECT_GE(spacing, width) << groups << " groups of " << width;
      }
      const auto at = std::find(steps.begin(), steps.end(), step);
      ASSERT_NE(at, steps.end()) << step << " is no step of 1, 2 or 5 times a power of ten";
      if (at != steps.begin()) {
        const double closer = across * static_cast<double>(*(at - 1)) / static_cast<double>(groups);
        EXPECT_LT(closer, width) << groups << " groups of " << width << ": " << *(at - 1)
                                 << " would have done";
      }
    }
  }
}

void expect_ticks(double lowest, double highest, const std::vector<double>& expected) {
  const std::vector<double> ticks = axis_ticks(lowest, highest);
  ASSERT_EQ(ticks.size(), expected.size()) << lowest << " to " << highest;
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    EXPECT_NEAR(ticks[i], expected[i], 1e-9 * std::max(1.0, std::abs(expected[i])))
        << lowest << " to " << highest << ", tick " << i;
  }
}

TEST(ChartLayout, TheAxisTicksAreRoundFiguresOverTheRange) {
  struct Case {
    double lowest;
    double highest;
    std::vector<double> ticks;
  };
  const Case cases[] = {
      {0, 671.51, {0, 100, 200, 300, 400, 500, 600, 700}},
      {-311.25, 1394, {-500, 0, 500, 1000, 1500}},
      {1394, -311.25, {-500, 0, 500, 1000, 1500}},
      {-49.25, 0, {-50, -40, -30, -20, -10, 0}},
      {-316, 671.51, {-400, -200, 0, 200, 400, 600, 800}},
      {-1000, 1000, {-1000, -500, 0, 500, 1000}},
      {0, 1, {0, 0.2, 0.4, 0.6, 0.8, 1}},
      {0, 0, {0, 0.2, 0.4, 0.6, 0.8, 1}},
      {0, 0.3, {0, 0.05, 0.1, 0.15, 0.2, 0.25, 0.3}},
      {-0.03, 0.02, {-0.03, -0.02, -0.01, 0, 0.01, 0.02}},
      {0, 0.01, {0, 0.01}},
      {0, 1e9, {0, 2e8, 4e8, 6e8, 8e8, 1e9}},
      {12000, 12345, {12000, 12050, 12100, 12150, 12200, 12250, 12300, 12350}},
      {INFINITY, 1, {0}},
      {0, NAN, {0}},
  };
  for (const Case& c : cases) expect_ticks(c.lowest, c.highest, c.ticks);
}

// A step of 1, 2 or 5 times a power of ten.
bool round_step(double step) {
  const double decade = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
  const double mantissa = step / decade;
  return std::abs(mantissa - 1) < 1e-6 || std::abs(mantissa - 2) < 1e-6 ||
         std::abs(mantissa - 5) < 1e-6;
}

TEST(ChartLayout, EveryRangeGetsFourToEightEvenTicksCoveringItWithZeroWhenSpanned) {
  for (const double scale : {1.0, 7.3, 55.0, 314.0, 2718.0, 1e5, 4.2e7}) {
    for (const double low_part : {0.0, -0.05, -0.31, -1.0, -2.6}) {
      const double lowest = low_part * scale;
      const double highest = scale;
      const std::vector<double> ticks = axis_ticks(lowest, highest);
      const std::string range = std::to_string(lowest) + " to " + std::to_string(highest);
      ASSERT_GE(ticks.size(), 4u) << range;
      ASSERT_LE(ticks.size(), 8u) << range;
      EXPECT_LE(ticks.front(), lowest) << range;
      EXPECT_GE(ticks.back(), highest) << range;
      const double step = ticks[1] - ticks[0];
      EXPECT_TRUE(round_step(step)) << range << ": step " << step;
      for (std::size_t i = 1; i < ticks.size(); ++i) {
        EXPECT_NEAR(ticks[i] - ticks[i - 1], step, step * 1e-9) << range;
      }
      // Covering the range, but not by a whole step more at either end.
      EXPECT_GT(ticks.front() + step, lowest) << range;
      EXPECT_LT(ticks.back() - step, highest) << range;
      EXPECT_NE(std::find(ticks.begin(), ticks.end(), 0.0), ticks.end()) << range;
    }
  }
}

TEST(ChartLayout, PoundsAreWrittenWholeInGroupsOfThreeWithPenceOnlyWhenAskedFor) {
  struct Case {
    double pounds;
    bool with_pence;
    const char* text;
  };
  const Case cases[] = {
      {0, false, "£0"},
      {-0.0, false, "£0"},
      {500, false, "£500"},
      {-500, false, "-£500"},
      {999, false, "£999"},
      {1000, false, "£1,000"},
      {-1000, false, "-£1,000"},
      {12000, false, "£12,000"},
      {123456, false, "£123,456"},
      {1234567, false, "£1,234,567"},
      {-1234567, false, "-£1,234,567"},
      {999999.6, false, "£1,000,000"},
      {-0.4, false, "£0"},
      {1e21, false, "£1,000,000,000,000,000,000,000"},
      {0.5, true, "£0.50"},
      {-0.05, true, "-£0.05"},
      {0, true, "£0.00"},
      {-0.001, true, "£0.00"},
      {1500.5, true, "£1,500.50"},
      {-1234.25, true, "-£1,234.25"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pounds_text(c.pounds, c.with_pence), c.text) << c.pounds;
  }
}

TEST(ChartLayout, TheTicksAllShowPenceWhenAnyIsNotWholePounds) {
  struct Case {
    std::vector<double> ticks;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {{-500, 0, 500, 1000}, {"-£500", "£0", "£500", "£1,000"}},
      {{0, 0.5, 1, 1.5}, {"£0.00", "£0.50", "£1.00", "£1.50"}},
      {{-0.02, -0.01, 0, 0.01}, {"-£0.02", "-£0.01", "£0.00", "£0.01"}},
      {axis_ticks(0, 671.51), {"£0", "£100", "£200", "£300", "£400", "£500", "£600", "£700"}},
      {axis_ticks(-311.25, 1394), {"-£500", "£0", "£500", "£1,000", "£1,500"}},
      {axis_ticks(0, 0.3), {"£0.00", "£0.05", "£0.10", "£0.15", "£0.20", "£0.25", "£0.30"}},
  };
  for (const Case& c : cases) EXPECT_EQ(tick_texts(c.ticks), c.texts);
}

// An axis of shares counts whole shares, with no pound sign.
TEST(ChartLayout, AnAxisOfSharesStepsByWholeShares) {
  struct Case {
    double highest;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {3, {"0", "1", "2", "3"}},
      {1, {"0", "1"}},
      {0, {"0", "1"}},
      {1250, {"0", "200", "400", "600", "800", "1,000", "1,200", "1,400"}},
      {2500000, {"0", "500,000", "1,000,000", "1,500,000", "2,000,000", "2,500,000"}},
  };
  for (const Case& c : cases) {
    const std::vector<double> ticks = axis_ticks(0, c.highest, ChartFigures::shares);
    EXPECT_EQ(tick_texts(ticks, ChartFigures::shares), c.texts) << c.highest;
  }
}

}  // namespace
}  // namespace travo
