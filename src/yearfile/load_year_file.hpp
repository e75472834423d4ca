#pragma once

namespace travo {

struct Session;

void load_year_file(Session& session);

}  // namespace travo
