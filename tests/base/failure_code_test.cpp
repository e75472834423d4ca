// The failure codes: each one's number and its standard text, and the text of any other number.

#include "base/failure_code.hpp"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "base/failure.hpp"

namespace travo {
namespace {

struct StandardTextCase {
  FailureCode code;
  int number;
  const char* text;
};

const StandardTextCase standard_text_cases[] = {
    {FailureCode::return_without_gosub, 3, "RETURN without GOSUB"},
    {FailureCode::out_of_data, 4, "Out of DATA"},
    {FailureCode::illegal_function_call, 5, "Illegal function call"},
    {FailureCode::overflow, 6, "Overflow"},
    {FailureCode::out_of_memory, 7, "Out of memory"},
    {FailureCode::subscript_out_of_range, 9, "Subscript out of range"},
    {FailureCode::division_by_zero, 11, "Division by zero"},
    {FailureCode::type_mismatch, 13, "Type mismatch"},
    {FailureCode::out_of_string_space, 14, "Out of string space"},
    {FailureCode::device_timeout, 24, "Device timeout"},
    {FailureCode::device_fault, 25, "Device fault"},
    {FailureCode::out_of_paper, 27, "Out of paper"},
    {FailureCode::bad_file_name_or_number, 52, "Bad file name or number"},
    {FailureCode::file_not_found, 53, "File not found"},
    {FailureCode::bad_file_mode, 54, "Bad file mode"},
    {FailureCode::file_already_open, 55, "File already open"},
    {FailureCode::device_io_error, 57, "Device I/O error"},
    {FailureCode::file_already_exists, 58, "File already exists"},
    {FailureCode::disk_full, 61, "Disk full"},
    {FailureCode::input_past_end_of_file, 62, "Input past end of file"},
    {FailureCode::bad_file_name, 64, "Bad file name"},
    {FailureCode::too_many_files, 67, "Too many files"},
    {FailureCode::device_unavailable, 68, "Device unavailable"},
    {FailureCode::permission_denied, 70, "Permission denied"},
    {FailureCode::disk_not_ready, 71, "Disk not ready"},
    {FailureCode::disk_media_error, 72, "Disk-media error"},
    {FailureCode::path_file_access_error, 75, "Path/File access error"},
    {FailureCode::path_not_found, 76, "Path not found"},
};

TEST(FailureCode, EachCodeHasItsNumberAndStandardText) {
  for (const StandardTextCase& c : standard_text_cases) {
    EXPECT_EQ(failure_number(c.code), c.number) << c.text;
    EXPECT_EQ(standard_text(c.code), c.text) << c.number;
    // The number alone names the code as well.
    EXPECT_EQ(standard_text(FailureCode{c.number}), c.text) << c.number;
  }
}

TEST(FailureCode, EveryOtherNumberIsUnprintable) {
  std::set<int> known;
  for (const StandardTextCase& c : standard_text_cases) known.insert(c.number);
  for (int number = -1; number <= 255; ++number) {
    if (known.count(number) != 0) continue;
    EXPECT_EQ(standard_text(FailureCode{number}), "Unprintable error") << number;
  }
  EXPECT_EQ(standard_text(FailureCode{100000}), "Unprintable error");
}

TEST(FailureCode, AFailureWithoutTextOfItsOwnSaysTheStandardText) {
  EXPECT_EQ(failure_text(Failure{FailureCode::disk_full}), "Disk full");
  EXPECT_EQ(failure_text(Failure{FailureCode{99}}), "Unprintable error");
  EXPECT_EQ(failure_text(Failure{FailureCode::input_past_end_of_file, FailureOrigin::year_file_load,
                                 "YEAR FILE HOLDS MORE THAN 90 TRANSACTIONS"}),
            "YEAR FILE HOLDS MORE THAN 90 TRANSACTIONS");
  // The cause told off the screen never changes what the screen says.
  EXPECT_EQ(failure_text(Failure{FailureCode::device_unavailable,
                                 FailureOrigin::printer,
                                 {},
                                 "the PDF module travo-pdf.so was not found"}),
            "Device unavailable");
}

TEST(FailureCode, ShowsItsNumberAndTextInAMessage) {
  std::ostringstream message;
  message << FailureCode::file_not_found << "; " << FailureCode{99};
  EXPECT_EQ(message.str(), "53 (File not found); 99 (Unprintable error)");
}

}  // namespace
}  // namespace travo
