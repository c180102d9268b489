#!/usr/bin/env python3
"""Finds test functions that depend on the order they run in: for each QtTest class of the suite it
lists the functions (<program> [class] -functions) and runs them, in one process each, in other
orders than their own:

    reverse   the last function first, the first last
    rotate    the first function moved to the end
    rows      every data row on its own, the last row of the last function first (asked for with
              --orders: data rows share state with the rows before them as functions do)

with the command, working directory and environment CTest gives the test (an empty home under
build/testhome/<test>, the display for the xvfb-labelled ones). A function that passes in the
class's own order but fails in another one inherits something from a function that ran before it
(a setting, a singleton's state, a file in the home, a timer of an object deleted late): for each
such failure the class's own order is run to confirm it passes, the failing order again to see
whether it fails every time, and the function's predecessors are halved until one function is
found that, run just before it, makes it fail (the one that leaks).

    tools/order-check.py                      # the whole suite, 6 tests at a time
    tools/order-check.py -R 'tst_chat' -j 2   # the tests whose names match
    tools/order-check.py -R tst_x --orders reverse --repeat 3
    tools/order-check.py --late-objects       # objects that outlive their test function

--late-objects runs each class once in its own order with HOLVIK_TEST_LATE_OBJECTS=1
(tests/support/LateObjects.h): every object of a test function that still gets a timer, a queued
call or its deferred deletion during a later function is listed (a window's timer, a reply, a
deleteLater that reaches the next test; singletons made during a test show up too). Nothing fails
there: the list is for reading.

initTestCase/cleanupTestCase are not listed (QtTest runs them around any list); a data-driven
function runs all its rows. The end-to-end tests and benchmarks (tst_e2e_*, smoke_bench_*) are left
out unless -E is given. The tests labelled xvfb need a display: without DISPLAY the script starts
one (tools/display.sh) and a session bus (dbus-run-session), as tools/test.sh does. Each failing
run's output stays in build/order-check/ (--out), with a summary in report.json there; the script
ends with 1 when a function depends on the order.
"""
import argparse
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SPECIAL = {"initTestCase", "cleanupTestCase", "init", "cleanup"}
# A request of one test reaching the next test's service: the fixture's own report (another cause).
LEFTOVER = re.compile(r"a request of .* (reached the service after its test had ended|was still being handled)")


class Test:
    def __init__(self, entry):
        self.name = entry["name"]
        self.command = entry["command"]
        props = {p["name"]: p["value"] for p in entry.get("properties", [])}
        self.cwd = props.get("WORKING_DIRECTORY", os.getcwd())
        self.env = dict(item.split("=", 1) for item in props.get("ENVIRONMENT", []))
        self.timeout = float(props.get("TIMEOUT", 300))
        self.labels = props.get("LABELS", [])
        self.locks = sorted(props.get("RESOURCE_LOCK", []))
        self.skip_code = props.get("SKIP_RETURN_CODE")

    def is_qtest(self):
        return any(os.path.basename(part).startswith(("tests_", "tst_")) for part in self.command)


class Runner:
    def __init__(self, out_dir):
        self.out_dir = out_dir
        self.locks = {}
        self.guard = threading.Lock()
        self.print_lock = threading.Lock()

    def lock(self, name):
        with self.guard:
            return self.locks.setdefault(name, threading.Lock())

    def run(self, test, args, label, extra_env=None):
        """(passed, failed functions, leftover reports, output) of one run of `test` with `args`."""
        env = dict(os.environ)
        env.update(test.env)
        env.update(extra_env or {})
        held = [self.lock(name) for name in test.locks]
        for lock in held:
            lock.acquire()
        try:
            try:
                proc = subprocess.run(test.command + ["-v1"] + args, cwd=test.cwd, env=env,
                                      stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                      timeout=test.timeout)
                output = proc.stdout.decode("utf-8", "replace")
                code = proc.returncode
            except subprocess.TimeoutExpired as e:
                output = (e.stdout or b"").decode("utf-8", "replace") + "\n(timed out)\n"
                code = -1
        finally:
            for lock in reversed(held):
                lock.release()
        if test.skip_code is not None and code == test.skip_code:
            raise RuntimeError(f"{test.name} was skipped (no display?)")
        failed, leftovers = parse(output)
        if code != 0 and not failed and not leftovers:
            failed = [last_entered(output) or "(the whole run)"]
        if code != 0:
            path = os.path.join(self.out_dir, f"{test.name}.{label}.log")
            with open(path, "w") as f:
                f.write("$ " + " ".join(shlex.quote(a) for a in test.command + args) + "\n" + output)
        return code == 0, failed, leftovers, output

    def say(self, text):
        with self.print_lock:
            print(text, flush=True)


