#!/usr/bin/env python3
"""Turns assets/translations.tsv into a C++ source holding the built-in translation table.

File format: UTF-8, one row per key, no header. Each line holds exactly 7 tab-separated cells in
the order en, zh-CN, zh-TW, de, fr, ja, ko; column 0 is the English key. Inside a cell a line
break is written \\n, a tab \\t and a backslash \\\\; no other escape exists. An empty cell means
"not translated yet": the program then shows the key.

Usage: translations_to_cpp.py <input.tsv> <output.cpp>
"""
import sys

COLUMNS = 7


def unescape(cell, where):
    out = []
    i = 0
    while i < len(cell):
        c = cell[i]
        if c != '\\':
            out.append(c)
            i += 1
            continue
        nxt = cell[i + 1] if i + 1 < len(cell) else ''
        if nxt == 'n':
            out.append('\n')
        elif nxt == 't':
            out.append('\t')
        elif nxt == '\\':
            out.append('\\')
        else:
            sys.exit(f'{where}: unknown escape "\\{nxt}"')
        i += 2
    return ''.join(out)


def cpp_literal(text):
    # Octal escapes for everything outside printable ASCII keep the source plain ASCII.
    parts = []
    for b in text.encode('utf-8'):
        if b in (0x22, 0x5C) or b < 0x20 or b > 0x7E:
            parts.append('\\%03o' % b)
        else:
            parts.append(chr(b))
    return '"' + ''.join(parts) + '"'


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    src, dst = sys.argv[1], sys.argv[2]
    with open(src, encoding='utf-8', newline='') as f:
        data = f.read()
    if data and not data.endswith('\n'):
        sys.exit(f'{src}: the last line must end with a line break')
    rows = []
    for number, line in enumerate(data.split('\n')[:-1], start=1):
        where = f'{src}:{number}'
        if line.endswith('\r'):
            sys.exit(f'{where}: CR line ending')
        cells = line.split('\t')
        if len(cells) != COLUMNS:
            sys.exit(f'{where}: {len(cells)} cells, expected {COLUMNS}')
        if not cells[0]:
            sys.exit(f'{where}: empty key')
        rows.append([unescape(cell, where) for cell in cells])

    out = ['// Generated from assets/translations.tsv at build time. Do not edit.',
           '#include "data/translation.h"', '', 'namespace tovimar {', '',
           'namespace {', '',
           f'constexpr std::array<TranslationRow, {len(rows)}> kRows{{{{']
    for row in rows:
        out.append('    {{' + ', '.join(cpp_literal(c) for c in row) + '}},')
    out += ['}};', '', '}  // namespace', '',
            'std::span<const TranslationRow> builtin_translation_rows() { return kRows; }', '',
            '}  // namespace tovimar', '']
    with open(dst, 'w', encoding='utf-8', newline='\n') as f:
        f.write('\n'.join(out))


if __name__ == '__main__':
    main()
