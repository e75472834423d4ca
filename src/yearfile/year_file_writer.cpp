#include "files/host_files.hpp"
#include "numbers/numbers.hpp"
#include "yearfile/year_file_format.hpp"

namespace travo {

std::string record_bytes(std::initializer_list<RecordField> fields) {
  std::string bytes;
  bool first = true;
  for (const RecordField& field : fields) {
    if (!first) bytes += ',';
    first = false;
    if (const auto* text = std::get_if<std::string_view>(&field)) {
      // No escaping: a text is written exactly as held, between its two quotes.
      bytes += '"';
      bytes += *text;
      bytes += '"';
    } else {
      bytes += field_form(std::get<single>(field));
    }
  }
  bytes += "\r\n";
  return bytes;
}

void write_record(ReplacementFile& file, std::initializer_list<RecordField> fields) {
  file.write(record_bytes(fields));
}

}  // namespace travo
