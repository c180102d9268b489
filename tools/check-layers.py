#!/usr/bin/env python3
"""Checks the layers of the source tree; CTest runs it (check_layers, check_library_exports).

  check-layers.py [SOURCE_ROOT]
      Every #include of a source folder, and every library its CMakeLists.txt links, must name the
      folder itself, a folder of a lower rank, or one of the same rank as long as the folders form
      no cycle. A CMakeLists.txt names no source file of another folder. A folder with sources
      but without a rank is an error: a new folder takes its place in RANKS first.

  check-layers.py --exports SHARED_LIBRARY STATIC_LIBRARY...
      The shared library exports no symbol that the static libraries define: a static library
      linked both into the client library and into the program keeps two private copies of its
      state, and neither copy can stand in for the other.
"""

import os
import re
import subprocess
import sys

# Source folders, bottom first. The client library (api/) depends on nothing of the program.
RANKS = {
    'base': 0, 'dorrel': 0,
    'api': 1,
    'platform': 2, 'edition': 2, 'resources': 2,
    'app': 3,
    'widgets': 4,
    'org': 5, 'image': 5, 'login': 5, 'events': 5,
    # Stores below the windows: no widgets of their own.
    'rooms': 6,
    'main': 7, 'chat': 7, 'feed': 7, 'note': 7, 'storage': 7, 'profile': 7, 'transfer': 7,
    'search': 7, 'config': 7, 'backup': 7,
    'start': 8,
}
# Stands apart: includes nothing but itself, and no source folder includes it.
APART = {'localservice'}
# Beside the sources: may include any folder; nothing includes them.
BESIDE = {'tests', 'bench', 'fuzz'}
# Hold no sources of the build.
IGNORED = {'cmake', 'tools', 'build'}

SOURCE_SUFFIXES = ('.h', '.hpp', '.cpp', '.cc', '.c', '.inc')
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([A-Za-z0-9_]+)/')
LINKED = re.compile(r'\b(?:holvik_([a-z0-9_]+)|(Holvikapi))\b')
FOREIGN_SOURCE = re.compile(r'\$\{CMAKE_SOURCE_DIR\}/([A-Za-z0-9_]+)/[^\s)"]*\.(?:h|hpp|cpp|cc|c|inc)\b')


def top_folders(root):
    for name in sorted(os.listdir(root)):
        path = os.path.join(root, name)
        if os.path.isdir(path) and not name.startswith('.') and not name.startswith('build'):
            yield name


def has_sources(folder):
    for _, _, files in os.walk(folder):
        if any(f.endswith(SOURCE_SUFFIXES) for f in files):
            return True
    return False


def check_tree(root):
    errors = []
    edges = {}  # folder -> {used folder: first place}

    def use(folder, used, where):
        if used == folder:
            return
        if folder in RANKS and used in RANKS:
            if RANKS[used] > RANKS[folder]:
                errors.append(f'{where}: {folder}/ (rank {RANKS[folder]}) uses {used}/ '
                              f'(rank {RANKS[used]}), a higher folder')
            edges.setdefault(folder, {}).setdefault(used, where)
        elif folder in BESIDE:
            return
        elif used in APART or used in BESIDE:
            errors.append(f'{where}: {folder}/ uses {used}/, which no source folder uses')
        elif folder in APART and used in RANKS:
            errors.append(f'{where}: {folder}/ uses {used}/ but stands apart from the program')

    known = set(RANKS) | APART | BESIDE
    for folder in top_folders(root):
        path = os.path.join(root, folder)
        if folder in IGNORED:
            continue
        if folder not in known:
            if has_sources(path):
                errors.append(f'{folder}/: holds sources but has no rank in tools/check-layers.py')
            continue
        for dirpath, dirnames, files in os.walk(path):
            dirnames.sort()
            for name in sorted(files):
                file = os.path.join(dirpath, name)
                rel = os.path.relpath(file, root)
                if name.endswith(SOURCE_SUFFIXES):
                    with open(file, encoding='utf-8', errors='replace') as text:
                        for number, line in enumerate(text, 1):
                            match = INCLUDE.match(line)
                            if match and match.group(1) in known:
                                use(folder, match.group(1), f'{rel}:{number}')
                elif name == 'CMakeLists.txt' and folder not in BESIDE:
                    with open(file, encoding='utf-8') as text:
                        for number, line in enumerate(text, 1):
                            code = line.split('#', 1)[0]
                            for match in LINKED.finditer(code):
                                used = 'api' if match.group(2) else match.group(1)
                                if used in known:
                                    use(folder, used, f'{rel}:{number}')
                            for match in FOREIGN_SOURCE.finditer(code):
                                if match.group(1) != folder:
                                    errors.append(f'{rel}:{number}: {folder}/ builds a file of '
                                                  f'{match.group(1)}/: link its library instead')

    # Folders of one rank may use each other, but never in a cycle.
    state = {}

    def visit(folder, path):
        state[folder] = 'open'
        for used, where in sorted(edges.get(folder, {}).items()):
            if state.get(used) == 'open':
                cycle = path[path.index(used):] + [folder, used]
                errors.append(f'{where}: folder cycle {" -> ".join(cycle)}')
            elif used not in state:
                visit(used, path + [folder])
        state[folder] = 'done'

    for folder in sorted(edges):
        if folder not in state:
            visit(folder, [])
    return errors


def defined_symbols(args):
    output = subprocess.run(['nm', '--defined-only'] + args, check=True, capture_output=True,
                            text=True).stdout
    symbols = set()
    for line in output.splitlines():
        parts = line.split()
        # Strong code and data only: weak inline copies are the compiler's, not the library's state.
        if len(parts) == 3 and parts[1] in 'TDBR':
            symbols.add(parts[2])
    return symbols


def check_exports(shared, archives):
    exported = defined_symbols(['-D', shared])
    errors = []
    for archive in archives:
        leaked = sorted(defined_symbols(['--extern-only', archive]) & exported)
        for symbol in leaked:
            errors.append(f'{os.path.basename(shared)} exports {symbol} of '
                          f'{os.path.basename(archive)}')
    return errors


def main(argv):
    if len(argv) >= 3 and argv[0] == '--exports':
        errors = check_exports(argv[1], argv[2:])
    else:
        root = argv[0] if argv else os.path.join(os.path.dirname(__file__), '..')
        errors = check_tree(os.path.abspath(root))
    for error in errors:
        print(error)
    if errors:
        print(f'{len(errors)} layer error(s)')
        return 1
    print('layers: ok')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
