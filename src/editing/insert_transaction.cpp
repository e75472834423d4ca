#include "editing/insert_transaction.hpp"

#include "shell/session.hpp"

namespace travo {

// Not yet built: returns to the menu.
void insert_transaction(Session&) {}

}  // namespace travo
