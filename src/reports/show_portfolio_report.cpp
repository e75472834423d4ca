#include "reports/show_portfolio_report.hpp"

#include "shell/session.hpp"

namespace travo {

// Not yet built: returns to the menu.
void show_portfolio_report(Session&) {}

}  // namespace travo
