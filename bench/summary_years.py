#!/usr/bin/env python3
"""`travo summary` of a folder of many years: its peak resident memory and its time.

    python3 bench/summary_years.py [--years 200,2000,10000] [--rounds N] [--first-year YEAR]
                                   [--formats text,json,details,csv,pdf] [--names year|reversed]
                                   [--keep] PROGRAM WORK

Makes, for each number of years N, a folder WORK/years-N of N year files, one for each financial
year from --first-year on (1000 unless told), ten transactions in each, then runs PROGRAM's
summary of that folder once for each output (`--format text`, `--format json`, `--format text
--details`, `--format csv`, `--format pdf --output FILE`), for a number of rounds (3 unless
told), the outputs taken in turn within each round. Each run is its own process, started in
WORK (`travo summary years-N`) under GNU time and waited for by wait4: its peak resident memory
(the ru_maxrss that GNU time's own wait4 gives it, see GNU_TIME below), its wall time from fork
to exit and its processor time (user and system). Standard output and standard error go to
files in WORK, whose sizes are the output's own. Prints a table of the medians over the
rounds, then, between the fewest and the most years, the growth per year of the peak memory, of
the output and of the time. The folders and outputs are removed at the end unless --keep.

With --names reversed the names run against the years (the first name holds the last year), so
that the files are not read in the order of their years, as they are when each is named after
its own.

The financial year of a file is the four digits of its year text, so no two files share one and
every date in them is read: a run of years that would pass 9999 ends at 9999 instead (10,000
years are 0000 to 9999, written with their leading zeros). The register of each year:

- ten transactions, sold and bought in turn (five of each), the investors R, P and RP in turn;
- each dated inside its financial year (6 April to 5 April, "12 JUNE 1989"), a sale's cost
  bought one to three years before (never before the year 0000), a purchase's on its own day;
- RPI figures of the late 1980s (84.3 to 126.1), a sale's above its cost's;
- the index allowance, indexed cost and gain stored as the register's own arithmetic gives
  them (single precision, each floored), so that only HMRC's rules make warnings (an
  acquisition before 31 March 1982, in the years up to 1984).

The last financial year 9999 would end in the year 10000, which no date of four digits holds:
that year's file is dated from 6 April to 31 December 9999, as at 31 DECEMBER 9999.
"""

import argparse
import fractions
import math
import os
import shutil
import statistics
import struct
import subprocess
import time
from decimal import ROUND_HALF_UP, Decimal

NAMES = ("SMITH", "JONES", "SMITH & JONES")
FIRMS = ("IMPERIAL CHEM", "BRITISH GAS", "MARKS & SPENCER", "GLAXO", "SHELL",
         "BRITISH TELECOM", "BARCLAYS", "UNILEVER", "BOOTS", "TESCO")
INVESTORS = ("R", "P", "RP")
# Each transaction's day and month, and whether it falls in the second calendar year of its
# financial year (January to 5 April).
DAYS = ((12, "JUNE", 0), (3, "AUGUST", 0), (14, "SEPTEMBER", 0), (1, "OCTOBER", 0),
        (19, "NOVEMBER", 0), (7, "DECEMBER", 0), (15, "JANUARY", 1), (2, "FEBRUARY", 1),
        (20, "MARCH", 1), (4, "APRIL", 1))
# The same for a financial year whose second calendar year would need five digits.
DAYS_IN_ONE_YEAR = ((12, "JUNE", 0), (3, "AUGUST", 0), (14, "SEPTEMBER", 0), (1, "OCTOBER", 0),
                    (19, "NOVEMBER", 0), (7, "DECEMBER", 0), (15, "DECEMBER", 0),
                    (20, "DECEMBER", 0), (28, "DECEMBER", 0), (31, "DECEMBER", 0))
