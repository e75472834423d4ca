#!/usr/bin/env python3
"""The bytes the built program sends to its terminal for each step of a session.

Runs the program on a pseudo-terminal of 80 by 25 (TERM=xterm-256color) with the 90-transaction
year of the fuzz corpus in its drive C, types a session's keys a step at a time and counts the
bytes that reach the terminal for each step, until the program has been quiet for a while:

    python3 bench/painter_steps.py build/default/travo [corpus year file]

A second session loads the same year with its portfolios named (the portfolio report is only
produced once portfolio R has a name of its own) and reads portfolio R's report page by page.

Prints one line a step: its name and its bytes.
"""

import os
import pty
import select
import shutil
import struct
import sys
import tempfile
import termios
import fcntl
import time

QUIET_SECONDS = 0.25
# The pages of portfolio R's report of the named year, the last one back at the menu.
REPORT_PAGES = 18


def read_until_quiet(fd, first_wait=QUIET_SECONDS):
    """What arrives until the program has been quiet for a while; the first bytes are waited
    for up to `first_wait` seconds (a start-up under the sanitizers or a loaded machine is
    slow, and its screen must not be counted as the next step's)."""
    received = b""
    while True:
        wait = first_wait if not received else QUIET_SECONDS
        ready, _, _ = select.select([fd], [], [], wait)
        if not ready:
            return received
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            return received
        if not chunk:
            return received
        received += chunk


def steps():
    """Each step: its name and the keys typed."""
    answer = [
        ("answer typed (A, B, C, D)", b"ABCD"),
        ("Backspace in an answer", b"\x7f"),
        ("cursor left twice", b"\x1b[D\x1b[D"),
        ("Delete in an answer", b"\x1b[3~"),
        ("Insert (the key)", b"\x1b[2~"),
        ("a character inserted in an answer", b"X"),
        ("the answer cleared", b"\x1b[F\x7f\x7f\x7f\x7f"),
    ]
    load = [
        ("the drive answered", b"C:\r"),
        ("load chosen", b"N\r"),
        ("year loaded", b"1989\r"),
        ("names kept", b"\r\r\r"),
        ("back to the menu", b"\r"),
    ]
    listing = [("list: first page", b"R\r")]
    listing += [(f"list: page {page}", b"\r") for page in range(2, 20)]
    listing += [("list: end of the list", b"\r"), ("list: back to the menu", b"\r")]
    report = [("report: chosen", b"V\r"), ("report: portfolio R", b"R\r")]
    report += [(f"report: page {page}", b"\r") for page in range(2, 12)]
    return [("start-up to the title screen", b""), ("the drive question", b"\r")] + answer + (
        load + listing + report
    )


def named_report_steps():
    """The portfolio report of a year whose portfolios have names of their own (the report
    is only produced once portfolio R has one): each of its pages, until the menu is back."""
    load = [
        ("named year: the drive question", b"\r"),
        ("named year: the drive answered", b"C:\r"),
        ("named year: load chosen", b"N\r"),
        ("named year: year loaded", b"1989\r"),
        ("named year: names kept", b"\r\r\r"),
        ("named year: back to the menu", b"\r"),
    ]
    report = [("named report: chosen", b"V\r"), ("named report: portfolio R", b"R\r")]
    report += [(f"named report: page {page}", b"\r") for page in range(2, REPORT_PAGES + 1)]
    return load + report


def named_year(corpus, path):
    """The corpus year with its portfolios named as a household would name them."""
    with open(corpus, "rb") as source:
        lines = source.read().split(b"\n", 1)
    fields = lines[0].split(b",")
    fields[0:3] = [b'"SMITH"', b'"JONES"', b'"SMITH & JONES"']
    with open(path, "wb") as year:
        year.write(b",".join(fields) + b"\n" + lines[1])


def run_session(program, drive, session_steps):
    pid, fd = pty.fork()
    if pid == 0:
        env = dict(os.environ, TERM="xterm-256color", TRAVO_DRIVE_C=drive,
                   TRAVO_PRINTER=os.path.join(drive, "LPT1.PRN"))
        env.pop("ESCDELAY", None)
        os.execve(program, [program], env)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    time.sleep(0.05)
    for name, keys in session_steps:
        if keys:
            os.write(fd, keys)
        received = read_until_quiet(fd, QUIET_SECONDS if keys else 10)
        print(f"{len(received):6d}  {name}")
        if os.environ.get("PAINTER_STEPS_SHOW"):
            print(repr(received))
    os.write(fd, b"L\r")
    read_until_quiet(fd)
    os.kill(pid, 15)
    os.waitpid(pid, 0)


def main():
    program = sys.argv[1]
    corpus = sys.argv[2] if len(sys.argv) > 2 else os.path.join(
        os.path.dirname(__file__), "..", "fuzz", "corpus", "year_file_fuzzer", "ninety")
    drive = tempfile.mkdtemp(prefix="painter-steps-")
    shutil.copy(corpus, os.path.join(drive, "1989BS"))
    run_session(program, drive, steps())
    named_year(corpus, os.path.join(drive, "1989BS"))
    run_session(program, drive, [("named year: start-up", b"")] + named_report_steps())
    shutil.rmtree(drive)


if __name__ == "__main__":
    main()