def parse(output):
    """The functions that failed, as "function" or "function:row" (FAIL! or a crash in them), and the
    fixture's leftover reports."""
    failed = []
    leftovers = []
    for line in output.splitlines():
        m = re.match(r"^FAIL!\s*:\s*\S+?::(\w+)\((.*?)\)\s+(.*)$", line)
        if m:
            entry = m.group(1) + (":" + m.group(2) if m.group(2) else "")
            if LEFTOVER.search(m.group(3)):
                leftovers.append(line.strip())
            elif entry not in failed:
                failed.append(entry)
        elif line.startswith("FAIL!") and LEFTOVER.search(line):
            leftovers.append(line.strip())
    if "Totals:" not in output:
        last = last_entered(output)
        if last and last not in failed:
            failed.append(last)
    return failed, leftovers


def last_entered(output):
    names = re.findall(r"^INFO\s*:\s*\S+?::(\w+)\(.*?\)\s+entering", output, re.M)
    return names[-1] if names else None


def functions_of(runner, test):
    env = dict(os.environ)
    env.update(test.env)
    proc = subprocess.run(test.command + ["-functions"], cwd=test.cwd, env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, timeout=120)
    names = []
    for line in proc.stdout.decode("utf-8", "replace").splitlines():
        m = re.match(r"^(\w+)\(\)$", line.strip())
        if m and m.group(1) not in SPECIAL:
            names.append(m.group(1))
    if proc.returncode != 0 or not names:
        raise RuntimeError(f"{test.name}: -functions gave nothing: {proc.stdout[-300:]!r}")
    return names


def rows_of(test, functions):
    """Every function and data row as QtTest takes it on the command line: "function:row" or "function"."""
    env = dict(os.environ)
    env.update(test.env)
    proc = subprocess.run(test.command + ["-datatags"], cwd=test.cwd, env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, timeout=120)
    rows = []
    whole = set()  # functions with a row that the command line cannot name: run as a whole
    last = None
    for line in proc.stdout.decode("utf-8", "replace").splitlines():
        parts = line.split(" ", 2)
        if len(parts) < 2 or parts[1] not in functions:
            if last:  # the rest of a row name that holds a line break
                whole.add(last)
            continue
        if " __global__ " in line:
            continue
        last = parts[1]
        tag = parts[2] if len(parts) == 3 else None
        if tag is not None and (not tag or ":" in tag):
            whole.add(parts[1])
        rows.append(parts[1] + (":" + tag if tag else ""))
    named = []
    for row in rows:
        function = row.split(":", 1)[0]
        entry = function if function in whole else row
        if entry not in named:
            named.append(entry)
    return named


def culprit(runner, test, before, function):
    """A function (or row) of `before` that, run just before `function`, makes it fail (halving the
    list), or None when only several of them together do."""
    def fails_after(candidates):
        _, failed, _, _ = runner.run(test, candidates + [function], "narrow")
        return function in failed or function in [f.split(":", 1)[0] for f in failed]

    candidates = list(before)
    while len(candidates) > 1:
        half = len(candidates) // 2
        if fails_after(candidates[:half]):
            candidates = candidates[:half]
        elif fails_after(candidates[half:]):
            candidates = candidates[half:]
        else:
            return None
    return candidates[0] if candidates and fails_after(candidates) else None


