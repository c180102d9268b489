#!/usr/bin/env python3
"""Counts the colour literals in the program's C++ sources, folder by folder.

Colours are named once in app/ItemColors.h; windows and delegates take them from widgets/KitStyle.h
or from their folder's one XxxStyle.h. This script finds what is written as a literal instead:
QColor(r, g, b[, a]), QColor("#..."), qRgb(...), "#rrggbb", rgb()/rgba() and named colours in
style sheets, and Qt::white, Qt::black and the other Qt::GlobalColor values (Qt::transparent is
no paint colour and is not counted).

    tools/colour-literals.py            counts per folder: window and delegate code, style headers
    tools/colour-literals.py --list     every literal, with the palette name of the same value
    tools/colour-literals.py --brand    only the places that write the brand blue again

Comments are not read; a line marked "not a colour" in a comment is skipped. tests/, the palette itself (app/ItemColors.*), the build tree, the
local service, benchmarks, fuzzers and the picture renderers of resources/ are left out.
"""

import argparse
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SKIP_DIRS = {"build", "tests", "localservice", "bench", "fuzz", "resources", "tools", ".git"}
PALETTE = {"app/ItemColors.h", "app/ItemColors.cpp"}

QT_COLOURS = ("white|black|red|darkRed|green|darkGreen|blue|darkBlue|cyan|darkCyan|magenta|"
              "darkMagenta|yellow|darkYellow|gray|darkGray|lightGray|color0|color1")
CSS_COLOURS = ("white|black|gray|grey|lightgray|lightgrey|darkgray|darkgrey|silver|red|blue|green|"
               "yellow|orange|navy")
SHEET_PROPERTY = r"(?:color|background(?:-color)?|border(?:-[a-z]+)*|outline|gridline-color|selection-[a-z-]+)"

CODE_PATTERNS = [
    re.compile(r"\bQColor\s*\(\s*(?:0x)?\d"),
    re.compile(r"\bQColor\s*\(\s*(?:QStringLiteral\s*\(|QLatin1String\s*\(|QString\s*\()?\s*\""),
    re.compile(r"\bQColor::from(?:Rgb|Rgba|Hsv|Hsl|RgbF|HsvF|HslF)\s*\(\s*\d"),
    re.compile(r"\bqRgba?\s*\(\s*\d"),
    re.compile(r"\bQt::(?:" + QT_COLOURS + r")\b"),
]
STRING_PATTERNS = [
    re.compile(r"#(?:[0-9a-fA-F]{8}|[0-9a-fA-F]{6}|[0-9a-fA-F]{3})\b"),
    re.compile(r"\brgba?\s*\(\s*\d"),
    re.compile(SHEET_PROPERTY + r"\s*:\s*[^;{}]*?\b(?:" + CSS_COLOURS + r")\b", re.IGNORECASE),
]
BRAND = re.compile(r"0\s*,\s*168\s*,\s*255|#00a8ff|0x00a8ff", re.IGNORECASE)


def split_line(line, in_block):
    """Returns (code without strings and comments, [string literal texts], still in a block comment)."""
    code, strings, i = [], [], 0
    while i < len(line):
        if in_block:
            end = line.find("*/", i)
            if end < 0:
                return "".join(code), strings, True
            i, in_block = end + 2, False
            continue
        c = line[i]
        if line.startswith("//", i):
            break
        if line.startswith("/*", i):
            in_block, i = True, i + 2
            continue
        if c == '"' or (c == "'" and i + 1 < len(line)):
            quote, j, text = c, i + 1, []
            while j < len(line) and line[j] != quote:
                if line[j] == "\\" and j + 1 < len(line):
                    text.append(line[j:j + 2])
                    j += 2
                    continue
                text.append(line[j])
                j += 1
            if quote == '"':
                strings.append("".join(text).replace("\\n", " ").replace("\\t", " "))
                code.append('""')
            i = j + 1
            continue
        code.append(c)
        i += 1
    return "".join(code), strings, in_block


