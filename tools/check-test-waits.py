#!/usr/bin/env python3
"""Names the places in the tests that depend on how fast the machine is; CTest runs it
(check_test_waits, check_test_waits_planted).

  check-test-waits.py [--list] [SOURCE_ROOT]
      Reads tests/ and bench/ (*.cpp, *.h) and prints each finding as `path:line: kind: line`;
      exits 1 when there is one (with --list it prints them and exits 0). The kinds:

      qtry-timeout         a QTRY_* condition with a wait inside (waitForReadyRead, qWaitFor, a spy's
                           wait ...): its time-out can make the condition true, so it passes without
                           the event.
      negated-wait         an assertion that holds when a wait for an event times out
                           (QVERIFY(!spy.wait(300)), x || !sock.waitForReadyRead(100)): "nothing came
                           within a fixed time", which a slow machine passes without testing it.
      elapsed-upper-bound  a measured time (x.elapsed(), or a value stored from it) asserted below a
                           bound that is not scaled by TimeFactor(); speed goals belong in the
                           benchmarks.
      wait-then-nothing    a fixed wait (qWait, a sleep, a spy's wait whose answer is dropped, a loop
                           on elapsed time) and, a few statements later and with no wait for an event
                           between, a check that nothing (more) arrived: the check must follow the
                           event that would come before it (or WaitForRequestsBack), not a time.
      settle-before-clear  a fixed wait just before ClearRequests(): a request still on its way
                           lands after the clear.

      A reviewed place says why it holds with a comment `// wait-ok: <why>` on its line or the line
      before (for a wait-then-nothing, on the wait's or the check's): e.g. the fixed wait is shorter
      than a timer the code guarantees not to fire earlier, measured from before that timer started.

  check-test-waits.py --self-test
      Plants each kind in a scratch tree, and fails unless exactly those are reported and the marker
      exempts each.
"""

import os
import re
import sys
import tempfile

FOLDERS = ('tests', 'bench')
SUFFIXES = ('.cpp', '.h')
MARKER = re.compile(r'//\s*wait-ok:\s*\S')

ASSERT = re.compile(r'\b(QTRY_VERIFY2_WITH_TIMEOUT|QTRY_VERIFY_WITH_TIMEOUT|QTRY_COMPARE_WITH_TIMEOUT|'
                    r'QTRY_VERIFY2|QTRY_VERIFY|QTRY_COMPARE|QVERIFY2|QVERIFY|QCOMPARE)\s*\(')
# A call that waits, and may end by its own time-out.
WAIT_CALL = re.compile(r'\b(waitFor\w*|qWaitFor|qWait|wait)\s*\(')
# The same, negated: true when the wait gave up.
NEGATED_WAIT = re.compile(r'!\s*(?:\(\s*)?(?:[\w:]+(?:\s*(?:\.|->|::)\s*\w+)*\s*(?:\.|->|::)\s*)?'
                          r'(waitFor\w*|qWaitFor|wait)\s*\(')
ELAPSED_CALL = re.compile(r'\b(?:elapsed|nsecsElapsed|msecsSinceReference)\s*\(\s*\)')
# Names that are scaled to the build: a bound that uses one is not a fixed speed goal.
SCALED = re.compile(r'\b(TimeFactor|HeldAnswerTimeoutMs|ServiceCallTimeoutMs)\b|\bFactor\b')
FIXED_WAIT = re.compile(r'^\s*(?:QTest::)?(?:qWait|qSleep)\s*\(|^\s*(?:QThread::)?(?:msleep|usleep|sleep)\s*\(|'
                        r'^\s*(?:std::)?this_thread::sleep_for\s*\(|^\s*[\w.\->]+\s*(?:\.|->)\s*wait\s*\(\s*[\w:*+\- ]*\)\s*$')
ELAPSED_LOOP = re.compile(r'^\s*(?:while|for)\s*\((.*)\)')
EVENT_WAIT = re.compile(r'\b(QTRY_\w+|WaitForRequestsBack|qWaitFor|waitFor\w*|QSignalSpy\s*::\s*wait)\b|'
                        r'\bQVERIFY2?\s*\(\s*[\w.\->]+\s*(?:\.|->)\s*wait\s*\(')
