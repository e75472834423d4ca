#pragma once
// The PC's failure codes. Each is known by its number and has a standard message text, which
// the failure report shows when the failure says nothing more particular.

#include <iosfwd>
#include <string>

namespace travo {

// Every code the program raises, handles or reports. The names are the standard texts in
// plain words. A number that is none of these (an int underneath holds any) is still a
// failure; its standard text is "Unprintable error".
enum class FailureCode : int {
  return_without_gosub = 3,
  out_of_data = 4,
  illegal_function_call = 5,
  overflow = 6,
  out_of_memory = 7,
  subscript_out_of_range = 9,
  division_by_zero = 11,
  type_mismatch = 13,
  out_of_string_space = 14,
  device_timeout = 24,
  device_fault = 25,
  out_of_paper = 27,
  bad_file_name_or_number = 52,
  file_not_found = 53,
  bad_file_mode = 54,
  file_already_open = 55,
  device_io_error = 57,
  file_already_exists = 58,
  disk_full = 61,
  input_past_end_of_file = 62,
  bad_file_name = 64,
  too_many_files = 67,
  device_unavailable = 68,
  permission_denied = 70,
  disk_not_ready = 71,
  disk_media_error = 72,
  path_file_access_error = 75,
  path_not_found = 76,
};

// The code's number, as the PC knows it.
constexpr int failure_number(FailureCode code) { return static_cast<int>(code); }

// The standard message text of a failure code ("Device fault" for device_fault and so on).
std::string standard_text(FailureCode code);

// A code in a log or a test's message: its number and its standard text, "53 (File not found)".
std::ostream& operator<<(std::ostream& out, FailureCode code);

}  // namespace travo
