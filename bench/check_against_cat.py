#!/usr/bin/env python3
"""`travo check` over many year files against `cat` of the same files, in turn, in one run.

    python3 bench/check_against_cat.py FOLDER PROGRAM [PROGRAM...]

Every file of FOLDER is given to each in turn (output to /dev/null), ten rounds, the order
rotating; prints each one's median wall time with the smallest and largest, and its ratio to
cat's in the same round.
"""

import os
import statistics
import subprocess
import sys
import time


def main():
    folder = sys.argv[1]
    files = sorted(os.path.join(folder, name) for name in os.listdir(folder))
    commands = [["cat", *files]] + [[program, "check", *files] for program in sys.argv[2:]]
    times = [[] for _ in commands]
    for round_number in range(10):
        for offset in range(len(commands)):
            which = (round_number + offset) % len(commands)
            start = time.perf_counter()
            subprocess.run(commands[which], stdout=subprocess.DEVNULL, check=False)
            times[which].append(time.perf_counter() - start)
    for command, taken in zip(commands, times):
        ratios = [t / c for t, c in zip(taken, times[0])]
        name = command[0] if command[0] == "cat" else command[0] + " check"
        print(f"{name}: {statistics.median(taken) * 1000:.1f} ms "
              f"({min(taken) * 1000:.1f}-{max(taken) * 1000:.1f}), per cat "
              f"{statistics.median(ratios):.2f} ({min(ratios):.2f}-{max(ratios):.2f})")


if __name__ == "__main__":
    main()