CLEAR = re.compile(r'\bClearRequests\s*\(')
# A check that nothing (more) came.
COUNTISH = re.compile(r'(count|size|length|Count|Size|Requests|requests|calls|Calls|hits|Hits|received|Received|'
                      r'Arrived|arrived|Waiting|Held|seen|Seen|pending|Pending)\w*\s*(\(|\b)')
NOTHING_VERIFY = re.compile(r'^\s*!|\.\s*isEmpty\s*\(\s*\)\s*$|(?:==|<=)\s*0\s*$|'
                            r'\b(?:isNull|isEmpty)\s*\(\s*\)\s*$')

LOOKAHEAD_STATEMENTS = 6
# A statement that only reads what a check looks at next: const auto requests = service.Requests();
DECLARATION = re.compile(r'^(?:const\s+)?(?:auto|[\w:]+(?:\s*<[^;=]*>)?)\s*[&*]?\s*\w+\s*(?:=|\{|\()', re.S)


CODE_NOISE = re.compile(r'//[^\n]*|/\*.*?\*/|\bR"([^(\s]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|'
                        r"(?<![\w'])'(?:\\.|[^'\\\n])*'", re.S)


def blank_code(text):
    """The text with comments, string and character literals turned into spaces (newlines kept), so
    that offsets and lines stay those of the file. A literal keeps its quotes."""
    def blank(m):
        body = m.group(0)
        if body.startswith(('"', "'")):
            return body[0] + re.sub(r'[^\n]', ' ', body[1:-1]) + body[-1]
        return re.sub(r'[^\n]', ' ', body)
    return CODE_NOISE.sub(blank, text)


PARENS = re.compile(r'[()]')


def closing(code, start):
    """The offset of the parenthesis that closes the one at start."""
    depth = 0
    for m in PARENS.finditer(code, start):
        depth += 1 if m.group(0) == '(' else -1
        if depth == 0:
            return m.start()
    return len(code)


def split_top(text, seps):
    """text cut at the separators that stand outside any brackets."""
    token = re.compile('[][(){}]|' + '|'.join(re.escape(sep) for sep in seps))
    parts, depth, last = [], 0, 0
    for m in token.finditer(text):
        t = m.group(0)
        if t in '([{':
            depth += 1
        elif t in ')]}':
            depth -= 1
        elif depth == 0:
            parts.append(text[last:m.start()])
            last = m.end()
    parts.append(text[last:])
    return parts


TEMPLATE_ARGS = re.compile(r'\b(static_cast|reinterpret_cast|const_cast|dynamic_cast|qobject_cast|qMax|qMin|'
                           r'qBound|duration_cast|std::\w+|Q[A-Z]\w*|\w+_cast)\s*<[^<>();]*>')


def comparisons(expr):
    """(left, operator, right) for each comparison at the top of expr's && and || parts."""
    expr = TEMPLATE_ARGS.sub(lambda m: m.group(1), expr)
    found = []
    for part in split_top(expr, ('&&', '||')):
        part = part.strip()
        while part.startswith('(') and closing(part, 0) == len(part) - 1:
            part = part[1:-1].strip()
        depth = 0
        for k, c in enumerate(part):
            if c in '([{':
                depth += 1
            elif c in ')]}':
                depth -= 1
            elif depth == 0 and c in '<>':
                if part[k:k + 2] in ('<<', '>>') or part[k - 1:k + 1] in ('<<', '>>', '->'):
                    continue
                op = part[k:k + 2] if part[k + 1:k + 2] == '=' else c
                found.append((part[:k], op, part[k + len(op):]))
                break
    return found


class Source:
    def __init__(self, path, rel):
        self.rel = rel
        with open(path, encoding='utf-8', errors='replace') as f:
            self.text = f.read()
        self.lines = self.text.split('\n')
        self.code = blank_code(self.text)
        self.assertions = None
        self.starts = [0]
        for line in self.lines:
            self.starts.append(self.starts[-1] + len(line) + 1)

    def line_of(self, offset):
        lo, hi = 0, len(self.starts) - 1
        while lo < hi:
            mid = (lo + hi + 1) // 2
            if self.starts[mid] <= offset:
                lo = mid
            else:
                hi = mid - 1
        return lo + 1

    def exempt(self, first, last=None):
        last = last or first
        for number in range(max(1, first - 1), last + 1):
            if MARKER.search(self.lines[number - 1]):
                return True
        return False