ORIGINAL_RPI = ("84.3", "91.2", "94.6", "100", "103.3")
DISPOSAL_RPI = ("106.7", "115.4", "115.8", "119.5", "126.1")
ACQUIRED = ((1, "JAN"), (2, "MAR"), (1, "DEC"), (15, "JULY"), (9, "MAY"))
TRANSACTIONS = 10
LAST_FOUR_DIGIT_YEAR = 9999
# The peak memory is the one wait4 gives GNU time for its child, not the one it gives this
# script: a child of this script inherits the script's own peak (about 14 MB) when it starts
# the program, since the kernel keeps the larger of the two, so its ru_maxrss would never
# show less.
GNU_TIME = "/usr/bin/time"

OUTPUTS = {
    "text": ["--format", "text"],
    "json": ["--format", "json"],
    "details": ["--format", "text", "--details"],
    "csv": ["--format", "csv"],
    "pdf": ["--format", "pdf"],
}


# The register's arithmetic: every stored figure a single, each step floored.

def single(x):
    return struct.unpack("f", struct.pack("f", float(x)))[0]


def number_text(x):
    """A single as the register writes it: a sign (a blank or "-") and seven significant
    digits, no "0" before the point below one."""
    if x == 0:
        return " 0"
    digits = Decimal(f"{abs(x):.15e}")
    exponent = digits.adjusted()
    seven = digits.quantize(Decimal(1).scaleb(exponent - 6), rounding=ROUND_HALF_UP)
    body = format(seven.normalize(), "f")
    if "." in body:
        body = body.rstrip("0").rstrip(".")
    if body.startswith("0."):
        body = body[1:]
    return ("-" if x < 0 else " ") + body


def index_allowance(trans_rpi, orig_rpi):
    ratio = single(fractions.Fraction(single(trans_rpi)) / fractions.Fraction(single(orig_rpi)))
    return single(fractions.Fraction(math.floor(fractions.Fraction(ratio) * 1000), 1000))


# The typed texts enter as doubles (2401.60 is a shade below), the stored figures as singles.

def indexed_cost(allowance, orig_cost):
    product = fractions.Fraction(allowance) * fractions.Fraction(float(orig_cost)) * 100
    return single(fractions.Fraction(math.floor(product), 100))


def gain(value, cost):
    difference = (fractions.Fraction(float(value)) - fractions.Fraction(cost)) * 100
    return single(fractions.Fraction(math.floor(difference), 100))


def amount(pence):
    pounds, rest = divmod(pence, 100)
    return f"{pounds}" if rest == 0 else f"{pounds}.{rest:02d}"


def quoted(fields):
    return ",".join('"' + field + '"' for field in fields) + "\r\n"


def transaction_lines(year, k, days):
    day, month, later = days[k]
    date = f"{day} {month} {year + later:04d}"
    sold = k % 2 == 0
    cost = 1000 + 137 * k + (year % 50) * 20
    if sold:
        back = 1 + k % 3
        acquired_day, acquired_month = ACQUIRED[k % len(ACQUIRED)]
        orig_date = (f"{acquired_day} {acquired_month} {year - back:04d}" if year - back >= 0
                     else "6 APRIL 0000")
        orig_rpi = ORIGINAL_RPI[(year + k) % len(ORIGINAL_RPI)]
        trans_rpi = DISPOSAL_RPI[(year + 2 * k) % len(DISPOSAL_RPI)]
        # Sold for 70 % to 159 % of the cost (the first sale of a year for 85 %): some gain, some
        # lose before indexation, more after it.
        pence = cost * (70 + (year * 7 + k * 13) % 90)
        value = amount(pence) if k % 5 else amount(cost * 85)
    else:
        orig_date = date
        orig_rpi = trans_rpi = DISPOSAL_RPI[(year + k) % len(DISPOSAL_RPI)]
        value = str(cost)
    allowance = index_allowance(trans_rpi, orig_rpi)
    indexed = indexed_cost(allowance, str(cost))
    first = [number_text(k + 1), str(1001 + k), FIRMS[k], date, str(100 * (1 + k % 7)), value,
             str(cost), orig_date, number_text(gain(value, indexed))]
    second = ["S" if sold else "B", INVESTORS[k % 3], orig_rpi, number_text(indexed),
              trans_rpi, number_text(allowance)]
    return quoted(first) + quoted(second)


