#pragma once
// The year files a command line's paths stand for, as summary and holdings both take them:
// files or folders, each file once however it is named, each read whole by the load's rules
// under its folder's shared lock, or refused with why.

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "commands/year_file_on_host.hpp"

namespace travo {

// The year files the paths stand for, each once: a file as named, a folder as every file in it
// whose name ends in BS or B.S in any case; a file named again (by another spelling, through a
// link, or as a file of a folder also named) is left out. A path that gives none is told on
// err after "travo COMMAND: " and makes trouble true.
std::vector<std::string> year_files_of(const std::vector<std::string>& paths, std::ostream& err,
                                       bool& trouble, std::string_view command = "summary");

// The year file among those the paths stand for that output names, or an empty text: the
// year files are never written.
std::string year_file_named_by(const std::optional<std::string>& output,
                               const std::vector<std::string>& paths);

// Why the year file read is not taken ("cannot be read: No such file or directory", "damaged
// in line 6: Input past end of file"); empty when it is taken whole.
std::string refusal_of(const YearContentsOnHost& year);

// The bytes of a file the user names beside the years (the RPI series, the opening holdings),
// no more than at_most of them; nothing, with the host's reason in `why`, when it cannot be
// read or is no regular file, and with too_large true when it holds more.
std::optional<std::string> bytes_of_small_file(const std::string& path, std::size_t at_most,
                                               std::string& why, bool& too_large);

}  // namespace travo
