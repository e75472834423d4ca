#pragma once
// No sub-command writes where a year or its backup is: an --output that is, or would become,
// a year file is refused before anything is read, so that one typo ("1990BS" for "1990.csv")
// never loses a year. Every sub-command that takes --output asks here with its output target
// and the paths it was given.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace travo {

// Why the output must not be written, or an empty text when it may: its name, as given or as
// the file it links to, is one the year files' rule takes for a year (it ends in BS or B.S, in
// any case, as summary reads a folder) or for a year's backup (such a name with .BAK for its
// extension: 1989BS.BAK, 1990-91B.BAK); or it is an existing file whose first line reads as a
// year file's header; or it is, by any spelling or link, a file that one of the paths names;
// or one of the other files the command reads (`also_read`: the RPI series, the opening
// holdings), which the output would replace.
std::string why_output_is_refused(const std::string& output, const std::vector<std::string>& paths,
                                  const std::vector<std::string>& also_read = {});

// Tells err "travo COMMAND: OUTPUT: <why>" and returns true when the output is refused (the
// command then ends with status 2, its files unread); false without an output, or when it may
// be written. on_terminal: err is a terminal, which the name must send no sequence.
bool refuse_output_onto_years(std::string_view command, const std::optional<std::string>& output,
                              const std::vector<std::string>& paths, bool on_terminal,
                              std::ostream& err, const std::vector<std::string>& also_read = {});

}  // namespace travo