def year_file(year):
    one_year = year + 1 > LAST_FOUR_DIGIT_YEAR
    as_at = "31 DECEMBER" if one_year else "5 APRIL"
    as_at_year = year if one_year else year + 1
    days = DAYS_IN_ONE_YEAR if one_year else DAYS
    header = (",".join(f'"{name}"' for name in NAMES) +
              f',{TRANSACTIONS},"{as_at} {as_at_year:04d}","{year:04d}"\r\n')
    return header + "".join(transaction_lines(year, k, days) for k in range(TRANSACTIONS))


def make_years(folder, count, first_year, names):
    """The year files of `count` financial years from first_year on (earlier where they would
    pass 9999), each named after its year, or with `names` "reversed" after the year as far
    from the last as it is from the first, so that the folder's order runs against the years'."""
    first = min(first_year, LAST_FOUR_DIGIT_YEAR + 1 - count)
    if first < 0:
        raise SystemExit(f"{count} years do not fit in the years of four digits")
    last = first + count - 1
    os.makedirs(folder, exist_ok=True)
    for year in range(first, last + 1):
        named = first + last - year if names == "reversed" else year
        with open(os.path.join(folder, f"{named:04d}BS"), "w", encoding="ascii",
                  newline="") as file:
            file.write(year_file(year))
    return first, last


def run(program, folder, output, work):
    """One summary: its peak resident memory in kB, wall and processor seconds, the output's
    bytes and standard error's, and its exit status."""
    out_path = os.path.join(work, f"out-{output}")
    err_path = os.path.join(work, f"err-{output}")
    peak_path = os.path.join(work, f"peak-{output}")
    # A PDF goes to its --output; whatever it writes on standard output is counted beside it.
    std_path = out_path + ".stdout" if output == "pdf" else out_path
    command = [program, "summary", *OUTPUTS[output]]
    if output == "pdf":
        command += ["--output", out_path]
    command.append(folder)
    with open(std_path, "wb") as out, open(err_path, "wb") as err:
        start = time.perf_counter()
        process = subprocess.Popen([GNU_TIME, "-f", "%M", "-o", peak_path, *command], cwd=work,
                                   stdout=out, stderr=err, stdin=subprocess.DEVNULL)
        _, status, usage = os.wait4(process.pid, 0)
        wall = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    with open(peak_path, encoding="ascii") as peak:
        # The last line; one before it says when the program's status was not 0.
        rss = int(peak.read().split()[-1])
    return {
        "rss": rss,
        "wall": wall,
        "cpu": usage.ru_utime + usage.ru_stime,
        "out": os.path.getsize(out_path) + (os.path.getsize(std_path) if output == "pdf" else 0),
        "err": os.path.getsize(err_path),
        "status": process.returncode,
    }


def median_of(runs):
    merged = {key: statistics.median(r[key] for r in runs) for key in runs[0]}
    merged["wall_min"] = min(r["wall"] for r in runs)
    merged["wall_max"] = max(r["wall"] for r in runs)
    merged["status"] = max(r["status"] for r in runs)
    return merged


def print_table(results, counts, outputs):
    print("| Years | Output | Peak RSS (kB) | Wall (ms) | CPU (ms) | Output (bytes) |"
          " Stderr (bytes) | Status |")
    print("|---|---|---|---|---|---|---|---|")
    for count in counts:
        for output in outputs:
            r = results[count][output]
            print(f"| {count:,} | {output} | {r['rss']:,.0f} | {r['wall'] * 1000:,.0f}"
                  f" ({r['wall_min'] * 1000:,.0f}-{r['wall_max'] * 1000:,.0f})"
                  f" | {r['cpu'] * 1000:,.0f} | {r['out']:,.0f} | {r['err']:,.0f} |"
                  f" {r['status']} |")


