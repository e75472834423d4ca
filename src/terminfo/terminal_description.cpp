#include "terminfo/terminal_description.hpp"

#include <unistd.h>

#include "terminfo/capabilities.hpp"

// For setupterm and the description in use. term.h also defines a macro for every
// capability's long name (columns, cursor_address...): it is included only where no such name
// is used.
#include <term.h>

namespace travo {

namespace {

// The entries tried in place of one this system lacks: xterm's, which nearly every terminal
// emulator follows, and which ncurses-base always installs.
constexpr const char* stand_ins[] = {"xterm-256color", "xterm"};

enum class Entry {
  missing,       // no such entry, or only a generic one
  cannot_serve,  // the entry exists but cannot place the cursor
  serves,
};

struct Found {
  Entry entry = Entry::missing;
  std::string why_not;  // for cannot_serve
};

// Reads the entry without sending anything to the terminal, and lets it go again.
Found look_up(const std::string& type) {
  const DescriptionInUse described(type);
  if (!described.set_up()) {
    // terminfo finds a printing terminal's entry but will not use it.
    if (described.error() == 1) return {Entry::cannot_serve, "it is a printing terminal"};
    return {Entry::missing, {}};
  }
  if (string_capability("cup").empty())
    return {Entry::cannot_serve, "its description has no cursor addressing"};
  return {Entry::serves, {}};
}

struct DescribedElsewhere {
  const char* type;
  const char* package;
};

// Terminals whose descriptions ncurses-term does not hold: each comes with its own package.
constexpr DescribedElsewhere described_elsewhere[] = {
    {"xterm-kitty", "kitty-terminfo"},      {"foot", "foot-terminfo"},
    {"foot-direct", "foot-terminfo"},       {"foot-extra", "foot-terminfo"},
    {"foot-extra-direct", "foot-terminfo"},
};

// ncurses-term's descriptions are here when one that only it holds (konsole's) is found.
bool ncurses_term_on_this_system() { return look_up("konsole").entry != Entry::missing; }

std::string what_to_do() {
  return "set TERM to your terminal's type, such as TERM=xterm-256color, or redirect standard "
         "input to use the plain-text mode";
}

}  // namespace

DescriptionInUse::DescriptionInUse(const std::string& type) : before_(cur_term) {
  // 0 is what setupterm answers when it has set the description up (terminfo's OK).
  if (setupterm(type.c_str(), STDOUT_FILENO, &error_) == 0) {
    in_use_ = cur_term;
    return;
  }
  // A description terminfo read but will not use (a generic one) is let go too.
  if (cur_term != nullptr && cur_term != before_) del_curterm(cur_term);
  set_curterm(before_);
}

DescriptionInUse::~DescriptionInUse() {
  if (in_use_ == nullptr) return;
  del_curterm(in_use_);
  set_curterm(before_);
}

DescriptionSetUp set_up_description(const std::optional<std::string>& term) {
  if (term && !term->empty()) {
    auto own = std::make_unique<DescriptionInUse>(*term);
    if (own->set_up() && !string_capability("cup").empty())
      return {{*term, {}, {}}, std::move(own)};
  }
  DescriptionSetUp chosen{describe_terminal(term), nullptr};
  if (chosen.chosen.refusal.empty())
    chosen.in_use = std::make_unique<DescriptionInUse>(chosen.chosen.type);
  return chosen;
}

std::optional<std::string> package_describing(const std::string& type,
                                              bool ncurses_term_installed) {
  for (const DescribedElsewhere& elsewhere : described_elsewhere) {
    if (type == elsewhere.type) return elsewhere.package;
  }
  if (ncurses_term_installed) return std::nullopt;
  return "ncurses-term";
}

TerminalDescription describe_terminal(const std::optional<std::string>& term) {
  // TERM's own entry is the usual answer; only a type it cannot serve needs to know whether
  // ncurses-term is here, which costs the reading of another description.
  if (term && !term->empty() && look_up(*term).entry == Entry::serves) return {*term, {}, {}};
  return describe_terminal(term, ncurses_term_on_this_system());
}

TerminalDescription describe_terminal(const std::optional<std::string>& term,
                                      bool ncurses_term_installed) {
  std::string named;
  std::string package_hint;
  if (!term) {
    named = "TERM is not set";
  } else if (term->empty()) {
    named = "TERM is empty";
  } else {
    const std::string& type = *term;
    const Found found = look_up(type);
    if (found.entry == Entry::serves) return {type, {}, {}};
    if (found.entry == Entry::cannot_serve) {
      return {{},
              {},
              "travo: TRAVO cannot draw its screen on TERM=" + type + " (" + found.why_not + "); " +
                  what_to_do()};
    }
    named = "TERM=" + type + " is not described on this system";
    if (const auto package = package_describing(type, ncurses_term_installed)) {
      // ncurses-term may or may not hold this type: it holds a great many.
      package_hint =
          " (the package " + *package +
          (*package == "ncurses-term" ? " describes many more terminals)" : " describes it)");
    }
  }
  for (const char* stand_in : stand_ins) {
    if (look_up(stand_in).entry != Entry::serves) continue;
    std::string note = "travo: " + named + "; the screen was drawn with the ";
    note += stand_in;
    note += " description instead";
    note += package_hint;
    return {stand_in, note, {}};
  }
  return {{},
          {},
          "travo: " + named + ", and no xterm description is installed to stand in for it; " +
              what_to_do()};
}

}  // namespace travo
