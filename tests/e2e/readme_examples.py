"""Runs the command examples of README.md and compares what they print with what it shows.

Usage: python3 readme_examples.py <travo> <README.md> <sample home folder>

Every ```console block of the README carries, on the line before it, either
    <!-- example: run in readme fixtures -->
or
    <!-- example: not run: WHY -->
A block that is run is read as a terminal session: a line beginning with "$ " is a command, the
lines after it up to the next command are what it prints (standard output and standard error as
the terminal shows them, a CR LF line end as one line end), compared line for line, blanks and
empty lines included. A line holding only "..." stands for one or more lines the README leaves
out. The blocks run in their order as one session, in a copy of the sample home folder that is
HOME, with travo on the PATH: "cd DIR" changes the folder for the commands after it and
"echo $?" shows the status of the command before it. A command is split as the shell splits a
plain command line (quotes, ~ and $HOME); anything the shell alone could do (pipes,
redirections, other variables) is refused, so that the examples stay what a reader can type.
"""

import difflib
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

RUN = "<!-- example: run in readme fixtures -->"
NOT_RUN = re.compile(r"<!-- example: not run: .+ -->")
ELIDED = "..."
SHELL_ONLY = re.compile(r"[|&;<>()`*?\[\]]|\$(?!HOME\b)")


class Example:
    def __init__(self, line_number, command):
        self.line_number = line_number
        self.command = command
        self.shown = []


def read_blocks(readme):
    """The marked console blocks as lists of Examples; fails on a console block left unmarked."""
    lines = open(readme, encoding="utf-8").read().split("\n")
    blocks, problems = [], []
    index = 0
    while index < len(lines):
        if lines[index] != "```console":
            index += 1
            continue
        marker = lines[index - 1] if index > 0 else ""
        end = lines.index("```", index + 1)
        if marker == RUN:
            blocks.append(read_examples(lines, index + 1, end))
        elif not NOT_RUN.fullmatch(marker):
            problems.append(f"README.md:{index + 1}: a console block without an example marker")
        index = end + 1
    return blocks, problems


def read_examples(lines, start, end):
    examples = []
    for number in range(start, end):
        line = lines[number]
        if line.startswith("$ "):
            examples.append(Example(number + 1, line[2:]))
        elif examples:
            examples[-1].shown.append(line)
        else:
            raise SystemExit(f"README.md:{number + 1}: output shown before any command")
    return examples


def split_command(command, home):
    if SHELL_ONLY.search(command):
        raise ValueError("it needs a shell: keep an example to a plain command line")
    words = []
    for word in shlex.split(command):
        if word == "~" or word.startswith("~/"):
            word = home + word[1:]
        words.append(word.replace("$HOME", home))
    return words


def matches(shown, printed):
    """Whether the lines printed are the lines shown, each "..." standing for one or more."""
    if not shown:
        return not printed
    if shown[0] == ELIDED:
        return any(matches(shown[1:], printed[skip:]) for skip in range(1, len(printed) + 1))
    return bool(printed) and printed[0] == shown[0] and matches(shown[1:], printed[1:])


def printed_lines(output):
    text = output.decode("utf-8", errors="replace").replace("\r\n", "\n")
    if not text:
        return []
    return text[:-1].split("\n") if text.endswith("\n") else text.split("\n")


class Session:
    def __init__(self, home, path):
        self.home = home
        self.folder = home
        self.status = 0
        self.environment = {
            key: value for key, value in os.environ.items() if not key.startswith("TRAVO_")
        }
        self.environment.update(HOME=home, PATH=path, LC_ALL="C.UTF-8", LANG="C.UTF-8")

    def run(self, example):
        """What the example prints, as lines."""
        if example.command == "echo $?":
            return [str(self.status)]
        words = split_command(example.command, self.home)
        if words[0] == "cd" and len(words) == 2:
            self.folder = os.path.join(self.folder, words[1])
            self.status = 0 if os.path.isdir(self.folder) else 1
            return [] if self.status == 0 else [f"cd: {words[1]}: No such file or directory"]
        result = subprocess.run(words, cwd=self.folder, env=self.environment,
                                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, timeout=60, check=False)
        self.status = result.returncode
        return printed_lines(result.stdout)


def report_difference(example, printed):
    print(f"FAIL: README.md:{example.line_number}: $ {example.command}", file=sys.stderr)
    for line in difflib.unified_diff(example.shown, printed, "the README shows", "it prints",
                                     lineterm=""):
        print("  " + line.replace(" ", "\u00b7"), file=sys.stderr)


def run_all(blocks, session):
    failures = 0
    for examples in blocks:
        for example in examples:
            try:
                printed = session.run(example)
            except (ValueError, OSError, subprocess.TimeoutExpired) as error:
                print(f"FAIL: README.md:{example.line_number}: $ {example.command}: {error}",
                      file=sys.stderr)
                failures += 1
                continue
            if matches(example.shown, printed):
                print(f"PASS: README.md:{example.line_number}: $ {example.command}")
            else:
                report_difference(example, printed)
                failures += 1
    return failures


def main():
    travo, readme, sample_home = sys.argv[1:4]
    blocks, problems = read_blocks(readme)
    for problem in problems:
        print("FAIL: " + problem, file=sys.stderr)
    if not blocks:
        print("FAIL: README.md marks no example to run", file=sys.stderr)
        return 1
    with tempfile.TemporaryDirectory(prefix="travo-readme.") as sandbox:
        home = os.path.join(sandbox, "home")
        shutil.copytree(sample_home, home)
        programs = os.path.join(sandbox, "bin")
        os.mkdir(programs)
        os.symlink(os.path.realpath(travo), os.path.join(programs, "travo"))
        session = Session(home, programs + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin"))
        started = time.monotonic()
        failures = run_all(blocks, session) + len(problems)
        count = sum(len(examples) for examples in blocks)
        print(f"{count} commands of {len(blocks)} blocks in {time.monotonic() - started:.2f} s")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