def assertions(src):
    """(macro, start offset, end offset, argument text) for each assertion."""
    if src.assertions is None:
        src.assertions = []
        for m in ASSERT.finditer(src.code):
            open_at = m.end() - 1
            close_at = closing(src.code, open_at)
            src.assertions.append((m.group(1), m.start(), close_at, src.code[open_at + 1:close_at]))
    return src.assertions


def statements(src):
    """(start, end, text, depth, terminator) of each statement: up to a ';' outside brackets, or a
    block's opening or closing brace. depth is the brace depth it stands at."""
    code = src.code
    out = []
    depth = paren = 0
    start = 0
    for m in re.finditer(r'[][();{}]', code):
        c, k = m.group(0), m.start()
        if c in '([':
            paren += 1
        elif c in ')]':
            paren = max(0, paren - 1)
        elif paren == 0:
            text = code[start:k]
            if text.strip() or c == '}':
                out.append((start + len(text) - len(text.lstrip()), k, text.strip(), depth, c))
            if c == '{':
                depth += 1
            elif c == '}':
                depth -= 1
            start = k + 1
    return out


TIME_POINT = re.compile(r'\b(currentMSecsSinceEpoch|currentSecsSinceEpoch|currentDateTime|currentDateTimeUtc|'
                        r'currentTime|steady_clock\s*::\s*now|high_resolution_clock\s*::\s*now)\s*\(\s*\)')
# Of a list of measured times: how many, not how long.
LIST_SIZE = r'\s*(?:\.|->)\s*(?:size|count|length|isEmpty)\s*\(\s*\)'


def uses(name, expr):
    """True when expr uses name's value (not the size of a list of that name)."""
    for m in re.finditer(r'\b%s\b' % re.escape(name), expr):
        # A member function by the same name (list.at(0) beside a variable `at`) is not it.
        if re.search(r'(\.|->)\s*$', expr[:m.start()]) and re.match(r'\s*\(', expr[m.end():]):
            continue
        if not re.match(LIST_SIZE, expr[m.end():]):
            return True
    return False


def elapsed_names(code):
    """(names that hold a measured time, names that hold a time point). A measured time is a value
    of elapsed(), a difference from a time point, or one computed from either; a list that such
    values are appended to holds measured times too."""
    names, points = set(), set()
    if not (ELAPSED_CALL.search(code) or TIME_POINT.search(code) or re.search(r'\bm?secsTo\s*\(', code)):
        return names, points
    assigned = [(m.group(1), m.group(2)) for m in re.finditer(r'(\w+)\s*(?:=(?!=)|\{)\s*([^;{}]*)', code)]
    appended = [(m.group(1), m.group(2)) for m in re.finditer(
        r'(\w+)\s*(?:(?:\.|->)\s*(?:append|push_back|prepend|insert|emplace_back)\s*\(|<<(?!\s*")\s*)([^;]*)', code)]
    for name, value in assigned:
        if TIME_POINT.search(value) and not ELAPSED_CALL.search(value):
            points.add(name)
    # Helpers that measure: double Ms(const QElapsedTimer& clock) { return clock.nsecsElapsed() / 1e6; }
    for m in re.finditer(r'\b(\w+)\s*\([^()]*\)\s*(?:const\s*)?\{\s*return\s+([^;{}]*);\s*\}', code):
        if ELAPSED_CALL.search(m.group(2)) or TIME_POINT.search(m.group(2)):
            names.add(m.group(1))
    changed = True
    while changed:
        changed = False
        for name, value in assigned + appended:
            if name in names or name in ('return', 'if', 'while'):
                continue
            if measured(value, names, points):
                names.add(name)
                changed = True
    return names, points


def measured(expr, names, points=()):
    if ELAPSED_CALL.search(expr) or re.search(r'\b(?:msecsTo|secsTo)\s*\(', expr):
        return True
    if any(uses(n, expr) for n in names):
        return True
    # A time point taken from another: now - start.
    return any(re.search(r'-\s*%s\b|\b%s\s*-' % (re.escape(p), re.escape(p)), expr) for p in points)


