#!/usr/bin/env python3
"""Lists the texts of the program that have no entry in the English catalogue, and the English
entries that no text uses any more.

    tools/check-english.py [source-dir]

lupdate (Qt 5 LinguistTools) reads the program's folders into a scratch catalogue; the texts that go
through helpers lupdate cannot follow are added by hand below. The English catalogue is
resources/Holvik_en.ts plus every resources/i18n/*_en.ts. Exits 1 when a text has no entry.
"""
import glob
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

NOT_PROGRAM = {'tests', 'bench', 'fuzz', 'localservice', 'tools', 'build', '.git'}
# Forms whose retranslateUi() names the context of the form's widget in a local "tr" lambda.
FORM_CONTEXTS = {'Ui_StorageFileView': 'StorageFileView', 'Ui_AttachFileView': 'AttachFileView'}
# File, helper function and the context it translates in.
HELPERS = [('note/NoteDraft.cpp', 'Tr', 'NewNoteWidget'), ('chat/ChattingDlgForm.cpp', 'WindowText', 'ChattingDlg')]
# Helpers that take their caller's context: the call that names it, and the texts of the helper.
CALLER_CONTEXTS = [
    (r'PostSummary::Text\([^;]*?"(\w+)"\)', 'PostSummary', ['You do not have permission.', 'the post was deleted.']),
    (r'BirthdayText::Format\("(\w+)"', 'BirthdayText', ['%0year %1month %2day', '%1month %2day']),
]


def Entries(paths):
    entries = set()
    for path in paths:
        for context in ET.parse(path).getroot().iter('context'):
            name = context.find('name').text
            for message in context.iter('message'):
                entries.add((name, message.find('source').text or ''))
    return entries


def CString(text):
    return bytes(text, 'utf-8').decode('unicode_escape').encode('latin-1').decode('utf-8')


def Used(top):
    folders = sorted(d for d in os.listdir(top) if os.path.isdir(os.path.join(top, d)) and d not in NOT_PROGRAM
                     and not os.path.exists(os.path.join(top, d, 'CMakeCache.txt')))
    with tempfile.TemporaryDirectory() as scratch:
        ts = os.path.join(scratch, 'scan_en.ts')
        subprocess.run([os.environ.get('LUPDATE', 'lupdate'), '-silent', '-no-obsolete', '-locations', 'none', '-I', top] + folders + ['-ts', ts],
                       cwd=top, check=True, stderr=subprocess.DEVNULL)
        scanned = Entries([ts])
    used = {(FORM_CONTEXTS.get(context, context), source) for context, source in scanned}
    for path, helper, context in HELPERS:
        with open(os.path.join(top, path), encoding='utf-8') as file:
            for found in re.finditer(r'\b%s\("((?:[^"\\]|\\.)*)"\)' % helper, file.read()):
                used.add((context, CString(found.group(1))))
    for pattern, helper, texts in CALLER_CONTEXTS:
        used = {entry for entry in used if entry[0] != helper}
        for path in glob.glob(os.path.join(top, '*', '*.cpp')):
            with open(path, encoding='utf-8') as file:
                for found in re.finditer(pattern, file.read(), re.S):
                    used.update((found.group(1), text) for text in texts)
    return used


def main():
    top = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..'))
    english = Entries([os.path.join(top, 'resources', 'Holvik_en.ts')] +
                      sorted(glob.glob(os.path.join(top, 'resources', 'i18n', '*_en.ts'))))
    used = Used(top)
    missing = sorted(used - english)
    unused = sorted(english - used)
    for context, source in missing:
        print('no English entry: %s: %r' % (context, source))
    for context, source in unused:
        print('unused English entry: %s: %r' % (context, source))
    print('%d texts, %d English entries, %d without an entry, %d unused' % (len(used), len(english), len(missing), len(unused)))
    return 1 if missing else 0


if __name__ == '__main__':
    sys.exit(main())
