#!/usr/bin/env python3
"""Check the form of a Glimmra character-set file and optionally print it as a sheet.

Usage: check_charset.py [FILE] [--sheet]
FILE defaults to builtin_charset.txt beside this script. Prints "ok" and exits 0
when the file is well formed; otherwise lists every problem and exits 1.
"""

import os
import sys

HEADER = "QXCharSet 1"
ROWS, COLS = 8, 6

# Codes that must stay blank: controls, DEL, the undefined Windows-1252 codes,
# the space and the no-break space.
BLANK = set(range(0, 32)) | {127, 129, 141, 143, 144, 157, 32, 160}
# The soft hyphen may be blank or a short dash; every other code needs a glyph.
OPTIONAL = {173}
PRINTABLE = set(range(256)) - BLANK - OPTIONAL


def is_skippable(line):
    s = line.strip()
    return s == "" or s.startswith("#")


def is_row(s):
    return len(s) == COLS and all(c in "#." for c in s)


def parse(text):
    """Returns (glyphs, errors); glyphs maps code -> list of eight row strings."""
    errors = []
    glyphs = {}
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    i = 0
    n = len(lines)

    while i < n and is_skippable(lines[i]):
        i += 1
    if i >= n:
        errors.append("no header line (expected %r)" % HEADER)
        return glyphs, errors
    if lines[i].split("#", 1)[0].strip() != HEADER:
        errors.append("line %d: wrong header %r (expected %r)" % (i + 1, lines[i], HEADER))
        return glyphs, errors
    i += 1

    last = -1
    while i < n:
        if is_skippable(lines[i]):
            i += 1
            continue
        lineno = i + 1
        field = lines[i].split("#", 1)[0].strip()
        i += 1
        if not field.isdigit() or (len(field) > 1 and field[0] == "0") or int(field) > 255:
            errors.append("line %d: bad code line %r (expected a decimal code 0..255)"
                          % (lineno, lines[lineno - 1]))
            continue
        code = int(field)
        if code in glyphs:
            errors.append("line %d: code %d repeated" % (lineno, code))
        elif code < last:
            errors.append("line %d: code %d out of order (after %d)" % (lineno, code, last))
        last = max(last, code)

        # The eight rows are the next eight lines, taken as they are.
        rows = []
        while len(rows) < ROWS:
            if i >= n or lines[i].strip() == "":
                errors.append("line %d: code %d has %d rows, expected %d"
                              % (lineno, code, len(rows), ROWS))
                break
            row = lines[i].rstrip(" \t\r")
            if not is_row(row):
                errors.append("line %d: code %d row %d is %r, expected exactly %d of '#' and '.'"
                              % (i + 1, code, len(rows), lines[i], COLS))
            rows.append(row)
            i += 1
        if len(rows) == ROWS and i < n and is_row(lines[i].rstrip(" \t\r")):
            errors.append("line %d: code %d has more than %d rows" % (i + 1, code, ROWS))
        if len(rows) == ROWS and code not in glyphs:
            glyphs[code] = rows

    missing = [c for c in range(256) if c not in glyphs]
    if missing:
        errors.append("missing codes: %s" % ", ".join(map(str, missing)))
    return glyphs, errors


def check_content(glyphs):
    errors = []
    for code, rows in sorted(glyphs.items()):
        if any(len(r) != COLS for r in rows):
            continue
        lit = [(y, x) for y, r in enumerate(rows) for x, c in enumerate(r) if c == "#"]
        if any(x == COLS - 1 for y, x in lit):
            errors.append("code %d: lit LED in column 5 (must stay blank)" % code)
        if any(y == ROWS - 1 for y, x in lit):
            errors.append("code %d: lit LED in row 7 (must stay blank)" % code)
        if code in BLANK and lit:
            errors.append("code %d: must be blank but has %d lit LEDs" % (code, len(lit)))
        if code in PRINTABLE and not lit:
            errors.append("code %d: printable character is blank" % code)
    return errors


def sheet(glyphs):
    out = []
    for top in range(0, 256, 16):
        out.append("   " + "".join("%-8s" % ("%02X" % c) for c in range(top, top + 16)))
        for y in range(ROWS):
            cells = []
            for c in range(top, top + 16):
                rows = glyphs.get(c)
                if rows is None or len(rows[y]) != COLS:
                    cells.append("?" * COLS)
                else:
                    cells.append(rows[y].replace(".", " "))
            out.append("%X_ |" % (top >> 4) + "|".join(c + " " for c in cells) + "|")
        out.append("")
    return "\n".join(out)


def main(argv):
    args = [a for a in argv if not a.startswith("--")]
    opts = [a for a in argv if a.startswith("--")]
    bad = [o for o in opts if o != "--sheet"]
    if bad or len(args) > 1:
        sys.stderr.write("usage: check_charset.py [FILE] [--sheet]\n")
        return 2
    path = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                             "builtin_charset.txt")
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as e:
        sys.stderr.write("FAIL: cannot read %s: %s\n" % (path, e))
        return 1
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as e:
        sys.stderr.write("FAIL: %s is not UTF-8: %s\n" % (path, e))
        return 1

    glyphs, errors = parse(text)
    errors += check_content(glyphs)
    if "--sheet" in opts:
        print(sheet(glyphs))
    if errors:
        for e in errors:
            sys.stderr.write("FAIL: %s\n" % e)
        sys.stderr.write("FAIL: %d problem(s) in %s\n" % (len(errors), path))
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
