/*
 * Runs a numbered series of checks on worker threads and gives the results back in number order.
 * Workers claim the next number under mutex_, check it unlocked and leave the outcome in a ring of
 * slots. take empties the slots in turn, and each one emptied lets a worker claim one number more.
 */
#include "commands/checks_in_order.hpp"

#include <algorithm>
#include <system_error>
#include <utility>

namespace travo {

ChecksInOrder::ChecksInOrder(std::size_t count, Check check, unsigned workers, std::size_t ahead)
    : check_(std::move(check)), count_(count), ahead_(std::max<std::size_t>(ahead, 1)) {
  // Sized before the first thread starts, since a worker may write to slots_ at once.
  slots_.resize(ahead_);
  workers_.reserve(workers);
  for (unsigned k = 0; k < workers; ++k) {
    try {
      workers_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
      // The host gives no more threads: those there are share the work, or take does it.
      break;
    }
  }
}

ChecksInOrder::~ChecksInOrder() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  room_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

FileCheck ChecksInOrder::take(std::size_t i) {
  if (workers_.empty()) return check_(i);
  std::unique_lock<std::mutex> lock(mutex_);
  Slot& slot = slots_[i % ahead_];
  done_.wait(lock, [&] { return slot.check.has_value() || slot.failure != nullptr; });
  Slot taken = std::exchange(slot, Slot{});
  taken_ = i + 1;
  lock.unlock();
  room_.notify_all();
  if (taken.failure != nullptr) std::rethrow_exception(taken.failure);
  return std::move(*taken.check);
}

void ChecksInOrder::work() {
  for (;;) {
    std::size_t i = 0;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // With ahead_ 4 and taken_ 2, file 5 may begin: its slot, 1, was emptied when file 1 was
      // taken.
      room_.wait(lock, [&] { return stopping_ || next_ >= count_ || next_ < taken_ + ahead_; });
      if (stopping_ || next_ >= count_) return;
      i = next_++;
    }
    Slot done;
    try {
      done.check = check_(i);
    } catch (...) {
      // An exception leaving a thread would end the program, so take raises it instead.
      done.failure = std::current_exception();
    }
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      slots_[i % ahead_] = std::move(done);
    }
    done_.notify_all();
  }
}

}  // namespace travo