def find_elapsed_bounds(src, found_names):
    names, points = found_names
    # Bounds kept in a name: const int limitMs = 2000 * TimeFactor();
    scaled = {m.group(1) for m in re.finditer(r'(\w+)\s*(?:=(?!=)|\{)\s*([^;{}]*)', src.code)
              if SCALED.search(m.group(2))} if names or ELAPSED_CALL.search(src.code) else set()
    found = []
    for macro, start, end, args in assertions(src):
        if macro.startswith('QTRY_'):
            continue
        parts = split_top(args, (',',))
        exprs = parts[:1] if macro in ('QVERIFY', 'QVERIFY2') else parts[:2]
        for expr in exprs:
            for left, op, right in comparisons(expr):
                if op in ('<', '<='):
                    time, bound = left, right
                else:
                    time, bound = right, left
                if not measured(time, names, points) or measured(bound, names, points):
                    continue
                if SCALED.search(bound) or any(uses(n, bound) for n in scaled):
                    continue
                found.append((start, end, 'elapsed-upper-bound'))
                break
            else:
                continue
            break
    return found


def short_negated_wait(expr):
    """A negated wait whose time-out is a window for "nothing came". One scaled to the build, or of
    5 s and more, only gives up on a failure that ends it sooner (a refused connection)."""
    for m in NEGATED_WAIT.finditer(expr):
        open_at = m.end() - 1
        args = expr[open_at + 1:closing(expr, open_at)]
        if SCALED.search(args) or any(int(n) >= 5000 for n in re.findall(r'\b\d+\b', args)):
            continue
        return True
    return False


def find_qtry_timeouts(src):
    found = []
    for macro, start, end, args in assertions(src):
        if macro.startswith('QTRY_'):
            cond = split_top(args, (',',))[0]
            if WAIT_CALL.search(cond):
                found.append((start, end, 'qtry-timeout'))
                continue
        exprs = split_top(args, (',',))
        exprs = exprs[:1] if macro in ('QVERIFY', 'QVERIFY2') or macro.startswith('QTRY_V') else exprs[:2]
        hit = any(short_negated_wait(e) for e in exprs)
        if macro.startswith('QCOMPARE') and len(exprs) == 2 and exprs[1].strip() == 'false' \
                and WAIT_CALL.search(exprs[0]):
            hit = True
        if hit:
            found.append((start, end, 'negated-wait'))
    return found


def wait_helpers(code):
    """Functions of the file whose body is only a fixed wait (a Settle(ms))."""
    if not re.search(r'\{\s*(?:QTest::)?qWait\s*\(', code):
        return set()
    return {m.group(1) for m in re.finditer(
        r'\b(\w+)\s*\([^()]*\)\s*(?:const\s*)?\{\s*(?:QTest::)?qWait\s*\([^;]*\)\s*;\s*\}', code)}


def is_fixed_wait(text, helpers):
    if FIXED_WAIT.search(text):
        return True
    if helpers and re.match(r'^\s*(%s)\s*\(' % '|'.join(map(re.escape, sorted(helpers))), text):
        return True
    m = ELAPSED_LOOP.match(text)
    if m:
        cond = m.group(1)
        # A loop on elapsed time alone waits a time; one with another condition waits for it.
        if ELAPSED_CALL.search(cond) and '&&' not in cond and '||' not in cond and ';' not in cond:
            return True
    return False


def macro_args(text):
    """(macro, [arguments]) of an assertion statement, or (None, [])."""
    m = re.match(r'^(QTRY_\w+|QVERIFY2?|QCOMPARE)\s*\(', text)
    if not m:
        return None, []
    close_at = closing(text, m.end() - 1)
    return m.group(1), [a.strip() for a in split_top(text[m.end():close_at], (',',))]


def bare(expr):
    expr = expr.strip()
    while expr.startswith('(') and closing(expr, 0) == len(expr) - 1:
        expr = expr[1:-1].strip()
    return expr


def squeeze(expr):
    return re.sub(r'\s+', '', expr)


