#pragma once

namespace travo {

struct Session;

// Menu choice R. Shows every transaction in use, in slot order and with all fifteen texts as they
// are held, below the date the figures stand at, pausing after every fifth. It asks only for Enter,
// changes nothing and raises no failure of its own.
void list_transactions(Session& session);

}  // namespace travo
