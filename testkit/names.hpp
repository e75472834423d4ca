#pragma once
// The test support's names, brought into namespace travo so that a test names them as it names
// the program's own: a test includes this instead of a list of using-declarations of its own.
// Only the names tests share are here; the support of one folder's tests (editing_support.hpp
// and the like) brings in its own.

#include "testkit/dialogue.hpp"
#include "testkit/faulty_disk.hpp"
#include "testkit/recording_printer_port.hpp"
#include "testkit/sample_register.hpp"
#include "testkit/sandbox.hpp"
#include "testkit/save_dialogue.hpp"
#include "testkit/screen_text.hpp"
#include "testkit/year_file_bytes.hpp"

namespace travo {

// The sandboxed session and what it stands in.
using testkit::DialogueSession;
using testkit::DialogueSetup;
using testkit::DiskFault;
using testkit::FaultyDisk;
using testkit::Sandbox;
using testkit::TempDir;

// Files.
using testkit::entry_names;
using testkit::read_bytes;
using testkit::settings_of;
using testkit::write_bytes;

// Screens and transcripts.
using testkit::lines;
using testkit::row_bytes;
using testkit::row_text;
using testkit::rows_of;
using testkit::screen_text;

// The save dialogue.
using testkit::followed_by;
using testkit::save_answers;
using testkit::save_asked_rows;
using testkit::save_title;
using testkit::saved_rows;
using testkit::saved_transcript;

// Registers and year files.
using testkit::figured_transaction;
using testkit::fill_register;
using testkit::lower_case_transaction;
using testkit::portfolio_transaction;
using testkit::transaction_lines;
using testkit::year_file_of;

// The printer.
using testkit::printer_file_closed;
using testkit::PrinterRecord;
using testkit::record_printer;

}  // namespace travo
