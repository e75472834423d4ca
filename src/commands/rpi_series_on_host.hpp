#pragma once
// The RPI series the user downloaded, named by its host path, for check --rpi and
// summary --rpi. No series ships with the program: the figures are the user's to fetch.

#include <optional>
#include <string>

#include "tax/rpi_series.hpp"

namespace travo {

// The series' monthly figures, or nothing with why in `why` ("No such file or directory",
// "holds no monthly RPI figure").
std::optional<RpiSeries> read_rpi_series_on_host(const std::string& path, std::string& why);

}  // namespace travo
