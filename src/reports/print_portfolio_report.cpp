#include "reports/print_portfolio_report.hpp"

#include "shell/session.hpp"

namespace travo {

// Not yet built: returns to the menu.
void print_portfolio_report(Session&) {}

}  // namespace travo