def literals(path):
    """Yields (line number, literal text) for every colour literal of the file."""
    in_block = False
    with open(path, encoding="utf-8", errors="replace") as source:
        for number, line in enumerate(source, 1):
            # A text that only looks like a colour ("#000000" as a post number) is marked so.
            if line.lstrip().startswith("#") or "not a colour" in line:
                continue
            code, strings, in_block = split_line(line, in_block)
            for pattern in CODE_PATTERNS:
                for match in pattern.finditer(code):
                    yield number, line.strip(), match.group(0)
            for text in strings:
                for pattern in STRING_PATTERNS:
                    for match in pattern.finditer(text):
                        yield number, line.strip(), match.group(0)


def sources():
    for top, dirs, files in os.walk(ROOT):
        rel_top = os.path.relpath(top, ROOT)
        dirs[:] = sorted(d for d in dirs if not (rel_top == "." and d in SKIP_DIRS))
        for name in sorted(files):
            if name.endswith((".h", ".cpp")):
                rel = os.path.normpath(os.path.join(rel_top, name))
                if rel not in PALETTE and os.sep in rel:
                    yield rel


def is_style_header(rel):
    name = os.path.basename(rel)
    return name.endswith("Style.h") or name in ("KitStyle.cpp", "CommonUtilStyle.cpp")


def palette_names():
    names = {}
    pattern = re.compile(r"inline QColor (\w+)\(\) \{ return QColor\(([\d, ]+)\); \}")
    with open(os.path.join(ROOT, "app/ItemColors.h"), encoding="utf-8") as palette:
        for match in pattern.finditer(palette.read()):
            values = tuple(int(v) for v in match.group(2).split(","))
            names.setdefault(values if len(values) == 4 else values + (255,), match.group(1))
    return names


def value_of(text):
    hex_match = re.search(r"#([0-9a-fA-F]{6})\b", text)
    if hex_match:
        v = hex_match.group(1)
        return (int(v[0:2], 16), int(v[2:4], 16), int(v[4:6], 16), 255)
    numbers = [int(n, 0) for n in re.findall(r"0x[0-9a-fA-F]+|\d+", text)]
    if len(numbers) in (3, 4) and all(n < 256 for n in numbers):
        values = tuple(numbers)
        return values if len(values) == 4 else values + (255,)
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--list", action="store_true", help="list every literal")
    parser.add_argument("--brand", action="store_true", help="only the brand blue written again")
    parser.add_argument("folders", nargs="*", help="only these folders")
    args = parser.parse_args()

    names = palette_names() if args.list else {}
    code_counts, style_counts, brand = {}, {}, 0
    for rel in sources():
        folder = rel.split(os.sep)[0]
        if args.folders and folder not in args.folders:
            continue
        path = os.path.join(ROOT, rel)
        if args.brand:
            in_block = False
            with open(path, encoding="utf-8", errors="replace") as source:
                for number, line in enumerate(source, 1):
                    code, strings, in_block = split_line(line, in_block)
                    hits = len(BRAND.findall(code + " " + " ".join(strings)))
                    if hits:
                        brand += hits
                        print(f"{rel}:{number}: {line.strip()}")
            continue
        counts = style_counts if is_style_header(rel) else code_counts
        for number, line, text in literals(path):
            counts[folder] = counts.get(folder, 0) + 1
            if args.list:
                # The value of a QColor(r, g, b) sits in the rest of the line, not in the match.
                full = text
                if text.startswith("QColor") and not text.endswith('"'):
                    call = re.search(re.escape(text) + r"[^)]*\)", line)
                    full = call.group(0) if call else text
                value = value_of(full)
                name = names.get(value, "") if value else ""
                print(f"{rel}:{number}: {full}" + (f"  = {name}" if name else ""))
    if args.brand:
        print(f"brand blue outside app/ItemColors.h: {brand}")
        return 0
    folders = sorted(set(code_counts) | set(style_counts))
    print(f"{'folder':<12}{'code':>6}{'style':>7}")
    for folder in folders:
        print(f"{folder:<12}{code_counts.get(folder, 0):>6}{style_counts.get(folder, 0):>7}")
    print(f"{'total':<12}{sum(code_counts.values()):>6}{sum(style_counts.values()):>7}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
