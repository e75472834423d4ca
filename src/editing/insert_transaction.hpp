#pragma once

namespace travo {

struct Session;

void insert_transaction(Session& session);

}  // namespace travo
