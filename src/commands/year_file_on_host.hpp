#pragma once
// A year file named by its host path (~/accounts/shares/1989BS), read whole by the load's own
// rules, for the sub-commands. It is only ever read.

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/code_page_437.hpp"
#include "files/disk.hpp"
#include "files/folder_lock.hpp"
#include "files/host_disk.hpp"
#include "register/transaction_register.hpp"
#include "register/year_header.hpp"
#include "yearfile/read_year_file.hpp"

namespace travo {

// The holds one run of a sub-command takes on the folders of the year files it reads: each file
// is read under the shared lock of the folder that holds the real file (the folder of a link's
// target), so that no save replaces it while it is read. A save holds its folder for
// milliseconds and leaves every year file whole at every moment, so a folder held longer than
// the wait is read all the same, and its other files without waiting again; a folder whose file
// system refuses locks is read unguarded. Each is told once in the run, by a line for standard
// error. The files may be read from many threads at once.
class ReadingHolds {
 public:
  // command names the sub-command in its lines ("check"); on_terminal: standard error is a
  // terminal, which a folder's name must send no sequence. The locks are taken on the disk
  // given, waiting at most `wait`.
  explicit ReadingHolds(std::string command, bool on_terminal = false,
                        std::shared_ptr<Disk> disk = std::make_shared<HostDisk>(),
                        std::chrono::milliseconds wait = folder_lock_wait)
      : command_(std::move(command)),
        on_terminal_(on_terminal),
        disk_(std::move(disk)),
        wait_(wait) {}

  // The shared lock of the folder that holds the file at path (nothing held when it was waited
  // out or refused); notes takes the lines to tell of it, if it is the first time in the run.
  FolderLock hold(const std::string& path, std::vector<std::string>& notes);

  const std::shared_ptr<Disk>& disk() const { return disk_; }

 private:
  std::string command_;
  bool on_terminal_;
  std::shared_ptr<Disk> disk_;
  std::chrono::milliseconds wait_;
  std::mutex mutex_;
  // The folders told of: waited out, and refused.
  std::set<std::filesystem::path> waited_out_;
  std::set<std::filesystem::path> unguarded_;
};

struct YearOnHost {
  YearHeader header;
  TransactionRegister transactions;
  // Why the file could not be read at all ("No such file or directory"); empty when it was.
  std::string unreadable;
  // Where a file that was read is damaged.
  std::optional<YearFileDamage> damage;
  // Lines for standard error of its folder's lock (ReadingHolds), whether it was read or not.
  std::vector<std::string> notes;

  bool sound() const { return unreadable.empty() && !damage; }
};

YearOnHost read_year_on_host(const std::string& path, ReadingHolds& holds);

// The same reading with the transactions in the order of the file, as many as it holds, for a
// reader that goes through them once and needs no register of 90 slots.
struct YearContentsOnHost {
  YearFileContents contents;
  std::string unreadable;
  std::optional<YearFileDamage> damage;
  std::vector<std::string> notes;
};
YearContentsOnHost read_year_contents_on_host(const std::string& path, ReadingHolds& holds);

// "damaged in line 1: YEAR FILE HOLDS NO WHOLE NUMBER OF TRANSACTIONS"
std::string damage_text(const YearFileDamage& damage);

}  // namespace travo
