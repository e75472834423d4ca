/*
 * Builds a year file's name from the typed year, then its path, by plain joining.
 */
#include "yearfile/year_file_format.hpp"

namespace travo {

std::string year_file_name(std::string_view financial_year) {
  return "\\" + std::string(financial_year) + "BS";
}

std::string year_file_path(std::string_view data_dir, std::string_view year_file_name) {
  // "C:\DATA" and "\1989BS" give "C:\DATA\1989BS".
  return std::string(data_dir) + std::string(year_file_name);
}

}  // namespace travo
