#pragma once

namespace travo {

struct Session;

void print_portfolio_report(Session& session);

}  // namespace travo