EMPTY_VALUE = re.compile(r'0[uUlL]*|q?u?int\d*\(0\)|qsizetype\(0\)|quint64\(0\)|false|Q\w+\(\)|\{\}')
# What the service, a spy or a stand-in recorded: a count of it at a fixed number says "no more".
RECORDED = re.compile(r'(Request|Sent|Posts|Puts|Gets|Deletes|Search|Feeds|Covers|Targets|Matching|Loads|'
                      r'Calls|calls|Heard|Notified|Uploads|Greetings|reports|received|Arrived|Held)')
POSITIVE = re.compile(r'\.\s*(isEmpty|isNull)\s*\(\s*\)$')


def nothing_check(text, spies, fresh):
    """True when text is an assertion that nothing (more) arrived: an empty record, a zero count, a
    negation, or a count of requests or signals at a fixed number (nothing more than that)."""
    macro, args = macro_args(text)
    if macro not in ('QVERIFY', 'QVERIFY2', 'QCOMPARE') or not args:
        return False
    if macro == 'QCOMPARE':
        if len(args) < 2:
            return False
        for x, y in ((args[0], args[1]), (args[1], args[0])):
            if EMPTY_VALUE.fullmatch(y) and not EMPTY_VALUE.fullmatch(x):
                return True
            if re.fullmatch(r'\d+[uUlL]*', y) and re.search(r'(\.\s*(size|count|length)\s*\(\s*\)|Count\s*\()', x):
                words = set(re.findall(r'\w+', x))
                if RECORDED.search(x) or words & (spies | fresh):
                    return True
        return False
    for part in split_top(args[0], ('&&',)):
        part = bare(part)
        if part.startswith('!') and not part.startswith('!='):
            if not POSITIVE.search(part):
                return True
        elif re.search(r'\.\s*isEmpty\s*\(\s*\)$', part) or re.search(r'(==|<=)\s*0$', part):
            return True
    return False


def subjects(text):
    """What a plain check looks at: QCOMPARE's first argument, QVERIFY's expression without its
    negation or comparison."""
    macro, args = macro_args(text)
    if not args:
        return []
    if 'COMPARE' in macro:
        return [squeeze(args[0])]
    out = []
    for part in split_top(args[0], ('&&', '||')):
        part = bare(part).lstrip('!').strip()
        part = re.split(r'==|!=|<=|>=|(?<![-<])<(?!<)|(?<![->])>(?!>)', part)[0]
        out.append(squeeze(bare(part)))
    # A bare name is a check that a pointer is there, not of a state that the wait changes.
    return [o for o in out if not re.fullmatch(r'\w+', o)]


def same_check(qtry, plain):
    """True when plain repeats the QTRY_* check qtry without its wait."""
    qm, qargs = macro_args(qtry)
    pm, pargs = macro_args(plain)
    if not qm or not pm or not qm.startswith('QTRY_'):
        return False
    kind = 'QCOMPARE' if 'COMPARE' in qm else 'QVERIFY'
    return kind == pm.rstrip('2') and [squeeze(a) for a in qargs[:2 if kind == 'QCOMPARE' else 1]] == \
        [squeeze(a) for a in pargs[:2 if kind == 'QCOMPARE' else 1]]


