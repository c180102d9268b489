#!/usr/bin/env python3
"""Checks the layers of the source tree; CTest runs it (check_layers, check_library_exports).

  check-layers.py [SOURCE_ROOT]
      Every #include of a source folder, and every library its CMakeLists.txt links, must name the
      folder itself, a folder of a lower rank, or one of the same rank as long as the folders form
      no cycle. A CMakeLists.txt names no source file of another folder. A folder with sources
      but without a rank is an error: a new folder takes its place in RANKS first.

      A folder may be cut into ranked sub-folders (RANKS keys such as 'feed/list'), each its own
      library (holvik_feed_list). A file belongs to its longest ranked folder, and an include
      ("feed/list/FeedRow.h") or a linked library to the same: sub-folders of one folder are
      ranked among themselves by the same rules, and to every other folder they are their folder.
      Every source of a cut folder lies in one of its ranked sub-folders.

      Inside chat/, views and delegates (files named ...View... or ...Delegate...)
      include no window (a header of that folder or a higher one named ...Dlg.h, ...Widget.h or
      ...Window.h): they view and paint what their model holds, and a window that needs them
      includes them, never the other way round.

  check-layers.py --self-test
      Plants views and delegates that include their windows, and a folder that includes a higher
      one, in a scratch tree, and fails unless exactly those are reported.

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
    # The customer editions' controllers and hooks: only tests and test builds make them.
    'customer': 8,

    # The parts of feed/, bottom first, ranked among themselves (feed/README.md).
    'feed/list': 1,
    'feed/compose': 2, 'feed/groups': 2,
    'feed/detail': 3, 'feed/groupsettings': 3,
    'feed/pages': 4,
    'feed/tab': 5,
}
# Stands apart: includes nothing but itself, and no source folder includes it.
APART = {'localservice'}
# Beside the sources: may include any folder; nothing includes them.
BESIDE = {'tests', 'bench', 'fuzz'}
# Hold no sources of the build.
IGNORED = {'cmake', 'tools', 'build'}

SOURCE_SUFFIXES = ('.h', '.hpp', '.cpp', '.cc', '.c', '.inc')
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]((?:[A-Za-z0-9_]+/)+)([A-Za-z0-9_]+\.h)')
# Views and delegates, and the windows they may not include.
VIEW_FILE = re.compile(r'(View|Delegate)[A-Za-z0-9_]*\.(h|cpp)$')
WINDOW_HEADER = re.compile(r'(Dlg|Widget|Window)\.h$')
# Folders whose views and delegates are checked.
VIEW_FOLDERS = {'chat'}
LINKED = re.compile(r'\b(?:holvik_([a-z0-9_]+)|(Holvikapi))\b')
FOREIGN_SOURCE = re.compile(r'\$\{CMAKE_SOURCE_DIR\}/((?:[A-Za-z0-9_]+/)+)[^\s)"/]*\.(?:h|hpp|cpp|cc|c|inc)\b')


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


def top_of(key):
    return key.split('/', 1)[0]


# The folders cut into ranked sub-folders, and the library name of each sub-folder.
CUT = {top_of(key) for key in RANKS if '/' in key}
PART_LIBRARIES = {key.replace('/', '_'): key for key in RANKS if '/' in key}


def folder_key(path):
    """The longest ranked folder of a folder path ('feed/list/x' -> 'feed/list'), else its top."""
    parts = path.strip('/').split('/')
    for end in range(len(parts), 1, -1):
        key = '/'.join(parts[:end])
        if key in RANKS:
            return key
    return parts[0]


def check_tree(root):
    errors = []
    edges = {}  # folder -> {used folder: first place}

    def rank_error(where, folder, used):
        errors.append(f'{where}: {folder}/ (rank {RANKS[folder]}) uses {used}/ '
                      f'(rank {RANKS[used]}), a higher folder')

    def use(folder, used, where):
        if used == folder:
            return
        top, used_top = top_of(folder), top_of(used)
        if top == used_top:
            # Inside a cut folder: its own list file gathers the parts; a part names parts.
            if folder == top:
                return
            if used == used_top:
                errors.append(f'{where}: {folder}/ uses {used}/ as a whole: name the part')
                return
            if RANKS[used] > RANKS[folder]:
                rank_error(where, folder, used)
            edges.setdefault(folder, {}).setdefault(used, where)
            return
        folder, used = top, used_top
        if folder in RANKS and used in RANKS:
            if RANKS[used] > RANKS[folder]:
                rank_error(where, folder, used)
            edges.setdefault(folder, {}).setdefault(used, where)
        elif folder in BESIDE:
            return
        elif used in APART or used in BESIDE:
            errors.append(f'{where}: {folder}/ uses {used}/, which no source folder uses')
        elif folder in APART and used in RANKS:
            errors.append(f'{where}: {folder}/ uses {used}/ but stands apart from the program')

    def view_includes(folder, name, rel, used_path, header, number):
        used = top_of(used_path)
        stem = os.path.splitext(name)[0]
        if folder not in VIEW_FOLDERS or not VIEW_FILE.search(name) or WINDOW_HEADER.search(stem + '.h'):
            return
        if RANKS.get(used, -1) < RANKS[folder] or not WINDOW_HEADER.search(header):
            return
        errors.append(f'{rel}:{number}: the view or delegate {name} includes the window {used_path}/{header}')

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
            key = folder_key(os.path.relpath(dirpath, root).replace(os.sep, '/'))
            for name in sorted(files):
                file = os.path.join(dirpath, name)
                rel = os.path.relpath(file, root)
                if name.endswith(SOURCE_SUFFIXES):
                    if key in CUT:
                        errors.append(f'{rel}: {key}/ is cut into ranked sub-folders: the file belongs '
                                      f'in one of them')
                    with open(file, encoding='utf-8', errors='replace') as text:
                        for number, line in enumerate(text, 1):
                            match = INCLUDE.match(line)
                            if match and top_of(match.group(1)) in known:
                                used_path = match.group(1).rstrip('/')
                                use(key, folder_key(used_path), f'{rel}:{number}')
                                view_includes(folder, name, rel, used_path, match.group(2), number)
                elif name == 'CMakeLists.txt' and folder not in BESIDE:
                    with open(file, encoding='utf-8') as text:
                        for number, line in enumerate(text, 1):
                            code = line.split('#', 1)[0]
                            for match in LINKED.finditer(code):
                                used = 'api' if match.group(2) else match.group(1)
                                used = PART_LIBRARIES.get(used, used)
                                if top_of(used) in known:
                                    use(key, used, f'{rel}:{number}')
                            for match in FOREIGN_SOURCE.finditer(code):
                                owner = folder_key(match.group(1))
                                if top_of(owner) != folder or (owner != key and key != folder):
                                    errors.append(f'{rel}:{number}: {key}/ builds a file of '
                                                  f'{owner}/: link its library instead')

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


def self_test():
    import tempfile
    planted = {
        'chat/PlantedView.cpp': '#include "chat/PlantedDlg.h"\n',
        'chat/PlantedDlg.h': '#pragma once\n',
        'chat/PlantedItemDelegate.h': '#include "main/PlantedWindow.h"\n',
        'main/PlantedWindow.h': '#pragma once\n',
        'chat/PlantedModelView.h': '#include "widgets/ScrollButtonWidget.h"\n',
        'chat/PlantedViewWidget.cpp': '#include "chat/PlantedDlg.h"\n',
        'widgets/ScrollButtonWidget.h': '#pragma once\n',
        'rooms/PlantedStore.h': '#include "chat/PlantedDlg.h"\n',
        # A view's commands file is a view too, and a row delegate may not reach the list window.
        'chat/MsgListViewActions.cpp': '#include "chat/ChattingDlg.h"\n#include "chat/MessageActions.h"\n',
        'chat/RoomListItemDelegate.cpp': '#include "chat/RoomListDlg.h"\n',
        # The parts of a cut folder: a lower part reaches a higher one by an include and by a
        # link, two parts of one rank use each other, and a file lies outside the parts. A higher
        # part's include of a lower one, and another folder's of any part, are in order.
        'feed/list/PlantedRow.cpp': '#include "feed/detail/PlantedPage.h"\n#include "feed/list/PlantedRow.h"\n',
        'feed/list/PlantedRow.h': '#pragma once\n',
        'feed/list/CMakeLists.txt': 'holvik_module(holvik_feed_list LIBS holvik_feed_pages holvik_app)\n'
                                    'target_sources(holvik_feed_list PRIVATE ${CMAKE_SOURCE_DIR}/feed/detail/Page.cpp)\n',
        'feed/detail/PlantedPage.h': '#include "feed/list/PlantedRow.h"\n',
        'feed/compose/PlantedPicker.h': '#include "feed/groups/PlantedGroup.h"\n',
        'feed/groups/PlantedGroup.h': '#include "feed/compose/PlantedPicker.h"\n',
        'feed/PlantedLoose.cpp': '#include "feed/list/PlantedRow.h"\n',
        'feed/CMakeLists.txt': 'target_link_libraries(holvik_feed INTERFACE holvik_feed_tab)\n',
        'main/PlantedFeedUse.cpp': '#include "feed/tab/PlantedTab.h"\n#include "feed/list/PlantedRow.h"\n',
    }
    with tempfile.TemporaryDirectory() as root:
        for rel, text in planted.items():
            os.makedirs(os.path.join(root, os.path.dirname(rel)), exist_ok=True)
            with open(os.path.join(root, rel), 'w', encoding='utf-8') as out:
                out.write(text)
        errors = check_tree(root)
    wanted = ['chat/PlantedView.cpp:1: the view or delegate PlantedView.cpp includes the window chat/PlantedDlg.h',
              'chat/PlantedItemDelegate.h:1: the view or delegate PlantedItemDelegate.h includes the window '
              'main/PlantedWindow.h',
              'rooms/PlantedStore.h:1: rooms/ (rank 6) uses chat/ (rank 7), a higher folder',
              'chat/MsgListViewActions.cpp:1: the view or delegate MsgListViewActions.cpp includes the window '
              'chat/ChattingDlg.h',
              'chat/RoomListItemDelegate.cpp:1: the view or delegate RoomListItemDelegate.cpp includes the window '
              'chat/RoomListDlg.h',
              'feed/list/PlantedRow.cpp:1: feed/list/ (rank 1) uses feed/detail/ (rank 3), a higher folder',
              'feed/list/CMakeLists.txt:1: feed/list/ (rank 1) uses feed/pages/ (rank 4), a higher folder',
              'feed/list/CMakeLists.txt:2: feed/list/ builds a file of feed/detail/: link its library instead',
              'feed/groups/PlantedGroup.h:1: folder cycle feed/compose -> feed/groups -> feed/compose',
              # The upward include closes a cycle with the page's include of the row.
              'feed/list/PlantedRow.cpp:1: folder cycle feed/detail -> feed/list -> feed/detail',
              'feed/PlantedLoose.cpp: feed/ is cut into ranked sub-folders: the file belongs in one of them']
    missing = [line for line in wanted if line not in errors]
    extra = [line for line in errors if line not in wanted]
    for line in missing:
        print(f'not reported: {line}')
    for line in extra:
        print(f'reported wrongly: {line}')
    return missing + extra


def main(argv):
    if len(argv) >= 3 and argv[0] == '--exports':
        errors = check_exports(argv[1], argv[2:])
    elif argv and argv[0] == '--self-test':
        errors = self_test()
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
