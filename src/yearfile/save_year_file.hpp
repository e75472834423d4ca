#pragma once

namespace travo {

struct Session;

void save_year_file(Session& session);

}  // namespace travo
