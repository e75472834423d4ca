#include "reports/list_transactions.hpp"

#include "shell/session.hpp"

namespace travo {

// Not yet built: returns to the menu.
void list_transactions(Session&) {}

}  // namespace travo
