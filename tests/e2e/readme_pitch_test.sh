# The README's way of reading a report's PDF back column for column, against real PDFs: its
# rule for the pitch (the width inside the margins on A4 and on US Letter, shared by the widest
# line, cut down to three decimals) and its pdftotext command for each paper, with the margins
# and sheet it names, give back every report of every portfolio of the sample years exactly as
# `travo report --format text` writes it; and the pitches the README shows are the rule's.
# Usage: bash readme_pitch_test.sh <travo> <fixtures>

set -u
source "$(dirname "$0")/skip.sh"
e2e_need_tool pdftotext poppler-utils

travo=$(realpath "$1")
fixtures=$(realpath "$2")
work=$(mktemp -d "${TMPDIR:-/tmp}/travo-pitch.XXXXXX")
trap 'rm -rf "$work"' EXIT

python3 - "$travo" "$fixtures/../../README.md" "$fixtures/readme/home/accounts/shares" "$work" <<'PYTHON'
import math, os, re, subprocess, sys

travo, readme, shares, work = sys.argv[1:5]
text = open(readme, encoding="utf-8").read()
failures = []

widths = re.search(r"the width inside the\s+margins, ([\d.]+) on A4 and ([\d.]+) on US Letter", text)
if not widths:
    sys.exit("FAIL: the README does not say the width inside the margins on A4 and US Letter")
inside = {"a4": float(widths.group(1)), "letter": float(widths.group(2))}
commands = {}
for pitch, left, width, height in re.findall(
        r"pdftotext -fixed ([\d.]+) -x (\d+) -y 0 -W (\d+) -H (\d+) 1989-P\.pdf -", text):
    paper = {"842": "a4", "792": "letter"}.get(height)
    if paper is None:
        failures.append(f"a pdftotext command for a sheet {height} high, neither A4 nor Letter")
        continue
    commands[paper] = (pitch, ["-x", left, "-y", "0", "-W", width, "-H", height])
if set(commands) != {"a4", "letter"}:
    sys.exit(f"FAIL: the README gives pdftotext commands for {sorted(commands)}, not A4 and Letter")


def pitch_for(paper, widest):
    places = max(80, widest)
    return f"{math.floor(inside[paper] / places * 1000) / 1000:.3f}"


def pages(laid_out):
    result = []
    for page in laid_out.split("\f"):
        lines = [line.rstrip() for line in page.split("\n")]
        while lines and not lines[-1]:
            lines.pop()
        result.append(lines)
    while result and not result[-1]:
        result.pop()
    return result


def report(year, portfolio, fmt, paper):
    environment = dict(os.environ, TRAVO_PAPER=paper)
    return subprocess.run([travo, "report", "--portfolio", portfolio, "--format", fmt,
                           os.path.join(shares, year)], env=environment, capture_output=True,
                          check=True).stdout


checked = 0
widest_seen = set()
for year in ["1989BS", "1990BS", "1993BS"]:
    for portfolio in ["R", "P", "RP"]:
        written = report(year, portfolio, "text", "a4").decode("utf-8")
        widest = max(len(line) for line in written.split("\n"))
        widest_seen.add(widest)
        for paper in ["a4", "letter"]:
            pdf = os.path.join(work, f"{year}-{portfolio}-{paper}.pdf")
            with open(pdf, "wb") as out:
                out.write(report(year, portfolio, "pdf", paper))
            pitch = pitch_for(paper, widest)
            laid_out = subprocess.run(["pdftotext", "-fixed", pitch] + commands[paper][1] +
                                      [pdf, "-"], capture_output=True, text=True,
                                      check=True).stdout
            got, want = pages(laid_out), pages(written)
            checked += 1
            if got != want:
                where = next((f"page {n + 1} line {i + 1}: [{a}] against [{b}]"
                              for n, (g, w) in enumerate(zip(got, want))
                              for i, (a, b) in enumerate(zip(g, w)) if a != b),
                             f"{len(got)} pages against {len(want)}")
                failures.append(f"{year} {portfolio} on {paper} at {pitch}: {where}")

# The README's own figures are the rule's, for the report it reads (P of 1989).
p_widest = max(len(line) for line in report("1989BS", "P", "text", "a4").decode().split("\n"))
for paper, (pitch, _) in commands.items():
    if pitch != pitch_for(paper, p_widest):
        failures.append(f"the README reads P of 1989 on {paper} at {pitch}, the rule gives "
                        f"{pitch_for(paper, p_widest)}")
if len(widest_seen) < 2:
    failures.append(f"the sample reports' widest lines are all {widest_seen}: nothing tells "
                    "a pitch per report from one for all")
for failure in failures:
    print("FAIL: " + failure, file=sys.stderr)
if failures:
    sys.exit(1)
print(f"PASS: the README's pitch and pdftotext commands give back {checked} reports column for "
      f"column (widest lines {sorted(widest_seen)})")
PYTHON
