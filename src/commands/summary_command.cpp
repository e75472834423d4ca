#include "commands/summary_command.hpp"

#include <algorithm>
#include <sstream>
#include <utility>

#include "base/failure.hpp"
#include "base/printable_text.hpp"
#include "commands/rpi_series_on_host.hpp"
#include "commands/summary_formats.hpp"
#include "commands/summary_pdf.hpp"
#include "commands/year_files_on_host.hpp"

namespace travo {

namespace {

// The year's part of the output: its pages for a PDF, else as its format writes it.
std::string part_of(const YearSummary& year, const std::string& format, bool details) {
  return format == "pdf" ? year_pages(year, details) : year_part(year, format, details);
}

// Reads the year and adds it; a file refused is told on err and named in the summary.
bool summarise_file(SummaryOfYears& years, const std::string& path, const RpiSeries* series,
                    const std::string& format, bool details, std::ostream& err) {
  const YearContentsOnHost year = read_year_contents_on_host(path);
  const std::string name = printable(path);
  std::string reason = refusal_of(year);
  if (!reason.empty()) {
    err << "travo summary: " << name << ": " << reason << '\n';
    years.not_summed(name, reason);
    return false;
  }
  try {
    const YearOfHistory history =
        year_of_history(name, year.contents.header, year.contents.transactions);
    YearSummary summed = summary_of_year(history, series, details);
    summed.written = part_of(summed, format, details);
    summed.written.shrink_to_fit();
    // What the output shows of the year is made; its disposals need not be kept.
    std::vector<DisposalSummary>().swap(summed.disposals);
    years.add(std::move(summed));
  } catch (const Failure& failure) {
    // Every figure too large to work with is caught where it is worked out; this is the last
    // guard, so that no year is lost from the run without being named.
    reason = "the figures cannot be worked out: " + failure_text(failure);
    err << "travo summary: " << name << ": " << reason << '\n';
    years.not_summed(name, reason);
    return false;
  }
  return true;
}

std::vector<std::string> formatted(Summary& summary, const SummaryOptions& options,
                                   std::ostream& err) {
  // The PDF is drawn from the summary by the caller.
  if (options.format == "pdf") return {};
  if (options.format == "csv") {
    const auto tell = [&err](const std::vector<std::string>& warnings) {
      for (const std::string& warning : warnings) {
        err << "travo summary: warning: " << warning << '\n';
      }
    };
    for (const YearSummary& year : summary.years) tell(year.warnings);
    tell(summary.warnings);
  }
  return summary_pieces(summary, options.format, options.details);
}

}  // namespace

SummaryMade make_summary(const SummaryOptions& options, std::ostream& err) {
  std::optional<RpiSeries> series;
  if (options.rpi) {
    RpiSeriesRead read = read_rpi_series_on_host(*options.rpi);
    tell_rpi_series_read(err, "summary", *options.rpi, read, false);
    if (!read.series) return {{}, 1, false, {}};
    series = std::move(read.series);
  }
  bool trouble = false;
  SummaryOfYears years;
  const std::vector<std::string> files = year_files_of(options.paths, err, trouble);
  years.expect(files.size());
  for (const std::string& path : files) {
    if (!summarise_file(years, path, series ? &*series : nullptr, options.format, options.details,
                        err)) {
      trouble = true;
    }
  }
  Summary summary = years.finish();
  for (const NotSummed& refused : summary.not_summed) {
    if (refused.reason.rfind("holds the financial year", 0) == 0) {
      err << "travo summary: " << refused.file << ": " << refused.reason << '\n';
      trouble = true;
    }
  }
  std::vector<std::string> pieces = formatted(summary, options, err);
  return {std::move(pieces), trouble ? 1 : 0, true, std::move(summary)};
}

std::string SummaryMade::bytes() const { return joined(pieces); }

Summary summary_of_years(const std::vector<YearRead>& years, const RpiSeries* series,
                         bool details) {
  SummaryOfYears summary;
  for (const YearRead& year : years) {
    summary.add(summary_of_year(year_of_history(year.file, year.header, year.transactions), series,
                                details));
  }
  return summary.finish();
}

}  // namespace travo
