# The generator of the journey's fixtures (tests/fixtures/journey): a model of the program's
# screens, year file and printer output, written from the rules of the program's behaviour and
# driven by the answers of the journey's two runs, listed at the bottom of this file. It writes
# the two dialogues, the whole screens they check, the year file, and the printer file as it
# stands after each run:
#
#   python3 tests/e2e/journey_model.py tests/fixtures/journey
#
# Every expected byte comes from here, never from what the program shows or prints. To change
# the journey, change the answers below and write the fixtures anew.
#
# Numbers are exact fractions rounded to binary32 (single), binary64 (double) and a 64-bit
# significand (extended) where the program rounds; the printed forms, the picture
# "#######.##", the reading of number texts and the indexation arithmetic follow.
import hashlib, math, os, sys
from fractions import Fraction


# ---- numbers
# binary32 / binary64 / 64-bit-significand rounding on exact fractions, the 16-digit decimal
# rendering, number_text (the printed form), picture_text ("#######.##"), text_value (a number
# text read as a number).
def round_bits(x, p):
    x = Fraction(x)
    if x == 0:
        return Fraction(0)
    s = -1 if x < 0 else 1
    a = abs(x)
    e = a.numerator.bit_length() - a.denominator.bit_length()
    if Fraction(2) ** e > a:
        e -= 1
    while Fraction(2) ** (e + 1) <= a:
        e += 1
    # a in [2^e, 2^(e+1)); significand with p bits
    scale = Fraction(2) ** (e - p + 1)
    m = a / scale
    fl = math.floor(m)
    rem = m - fl
    if rem > Fraction(1, 2) or (rem == Fraction(1, 2) and fl % 2 == 1):
        fl += 1
    return s * fl * scale

def single(x): return round_bits(x, 24)
def double(x): return round_bits(x, 53)
def ext(x): return round_bits(x, 64)

def floor_(x): return Fraction(math.floor(Fraction(x)))

def rendering(x):
    """(D, e, negative) : 16 significant digits of the exact value, rounded half even."""
    x = Fraction(x)
    if x == 0:
        return "0", 0, False
    neg = x < 0
    a = abs(x)
    k = len(str(a.numerator)) - len(str(a.denominator))
    while Fraction(10) ** k > a:
        k -= 1
    while Fraction(10) ** (k + 1) <= a:
        k += 1
    # a in [10^k, 10^(k+1)); want 16 digits
    sc = a / Fraction(10) ** (k - 15)
    n = math.floor(sc)
    rem = sc - n
    if rem > Fraction(1, 2) or (rem == Fraction(1, 2) and n % 2 == 1):
        n += 1
    e = k - 15
    digits = str(n)
    if len(digits) == 17:
        digits = digits[:16]
        e += 1
    stripped = digits.rstrip("0")
    e += len(digits) - len(stripped)
    return stripped, e, neg

def number_text(x):
    x = single(x)
    D, e, neg = rendering(x)
    if len(D) > 7:
        drop = len(D) - 7
        first_dropped = int(D[7])
        keep = int(D[:7])
        e += drop
        if first_dropped >= 5:
            keep += 1
        D = str(keep)
        if len(D) == 8:  # carry out
            D = D[:7]
            e += 1
        st = D.rstrip("0")
        e += len(D) - len(st)
        D = st
    n = len(D)
    if abs(e) <= 7 and e + n <= 7:
        if e >= 0:
            body = D + "0" * e
        elif e + n > 0:
            body = D[: e + n] + "." + D[e + n:]
        else:
            body = "." + "0" * (-(e + n)) + D
    else:
        body = D[0]
        if n > 1:
            body += "." + D[1:]
        ex = e + n - 1
        body += "E" + ("-" if ex < 0 else "+") + ("%02d" % abs(ex))
    sign = "-" if neg and x != 0 else " "
    return sign + body

def field_form(x):
    return number_text(x)[1:] if number_text(x)[0] == " " else number_text(x)

def picture_text(x):
    x = single(x)
    D, e, neg = rendering(x)
    k = e + len(D)
    m = k + 2
    if D == "0":
        digits = ""  # value 0
        k = 0
    elif m > 0:
        if len(D) > m:
            keep = int(D[:m])
            if int(D[m]) >= 5:
                keep += 1
            kd = str(keep)
            if len(kd) > m:
                k += 1
            digits = kd
        else:
            digits = D
    elif m == 0:
        if int(D[0]) >= 5:
            digits = "1"; k = -1
        else:
            digits = ""; k = 0
    else:
        digits = ""; k = 0
    # digits represent value 0.d1d2.. * 10^k
    if digits == "":
        ip = "0"; frac = "00"
    else:
        if k <= 0:
            ip = "0"
            allfrac = "0" * (-k) + digits
        else:
            ip = (digits + "0" * k)[:k]
            allfrac = digits[k:]
        frac = (allfrac + "00")[:2]
    sign = "-" if neg else ""
    head = sign + ip
    if len(head) <= 7:
        return " " * (7 - len(head)) + head + "." + frac
    if len(head) <= 11:
        return "%" + head + "." + frac
    raise NotImplementedError("big overflow form")

def text_value(t):
    i = 0
    while i < len(t) and t[i] in " \t\n":
        i += 1
    s = ""
    def skipws():
        nonlocal i
        while i < len(t) and t[i] in " \t\r\n":
            i += 1
    skipws()
    if i < len(t) and t[i] in "+-":
        s += t[i]; i += 1
    seen_point = False
    mant = ""
    while True:
        skipws()
        if i < len(t) and t[i].isdigit():
            mant += t[i]; i += 1
        elif i < len(t) and t[i] == "." and not seen_point:
            seen_point = True; mant += "."; i += 1
        else:
            break
    exp = ""
    skipws()
    if i < len(t) and t[i] in "EeDd":
        i += 1
        skipws()
        es = ""
        if i < len(t) and t[i] in "+-":
            es = t[i]; i += 1
        while True:
            skipws()
            if i < len(t) and t[i].isdigit():
                exp += t[i]; i += 1
            else:
                break
        exp = es + exp if exp else ""
    if not any(c.isdigit() for c in mant):
        return Fraction(0)
    if mant.endswith("."): mant += "0"
    if mant.startswith("."): mant = "0" + mant
    v = Fraction(mant)
    if exp:
        v *= Fraction(10) ** int(exp)
    if s == "-":
        v = -v
    return double(v)

