#!/usr/bin/env python3
"""Runs the test command (tools/test.sh) several times in a row and prints, for each run, how many
tests passed and which failed with their first failure line, then a total: a test that fails by
chance shows up here long before it fails CI.

    tools/suite-runs.py --runs 10                  # quiet machine
    tools/suite-runs.py --runs 5 --beside ../other # with a whole suite of another checkout running
                                                   # beside it, again and again, as load

    tools/suite-runs.py --runs 3 --cpus 2          # as a machine of two processors
    tools/suite-runs.py --runs 3 --cpus 2 --cpu-list 2,3   # beside another such run on 0,1
    tools/suite-runs.py --runs 2 --cpus 4 --jobs 8 # twice as many test jobs as processors
    tools/suite-runs.py --runs 1 --each 5          # every test five times, in a random order

--beside names another checkout (git clone . ../other): its own build folder, test homes and
ports, so the two suites share nothing but the machine (and the fixed-port lock, which they wait
for). It is built first, then its suite runs in a loop until the measured runs end; its own results
are listed after the table. Each run's log and CTest's JUnit report stay in build/suite-runs/.

--cpus N runs the whole test command (its build and its tests) under taskset on N processors (the
first N this process may use, or those of --cpu-list), and its build jobs follow (N; its test jobs
are the test command's default for N processors, one a processor and four at least), unless --jobs
says how many tests run at once. Two such runs side by side, each from its own
checkout and on processors of its own, are two machines of N processors. --each K runs every test
K times in a random order (CTest's --repeat until-fail:K --schedule-random, through
HOLVIK_CTEST_EXTRA): a test stops at its first failure, so none is hidden. An interrupt (Ctrl-C,
SIGTERM) stops the measured run and the suite beside, each with all its processes.
"""
import argparse
import datetime
import os
import re
import shlex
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


def stop_group(proc, wait=20):
    """Ends a process started in a session of its own, and every process of its group."""
    if proc is None or proc.poll() is not None:
        return
    for sig, grace in ((signal.SIGTERM, wait), (signal.SIGKILL, 5)):
        try:
            os.killpg(proc.pid, sig)
        except ProcessLookupError:
            return
        try:
            proc.wait(grace)
            return
        except subprocess.TimeoutExpired:
            pass


class Interrupted(Exception):
    """SIGINT or SIGTERM reached the script."""

    def __init__(self, signum):
        super().__init__(signum)
        self.signum = signum


class Started:
    """The processes of this script now under way (each in a session of its own), so that an
    interrupt can end them."""
    lock = threading.RLock()
    procs = set()
    stopping = False

    @classmethod
    def popen(cls, command, **kwargs):
        with cls.lock:
            if cls.stopping:
                raise KeyboardInterrupt
            proc = subprocess.Popen(command, start_new_session=True, **kwargs)
            cls.procs.add(proc)
        return proc

    @classmethod
    def wait(cls, proc):
        rc = proc.wait()
        with cls.lock:
            cls.procs.discard(proc)
        return rc

    @classmethod
    def run(cls, command, **kwargs):
        """subprocess.run(check=True) of a process that an interrupt ends."""
        rc = cls.wait(cls.popen(command, **kwargs))
        if rc != 0:
            raise subprocess.CalledProcessError(rc, command)

    @classmethod
    def stop_all(cls):
        with cls.lock:
            cls.stopping = True
            procs = list(cls.procs)
        for proc in procs:
            stop_group(proc)


def suite_command(checkout, cpu_list):
    command = ["bash", os.path.join(checkout, "tools", "test.sh")]
    return (["taskset", "-c", cpu_list] if cpu_list else []) + command


