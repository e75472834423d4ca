// Year files checked on several threads: handed back in their order, never more than the
// allowed number done ahead, and a failure raised where its file is taken.

#include "commands/checks_in_order.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <thread>

namespace travo {
namespace {

TEST(ChecksInOrder, HandsEveryFileBackInItsOrderWithNoMoreThanAllowedAhead) {
  struct Case {
    std::size_t files;
    unsigned workers;
    std::size_t ahead;
  };
  const Case cases[] = {{1, 1, 1},   {5, 3, 1},   {5, 4, 64},  {5, 0, 4},
                        {200, 1, 4}, {200, 4, 4}, {200, 4, 7}, {1000, 4, 64}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.files << " files, " << c.workers << " workers, " << c.ahead << " ahead");
    std::atomic<std::size_t> taken{0};
    std::atomic<std::size_t> most_ahead{0};
    ChecksInOrder checks(
        c.files,
        [&](std::size_t i) {
          // File i begins only once fewer than `ahead` files before it wait to be taken.
          const std::size_t ahead = i + 1 - std::min(taken.load(), i + 1);
          std::size_t seen = most_ahead.load();
          while (ahead > seen && !most_ahead.compare_exchange_weak(seen, ahead)) {
          }
          // Later files are often done first.
          if (i % 3 == 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
          return FileCheck{std::to_string(i), i % 7 == 0 ? "gone" : "", i % 2 == 0, {}};
        },
        c.workers, c.ahead);
    for (std::size_t i = 0; i < c.files; ++i) {
      // Counted before the take, so that the files begun are never undercounted.
      taken = i + 1;
      const FileCheck checked = checks.take(i);
      ASSERT_EQ(checked.lines, std::to_string(i));
      EXPECT_EQ(checked.unreadable, i % 7 == 0 ? "gone" : "");
      EXPECT_EQ(checked.fails, i % 2 == 0);
    }
    EXPECT_LE(most_ahead.load(), c.ahead);
  }
}

TEST(ChecksInOrder, AFailureIsRaisedWhereItsFileIsTakenAndTheRestStillCome) {
  for (const unsigned workers : {0U, 1U, 4U}) {
    ChecksInOrder checks(
        50,
        [](std::size_t i) {
          if (i == 17) throw std::runtime_error("file 17");
          return FileCheck{std::to_string(i), "", false, {}};
        },
        workers, 8);
    for (std::size_t i = 0; i < 50; ++i) {
      if (i == 17) {
        EXPECT_THROW(checks.take(i), std::runtime_error) << workers;
      } else {
        EXPECT_EQ(checks.take(i).lines, std::to_string(i)) << workers;
      }
    }
  }
}

// Given up after a few files (the report's stream failed): the threads stop without taking
// the rest, and the run ends.
TEST(ChecksInOrder, StopsWhenLeftBeforeTheLastFile) {
  std::atomic<std::size_t> begun{0};
  {
    ChecksInOrder checks(
        10'000,
        [&](std::size_t i) {
          ++begun;
          return FileCheck{std::to_string(i), "", false, {}};
        },
        4, 16);
    EXPECT_EQ(checks.take(0).lines, "0");
    EXPECT_EQ(checks.take(1).lines, "1");
  }
  EXPECT_LE(begun.load(), std::size_t{2 + 16 + 4});
}

}  // namespace
}  // namespace travo