# Indexation and gain arithmetic
def index_allowance_of(tv, ov):
    q = single(ext(Fraction(tv) / Fraction(ov)))
    return single(ext(floor_(ext(q * 1000)) / 1000))

def indexed_cost_of(ia, orig_cost_text):
    p = ext(ext(ia * text_value(orig_cost_text)) * 100)
    return single(ext(floor_(p) / 100))

def gain_of(value_text, ic):
    p = ext(ext(text_value(value_text) - ic) * 100)
    return single(ext(floor_(p) / 100))

C005 = single(Fraction(5, 1000))
def rounded_gain(gain_text):
    g = single(double(text_value(gain_text) + C005))
    return single(ext(floor_(ext(g * 100)) / 100))

# The model's own check of its number rules against a table of worked cases.
def check_number_rules():
    cases = [(0," 0"),(12," 12"),(Fraction(-325,100),"-3.25"),(Fraction(1,2)," .5"),(Fraction(1,10000)," .0001"),
             (Fraction(15,10**8)," 1.5E-07"),(Fraction(1,3)," .3333333"),(Fraction(2,3)," .6666667"),
             (Fraction(1234567,10**7)," .1234567"),(Fraction(1234567,10**8)," 1.234567E-02"),(Fraction(699,1000)," .699"),
             (Fraction(2675,1000)," 2.675"),(Fraction(123456,1000)," 123.456"),(Fraction(123456,100)," 1234.56"),
             (1000000," 1000000"),(Fraction(123456775,100)," 1234568"),(Fraction(12345685,10)," 1234569"),
             (10**7," 1E+07"),(12345678," 1.234568E+07"),(Fraction(1,10**7)," .0000001"),(Fraction(1,10**8)," 1E-08")]
    for v, want in cases:
        got = number_text(v)
        assert got == want, (v, got, want)
    pcases = [(0,"      0.00"),(Fraction(4,1000),"      0.00"),(Fraction(6,1000),"      0.01"),(Fraction(1,8),"      0.13"),
              (Fraction(1,2),"      0.50"),(Fraction(-1,2),"     -0.50"),(Fraction(-1,1000),"     -0.00"),(Fraction(1299,1000),"      1.30"),
              (Fraction(2675,1000),"      2.67"),(12,"     12.00"),(Fraction(-325,100),"     -3.25"),(Fraction(123456,1000),"    123.46"),
              (Fraction(123456,100),"   1234.56"),(100000," 100000.00"),(Fraction(123456775,100),"1234567.75"),
              (Fraction(-9999995,10),"-999999.50"),(10**7,"%10000000.00"),(12345678,"%12345678.00"),(-1000000,"%-1000000.00")]
    for v, want in pcases:
        got = picture_text(v)
        assert got == want, (v, got, want)
    tv = [("1 000",1000),("12+3",12),("12E",12),("",0),("12ABC",12),("ABC",0),("1,000",1),("$5",0),(".5",Fraction(1,2)),("5.",5),("1D3",1000),("  -1.5e2xyz",-150),("- 5",-5),("1.2.3",double(Fraction(12,10)))]
    for t, want in tv:
        assert text_value(t) == Fraction(want), (t, text_value(t), want)
    ex = [("120","100","1000","1500"," 1.2"," 1200"," 300"),("130","100","100","200"," 1.299"," 129.9"," 70.1"),
          ("0.7","1","100","100"," .699"," 69.9"," 30.09"),("105.3","100","100","100"," 1.052"," 105.2","-5.2"),
          ("1","1","1000","999.99"," 1"," 1000","-.01"),("1","1","100","50.005"," 1"," 100","-50")]
    for tr, orr, oc, val, wia, wic, wg in ex:
        ia = index_allowance_of(single(text_value(tr)), single(text_value(orr)))
        ic = indexed_cost_of(ia, oc)
        g = gain_of(val, ic)
        assert (number_text(ia), number_text(ic), number_text(g)) == (wia, wic, wg), (tr, number_text(ia), number_text(ic), number_text(g))
    assert number_text(indexed_cost_of(single(1), "10.005")) == " 10"
    for gt, want in [("10.004", 10), ("10.006", Fraction(1001,100)), ("-10.006", Fraction(-1001,100)), ("-10.004", -10), ("0.125", Fraction(12,100))]:
        assert rounded_gain(gt) == single(want), (gt, rounded_gain(gt))


