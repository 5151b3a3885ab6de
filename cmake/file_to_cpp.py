#!/usr/bin/env python3
"""Turns one asset file into a C++ source whose function returns the file's bytes.

Usage: file_to_cpp.py <input> <output.cpp> <header to include> <qualified function name>
The function is declared in the header as `std::string_view <name>()`.
"""
import sys


def main():
    source, output, header, name = sys.argv[1:5]
    data = open(source, 'rb').read()
    namespace, _, function = name.rpartition('::')
    rows = []
    for at in range(0, len(data), 16):
        rows.append('    ' + ', '.join(str(b) for b in data[at:at + 16]) + ',')
    body = '\n'.join(rows)
    text = f'''// Generated from {source.split("/")[-1]}; do not edit.
#include "{header}"

namespace {namespace} {{
namespace {{
constexpr char bytes[] = {{
{body}
    0}};
}}  // namespace

std::string_view {function}() {{ return std::string_view(bytes, sizeof(bytes) - 1); }}

}}  // namespace {namespace}
'''
    open(output, 'w').write(text)


if __name__ == '__main__':
    main()
