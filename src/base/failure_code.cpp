#include "base/failure_code.hpp"

#include <ostream>

namespace travo {

namespace {

struct StandardText {
  FailureCode code;
  const char* text;
};

// The one place where a code meets its text.
constexpr StandardText standard_texts[] = {
    {FailureCode::return_without_gosub, "RETURN without GOSUB"},
    {FailureCode::out_of_data, "Out of DATA"},
    {FailureCode::illegal_function_call, "Illegal function call"},
    {FailureCode::overflow, "Overflow"},
    {FailureCode::out_of_memory, "Out of memory"},
    {FailureCode::subscript_out_of_range, "Subscript out of range"},
    {FailureCode::division_by_zero, "Division by zero"},
    {FailureCode::type_mismatch, "Type mismatch"},
    {FailureCode::out_of_string_space, "Out of string space"},
    {FailureCode::device_timeout, "Device timeout"},
    {FailureCode::device_fault, "Device fault"},
    {FailureCode::out_of_paper, "Out of paper"},
    {FailureCode::bad_file_name_or_number, "Bad file name or number"},
    {FailureCode::file_not_found, "File not found"},
    {FailureCode::bad_file_mode, "Bad file mode"},
    {FailureCode::file_already_open, "File already open"},
    {FailureCode::device_io_error, "Device I/O error"},
    {FailureCode::file_already_exists, "File already exists"},
    {FailureCode::disk_full, "Disk full"},
    {FailureCode::input_past_end_of_file, "Input past end of file"},
    {FailureCode::bad_file_name, "Bad file name"},
    {FailureCode::too_many_files, "Too many files"},
    {FailureCode::device_unavailable, "Device unavailable"},
    {FailureCode::permission_denied, "Permission denied"},
    {FailureCode::disk_not_ready, "Disk not ready"},
    {FailureCode::disk_media_error, "Disk-media error"},
    {FailureCode::path_file_access_error, "Path/File access error"},
    {FailureCode::path_not_found, "Path not found"},
};

}  // namespace

std::string standard_text(FailureCode code) {
  for (const StandardText& entry : standard_texts) {
    if (entry.code == code) return entry.text;
  }
  return "Unprintable error";
}

std::ostream& operator<<(std::ostream& out, FailureCode code) {
  return out << failure_number(code) << " (" << standard_text(code) << ")";
}

}  // namespace travo