# ---- the screen
# The 80x25 screen: text window rows 1-24, pending column 81, the fit rule for put_text,
# put_line and put_number, none for put_spaces, put_using and prompts. Every prompt is a step of
# the dialogue; the last one before the screen is cleared or scrolls keeps the whole screen.
class Screen:
    def __init__(self):
        self.rows = [[" "] * 80 for _ in range(25)]
        self.r, self.c = 1, 1
        self.steps = []
        self.label = ""
        self.comment = None
        self.asks_since_clear = 0

    def mark_last(self):
        if self.asks_since_clear and self.steps:
            self.steps[-1]["capture"] = True

    def clear(self):
        self.mark_last()
        self.asks_since_clear = 0
        self.rows = [[" "] * 80 for _ in range(25)]
        self.r, self.c = 1, 1

    def line_end(self):
        if self.r == 24:
            if any(ch != " " for ch in self.rows[0]):
                self.mark_last()
            del self.rows[0]
            self.rows.insert(23, [" "] * 80)
        else:
            self.r += 1
        self.c = 1

    def char(self, ch):
        assert 32 <= ord(ch) <= 255, repr(ch)
        if self.c == 81:
            self.line_end()
        self.rows[self.r - 1][self.c - 1] = ch
        self.c += 1

    def put_text(self, t):
        if t and len(t) > 80 - (self.c - 1) and self.c != 1:
            self.line_end()
        for ch in t:
            self.char(ch)

    def put_line(self, t=""):
        self.put_text(t)
        self.line_end()

    def put_spaces(self, n):
        if n < 0:
            return
        for _ in range(n % 80):
            self.char(" ")

    def put_number(self, x):
        self.put_text(number_text(x) + " ")

    def put_number_line(self, x):
        self.put_number(x)
        self.line_end()

    def put_using(self, x):
        for ch in picture_text(x):
            self.char(ch)

    def ask(self, prompt, qm, answer):
        for ch in prompt:
            self.char(ch)
        if qm:
            self.char("?")
            self.char(" ")
        row, cur = self.r, self.cursor()
        shown = "".join(self.rows[row - 1]).rstrip()
        screen = self.text()
        for ch in answer:
            self.char(ch)
        self.steps.append(dict(row=row, shown=shown, cursor=cur, answer=answer, screen=screen,
                               label=self.label, capture=False, comment=self.comment,
                               checks=getattr(self, "checks", [])))
        self.checks = []
        self.comment = None
        self.asks_since_clear += 1
        self.line_end()
        return answer

    def cursor(self):
        return self.r, min(self.c, 80)

    def text(self):
        return "\n".join("".join(row).rstrip() for row in self.rows) + "\n"


# ---- the printer
# Every byte as it is sent. The printer channel has the width 80 until the first set_width(255)
# of the run: the fit rule on the printer's column, and a line end (CR LF) sent as soon as a
# character brings the column to 80. At 255 neither applies, for the rest of the run. The
# printer file is opened at the width then in force (always 255) and ends its lines with CR
# alone. The column counts the characters sent since the last CR, on either path.
class Printer:
    def __init__(self, paper):
        self.paper = paper          # the printer file of the journey: every run appends to it
        self.width = 80
        self.column = 0
        self.file_width = None      # the printer file's width while it is open

    def set_width(self, n):
        self.width = n

    def open_file(self):
        assert self.file_width is None and self.width == 255
        self.file_width = self.width

    def close_all(self):
        self.file_width = None

    def limit(self):
        return self.file_width if self.file_width is not None else self.width

    def line_end(self):
        self.paper.extend(b"\r" if self.file_width is not None else b"\r\n")
        self.column = 0

    def char(self, ch):
        assert 32 <= ord(ch) < 127, repr(ch)
        self.paper.append(ord(ch))
        self.column += 1
        if self.limit() != 255 and self.column >= self.limit():
            self.line_end()

    def put_text(self, t):
        if self.limit() != 255 and len(t) > self.limit() - self.column and self.column != 0:
            self.line_end()
        for ch in t:
            self.char(ch)

    def put_line(self, t=""):
        self.put_text(t)
        self.line_end()

    def put_spaces(self, n):
        if n < 0:
            return
        for _ in range(n % self.limit()):
            self.char(" ")

    def put_number(self, x):
        self.put_text(number_text(x) + " ")

    def put_number_line(self, x):
        self.put_number(x)
        self.line_end()

    def put_using(self, x):
        for ch in picture_text(x):
            self.char(ch)


# ---- the program
FIELDS = ["ref_no", "firm", "trans_date", "shares", "value", "orig_cost", "orig_date", "gain_text",
          "bought_sold", "investor", "orig_rpi", "indexed_cost_text", "trans_rpi", "index_allowance_text", "event_no"]

def empty_tx():
    return {f: "" for f in FIELDS}

def upper(t):
    return "".join(chr(ord(c) - 32) if "a" <= c <= "z" else c for c in t)