def find_wait_then_nothing(src):
    helpers = wait_helpers(src.code)
    spies = set(re.findall(r'\bQSignalSpy\s+(\w+)', src.code))
    stmts = statements(src)
    found = []
    for i, (start, end, text, depth, term) in enumerate(stmts):
        if term != ';' or not is_fixed_wait(text, helpers):
            continue
        # A settle before clearing the service's record.
        if i + 1 < len(stmts) and CLEAR.search(stmts[i + 1][2]) and stmts[i + 1][3] == depth:
            found.append((start, end, 'settle-before-clear', stmts[i + 1][0], stmts[i + 1][1]))
            continue
        # The waits for an event just before the fixed wait: a check after it that repeats one of
        # them says "nothing more came".
        before = [t for s_, e_, t, d, tm in stmts[max(0, i - LOOKAHEAD_STATEMENTS):i]
                  if d == depth and tm == ';' and t.startswith('QTRY_')]
        fresh = set()
        plain = []
        acted = False
        seen = 0
        hit = None
        for nstart, nend, ntext, ndepth, nterm in stmts[i + 1:]:
            if ndepth < depth or (nterm == '}' and ndepth <= depth):
                break  # the end of the wait's block
            if nterm == ';' and ntext.startswith('QTRY_'):
                # A check just before a wait for the same thing was "not yet".
                waited = set(subjects(ntext))
                for p_start, p_end, p_subjects in plain:
                    if waited & set(p_subjects):
                        hit = (p_start, p_end)
                        break
                break
            if EVENT_WAIT.search(ntext) or (nterm == ';' and is_fixed_wait(ntext, helpers)):
                break  # a wait for an event (or another wait, judged on its own) comes first
            if nterm != ';' or not (ntext.startswith(('QVERIFY', 'QCOMPARE', 'qInfo', 'qDebug'))
                                    or DECLARATION.match(ntext)):
                # The test acts again: what it checks next follows that, not the wait; only a
                # wait for what a check before it looked at can still show that check was "not yet".
                acted = True
            if nterm == ';' and not acted:
                m = re.match(r'^(?:const\s+)?(?:auto|[\w:<>]+)\s*[&*]?\s*(\w+)\s*=\s*(.*)', ntext, re.S)
                if m and re.search(r'Request|Sent|Posts|Targets|Bodies', m.group(2)):
                    fresh.add(m.group(1))
                if nothing_check(ntext, spies, fresh) or any(same_check(q, ntext) for q in before):
                    hit = (nstart, nend)
                    break
                if ntext.startswith(('QVERIFY', 'QCOMPARE')):
                    plain.append((nstart, nend, subjects(ntext)))
                seen += 1
            if seen >= LOOKAHEAD_STATEMENTS:
                break
        if hit:
            found.append((start, end, 'wait-then-nothing', hit[0], hit[1]))
    return found


def check_file(src):
    names = elapsed_names(src.code)
    findings = []
    for item in find_qtry_timeouts(src) + find_elapsed_bounds(src, names) + find_wait_then_nothing(src):
        start, end, kind = item[:3]
        first, last = src.line_of(start), src.line_of(end)
        if src.exempt(first, last):
            continue
        text = src.lines[first - 1].strip()
        if len(item) > 3:
            cfirst, clast = src.line_of(item[3]), src.line_of(item[4])
            if src.exempt(cfirst, clast):
                continue
            text += f'  ... {cfirst}: {src.lines[cfirst - 1].strip()}'
        findings.append((first, kind, text))
    return sorted(set(findings))


def scan(root):
    findings = []
    for folder in FOLDERS:
        base = os.path.join(root, folder)
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames[:] = sorted(d for d in dirnames if not d.startswith('.'))
            for name in sorted(filenames):
                if not name.endswith(SUFFIXES):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, root)
                for line, kind, text in check_file(Source(path, rel)):
                    findings.append(f'{rel}:{line}: {kind}: {text}')
    return findings