def check(runner, test, orders, repeat, narrow):
    result = {"test": test.name, "functions": 0, "orders": {}, "findings": [], "errors": []}
    start = time.time()
    try:
        functions = functions_of(runner, test)
    except Exception as e:  # noqa: BLE001 - reported, the other tests go on
        result["errors"].append(str(e))
        return result
    result["functions"] = len(functions)
    if len(functions) < 2:
        return result
    made = {"reverse": functions[::-1], "rotate": functions[1:] + functions[:1]}
    if "rows" in orders:
        made["rows"] = rows_of(test, functions)[::-1]
    seen = set()
    in_order = None
    for name in orders:
        order = made[name]
        if tuple(order) in seen:
            continue
        seen.add(tuple(order))
        # A function order names functions; the rows order names rows.
        def entries(failed, order=order):
            return [f if f in order else f.split(":", 1)[0] for f in failed]

        for attempt in range(repeat):
            ok, failed, leftovers, _ = runner.run(test, order, f"{name}.{attempt}")
            failed = entries(failed)
            result["orders"].setdefault(name, []).append({"passed": ok, "failed": failed,
                                                          "leftovers": leftovers})
            if leftovers:
                result["errors"].append(f"{name}: leftover requests: " + " | ".join(leftovers[:3]))
            for function in failed:
                if any(f["function"] == function for f in result["findings"]):
                    continue
                if in_order is None:
                    in_order = runner.run(test, [], "inorder")
                alone = runner.run(test, [function], "alone")
                again = runner.run(test, order, f"{name}.again")
                position = order.index(function) if function in order else len(order)
                finding = {
                    "function": function, "order": name,
                    "passes_in_order": in_order[0] or function not in entries(in_order[1]),
                    "passes_alone": alone[0],
                    "fails_again": function in entries(again[1]),
                    "culprit": None,
                    "command": " ".join(shlex.quote(a) for a in test.command + order),
                }
                if narrow and finding["passes_alone"] and position > 0:
                    finding["culprit"] = culprit(runner, test, order[:position], function)
                result["findings"].append(finding)
    result["seconds"] = round(time.time() - start)
    status = "ORDER-DEPENDENT" if result["findings"] else ("error" if result["errors"] else "ok")
    runner.say(f"{test.name}: {status} ({len(functions)} functions, {result['seconds']} s)")
    for f in result["findings"]:
        runner.say(f"    {f['function']} fails in {f['order']} order; in own order "
                   f"{'passes' if f['passes_in_order'] else 'FAILS'}, alone "
                   f"{'passes' if f['passes_alone'] else 'FAILS'}, again "
                   f"{'fails' if f['fails_again'] else 'passes'}"
                   + (f"; after {f['culprit']}" if f["culprit"] else ""))
    for e in result["errors"]:
        runner.say(f"    {e}")
    return result


def late_objects(runner, test):
    """The objects of a test function that got events during a later one, in the class's own order."""
    result = {"test": test.name, "functions": 0, "orders": {}, "findings": [], "errors": [], "late": []}
    _, _, _, output = runner.run(test, [], "late", {"HOLVIK_TEST_LATE_OBJECTS": "1"})
    result["late"] = sorted({line.strip()[len("LATE-OBJECT: "):] for line in output.splitlines()
                             if line.startswith("LATE-OBJECT: ")})
    runner.say(f"{test.name}: {len(result['late'])} late objects")
    for line in result["late"]:
        runner.say(f"    {line}")
    return result


