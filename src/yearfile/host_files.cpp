/*
 * Answers every program lookup by raising failure 53, whatever the path.
 */
#include "yearfile/host_files.hpp"

#include "console/failure.hpp"

namespace travo {

std::string HostFiles::find_program(std::string_view) const { throw Failure{53}; }

}  // namespace travo
