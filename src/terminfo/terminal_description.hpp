#pragma once
// Which terminal description the terminal draws with, chosen from TERM before anything
// is sent to the terminal: TERM's own entry when it can serve; a built-in xterm-compatible one
// in place of an entry this system lacks (TERM misspelt, unset, or a terminal whose entry is
// not installed), with a note for the user; none for a terminal that cannot place the cursor
// (TERM=dumb, a printing terminal), which is refused with what to do instead.

#include <memory>
#include <optional>
#include <string>

struct term;  // terminfo's TERMINAL, kept out of this header with all of term.h's macros

namespace travo {

struct TerminalDescription {
  std::string type;     // the terminfo entry to draw with; empty when refused
  std::string note;     // one line for standard error once the terminal is given back, or empty
  std::string refusal;  // one line for standard error instead of starting, or empty
};

// `term` is TERM's value as it was set (empty is not the same as not set). The note for a
// type this system lacks names the package that would describe it, as far as can be known.
TerminalDescription describe_terminal(const std::optional<std::string>& term);
// The same, told whether Debian's ncurses-term (the descriptions of many more terminals) is
// installed rather than asking the system.
TerminalDescription describe_terminal(const std::optional<std::string>& term,
                                      bool ncurses_term_installed);

// The description of a type as the one every capability is read from (terminfo's setupterm)
// while this lives, sending nothing to the terminal; the one in use before it afterwards.
class DescriptionInUse {
 public:
  explicit DescriptionInUse(const std::string& type);
  ~DescriptionInUse();
  DescriptionInUse(const DescriptionInUse&) = delete;
  DescriptionInUse& operator=(const DescriptionInUse&) = delete;

  // False when terminfo could not set the description up: the one before it stays in use.
  bool set_up() const { return in_use_ != nullptr; }
  // Why not, as setupterm says: 1 a printing terminal's, 0 none found or a generic one.
  int error() const { return error_; }

 private:
  ::term* before_ = nullptr;
  ::term* in_use_ = nullptr;
  int error_ = 0;
};

// The description TERM names, chosen as describe_terminal chooses it, and set up for use:
// TERM's own entry, when it serves, is read once.
struct DescriptionSetUp {
  TerminalDescription chosen;
  // Null for a refusal; not set up where terminfo could not set the chosen one up.
  std::unique_ptr<DescriptionInUse> in_use;
};
DescriptionSetUp set_up_description(const std::optional<std::string>& term);

// The Debian package that holds the description of a terminal type: the terminals whose
// descriptions come in packages of their own, else ncurses-term while it is not installed;
// nothing where no package is known.
std::optional<std::string> package_describing(const std::string& type, bool ncurses_term_installed);

}  // namespace travo