class Program:
    def __init__(self, scr, answers, printer):
        self.s = scr
        self.a = answers          # the run's answers, taken one a prompt (see C below)
        self.reg = [empty_tx() for _ in range(91)]
        self.count = 0
        self.st = dict(name_r="", name_p="", name_rp="", batch=0, as_at="", fy="", data_dir="")
        self.prt = Printer(printer)
        self.files = {}

    # one answer from the script
    def ask(self, prompt, qm):
        item = self.a.pop(0)
        self.s.checks = []
        if isinstance(item, tuple):
            ans, self.s.comment = item[0], item[1]
            if len(item) > 2: self.s.checks = item[2]
        else:
            ans = item
        self.s.ask(prompt, qm, ans)
        return ans

    def ask_number(self, prompt):
        t = self.ask(prompt, True)
        return single(text_value(t))

    # Start-up: banner, title, data directory, then the menu until L
    def start_up(self):
        s = self.s
        s.clear()
        s.label = "banner"
        self.show_banner()
        s.clear()
        s.label = "title"
        for _ in range(5): s.put_line("")
        s.put_spaces(21)
        s.put_line("BOUGHT AND SOLD PORTFOLIO ITEMS ")
        s.put_line("")
        s.put_line("THERE ARE THREE SECTIONS 'R' 'P' AND 'RP' TO THE PORTFOLIO INITIALLY ENTER")
        s.put_line("")
        s.put_line("NAMES, LATER AMEND IF NECESSARY. IT YOU DO NOT WISH TO AMEND PRESS RETURN.")
        s.put_line("")
        s.put_line("SAVE BEFORE YOU LEAVE 'TRAVO' IF CHANGES HAVE BEEN MADE.")
        s.put_line("")
        s.put_line("")
        self.st["data_dir"] = upper(self.ask("           WHICH DRIVE AND DIRECTORY ARE YOU USING ", True))
        s.clear()
        for k, d in (("name_p", "P"), ("name_r", "R"), ("name_rp", "RP")):
            if self.st[k] == "": self.st[k] = d
        return self.main_menu()

    def show_banner(self):
        s = self.s
        B = " T H I S  I S  A  T A V E N  P R O G R A M "
        assert len(B) == 43
        s.clear()
        for _ in range(10): s.put_line("")
        s.put_spaces(20); s.put_text(B); s.put_line("")
        s.put_spaces(20); s.put_line(B)
        s.put_spaces(20); s.put_line(B)
        for _ in range(10): s.put_line("")
        self.ask("PRESS ENTER ", False)

    def main_menu(self):
        s = self.s
        while True:
            s.clear()
            s.label = "menu"
            s.put_line(""); s.put_line("")
            s.put_spaces(27); s.put_line("ITEMS BOUGHT AND SOLD ")
            s.put_line("")
            s.put_spaces(36); s.put_line("MENU")
            s.put_line("")
            s.put_line("                        CHOOSE ONE OF THE ITEMS BELOW")
            s.put_line(""); s.put_line("")
            for line in ["       TO LOAD B & S DATA...........N   TO SAVE DATA ON DISK.........S",
                         "       TO ADD B & S DATA............A   TO PRINT B & S DETAILS.......P",
                         "       TO AMEND THE RECORDS.........C   TO READ B & S DETAILS........V",
                         "       TO DELETE AN ITEM............D   TO INSERT TRANSACTION........I",
                         "       TO READ THE B & S LIST.......R   TO RETURN TO QV BASE.........B",
                         "               TO LEAVE PROGRAM........................L"]:
                s.put_line(line); s.put_line("")
            choice = upper(self.ask(" " * 37, True))
            ops = {"N": self.load_year_file, "A": self.add_transactions, "C": self.amend_transaction,
                   "D": self.delete_transaction, "R": self.list_transactions, "S": self.save_year_file,
                   "P": self.print_portfolio_report, "V": self.show_portfolio_report, "I": self.insert_transaction}
            if choice in ops:
                ops[choice]()
            if choice == "L":
                s.clear()
                return 0

    # A: a batch of transactions
    def add_transactions(self):
        s = self.s
        s.label = "add"
        s.clear()
        s.put_line("THIS PROGRAM ACCEPTS DATA ON SHARES BOUGHT OR SOLD ")
        s.put_line("")
        self.st["fy"] = self.ask("WHICH FINANCIAL YEAR ", True)
        s.put_line("")
        self.st["batch"] = self.ask_number("HOW MANY TRANSACTIONS ")
        if self.st["batch"] == 0:
            s.put_line(""); return
        s.put_line("")
        self.st["as_at"] = upper(self.ask("AT WHAT DATE ", True))
        last = self.count + int(self.st["batch"])
        for i in range(self.count + 1, last + 1):
            t = self.reg[i]
            s.label = "add-%d" % i
            while True:
                s.clear()
                s.put_text("THIS IS TRANSACTION  "); s.put_number_line(i)
                t["event_no"] = number_text(i)
                t["ref_no"] = self.ask("COMPANY REFERENCE NUMBER ", True)
                t["firm"] = self.ask("NAME OF FIRM ", True)
                if len(t["firm"]) > 16:
                    s.put_text("LENGTH OF NAME TOO LONG BY "); s.put_number(len(t["firm"]) - 16); s.put_line(" LETTERS")
                    self.ask("PRESS ANY KEY AND RE-ENTER DETAILS OF FIRM ", False)
                    self.ask("PRESS ENTER ", False)
                    continue
                break
            t["shares"] = self.ask("QTY SHARES BOUGHT/SOLD ", True)
            t["trans_date"] = self.ask("DATE OF TRANSACTION ", True)
            t["trans_rpi"] = self.ask("TRANSACTION RPI", True)
            if t["trans_rpi"] == "": t["trans_rpi"] = "1"
            trv = single(text_value(t["trans_rpi"]))
            t["value"] = self.ask("VALUE OF TRANSACTION", True)
            t["orig_cost"] = self.ask("ORIGINAL COST", True)
            t["orig_date"] = self.ask("DATE OF ORIGINAL COST", True)
            t["orig_rpi"] = self.ask("ORIGINAL RPI ", True)
            if t["orig_rpi"] == "": t["orig_rpi"] = t["trans_rpi"]
            orv = single(text_value(t["orig_rpi"]))
            ia = index_allowance_of(trv, orv)
            s.put_text("INDEX ALLOWANCE = "); s.put_number_line(ia)
            t["index_allowance_text"] = number_text(ia)
            t["bought_sold"] = self.ask("SHARES BOUGHT(B) OR SOLD(S) ", True)
            ic = indexed_cost_of(ia, t["orig_cost"])
            s.put_text("INDEXED COST "); s.put_number_line(ic)
            t["indexed_cost_text"] = number_text(ic)
            t["investor"] = self.ask("INVESTOR R,P OR RP ", True)
            g = gain_of(t["value"], ic)
            s.put_text("CAPITAL GAIN = "); s.put_number_line(g)
            t["gain_text"] = number_text(g)
            self.ask("PRESS ENTER ", False)
        self.count += int(self.st["batch"])
        s.label = "add-end"
        s.clear(); s.put_line(""); s.put_line("THAT WAS THE LAST ONE."); self.ask("PRESS ENTER ", False)
        self.save_year_file()
        s.put_line("")

    # C: amend one transaction
    def amend_transaction(self):
        s = self.s
        s.label = "amend"
        s.clear(); s.put_line("THIS PROGRAM AMENDS THE RECORDS"); s.put_line("")
        n = self.ask_number("TRANSACTION TO BE AMENDED ")
        key = number_text(n)
        s.put_line("")
        self.st["as_at"] = upper(self.ask("AT WHAT DATE", True))
        j = 0
        for k in range(1, self.count + 1):
            if self.reg[k]["event_no"] == key: j = k
        if j == 0:
            s.put_line(""); s.put_text(key); s.put_line(" IS NOT ON THE LIST")
            self.ask("PRESS ENTER ", False); s.put_line(""); return
        s.clear()
        s.label = "amend-fields"
        t = self.reg[j]
        while True:
            s.put_text("DETAILS OF TRANSACTION  "); s.put_text(key); s.put_line(" ARE AS FOLLOWS"); s.put_line("")
            def offer(label, field):
                s.put_text(label); s.put_line(t[field])
                if field == "trans_rpi" and t[field] == "": t[field] = "1"
                if field == "orig_rpi" and t[field] == "": t[field] = t["trans_rpi"]
                a = self.ask("AMEND TO ", True)
                if a != "": t[field] = a
            offer("REFERENCE ", "ref_no")
            offer("NAME ", "firm")
            if len(t["firm"]) > 16:
                s.put_text("LENGTH OF NAME TOO LONG BY  "); s.put_number(len(t["firm"]) - 16); s.put_line(" LETTERS")
                s.put_line("")
                self.ask("PRESS ENTER AND RE ENTER DETAILS OF FIRM ", False)
                continue
            break
        offer("DATE SHARES BOUGHT/SOLD ", "trans_date")
        offer("QTY SHARES BOUGHT/SOLD ", "shares")
        offer("TRANSACTION RPI ", "trans_rpi")
        trv = single(text_value(t["trans_rpi"]))
        offer("VALUE OF TRANSACTION ", "value")
        offer("ORIGINAL COST ", "orig_cost")
        offer("DATE OF ORIGINAL COST ", "orig_date")
        offer("ORIGINAL RPI ", "orig_rpi")
        orv = single(text_value(t["orig_rpi"]))
        ia = index_allowance_of(trv, orv)
        ic = indexed_cost_of(ia, t["orig_cost"])
        t["indexed_cost_text"] = number_text(ic)
        s.put_text("INDEX ALLOWANCE "); s.put_number_line(ia)
        t["index_allowance_text"] = number_text(ia)
        offer("SHARES BOUGHT(B) OR SOLD(S) ", "bought_sold")
        offer("INVESTOR R,P OR RP ", "investor")
        g = gain_of(t["value"], ic)
        t["gain_text"] = number_text(g)
        self.ask("PRESS ENTER ", False)
        self.save_year_file()
        s.put_line("")

    # D: delete one transaction
    def delete_transaction(self):
        s = self.s
        s.label = "delete"
        s.clear(); s.put_line("THIS PROGRAM DELETES DETAILS OF A TRANSACTION"); s.put_line("")
        while True:
            n = self.ask_number("TRANSACTION NUMBER TO BE DELETED ")
            key = number_text(n)
            self.st["as_at"] = upper(self.ask("AT WHAT DATE ", True))
            j = 0
            for k in range(1, self.count + 1):
                if self.reg[k]["event_no"] == key: j = k
            if j:
                break
            s.put_line(""); s.put_number(n); s.put_line(" IS NOT ON THE LIST"); s.put_line("")
            while True:
                yn = upper(self.ask("DO YOU WISH TO TRY AGAIN? (Y/N) ", True))
                if yn in ("Y", "N"): break
                s.put_line(""); s.put_line("TRY AGAIN ")
            if yn == "N":
                self.ask("PRESS ENTER ", False); return
        firm = self.reg[j]["firm"]
        for k in range(j, self.count):
            for f in FIELDS:
                if f != "event_no": self.reg[k][f] = self.reg[k + 1][f]
        self.reg[self.count] = empty_tx()
        self.count -= 1
        s.put_line(""); s.put_text("DETAILS OF TRANSACTION "); s.put_text(firm); s.put_line(" REMOVED")
        self.ask("PRESS ENTER ", False)
        self.save_year_file()
        self.ask("PRESS ENTER ", False)

    # I: insert a transaction
    def insert_transaction(self):
        s = self.s
        s.label = "insert"
        s.clear(); s.put_spaces(15)
        s.put_line(" THIS PROGRAM INSERTS HOLDING IN TRANSACTION NUMERICAL ORDER ")
        s.put_line("")
        n = self.ask_number("TRANSACTION NUMBER OF DETAILS TO BE INSERTED ")
        p = n - 1
        key = number_text(p)
        s.put_line("")
        j = 0
        for k in range(1, self.count + 1):
            if self.reg[k]["event_no"] == key: j = k; break
        if j == 0:
            s.put_text(key if self.count else "")
            s.put_line(" IS ALREADY ON THE LIST OR IS OUTSIDE THE RANGE OF MEMBERSHIP NUMBERS")
            s.put_line(""); self.ask("PRESS ENTER", False); s.put_line(""); return
        for k in range(self.count, j, -1):
            for f in FIELDS:
                if f != "event_no": self.reg[k + 1][f] = self.reg[k][f]
        self.reg[self.count + 1]["event_no"] = number_text(self.count + 1)
        self.count += 1
        self.reg[j + 1]["ref_no"] = self.ask("COMPANY REFERENCE NUMBER ", False)
        for f in FIELDS:
            if f not in ("ref_no", "event_no"): self.reg[j + 1][f] = ""
        self.amend_transaction()
        s.put_line("")

    # S: save the year file
    def save_year_file(self):
        s = self.s
        before = s.label
        s.label = "save"
        s.clear()
        s.put_line("THIS PROGRAM PRINTS TO DISK BUYING AND SELLING DATA ")
        s.put_line("")
        self.st["fy"] = self.ask("WHICH FINANCIAL YEAR", True)
        for k in range(1, self.count + 1):
            for f in ("firm", "trans_date", "orig_date", "bought_sold", "investor"):
                self.reg[k][f] = upper(self.reg[k][f])
        self.st["batch"] = self.count
        name = "\\" + self.st["fy"] + "BS"
        s.put_text(name); s.put_line(" BEING SAVED")
        q = lambda t: '"' + t + '"'
        lines = [",".join([q(self.st["name_r"]), q(self.st["name_p"]), q(self.st["name_rp"]),
                           field_form(self.st["batch"]), q(self.st["as_at"]), q(self.st["fy"])])]
        for i in range(1, int(self.st["batch"]) + 1):
            t = self.reg[i]
            lines.append(",".join(q(t[f]) for f in ["event_no", "ref_no", "firm", "trans_date", "shares", "value", "orig_cost", "orig_date", "gain_text"]))
            lines.append(",".join(q(t[f]) for f in ["bought_sold", "investor", "orig_rpi", "indexed_cost_text", "trans_rpi", "index_allowance_text"]))
        self.files[upper(self.st["data_dir"] + name)] = "".join(l + "\r\n" for l in lines).encode("latin-1")
        s.put_text("DATA SAVED AS "); s.put_line(name)
        self.ask("PRESS ENTER ", False)
        s.label = before + "-after-save"

    # N: load the year file (the one written by save: quoted fields only)
    def load_year_file(self):
        s = self.s
        s.label = "load"
        s.clear()
        s.put_line("THIS PROGRAM RECOVERS FROM DISK BOUGHT AND SOLD DATA ")
        s.put_line("")
        while True:
            self.st["fy"] = self.ask("WHICH FINANCIAL YEAR ", True)
            if self.st["fy"] != "": break
        s.put_line("")
        name = "\\" + self.st["fy"] + "BS"
        s.put_text(name); s.put_line(" BEING RECOVERED")
        fields = []
        text = self.files[upper(self.st["data_dir"] + name)].decode("latin-1")
        i = 0
        while i < len(text):
            if text[i] == '"':
                j = text.index('"', i + 1); fields.append(text[i + 1:j]); i = j + 1
            else:
                j = i
                while text[j] not in ",\r": j += 1
                fields.append(text[i:j].strip()); i = j
            if i < len(text) and text[i] == ",": i += 1
            elif text[i:i + 2] == "\r\n": i += 2
        self.st["name_r"], self.st["name_p"], self.st["name_rp"] = fields[0:3]
        self.st["batch"] = single(text_value(fields[3]))
        self.st["as_at"], self.st["fy"] = fields[4:6]
        pos = 6
        for i in range(1, int(self.st["batch"]) + 1):
            t = self.reg[i]
            for f in ["event_no", "ref_no", "firm", "trans_date", "shares", "value", "orig_cost", "orig_date", "gain_text",
                      "bought_sold", "investor", "orig_rpi", "indexed_cost_text", "trans_rpi", "index_allowance_text"]:
                t[f] = fields[pos]; pos += 1
        self.count = int(self.st["batch"])
        s.put_text(name); s.put_line(" LOADED")
        for label, k in (("PORTFOLIO P IS ", "name_p"), ("PORTFOLIO R IS ", "name_r"), ("PORTFOLIO RP IS ", "name_rp")):
            s.put_text(label); s.put_line(self.st[k])
            a = self.ask("AMEND TO ", True)
            if a != "": self.st[k] = upper(a)
        self.ask("PRESS ENTER ", False)
        s.clear()

    # R: the list of the register
    def list_transactions(self):
        s = self.s
        s.label = "list"
        s.clear()
        s.put_line("THIS PROGRAM PRINTS ON SCREEN DATA ")
        s.put_line("ON INVESTMENTS BOUGHT AND SOLD ")
        s.put_line("")
        s.put_text("BOUGHT AND SOLD DATA  AT "); s.put_line(self.st["as_at"])
        s.put_line("")
        for i in range(1, self.count + 1):
            t = self.reg[i]
            s.put_text(t["event_no"]); s.put_spaces(5 - len(t["event_no"]))
            s.put_text(t["ref_no"]); s.put_spaces(5 - len(t["ref_no"]))
            s.put_text(t["firm"]); s.put_spaces(2)
            s.put_text(t["trans_date"]); s.put_spaces(2)
            for f in ["shares", "trans_rpi", "value", "orig_cost", "orig_date", "orig_rpi", "index_allowance_text",
                      "indexed_cost_text", "gain_text", "bought_sold"]:
                s.put_text(t[f]); s.put_spaces(1)
            s.put_line(t["investor"])
            if i % 5 == 0:
                self.ask("PRESS ENTER ", False)
        s.put_line("                       END")
        self.ask("PRESS ENTER ", False)

    # V and P: the portfolio changes report, written once for both devices; what differs between
    # the screen and the printer is in REPORT_LAYOUT and in the device's hooks.
    REPORT_LAYOUT = {
        "screen": dict(year_blanks=(32, 36), width={"R": 58, "P": 78, "RP": 116}, orig_date_width=25,
                       sold_none_blanks={"R": 24, "P": 34, "RP": 24},
                       sold_heading="EVENT  REFNO      FIRM        DATE      RPI     SHARES    FOR           COST                  DATE      RPI INDX ALLCE EQUIVCOST  GAIN"),
        "printer": dict(year_blanks=(48, 53), width={"R": 116, "P": 116, "RP": 116}, orig_date_width=9,
                        sold_none_blanks={"R": 24, "P": 51, "RP": 24},
                        sold_heading="EVENT  REFNO      FIRM        DATE      RPI     SHARES    FOR        COST    DATE      RPI INDX ALLCE EQUIVCOST  GAIN"),
    }
    NET_GAIN_BLANKS = {"R": 28, "P": 24, "RP": 24}
    BOUGHT_NONE_BLANKS = {"R": 51, "P": 51, "RP": 24}
    BOUGHT_HEADING = "EVENT  REFNO       FIRM      DATE      RPI      SHARES     FOR   "

    def pause(self):
        self.ask("PRESS ENTER", False)

    def show_portfolio_report(self):
        self.s.label = "report"
        self.s.clear()
        self.portfolio_report("screen")

    # P: the screen is not cleared; the question comes below what the menu left there.
    def print_portfolio_report(self):
        self.s.label = "print"
        self.portfolio_report("printer")

    def portfolio_report(self, device):
        s = self.s
        on_screen = device == "screen"
        out = s if on_screen else self.prt
        layout = self.REPORT_LAYOUT[device]
        assert len(layout["sold_heading"]) == (134 if on_screen else 117)
        assert len(self.BOUGHT_HEADING) == 65
        net_gain = value_total = cost_total = Fraction(0)
        titles = {x: self.st[k] + "'S INVESTMENT CHANGES" for x, k in (("R", "name_r"), ("P", "name_p"), ("RP", "name_rp"))}
        line_count = 0

        def end(x):
            if not on_screen:
                out.put_line("")
            elif x == "R":
                self.pause()
                if self.st["name_p"] == "P": self.pause()
                s.put_line(""); self.pause()
            elif x == "P":
                self.pause(); s.put_line(""); self.pause()
            else:
                s.put_line(""); self.pause()

        # The sold column heading and the sold lines go through the printer file, opened at 255
        # for the one line; the blank line on the printer channel after it moves the paper on.
        def through_printer_file(write):
            if on_screen:
                write()
                return
            out.set_width(255)
            out.open_file()
            write()
            out.close_all()
            out.put_line("")

        def step_before():
            nonlocal line_count
            if on_screen:
                line_count += 1
                if line_count % 3 == 0: self.pause()

        def reset_line_count():
            nonlocal line_count
            line_count = 0

        def first_items(t):
            out.put_spaces(5 - len(t["event_no"])); out.put_text(t["event_no"])
            out.put_spaces(5 - len(t["ref_no"])); out.put_text(t["ref_no"])
            out.put_spaces(2); out.put_text(t["firm"])
            out.put_spaces(23 - len(t["firm"]) - len(t["trans_date"])); out.put_text(t["trans_date"])
            out.put_spaces(9 - len(t["trans_rpi"])); out.put_text(t["trans_rpi"])
            out.put_using(single(text_value(t["shares"])))
            out.put_using(single(text_value(t["value"])))

        def sold_line(t):
            first_items(t)
            out.put_using(single(text_value(t["orig_cost"])))
            out.put_spaces(layout["orig_date_width"] - len(t["orig_date"])); out.put_text(t["orig_date"])
            out.put_spaces(9 - len(t["orig_rpi"])); out.put_text(t["orig_rpi"])
            out.put_spaces(9 - len(t["index_allowance_text"])); out.put_text(t["index_allowance_text"])
            out.put_spaces(10 - len(t["indexed_cost_text"])); out.put_text(t["indexed_cost_text"])
            out.put_spaces(8 - len(t["gain_text"])); out.put_line(t["gain_text"])

        if self.st["name_r"] == "R":
            end("R"); return
        out.put_spaces(layout["year_blanks"][0]); out.put_text("FINANCIAL YEAR "); out.put_line(self.st["fy"])
        out.put_spaces(layout["year_blanks"][1]); out.put_text("TO "); out.put_line(self.st["as_at"])
        out.put_line("")
        a = upper(self.ask("WHICH PORTFOLIO R,P OR RP ", True))
        x = a if a in ("R", "P", "RP") else "R"
        s.label = ("report-" if on_screen else "print-") + x.lower()
        W = layout["width"][x]
        others = {"R": ("P", "RP"), "P": ("R", "RP"), "RP": ("R", "P")}[x]
        belongs = lambda t: t["investor"] not in others
        n = round(Fraction(W - len(titles[x]), 2))
        out.put_spaces(n); out.put_line(titles[x])
        out.put_line(""); out.put_line("INVESTMENTS SOLD"); out.put_line("")
        through_printer_file(lambda: out.put_line(layout["sold_heading"]))
        if on_screen: s.put_line("")
        flag = False
        for i in range(1, self.count + 1):
            t = self.reg[i]
            if belongs(t) and t["bought_sold"] != "B":
                flag = True
                step_before()
                through_printer_file(lambda: sold_line(t))
                net_gain = single(net_gain + rounded_gain(t["gain_text"]))
                value_total = single(value_total + single(text_value(t["value"])))
                cost_total = single(cost_total + single(text_value(t["orig_cost"])))
        if x in ("R", "P"): reset_line_count()
        if flag:
            out.put_line("")
            out.put_spaces(42); out.put_text("TOTALS"); out.put_spaces(6)
            out.put_using(value_total); out.put_using(cost_total); out.put_spaces(35); out.put_using(net_gain); out.put_line("")
            out.put_spaces(self.NET_GAIN_BLANKS[x]); out.put_text("NET GAIN/LOSS= "); out.put_number_line(net_gain)
            net_gain = value_total = cost_total = Fraction(0)
        else:
            out.put_spaces(layout["sold_none_blanks"][x]); out.put_line("NO TRANSACTIONS")
        # between the sections
        out.put_line("")
        if on_screen: self.pause()
        out.put_line("INVESTMENTS BOUGHT"); out.put_line("")
        out.put_text(self.BOUGHT_HEADING); out.put_line("")
        flag = False
        for i in range(1, self.count + 1):
            t = self.reg[i]
            if belongs(t) and t["bought_sold"] != "S":
                flag = True
                step_before()
                first_items(t)
                out.line_end()
                value_total = single(value_total + single(text_value(t["value"])))
        if x == "R": reset_line_count()
        if flag:
            out.put_line("")
            out.put_spaces(42); out.put_text("TOTALS"); out.put_spaces(6); out.put_using(value_total); out.put_line("")
            if x == "R": out.put_line("")
            value_total = Fraction(0)
        else:
            out.put_spaces(self.BOUGHT_NONE_BLANKS[x]); out.put_line("NO TRANSACTIONS")
        end(x)


