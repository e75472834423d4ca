#pragma once
// travo summary: the tax years at a glance. Many year files, each read by the load's own
// rules and once however it is named, handed to the history and summed by tax/; this only
// reads the files and the series, and hands the summary to its format.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "commands/year_files_on_host.hpp"
#include "tax/years_summary.hpp"

namespace travo {

struct SummaryOptions {
  std::string format = "text";  // text, csv, json (pdf is made from the summary itself)
  bool details = false;
  std::optional<std::string> rpi;
  std::vector<std::string> paths;
};

struct SummaryMade {
  // The output in the pieces it is written in (none for a PDF, which is drawn from the summary).
  std::vector<std::string> pieces;
  std::string bytes() const;
  int status = 0;  // 1 when a file or the series was refused
  bool series_read = true;
  Summary summary;
};

// The summary of every year the paths stand for, in the format asked. A file refused is told
// on err and the others are summed; CSV, which has no place for them, tells its warnings there
// too.
SummaryMade make_summary(const SummaryOptions& options, std::ostream& err);

// The summary of the years the registers hold, as make_summary makes it from their files.
struct YearRead {
  std::string file;
  YearHeader header;
  std::vector<Transaction> transactions;
};
Summary summary_of_years(const std::vector<YearRead>& years, const RpiSeries* series, bool details);

}  // namespace travo
