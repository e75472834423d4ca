#pragma once

namespace travo {

struct Session;

void amend_transaction(Session& session);

}  // namespace travo