# ---- the journey's answers
# One item an answer, in the order in which the prompts ask for them; C(answer, comment, checks)
# gives the dialogue line a comment above it and @styles checks of the screen at that prompt.
def C(ans, comment, checks=()):
    return (ans, comment, list(checks))

# ---- the first run
s1 = [
    C("", "the banner", ["styles 11 34 44", "styles 12 5 93 44", "styles 13 34 44"]),
    C("c:\\shares", "the title screen; the data directory typed in lower case", ["styles 6 93 44"]),
    C("A", "A: a batch of four transactions", ["styles 3 93 44"]),
    "1989", "4", "31 march 1990",
    C("1001", "transaction 1, portfolio R, sold; its name is refused as too long first"),
    "imperial chemical industries", "", "",
    "1001", "imperial chem", "500", "12 june 1989", "115.4", "2500", "1500", "1 jan 1985", "94.6", "s", "r", "",
    C("1002", "transaction 2, portfolio P, sold, both RPIs left empty"),
    "british gas", "1000", "3 sep 1989", "", "1350.75", "1200", "1 dec 1986", "", "s", "p", "",
    C("1003", "transaction 3, portfolio RP, bought"),
    "unilever", "200", "20 oct 1989", "117.5", "1234.5", "1234.5", "20 oct 1989", "", "b", "rp", "",
    C("1004", "transaction 4, portfolio P, bought"),
    "GLAXO", "300", "1 FEB 1990", "119.5", "999", "999", "1 FEB 1990", "119.5", "B", "P", "",
    C("", "the end of the batch, then its save"),
    "1989", "",
    C("R", "R: the list of the register"),
    "",
    C("V", "V, asked for portfolio R: with the names at their defaults the report stops at its gate"),
    "", "", "",
    C("V", "V, for portfolio P: the same gate"),
    "", "", "",
    C("V", "V, for portfolio RP: the same gate"),
    "", "", "",
    C("P", "P, for portfolio P: the gate again; the printer gets one blank line and the menu returns"),
    C("C", "C: amend the original cost of transaction 2"),
    "2", "5 april 1990",
    "", "", "", "", "", "", "1400", "", "", "", "",
    "",
    C("1989", "the save that ends the amendment"),
    "",
    C("D", "D: a number that is not on the list first, then transaction 3"),
    "7", "5 april 1990", "y", "3", "5 april 1990", "",
    C("1989", "the save that ends the deletion, and the deletion's last pause"),
    "", "",
    C("I", "I: a new transaction 2, filled in through amend"),
    "2", C("1005", "insert opens slot 2 and asks its reference number", ["styles 1 93 44"]),
    "2", "5 april 1990",
    "", "marks & spencer", "14 aug 1989", "750", "115.8", "1650", "1000", "2 mar 1983", "84.3", "s", "rp",
    "",
    C("1989", "the save that ends the insertion"),
    "",
    C("S", "S: the register saved once more"),
    "1989", "",
    C("L", "L: leave"),
]

