#include "editing/delete_transaction.hpp"

#include "shell/session.hpp"

namespace travo {

// Not yet built: returns to the menu.
void delete_transaction(Session&) {}

}  // namespace travo