def print_growth(results, counts, outputs):
    low, high = counts[0], counts[-1]
    years = high - low
    print()
    print(f"Per year, from {low:,} to {high:,} years:")
    print("| Output | Peak RSS (kB/year) | Output and stderr (kB/year) |"
          " RSS beyond the output (kB/year) | Wall (ms/year) | Wall per year at each count (ms) |")
    print("|---|---|---|---|---|---|")
    for output in outputs:
        a, b = results[low][output], results[high][output]
        rss = (b["rss"] - a["rss"]) / years
        out = ((b["out"] + b["err"]) - (a["out"] + a["err"])) / 1024 / years
        wall = (b["wall"] - a["wall"]) * 1000 / years
        each = ", ".join(f"{results[c][output]['wall'] * 1000 / c:.3f}" for c in counts)
        print(f"| {output} | {rss:.2f} | {out:.2f} | {rss - out:.2f} | {wall:.3f} | {each} |")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--years", default="200,2000,10000",
                        help="the numbers of years, parted by commas")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--first-year", type=int, default=1000)
    parser.add_argument("--formats", default=",".join(OUTPUTS),
                        help="of text, json, details, csv, pdf, parted by commas")
    parser.add_argument("--names", choices=("year", "reversed"), default="year",
                        help="each file named after its year (the default), or in reverse")
    parser.add_argument("--keep", action="store_true", help="leave the year files in WORK")
    parser.add_argument("program")
    parser.add_argument("work")
    arguments = parser.parse_args()
    counts = sorted(int(n) for n in arguments.years.split(","))
    outputs = arguments.formats.split(",")
    for output in outputs:
        if output not in OUTPUTS:
            parser.error(f"no output {output}")
    if not os.access(GNU_TIME, os.X_OK):
        parser.error(f"{GNU_TIME} (GNU time, Debian's package time) gives the peak memory")
    program = os.path.abspath(arguments.program)
    work = os.path.abspath(arguments.work)
    os.makedirs(work, exist_ok=True)
    print(f"load average {' '.join(f'{x:.2f}' for x in os.getloadavg())}", flush=True)
    results = {}
    try:
        for count in counts:
            # Named from WORK, where the runs start, so that the files' names in the output are
            # the same wherever WORK is.
            folder = f"years-{count}"
            started = time.perf_counter()
            first, last = make_years(os.path.join(work, folder), count, arguments.first_year,
                                     arguments.names)
            print(f"{count:,} years ({first:04d} to {last:04d}) made in"
                  f" {time.perf_counter() - started:.1f} s", flush=True)
            runs = {output: [] for output in outputs}
            started = time.perf_counter()
            for round_number in range(arguments.rounds):
                for offset in range(len(outputs)):
                    output = outputs[(round_number + offset) % len(outputs)]
                    runs[output].append(run(program, folder, output, work))
            results[count] = {output: median_of(runs[output]) for output in outputs}
            print(f"  {arguments.rounds} rounds of {len(outputs)} outputs in"
                  f" {time.perf_counter() - started:.1f} s", flush=True)
            if not arguments.keep:
                shutil.rmtree(os.path.join(work, folder))
    finally:
        if not arguments.keep:
            for output in OUTPUTS:
                for name in (f"out-{output}", f"out-{output}.stdout", f"err-{output}",
                             f"peak-{output}"):
                    path = os.path.join(work, name)
                    if os.path.exists(path):
                        os.remove(path)
    print(f"load average {' '.join(f'{x:.2f}' for x in os.getloadavg())}")
    print()
    print_table(results, counts, outputs)
    if len(counts) > 1:
        print_growth(results, counts, outputs)


if __name__ == "__main__":
    main()
