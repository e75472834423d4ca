#pragma once
// The RPI series the user downloaded, named by its host path, for check --rpi and
// summary --rpi. No series ships with the program: the figures are the user's to fetch.

#include <ostream>
#include <string>
#include <string_view>

#include "tax/rpi_series.hpp"

namespace travo {

// The series read as read_rpi_series reads it, or refused with why: the host's reason when the
// file cannot be read ("No such file or directory"), or the text's ("holds no monthly RPI
// figure", "lines 12 and 40 both give 1989-06: 115.4 and 116.0").
RpiSeriesRead read_rpi_series_on_host(const std::string& path);

// Tells what the reading found on `err`, each as one line after "travo COMMAND: SERIES: ": the
// refusal, or each warning after "warning: ". The path and the texts are made printable, for a
// terminal where `on_terminal`.
void tell_rpi_series_read(std::ostream& err, std::string_view command, std::string_view path,
                          const RpiSeriesRead& read, bool on_terminal);

}  // namespace travo
