#pragma once
// Everything one run of the program shares: the register and its year header, the data
// directory, the console, the printer and the host file system. Operations are free functions
// over a Session.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/settings.hpp"
#include "console/console.hpp"
#include "files/disk.hpp"
#include "files/file_identity.hpp"
#include "files/host_disk.hpp"
#include "files/host_files.hpp"
#include "printer/printer.hpp"
#include "register/transaction_register.hpp"
#include "register/year_header.hpp"

namespace travo {

enum class TrapState { not_armed, armed, handling };

struct Session {
  // The year files are on the host's disk unless another is given (a test's failing one).
  Session(Terminal& terminal, Settings settings_in,
          std::shared_ptr<Disk> disk = std::make_shared<HostDisk>())
      : settings(std::move(settings_in)),
        console(terminal),
        printer(settings),
        files(settings, std::move(disk)) {}

  Settings settings;
  Console console;
  Printer printer;
  HostFiles files;
  TransactionRegister transactions;
  YearHeader header;
  // The drive and directory the user gave, upper case: where the year files are saved and
  // loaded and where the base program is looked for.
  std::string data_dir;
  // What the session last saw on disk of each year file it loaded or saved, so that a save
  // over one that another session has changed since is asked about first.
  FilesSeen year_files_seen;
  TrapState trap = TrapState::not_armed;
  // Lines for standard error once the terminal is given back: why a printer could not be
  // reached, which its screen tells only as "Device unavailable" and the like.
  std::vector<std::string> notes_at_exit;
  // Starts the base program in place of this one; returns only when that fails, with errno.
  std::function<int(const std::string& host_path)> start_program;
};

}  // namespace travo
