#include "printer/chart_layout.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace travo {

namespace {

// The steps of a scale run 1, 2, 5, 10, 20, 50...: these times a power of ten.
constexpr std::size_t mantissas[] = {1, 2, 5};
constexpr std::size_t most_ticks = 8;
// The axis counts in pence at the finest.
constexpr double penny = 0.01;
constexpr const char* pound_sign = "\u00A3";

// A multiple of a power of ten, computed so that 3 tenths is the double nearest 0.3, not
// 3 times the double nearest 0.1.
double times_ten_to(double multiple, int exponent) {
  const double power = std::pow(10.0, std::abs(exponent));
  return exponent < 0 ? multiple / power : multiple * power;
}

// The ticks of one step through the range, or none when there would be more than allowed.
std::vector<double> ticks_of_step(double lowest, double highest, double mantissa, int exponent) {
  const double step = times_ten_to(mantissa, exponent);
  const double first = std::floor(lowest / step);
  const double last = std::ceil(highest / step);
  if (last - first + 1 > static_cast<double>(most_ticks)) return {};
  std::vector<double> ticks;
  for (double k = first; k <= last; ++k) {
    ticks.push_back(times_ten_to(k * mantissa, exponent));
  }
  return ticks;
}

// The digits of a whole number of pounds with a comma between each group of three.
std::string grouped_in_thousands(const std::string& digits) {
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

}  // namespace

std::size_t label_step(std::size_t groups, double label_width, double across) {
  std::size_t decade = 1;
  for (std::size_t k = 0;; ++k) {
    const std::size_t step = mantissas[k % 3] * decade;
    if (k % 3 == 2) decade *= 10;
    if (step >= groups) return step;
    const double spacing = across * static_cast<double>(step) / static_cast<double>(groups);
    if (spacing >= label_width) return step;
  }
}

std::vector<double> axis_ticks(double lowest, double highest, ChartFigures figures) {
  if (!std::isfinite(lowest) || !std::isfinite(highest)) return {0.0};
  if (highest < lowest) std::swap(lowest, highest);
  if (highest == lowest) highest = lowest + 1;
  const double span = highest - lowest;
  if (!std::isfinite(span)) return {0.0};
  // A tenth of the span or less: a step that gives more than eight ticks, so the first step
  // that gives eight or fewer is reached from below, and gives at least four.
  const double finest = figures == ChartFigures::shares ? 1.0 : penny;
  auto exponent = static_cast<int>(std::floor(std::log10(span / 10)));
  for (;; ++exponent) {
    for (const std::size_t mantissa : mantissas) {
      const auto m = static_cast<double>(mantissa);
      if (times_ten_to(m, exponent) < finest * 0.999) continue;
      std::vector<double> ticks = ticks_of_step(lowest, highest, m, exponent);
      if (!ticks.empty()) return ticks;
    }
  }
}

std::string pounds_text(double pounds, bool with_pence) {
  const int places = with_pence ? 2 : 0;
  const double size = std::abs(pounds);
  const int length = std::snprintf(nullptr, 0, "%.*f", places, size);
  std::string digits(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
  std::snprintf(digits.data(), digits.size(), "%.*f", places, size);
  digits.pop_back();
  const bool nothing = digits.find_first_not_of("0.") == std::string::npos;
  const std::size_t point = std::min(digits.find('.'), digits.size());
  return std::string(pounds < 0 && !nothing ? "-" : "") + pound_sign +
         grouped_in_thousands(digits.substr(0, point)) + digits.substr(point);
}

std::string shares_text(double shares) {
  const int length = std::snprintf(nullptr, 0, "%.0f", std::abs(shares));
  std::string digits(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
  std::snprintf(digits.data(), digits.size(), "%.0f", std::abs(shares));
  digits.pop_back();
  return std::string(shares <= -0.5 ? "-" : "") + grouped_in_thousands(digits);
}

std::vector<std::string> tick_texts(const std::vector<double>& ticks, ChartFigures figures) {
  if (figures == ChartFigures::shares) {
    std::vector<std::string> texts;
    texts.reserve(ticks.size());
    for (const double tick : ticks) texts.push_back(shares_text(tick));
    return texts;
  }
  const bool with_pence = std::any_of(ticks.begin(), ticks.end(), [](double tick) {
    return std::abs(tick - std::round(tick)) >= penny / 2;
  });
  std::vector<std::string> texts;
  texts.reserve(ticks.size());
  for (const double tick : ticks) texts.push_back(pounds_text(tick, with_pence));
  return texts;
}

}  // namespace travo
