#pragma once

namespace travo {

struct Session;

void show_portfolio_report(Session& session);

}  // namespace travo
