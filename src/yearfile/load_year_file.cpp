#include "yearfile/load_year_file.hpp"

#include "shell/session.hpp"

namespace travo {

// Not yet built: returns to the menu.
void load_year_file(Session&) {}

}  // namespace travo
