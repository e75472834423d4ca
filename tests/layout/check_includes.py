#!/usr/bin/env python3
"""Checks that the folders of src/ include one another in one direction only.

Every `#include "folder/file"` line under the given source root is compared with the folders
that its own folder may include; each include that the table does not allow is reported as
FILE:LINE, and the exit status is 1 when there is any.

    check_includes.py SRC_ROOT
"""
import pathlib
import re
import sys

# The folders each folder may include besides itself, from the lowest layer up.
ALLOWED = {
    "base": set(),
    "numbers": {"base"},
    "output": {"numbers", "base"},
    "terminal": {"output", "base"},
    "console": {"terminal", "output", "numbers", "base"},
    "printer": {"output", "base"},
    "files": {"base"},
    "register": {"numbers", "base"},
    "session": {"console", "printer", "files", "register", "base"},
    "yearfile": {"session", "register", "files", "numbers", "base"},
    "editing": {"session", "yearfile", "register", "console", "numbers", "base"},
    "reports": {"session", "printer", "console", "register", "output", "numbers", "base"},
    "commands": {"reports", "yearfile", "printer", "files", "register", "numbers", "base"},
    "shell": {"base", "numbers", "output", "terminal", "console", "printer", "files", "register",
              "session", "yearfile", "editing", "reports", "commands"},
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def problems(root: pathlib.Path):
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".cpp", ".hpp", ".h", ".cc") or not path.is_file():
            continue
        relative = path.relative_to(root)
        folder = relative.parts[0] if len(relative.parts) > 1 else ""
        if folder not in ALLOWED:
            yield f"{relative}: folder '{folder}' is not in the layout table"
            continue
        lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
        for number, line in enumerate(lines, start=1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1)
            parts = target.split("/")
            if len(parts) < 2:
                yield f"{relative}:{number}: includes \"{target}\" without its folder"
                continue
            to = parts[0]
            if to == folder:
                continue
            if to not in ALLOWED:
                yield f"{relative}:{number}: includes \"{target}\" from outside src/"
            elif to not in ALLOWED[folder]:
                yield f"{relative}:{number}: {folder}/ may not include {to}/ (\"{target}\")"


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    root = pathlib.Path(sys.argv[1])
    found = list(problems(root))
    for problem in found:
        print(problem, file=sys.stderr)
    if found:
        print(f"{len(found)} include(s) against the layout", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
