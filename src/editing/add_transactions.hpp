#pragma once

namespace travo {

struct Session;

void add_transactions(Session& session);

}  // namespace travo