def relaunch_with_display():
    """Runs this script again under a display with a tray host and a session bus."""
    script = (f"source {shlex.quote(os.path.join(ROOT, 'tools', 'display.sh'))} && "
              "trap holvik_stop_display EXIT && holvik_start_display && "
              "export HOLVIK_REQUIRE_DISPLAY=1 HOLVIK_ORDER_CHECK_DISPLAY=1 && "
              "dbus-run-session -- \"$@\"")
    return subprocess.call(["bash", "-c", script, "order-check", sys.executable] + sys.argv)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(ROOT, "build"), help="the build folder")
    parser.add_argument("-j", type=int, default=6, help="tests checked at once")
    parser.add_argument("-R", default="", help="only the tests whose names match")
    parser.add_argument("-E", default=r"^(tst_e2e_|smoke_bench_)", help="leave out the tests whose names match")
    parser.add_argument("--orders", default="reverse,rotate", help="reverse, rotate and/or rows")
    parser.add_argument("--repeat", type=int, default=1, help="runs of each order")
    parser.add_argument("--no-narrow", action="store_true", help="do not look for the function that leaks")
    parser.add_argument("--late-objects", action="store_true",
                        help="list the objects that get events after their test function instead")
    parser.add_argument("--out", help="where the logs and the report go (default: <build>/order-check)")
    args = parser.parse_args()

    listing = json.loads(subprocess.run(["ctest", "--show-only=json-v1"], cwd=args.build, check=True,
                                        stdout=subprocess.PIPE).stdout)
    tests = [Test(e) for e in listing["tests"]]
    tests = [t for t in tests if t.is_qtest() and re.search(args.R, t.name)
             and not (args.E and re.search(args.E, t.name))]
    if not tests:
        print("no test matches", file=sys.stderr)
        return 2
    if not os.environ.get("HOLVIK_ORDER_CHECK_DISPLAY") and (
            not os.environ.get("DBUS_SESSION_BUS_ADDRESS")
            or (any("xvfb" in t.labels for t in tests) and not os.environ.get("DISPLAY"))):
        return relaunch_with_display()
    runtime = tempfile.mkdtemp(prefix="order-check-")
    os.environ.setdefault("XDG_RUNTIME_DIR", runtime)
    out_dir = args.out or os.path.join(args.build, "order-check")
    os.makedirs(out_dir, exist_ok=True)
    for old in os.listdir(out_dir):
        os.remove(os.path.join(out_dir, old))
    runner = Runner(out_dir)
    orders = [o for o in args.orders.split(",") if o]
    start = time.time()
    if args.late_objects:
        print(f"{len(tests)} tests, late objects, {args.j} at a time", flush=True)
        job = lambda t: late_objects(runner, t)  # noqa: E731
    else:
        print(f"{len(tests)} tests, orders {', '.join(orders)}, {args.j} at a time", flush=True)
        job = lambda t: check(runner, t, orders, args.repeat, not args.no_narrow)  # noqa: E731
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.j) as pool:
        results = list(pool.map(job, tests))
    with open(os.path.join(out_dir, "report.json"), "w") as f:
        json.dump(results, f, indent=1)
    findings = [(r["test"], f) for r in results for f in r["findings"]]
    errors = [(r["test"], e) for r in results for e in r["errors"]]
    print(f"\n{len(tests)} tests checked in {round(time.time() - start)} s: "
          f"{len(findings)} order-dependent functions, {len(errors)} other problems")
    for test, f in findings:
        print(f"  {test}::{f['function']} ({f['order']}"
              + ("" if f["passes_in_order"] else ", fails in its own order too")
              + ("" if f["passes_alone"] else ", fails alone too")
              + ("" if f["fails_again"] else ", failed once of two")
              + (f", after {f['culprit']}" if f["culprit"] else "") + ")")
        print(f"      {f['command']}")
    for test, e in errors:
        print(f"  {test}: {e}")
    late = [(r["test"], line) for r in results for line in r.get("late", [])]
    if args.late_objects:
        print(f"{len(late)} late objects in {len({t for t, _ in late})} tests (listed above, and in report.json)")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
