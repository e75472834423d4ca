#pragma once

namespace travo {

struct Session;

void delete_transaction(Session& session);

}  // namespace travo