def run_suite(command, checkout, log_path, junit_path, env):
    env = dict(env)
    env["HOLVIK_CTEST_JUNIT"] = junit_path
    with open(log_path, "w") as log:
        # A session of its own: an interrupt ends the whole run (build, CTest, tests, display).
        return Started.wait(Started.popen(command, stdout=log, stderr=subprocess.STDOUT, env=env, cwd=checkout))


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
                try:
                    self.proc = Started.popen(suite_command(self.checkout, ""), stdout=log,
                                              stderr=subprocess.STDOUT, env=env, cwd=self.checkout)
                except KeyboardInterrupt:
                    break  # stopping: no new run
                rc = Started.wait(self.proc)
            if self.stopping.is_set():
                break
            total, failed = read_junit(junit)
            self.results.append((n, rc, total, failed))

    def stop(self):
        self.stopping.set()
        with Started.lock:
            proc = self.proc
        stop_group(proc)
        self.join(60)


def positive(text):
    try:
        value = int(text)
    except ValueError:
        raise argparse.ArgumentTypeError(f"not a whole number: {text!r}")
    if value < 1:
        raise argparse.ArgumentTypeError(f"must be 1 or more, not {value}")
    return value


def cpu_list(text):
    try:
        cpus = sorted({int(c) for c in text.split(",") if c.strip()})
    except ValueError:
        raise argparse.ArgumentTypeError(f"not a list of processor numbers such as 2,3: {text!r}")
    if not cpus:
        raise argparse.ArgumentTypeError("no processors given")
    return cpus


