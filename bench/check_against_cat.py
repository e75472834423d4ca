#!/usr/bin/env python3
"""`travo check` over many year files against `cat` of the same files, in turn, in one run.

    python3 bench/check_against_cat.py [--rounds N] FOLDER[,FOLDER...] PROGRAM [PROGRAM...]

Every file of each FOLDER is given to cat and to each PROGRAM's check in turn (output to
/dev/null), N rounds (10 unless told), the order rotating within each folder and the folders
taken in turn within each round, so that the load of the machine falls alike on all of them.
Prints, for each folder, each one's median wall time with the smallest and largest, the time
per file, the processor time (user and system, all its threads) and its ratio to cat's in the
same round.
"""

import argparse
import os
import resource
import statistics
import subprocess
import time


def processor_seconds():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def timed(command):
    """The wall time and the processor time of one run."""
    processor = processor_seconds()
    start = time.perf_counter()
    subprocess.run(command, stdout=subprocess.DEVNULL, check=False)
    return time.perf_counter() - start, processor_seconds() - processor


def report(folder, commands, times, files):
    print(f"{folder} ({files} files)")
    cat_walls = [wall for wall, _ in times[0]]
    for command, taken in zip(commands, times):
        walls = [wall for wall, _ in taken]
        cpus = [cpu for _, cpu in taken]
        ratios = [wall / cat for wall, cat in zip(walls, cat_walls)]
        name = command[0] if command[0] == "cat" else command[0] + " check"
        median = statistics.median(walls)
        print(f"  {name}: {median * 1000:.1f} ms ({min(walls) * 1000:.1f}-{max(walls) * 1000:.1f}),"
              f" {median / files * 1e6:.1f} us a file, processor {statistics.median(cpus) * 1000:.0f}"
              f" ms, per cat {statistics.median(ratios):.2f} ({min(ratios):.2f}-{max(ratios):.2f})")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=10)
    parser.add_argument("folders")
    parser.add_argument("programs", nargs="+")
    arguments = parser.parse_args()
    runs = []
    for folder in arguments.folders.split(","):
        files = sorted(os.path.join(folder, name) for name in os.listdir(folder))
        commands = [["cat", *files]] + [[p, "check", *files] for p in arguments.programs]
        runs.append((folder, commands, [[] for _ in commands], len(files)))
    for round_number in range(arguments.rounds):
        for _, commands, times, _ in runs:
            for offset in range(len(commands)):
                which = (round_number + offset) % len(commands)
                times[which].append(timed(commands[which]))
    for folder, commands, times, files in runs:
        report(folder, commands, times, files)


if __name__ == "__main__":
    main()
