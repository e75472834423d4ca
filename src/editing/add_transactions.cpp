#include "editing/add_transactions.hpp"

#include "shell/session.hpp"

namespace travo {

// Not yet built: returns to the menu.
void add_transactions(Session&) {}

}  // namespace travo
