#include "yearfile/save_year_file.hpp"

#include "shell/session.hpp"

namespace travo {

// Not yet built: returns to the menu.
void save_year_file(Session&) {}

}  // namespace travo
