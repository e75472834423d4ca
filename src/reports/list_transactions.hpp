#pragma once

namespace travo {

struct Session;

void list_transactions(Session& session);

}  // namespace travo
