#pragma once
// Year files checked on several threads at once and handed back in the order they were named:
// a check of thousands of years shares its arithmetic out over the processors, and its report
// is the one a single thread writes, line for line.

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace travo {

// What one file gives the report: its lines for the report's stream, or why it cannot be read.
struct FileCheck {
  std::string lines;
  std::string unreadable;  // empty when it was read
  bool fails = false;      // it makes the run's status 1
  // Lines for standard error of its folder's lock, told before anything else of the file.
  std::vector<std::string> notes;
};

class ChecksInOrder {
 public:
  using Check = std::function<FileCheck(std::size_t)>;

  // Files 0 to count - 1 through `check` on `workers` threads, at most `ahead` of them done
  // and not yet taken, so that a slow stream holds back the work rather than gathering it all.
  // Without a thread (none asked for, or none the host would start) take checks each itself.
  ChecksInOrder(std::size_t count, Check check, unsigned workers, std::size_t ahead);
  ChecksInOrder(const ChecksInOrder&) = delete;
  ChecksInOrder& operator=(const ChecksInOrder&) = delete;
  // Stops the threads: a file being checked is finished, no other is begun.
  ~ChecksInOrder();

  // File i's check, i counting up from 0 without a gap, waiting for it while it is not done;
  // raises whatever its check raised.
  FileCheck take(std::size_t i);

 private:
  struct Slot {
    std::optional<FileCheck> check;
    std::exception_ptr failure;
  };

  void work();

  Check check_;
  std::size_t count_;
  std::size_t ahead_;
  std::mutex mutex_;
  std::condition_variable done_;
  std::condition_variable room_;
  // File i is kept in slot i % ahead_ from when it is done until it is taken.
  std::vector<Slot> slots_;
  std::size_t next_ = 0;
  std::size_t taken_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace travo
