#pragma once
// A year file named by its host path (~/accounts/shares/1989BS), read whole by the load's own
// rules, for the sub-commands. It is only ever read.

#include <optional>
#include <string>
#include <string_view>

#include "base/code_page_437.hpp"
#include "register/transaction_register.hpp"
#include "register/year_header.hpp"
#include "yearfile/read_year_file.hpp"

namespace travo {

struct YearOnHost {
  YearHeader header;
  TransactionRegister transactions;
  // Why the file could not be read at all ("No such file or directory"); empty when it was.
  std::string unreadable;
  // Where a file that was read is damaged.
  std::optional<YearFileDamage> damage;

  bool sound() const { return unreadable.empty() && !damage; }
};

YearOnHost read_year_on_host(const std::string& path);

// The same reading with the transactions in the order of the file, as many as it holds, for a
// reader that goes through them once and needs no register of 90 slots.
struct YearContentsOnHost {
  YearFileContents contents;
  std::string unreadable;
  std::optional<YearFileDamage> damage;
};
YearContentsOnHost read_year_contents_on_host(const std::string& path);

// "damaged in line 1: YEAR FILE HOLDS NO WHOLE NUMBER OF TRANSACTIONS"
std::string damage_text(const YearFileDamage& damage);

}  // namespace travo
