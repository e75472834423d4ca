#!/usr/bin/env python3
"""Checks that the folders of src/ include one another in one direction only.

The layers come from SRC_ROOT/layers.txt, the one list of the folders: each folder, the
folders it may include and the library headers only it may include. Every `#include
"folder/file"` under SRC_ROOT is compared with the folders its own folder may include, and
every `#include <header>` with the folders that own that header; each include the layers do
not allow is reported as FILE:LINE. With --architecture FILE, the layer table of that document
(the rows whose first cell is a folder in backquotes) must list the same folders in the same
order, each with the same folders it may include. The exit status is 1 when anything is wrong.

    check_includes.py SRC_ROOT [--architecture docs/ARCHITECTURE.md]
"""
import pathlib
import re
import sys

# Headers no folder may include: the program draws its screen, reads its keys and sets the
# terminal's modes itself, so that curses is neither linked nor loaded.
REFUSED_HEADERS = ("curses.h", "ncurses.h", "ncursesw/", "ncurses/")
INCLUDE = re.compile(r'^\s*#\s*include\s+(["<])([^">]+)[">]')
TABLE_ROW = re.compile(r"^\|\s*`([a-z_]+)/`\s*\|[^|]*\|([^|]*)\|\s*$")
SOURCE_SUFFIXES = (".cpp", ".hpp", ".h", ".cc")


class Layers:
    """The folders in order, what each may include, and who owns which library headers."""

    def __init__(self, path: pathlib.Path):
        self.order = []
        self.allowed = {}
        self.owners = []  # (header or prefix ending in /, folder)
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), start=1):
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            cells = [cell.strip() for cell in line.split("|")]
            if len(cells) != 3 or not cells[0]:
                raise SystemExit(f"{path}:{number}: expected 'folder | may include | owns'")
            folder, includes, owned = cells[0], cells[1].split(), cells[2].split()
            if includes == ["*"]:
                includes = list(self.order)
            unknown = [to for to in includes if to not in self.allowed]
            if unknown:
                raise SystemExit(f"{path}:{number}: {folder} may include {unknown[0]}, "
                                 "which is not a folder below it")
            self.order.append(folder)
            self.allowed[folder] = set(includes)
            taken = [header for header in owned if refused(header)]
            if taken:
                raise SystemExit(f"{path}:{number}: {folder} owns <{taken[0]}>, which no folder "
                                 "may include")
            self.owners += [(header, folder) for header in owned]

    def owner_of(self, header: str):
        for owned, folder in self.owners:
            if header == owned or (owned.endswith("/") and header.startswith(owned)):
                return folder
        return None


def refused(header: str) -> bool:
    return any(header == name or (name.endswith("/") and header.startswith(name))
               for name in REFUSED_HEADERS)


def include_problems(root: pathlib.Path, layers: Layers):
    for path in sorted(root.rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        relative = path.relative_to(root)
        folder = relative.parts[0] if len(relative.parts) > 1 else ""
        if folder not in layers.allowed:
            yield f"{relative}: folder '{folder}' is not in layers.txt"
            continue
        lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
        for number, line in enumerate(lines, start=1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quoted, target = match.group(1) == '"', match.group(2)
            where = f"{relative}:{number}"
            if not quoted:
                if refused(target):
                    yield f"{where}: no folder may include <{target}> (no curses)"
                    continue
                owner = layers.owner_of(target)
                if owner is not None and owner != folder:
                    yield f"{where}: only {owner}/ may include <{target}>"
                continue
            parts = target.split("/")
            if len(parts) < 2:
                yield f"{where}: includes \"{target}\" without its folder"
                continue
            to = parts[0]
            if to == folder:
                continue
            if to not in layers.allowed:
                yield f"{where}: includes \"{target}\" from outside src/"
            elif to not in layers.allowed[folder]:
                yield f"{where}: {folder}/ may not include {to}/ (\"{target}\")"


def architecture_problems(document: pathlib.Path, layers: Layers):
    rows = []
    for line in document.read_text(encoding="utf-8").splitlines():
        match = TABLE_ROW.match(line)
        if match:
            rows.append((match.group(1), match.group(2)))
    listed = [folder for folder, _ in rows]
    if listed != layers.order:
        yield (f"{document.name}: the layer table lists {' '.join(listed)}; "
               f"layers.txt has {' '.join(layers.order)}")
        return
    for folder, cell in rows:
        words = {word.strip() for word in cell.split(",")}
        folders = set(layers.order) - {folder}
        said = folders if "everything" in words else words & folders
        if said != layers.allowed[folder]:
            yield (f"{document.name}: {folder}/ may include {', '.join(sorted(said)) or 'nothing'}"
                   f" in the table, {', '.join(sorted(layers.allowed[folder])) or 'nothing'}"
                   " in layers.txt")


def main(arguments) -> int:
    if len(arguments) not in (1, 3) or (len(arguments) == 3 and arguments[1] != "--architecture"):
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    root = pathlib.Path(arguments[0])
    layers = Layers(root / "layers.txt")
    found = list(include_problems(root, layers))
    if len(arguments) == 3:
        found += list(architecture_problems(pathlib.Path(arguments[2]), layers))
    for problem in found:
        print(problem, file=sys.stderr)
    if found:
        print(f"{len(found)} problem(s) against the layers", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
