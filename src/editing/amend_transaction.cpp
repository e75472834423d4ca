#include "editing/amend_transaction.hpp"

#include "shell/session.hpp"

namespace travo {

// Not yet built: returns to the menu.
void amend_transaction(Session&) {}

}  // namespace travo
