#pragma once
// The printer as a folder of PDFs (TRAVO_PRINTER=pdf:FOLDER): each printed report becomes a PDF
// of its own there, the paper as the printer would have printed it.

#include <memory>
#include <string>

#include "printer/paper_pdf.hpp"
#include "printer/printer_port.hpp"

namespace travo {

// Each report is kept until it ends and then written to a new file travo-DATE-TIME.pdf in the
// folder (-2, -3 ... after the time when that name is taken), never over another. The file is
// made at the report's first byte without a name (or, where the file system cannot make one,
// as travo-DATE-TIME.pdf+PID-N), and has its name only once it is whole and on the disk, so
// that a kill or a full disk leaves no file under a report's name. A folder that
// is missing or cannot be written to, or no font to print with, is device_unavailable at the
// first byte of a report, as a missing printer is; a PDF that cannot be written whole is
// device_io_error at the end of the report. Paper out, off line and the like never arise.
std::unique_ptr<PrinterPort> make_pdf_port(std::string folder, PaperSize paper);

}  // namespace travo
