#!/usr/bin/env python3
"""Runs the test command (tools/test.sh) several times in a row and prints, for each run, how many
tests passed and which failed with their first failure line, then a total: a test that fails by
chance shows up here long before it fails CI.

    tools/suite-runs.py --runs 10                  # quiet machine
    tools/suite-runs.py --runs 5 --beside ../other # with a whole suite of another checkout running
                                                   # beside it, again and again, as load

--beside names another checkout (git clone . ../other): its own build folder, test homes and
ports, so the two suites share nothing but the machine (and the fixed-port lock, which they wait
for). It is built first, then its suite runs in a loop until the measured runs end; its own results
are listed after the table. Each run's log and CTest's JUnit report stay in build/suite-runs/.
"""
import argparse
import datetime
import os
import re
import signal
import subprocess
import sys
import threading
import time
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def load_average():
    with open("/proc/loadavg") as f:
        return float(f.read().split()[0])


def first_failure(output):
    """The first line of a test's output that tells what failed."""
    lines = (output or "").splitlines()
    for pattern in (r"^FAIL!", r"^\s*(QFATAL|QWARN.*fatal)", r"(Segmentation|Abort|Timeout|sanitizer)",
                    r"(?i)error"):
        for i, line in enumerate(lines):
            if re.search(pattern, line):
                # QtTest puts the place on the next line ("   Loc: [file(line)]").
                nxt = lines[i + 1].strip() if i + 1 < len(lines) and "Loc:" in lines[i + 1] else ""
                return (line.strip() + (" " + nxt if nxt else ""))[:300]
    return (lines[-1].strip() if lines else "(no output)")[:300]


def read_junit(path):
    """(total, failed: [(name, line)]) from CTest's JUnit report."""
    if not os.path.exists(path):
        return 0, []
    root = ET.parse(path).getroot()
    total = 0
    failed = []
    for case in root.iter("testcase"):
        total += 1
        status = case.get("status", "")
        failure = case.find("failure")
        if failure is None and status not in ("fail", "failed"):
            continue
        out = case.findtext("system-out") or ""
        if failure is not None and failure.get("message"):
            out += "\n" + failure.get("message")
        failed.append((case.get("name"), first_failure(out)))
    return total, failed


def run_suite(checkout, log_path, junit_path, env):
    env = dict(env)
    env["HOLVIK_CTEST_JUNIT"] = junit_path
    with open(log_path, "w") as log:
        proc = subprocess.run(["bash", os.path.join(checkout, "tools", "test.sh")], stdout=log,
                              stderr=subprocess.STDOUT, env=env, cwd=checkout)
    return proc.returncode


class Beside(threading.Thread):
    """The other checkout's suite, again and again until stopped."""

    def __init__(self, checkout, folder, env):
        super().__init__(daemon=True)
        self.checkout, self.folder, self.env = checkout, folder, env
        self.stopping = threading.Event()
        self.results = []
        self.proc = None

    def run(self):
        n = 0
        while not self.stopping.is_set():
            n += 1
            junit = os.path.join(self.folder, f"beside-{n}.xml")
            env = dict(self.env, HOLVIK_CTEST_JUNIT=junit)
            with open(os.path.join(self.folder, f"beside-{n}.log"), "w") as log:
                self.proc = subprocess.Popen(["bash", os.path.join(self.checkout, "tools", "test.sh")],
                                             stdout=log, stderr=subprocess.STDOUT, env=env,
                                             cwd=self.checkout, start_new_session=True)
                rc = self.proc.wait()
            if self.stopping.is_set():
                break
            total, failed = read_junit(junit)
            self.results.append((n, rc, total, failed))

    def stop(self):
        self.stopping.set()
        if self.proc and self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGTERM)
        self.join(60)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--beside", help="another checkout whose whole suite runs beside, as load")
    parser.add_argument("--stop-on-failure", action="store_true", help="end after the first failed run")
    args = parser.parse_args()

    env = dict(os.environ)
    build = env.get("HOLVIK_BUILD_DIR", os.path.join(ROOT, "build"))
    folder = os.path.join(build, "suite-runs")
    os.makedirs(folder, exist_ok=True)
    commit = subprocess.run(["git", "-C", ROOT, "rev-parse", "--short", "HEAD"], capture_output=True,
                            text=True).stdout.strip()
    dirty = subprocess.run(["git", "-C", ROOT, "status", "--porcelain", "--untracked-files=no"],
                           capture_output=True, text=True).stdout.strip()

    beside = None
    if args.beside:
        other = os.path.abspath(args.beside)
        print(f"building the suite beside in {other} ...", flush=True)
        build_env = dict(env)
        build_env.pop("HOLVIK_BUILD_DIR", None)
        # Built before it starts, so that the measured runs have a suite beside them from the first.
        subprocess.run(["cmake", "-S", other, "-B", os.path.join(other, "build"), "-G", "Ninja"],
                       stdout=subprocess.DEVNULL, env=build_env, check=True)
        subprocess.run(["cmake", "--build", os.path.join(other, "build")], stdout=subprocess.DEVNULL,
                       env=build_env, check=True)
        beside = Beside(other, folder, build_env)
        beside.start()
        time.sleep(20)  # its first tests under way before the first measured run

    print(f"# {args.runs} runs of tools/test.sh, {datetime.date.today()}, commit {commit}"
          f"{' (with local changes)' if dirty else ''}, {os.cpu_count()} processors"
          f"{', a whole suite of ' + args.beside + ' running beside' if beside else ''}")
    print()
    print("| run | started | minutes | load (1 min) at the end | passed | failed: first failure line |")
    print("|---|---|---|---|---|---|")
    all_failed = []
    green = 0
    for n in range(1, args.runs + 1):
        started = datetime.datetime.now()
        junit = os.path.join(folder, f"run-{n}.xml")
        if os.path.exists(junit):
            os.remove(junit)
        rc = run_suite(ROOT, os.path.join(folder, f"run-{n}.log"), junit, env)
        minutes = (datetime.datetime.now() - started).total_seconds() / 60
        total, failed = read_junit(junit)
        if rc != 0 and not failed:
            failed = [("(the test command)", f"ended with {rc} (see {folder}/run-{n}.log)")]
        green += 0 if failed else 1
        all_failed += [(n, name, line) for name, line in failed]
        text = "<br>".join(f"`{name}`: {line}" for name, line in failed) or "none"
        print(f"| {n} | {started:%H:%M} | {minutes:.1f} | {load_average():.2f} | "
              f"{total - len(failed)}/{total} | {text} |", flush=True)
        if failed and args.stop_on_failure:
            break
    if beside:
        beside.stop()
    print()
    print(f"Total: {green} of {n} runs passed; {len(all_failed)} failed tests.")
    if beside:
        print(f"Beside: {len(beside.results)} whole runs finished during the measured runs:")
        for m, rc, total, failed in beside.results:
            print(f"  beside run {m}: {total - len(failed)}/{total} passed"
                  + "".join(f"\n    {name}: {line}" for name, line in failed))
    return 0 if green == n else 1


if __name__ == "__main__":
    sys.exit(main())