def choose_cpus(args, parser):
    """The processors of the runs (None: all), from --cpus and --cpu-list."""
    usable = sorted(os.sched_getaffinity(0))
    if args.cpu_list:
        unknown = [c for c in args.cpu_list if c not in usable]
        if unknown:
            parser.error(f"--cpu-list: processors {unknown} are not among those usable here {usable}")
        if args.cpus and args.cpus != len(args.cpu_list):
            parser.error(f"--cpus {args.cpus} but --cpu-list names {len(args.cpu_list)} processors")
        return args.cpu_list
    if args.cpus:
        if args.cpus > len(usable):
            parser.error(f"--cpus {args.cpus}: only {len(usable)} processors usable here")
        return usable[:args.cpus]
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=positive, default=10, help="how many runs (default 10)")
    parser.add_argument("--beside", help="another checkout whose whole suite runs beside, as load")
    parser.add_argument("--stop-on-failure", action="store_true", help="end after the first failed run")
    parser.add_argument("--cpus", type=positive, metavar="N",
                        help="run as a machine of N processors: the test command under taskset, N build jobs")
    parser.add_argument("--cpu-list", type=cpu_list, metavar="LIST",
                        help="the processors for --cpus, e.g. 2,3 (default: the first N usable)")
    parser.add_argument("--jobs", type=positive, metavar="J", help="tests at once (HOLVIK_TEST_JOBS)")
    parser.add_argument("--each", type=positive, metavar="K",
                        help="every test K times in a random order (--repeat until-fail:K --schedule-random)")
    parser.add_argument("--dry-run", action="store_true", help="print the command and settings of a run and end")
    args = parser.parse_args()

    env = dict(os.environ)
    cpus = choose_cpus(args, parser)
    cpu_text = ",".join(map(str, cpus)) if cpus else ""
    processors = len(cpus) if cpus else len(os.sched_getaffinity(0))
    settings = {}
    if cpus:
        settings["HOLVIK_JOBS"] = str(len(cpus))
    if args.jobs:
        settings["HOLVIK_TEST_JOBS"] = str(args.jobs)
    if args.each:
        settings["HOLVIK_CTEST_EXTRA"] = f"--repeat until-fail:{args.each} --schedule-random"
    # Only this script sets it: a value left in the caller's shell would change every run.
    env.pop("HOLVIK_CTEST_EXTRA", None)
    env.update(settings)
    command = suite_command(ROOT, cpu_text)
    build_jobs = env.get("HOLVIK_JOBS", str(processors))
    # tools/test.sh's default: a test a processor, and four at least.
    test_jobs = env.get("HOLVIK_TEST_JOBS", str(max(4, int(build_jobs))))

    build = env.get("HOLVIK_BUILD_DIR", os.path.join(ROOT, "build"))
    folder = os.path.join(build, "suite-runs")
    commit = subprocess.run(["git", "-C", ROOT, "rev-parse", "--short", "HEAD"], capture_output=True,
                            text=True).stdout.strip()
    dirty = subprocess.run(["git", "-C", ROOT, "status", "--porcelain", "--untracked-files=no"],
                           capture_output=True, text=True).stdout.strip()
    machine = (f"{processors} processor{'s' if processors != 1 else ''}" + (f" ({cpu_text}, under taskset)" if cpus else "")
               + f", {test_jobs} test jobs, {build_jobs} build jobs"
               + (f", each test {args.each} times in a random order" if args.each else ", each test once"))

    if args.dry_run:
        print(f"# {args.runs} runs, commit {commit}{' (with local changes)' if dirty else ''}, {machine}")
        print(" ".join(f"{k}={shlex.quote(v)}" for k, v in sorted(settings.items())) + (" " if settings else "")
              + "HOLVIK_CTEST_JUNIT=" + shlex.quote(os.path.join(folder, "run-N.xml")) + " "
              + " ".join(shlex.quote(c) for c in command))
        if args.beside:
            print(f"beside, again and again: {' '.join(suite_command(os.path.abspath(args.beside), ''))}")
        return 0

    os.makedirs(folder, exist_ok=True)
    beside = None

    def interrupted(signum, frame):
        # Only unwinds the main thread wherever it waits; the stopping comes below, outside the
        # handler (a wait for a process in here would wait behind the very wait it interrupted).
        signal.signal(signal.SIGINT, signal.SIG_IGN)
        signal.signal(signal.SIGTERM, signal.SIG_IGN)
        print(f"\ninterrupted ({signal.Signals(signum).name}): stopping the runs ...", file=sys.stderr, flush=True)
        raise Interrupted(signum)

    signal.signal(signal.SIGINT, interrupted)
    signal.signal(signal.SIGTERM, interrupted)

    try:
        if args.beside:
            other = os.path.abspath(args.beside)
            print(f"building the suite beside in {other} ...", flush=True)
            build_env = dict(os.environ)
            build_env.pop("HOLVIK_BUILD_DIR", None)
            build_env.pop("HOLVIK_CTEST_EXTRA", None)
            # Built before it starts, so that the measured runs have a suite beside them from the first.
            Started.run(["cmake", "-S", other, "-B", os.path.join(other, "build"), "-G", "Ninja"],
                        stdout=subprocess.DEVNULL, env=build_env)
            Started.run(["cmake", "--build", os.path.join(other, "build")], stdout=subprocess.DEVNULL, env=build_env)
            beside = Beside(other, folder, build_env)
            beside.start()
            time.sleep(20)  # its first tests under way before the first measured run

        print(f"# {args.runs} runs of tools/test.sh, {datetime.date.today()}, commit {commit}"
              f"{' (with local changes)' if dirty else ''}, {machine}"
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
            rc = run_suite(command, ROOT, os.path.join(folder, f"run-{n}.log"), junit, env)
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
        print(f"Total: {green} of {n} runs passed; {len(all_failed)} failed tests; {datetime.date.today()}, "
              f"commit {commit}, {machine}.")
        if beside:
            print(f"Beside: {len(beside.results)} whole runs finished during the measured runs:")
            for m, rc, total, failed in beside.results:
                print(f"  beside run {m}: {total - len(failed)}/{total} passed"
                      + "".join(f"\n    {name}: {line}" for name, line in failed))
        return 0 if green == n else 1
    except Interrupted as interrupt:
        # Ends what this script started (the measured run, the suite beside and their processes):
        # nothing runs on after an interrupt.
        if beside:
            beside.stopping.set()
        Started.stop_all()
        if beside:
            beside.join(60)
        return 128 + interrupt.signum


if __name__ == "__main__":
    sys.exit(main())