PLANTED = {
    'qtry-timeout': '''
    QTRY_VERIFY(socket.bytesAvailable() > 0 || !socket.waitForReadyRead(100));
''',
    'qtry-timeout ': '''
    QTRY_VERIFY(QTest::qWaitFor([&] { return done; }, 200) || done);
''',
    'negated-wait': '''
    QVERIFY(!spy.wait(300));
''',
    'negated-wait ': '''
    QVERIFY(ok || !QTest::qWaitFor([&] { return done; }, 300));
''',
    'elapsed-upper-bound': '''
    QVERIFY(clock.elapsed() < 1000);
''',
    'elapsed-upper-bound ': '''
    QVERIFY2(timer.elapsed() <= kLimitMs, qPrintable(QString::number(timer.elapsed())));
''',
    'elapsed-upper-bound  ': '''
    const qint64 took = clock.elapsed();
    QVERIFY(otherThing);
    QVERIFY(took < 500);
''',
    'elapsed-upper-bound   ': '''
    QCOMPARE(clock.elapsed() < 250, true);
''',
    'elapsed-upper-bound     ': '''
    stall.call = Ms(clock);
    QVERIFY2(first.call <= kMaxBlockMs, "unscaled");
''',
    'elapsed-upper-bound    ': '''
    times.append(clock.elapsed());
    QVERIFY(2000 > times.first());
''',
    'wait-then-nothing': '''
    QTest::qWait(300);
    QCOMPARE(service.RequestCount("POST", "/v1/messages"), 0);
''',
    'wait-then-nothing ': '''
    QTest::qWait(500);
    const auto requests = service.Requests();
    QVERIFY(requests.isEmpty());
''',
    'wait-then-nothing  ': '''
    QTest::qWait(200);
    QCOMPARE(spy.count(), 0);
''',
    'wait-then-nothing   ': '''
    spy.wait(200);
    QVERIFY(!dialog->isVisible());
''',
    'settle-before-clear': '''
    QTest::qWait(100);
    service.ClearRequests();
''',
}
# Sound forms: none of them is reported.
PLANTED_SOUND = '''
    QTRY_VERIFY(socket.bytesAvailable() > 0);
    QVERIFY(spy.wait(5000 * TimeFactor()));
    QVERIFY(clock.elapsed() >= 1000);
    QVERIFY(clock.elapsed() < 2000 * TimeFactor());
    const int limitMs = 3000 * TimeFactor();
    QVERIFY2(clock.elapsed() < limitMs, "scaled in its name");
    const qint64 first = clock.elapsed();
    const qint64 second = clock.elapsed();
    QVERIFY(first <= second);
    while (clock.elapsed() < 2000 && !done)
        QCoreApplication::processEvents();
    QTest::qWait(300);
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(service.RequestCount("POST", "/v1/messages"), 0);
    QVERIFY(WaitForRequestsBack());
    service.ClearRequests();
    QTest::qWait(50);
    QCOMPARE(model.rowCount(), 3);
'''


def self_test():
    errors = []
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, 'tests', 'planted'))
        os.makedirs(os.path.join(root, 'bench'))

        def write(name, body):
            with open(os.path.join(root, 'tests', 'planted', name), 'w') as f:
                f.write('double Ms(const QElapsedTimer& clock)\n{\n    return clock.nsecsElapsed() / 1e6;\n}\n\n'
                        'void TestPlanted::one()\n{\n' + body + '}\n')

        for n, (kind, body) in enumerate(PLANTED.items()):
            write(f'tst_planted{n}.cpp', body)
        write('tst_sound.cpp', PLANTED_SOUND)
        found = scan(root)
        for n, (kind, body) in enumerate(PLANTED.items()):
            mine = [f for f in found if f.startswith(f'tests/planted/tst_planted{n}.cpp:')]
            if [f.split(': ')[1] for f in mine] != [kind.strip()]:
                errors.append(f'planted {kind.strip()} (tst_planted{n}.cpp): reported {mine or "nothing"}')
        for f in found:
            if 'tst_sound.cpp' in f:
                errors.append(f'a sound form reported: {f}')

        # The marker, on the line or the line before, exempts each.
        for n, (kind, body) in enumerate(PLANTED.items()):
            lines = body.strip('\n').split('\n')
            for k, line in enumerate(lines):
                if re.search(r'qWait\(|\.wait\(|QTRY|QVERIFY|QCOMPARE', line) and not re.search(r'QVERIFY\(otherThing', line):
                    lines[k] = line + '  // wait-ok: planted'
                    break
            write(f'tst_planted{n}.cpp', '\n'.join(lines) + '\n')
        write('tst_before.cpp', '    // wait-ok: planted, on the line before\n    QVERIFY(clock.elapsed() < 1000);\n')
        write('tst_oncheck.cpp', '    QTest::qWait(200);\n    QCOMPARE(spy.count(), 0);  // wait-ok: planted, on the check\n')
        for f in scan(root):
            errors.append(f'reported despite its marker: {f}')
    for e in errors:
        print(e)
    print('self-test: ' + ('failed' if errors else f'{len(PLANTED)} planted faults found, markers honoured'))
    return 1 if errors else 0


def main(argv):
    if '--self-test' in argv:
        return self_test()
    listing = '--list' in argv
    rest = [a for a in argv if not a.startswith('--')]
    root = rest[0] if rest else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    findings = scan(root)
    for f in findings:
        print(f)
    if findings and not listing:
        print(f'{len(findings)} places that depend on the machine\'s speed (tools/check-test-waits.py '
              f'says what each kind means; a reviewed place is marked "// wait-ok: <why>")')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