# ---- the second run
s2 = [
    C("", "the program again: banner, title, data directory"),
    "c:\\shares",
    C("N", "N: the year 1989 loaded; portfolio R renamed"),
    "1989", "", "smith", "", C("", "every name shown in yellow on blue", ["styles 7 93 44", "styles 9 93 44", "styles 11 93 44"]),
    C("V", "V for portfolio R"),
    "R", "", "", "", "",
    C("V", "V for portfolio P"),
    "P", "", "", "",
    C("V", "V for portfolio RP"),
    "RP", "", "",
    C("P", "P for portfolio P, the first printed report of the run: its year heading, title and caption go out while the printer's width is 80"),
    "P",
    C("P", "P for portfolio R: the whole report at the width of 255"),
    "R",
    C("L", "L: leave"),
]

# ---- the fixtures
# session<N>.dialogue: one line a prompt; screens/<session>-<step>-<label>.txt, each distinct
# screen once; 1989BS; printer-run<N>.prn: the printer file as run N leaves it.
written = {}
def emit(out, name, steps):
    lines = []
    for k, st in enumerate(steps):
        if st["comment"]:
            lines.append("# " + st["comment"])
        for c in st["checks"]:
            lines.append("@" + c)
        fixture = ""
        if st["capture"]:
            h = hashlib.sha1(st["screen"].encode()).hexdigest()
            if h not in written:
                fname = "%s-%03d-%s.txt" % (name, k + 1, st["label"])
                written[h] = fname
                with open(os.path.join(out, "screens", fname), "w") as f:
                    f.write(st["screen"])
            fixture = written[h]
        assert "|" not in st["shown"] + st["answer"]
        lines.append("%d|%s|%d %d|%s|%s" % (st["row"], st["shown"], st["cursor"][0], st["cursor"][1], st["answer"], fixture))
    head = ["# One answer a line: row|the row as it reads when the program waits|cursor row and column|",
            "# the answer typed|the whole screen at that moment (a file in screens/), when it is checked.",
            "# A line @styles ROW CODE... checks the colours of a row on the screen of the next answer."]
    with open(os.path.join(out, name + ".dialogue"), "w") as f:
        f.write("\n".join(head + lines) + "\n")

def main(out):
    check_number_rules()
    os.makedirs(os.path.join(out, "screens"), exist_ok=True)
    printer = bytearray()
    scr = Screen()
    p1 = Program(scr, s1, printer)
    assert p1.start_up() == 0
    assert not s1, s1
    emit(out, "session1", scr.steps)
    open(os.path.join(out, "printer-run1.prn"), "wb").write(bytes(printer))

    scr2 = Screen()
    p2 = Program(scr2, s2, printer)
    p2.files = p1.files
    assert p2.start_up() == 0
    assert not s2, s2
    emit(out, "session2", scr2.steps)
    open(os.path.join(out, "printer-run2.prn"), "wb").write(bytes(printer))

    assert list(p1.files) == ["C:\\SHARES\\1989BS"], list(p1.files)
    open(os.path.join(out, "1989BS"), "wb").write(p1.files["C:\\SHARES\\1989BS"])
    print("screens:", len(written))


if __name__ == "__main__":
    main(sys.argv[1])
