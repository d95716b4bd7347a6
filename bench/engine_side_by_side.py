#!/usr/bin/env python3
"""The whole program side by side with the bare engine (bench/bare_engine.c), both from the same build, in
one run; the bare engine both with the engine's defaults and set up as the program sets it up:

- start: from exec to the exit that the page's first external call causes (the program's CB_Exit, the bare
  engine's first script message), median of alternating runs;
- memory: the PSS of the program and every process it started (the engine's web and network processes),
  summed from /proc/<pid>/smaps_rollup, with the wizard page shown, median of alternating runs.

The program runs from a folder of its own with the bridge tests' recording libraries, so that nothing goes
onto the network. Other engine processes on the machine share the engine's libraries and lower both PSS
figures; the count of them is printed.

Usage: bench/engine_side_by_side.py [build-dir] [--mappings]
  --mappings  also prints, for one launch of each, the PSS of every process by mapping (as if alone)
Environment: SIDE_BY_SIDE_STARTS (runs of each, default 9), SIDE_BY_SIDE_MEMORY (default 7),
SIDE_BY_SIDE_SETTLE (seconds from start to the memory reading, default 4), SIDE_BY_SIDE_WAIT_ALONE (seconds
that each memory reading waits for other engine processes on the machine to end, default 20).
"""
import collections
import ctypes
import os
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
PR_SET_CHILD_SUBREAPER = 36
START_PAGE = '<!doctype html><meta charset="utf-8"><title>start</title><script>window.external.CB_Exit();</script>\n'


def descendants(root):
    parents = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                stat = Path(f"/proc/{entry}/stat").read_text()
            except OSError:
                continue
            parents[int(entry)] = int(stat[stat.rfind(")") + 2:].split()[1])
    tree, grew = {root}, True
    while grew:
        grew = False
        for pid, parent in parents.items():
            if parent in tree and pid not in tree:
                tree.add(pid)
                grew = True
    return tree


def comm(pid):
    try:
        return Path(f"/proc/{pid}/comm").read_text().strip()
    except OSError:
        return "?"


def pss_kib(pid):
    try:
        for line in Path(f"/proc/{pid}/smaps_rollup").read_text().splitlines():
            if line.startswith("Pss:"):
                return int(line.split()[1])
    except OSError:
        pass
    return 0


PAGE = 4096
PRESENT = 1 << 63
PFN_MASK = (1 << 55) - 1
CHUNK = 1 << 16  # bytes of page map read at once: 8192 pages


def frames(pid):
    """The physical frames of every page the process has in memory (page map; needs root), one entry for
    each mapping of it, each with the name of its mapping."""
    found = []
    try:
        maps = Path(f"/proc/{pid}/smaps").read_text().splitlines()
        pagemap = os.open(f"/proc/{pid}/pagemap", os.O_RDONLY)
    except OSError:
        return found
    try:
        ranges, current = [], None
        for line in maps:
            fields = line.split()
            if fields and "-" in fields[0] and ":" not in fields[0]:
                start, end = (int(x, 16) for x in fields[0].split("-"))
                current = [start, end, fields[5] if len(fields) > 5 else "[anon]"]
            elif fields and fields[0] == "Rss:" and int(fields[1]) > 0 and current:
                ranges.append(current)
        zero = bytes(CHUNK)
        for start, end, name in ranges:
            offset, stop = start // PAGE * 8, end // PAGE * 8
            while offset < stop:
                data = os.pread(pagemap, min(CHUNK, stop - offset), offset)
                offset += CHUNK
                if not data or data == zero[:len(data)]:
                    continue
                for (entry,) in struct.iter_unpack("<Q", data):
                    if entry & PRESENT and entry & PFN_MASK:
                        found.append((entry & PFN_MASK, name))
    finally:
        os.close(pagemap)
    return found


def pss_alone_kib(tree):
    """PSS of each process as if the tree were alone on the machine: a page counts shared only among the
    tree's own processes. Other engine processes and X servers on a shared machine map the same libraries,
    which lowers the kernel's PSS by however many there are at the time."""
    mapped = {pid: frames(pid) for pid in tree}
    users = collections.Counter()
    for pid, found in mapped.items():
        users.update({frame for frame, _ in found})
    if not users:
        return None
    by_mapping = {}
    for pid, found in mapped.items():
        totals = by_mapping[pid] = {}
        for frame, name in found:
            totals[name] = totals.get(name, 0) + PAGE / 1024 / users[frame]
    return by_mapping


def role(pid, root):
    if pid == root:
        return "program"
    name = comm(pid)
    return {"WebKitWebProces": "web", "WebKitNetworkPr": "network"}.get(name, name)


def other_engine_processes(ours):
    return sum(1 for entry in os.listdir("/proc") if entry.isdigit() and int(entry) not in ours
               and comm(entry).startswith("WebKit") and comm(entry) != "WebKitWebDriver")


def reap_all(timeout=15):
    """Waits until every process we (as subreaper) have is gone: the engine's processes end after their
    program; killed when they linger."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            if time.monotonic() > deadline:
                for child in descendants(os.getpid()) - {os.getpid()}:
                    try:
                        os.kill(child, signal.SIGKILL)
                    except ProcessLookupError:
                        pass
            time.sleep(0.005)


class Subject:
    def __init__(self, name, command, environment):
        self.name, self.command, self.environment = name, command, environment

    def start(self):
        return subprocess.Popen(self.command, env=self.environment, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)


def time_start(subject):
    begin = time.monotonic_ns()
    process = subject.start()
    # A plain blocking wait: Popen.wait with a timeout polls, and its sleeps of up to 50 ms would be timed.
    watchdog = threading.Timer(30, process.kill)
    watchdog.start()
    code = process.wait()
    elapsed = (time.monotonic_ns() - begin) / 1e6
    if not watchdog.is_alive():
        code = None
    watchdog.cancel()
    reap_all()
    if code != 0:
        raise RuntimeError(f"{subject.name} did not end through the page's first call (exit {code})")
    return elapsed


def wait_alone(limit):
    """Waits up to limit seconds for the machine to have no other engine process."""
    deadline = time.monotonic() + limit
    while other_engine_processes(set()) and time.monotonic() < deadline:
        time.sleep(0.2)


def read_memory(subject, settle, mappings=False):
    wait_alone(float(os.environ.get("SIDE_BY_SIDE_WAIT_ALONE", 20)))
    process = subject.start()
    time.sleep(settle)
    if process.poll() is not None:
        raise RuntimeError(f"{subject.name} ended before its memory was read (exit {process.returncode})")
    tree = descendants(process.pid)
    by_role, alone = {}, {}
    for pid in tree:
        key = role(pid, process.pid)
        by_role[key] = by_role.get(key, 0) + pss_kib(pid)
    others = other_engine_processes(tree)
    alone_by_mapping = pss_alone_kib(tree) or {}
    for pid, mappings_kib in alone_by_mapping.items():
        key = role(pid, process.pid)
        alone[key] = alone.get(key, 0) + sum(mappings_kib.values())
    detail = [mapping_lines(subject.name, role(pid, process.pid), alone_by_mapping.get(pid) or {})
              for pid in sorted(tree)] if mappings else []
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
    reap_all()
    return by_role, alone, others, detail


def mapping_lines(name, what, totals, top=int(os.environ.get("SIDE_BY_SIDE_TOP", 16))):
    """The process's PSS as if alone, by mapping (file, or [heap], [anon] ...), largest first."""
    ranked = sorted(totals.items(), key=lambda item: -item[1])
    return [f"{name} {what}, PSS as if alone by mapping: "
            + ", ".join(f"{Path(m).name} {kib / 1024:.1f}" for m, kib in ranked[:top])
            + f" MB; the rest {sum(k for _, k in ranked[top:]) / 1024:.1f} MB"]


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    mappings = "--mappings" in sys.argv[1:]
    if not os.environ.get("DISPLAY"):
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1024x768x24", sys.executable,
                               *sys.argv])
    # A session bus for the whole run, as a desktop has: without one, every launch would start a bus of its
    # own (and the accessibility bus with it) and count it in its start.
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable, *sys.argv])
    build = Path(args[0] if args else ROOT / "build").resolve()
    starts = int(os.environ.get("SIDE_BY_SIDE_STARTS", 9))
    memory_runs = int(os.environ.get("SIDE_BY_SIDE_MEMORY", 7))
    settle = float(os.environ.get("SIDE_BY_SIDE_SETTLE", 4))
    libc = ctypes.CDLL(None, use_errno=True)
    # The engine's processes outlive their program by a moment; as their reaper we can wait for them, so
    # that no run overlaps the next.
    libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)

    folder = Path(tempfile.mkdtemp(prefix="side-by-side-"))
    try:
        shutil.copy2(build / "bin" / "launara", folder)
        for name in ("webext", "res"):
            if (build / "bin" / name).exists():
                (folder / name).symlink_to(build / "bin" / name)
        for library in ("libSadp.so", "libHCNetSDK.so"):
            shutil.copy2(build / "tests" / "e2e" / "bridge-libs" / library, folder)
        home = folder / "home"
        home.mkdir()
        environment = dict(os.environ, HOME=str(home), XDG_CONFIG_HOME=str(home / "config"),
                           XDG_CACHE_HOME=str(home / "cache"), XDG_DATA_HOME=str(home / "data"))
        page = folder / "HTML" / "index.html"
        bare_engine = str(build / "bench" / "bare_engine")
        # Each: the figure's key, its label, the subject for the start and for the memory reading.
        subjects = [
            ("bare", "bare engine", Subject("bare engine", [bare_engine, str(page), "--exit-on-first-call"],
                                            environment), Subject("bare engine", [bare_engine, str(page)],
                                                                  environment)),
            ("set-up", "bare engine set up as the program",
             Subject("bare engine set up as the program",
                     [bare_engine, str(page), "--exit-on-first-call", "--program-settings"], environment),
             Subject("bare engine set up as the program", [bare_engine, str(page), "--program-settings"],
                     environment)),
            ("launara", "Launara", Subject("Launara", [str(folder / "launara")], environment),
             Subject("Launara", [str(folder / "launara")], environment)),
        ]
        labels = {key: label for key, label, _, _ in subjects}
        load_before = os.getloadavg()[0]

        def rotated(run):
            # Each subject runs first, second and last in turn.
            shift = run % len(subjects)
            return subjects[shift:] + subjects[:shift]

        (folder / "HTML").mkdir()
        page.write_text(START_PAGE)
        for _, _, starting, _ in subjects:
            time_start(starting)  # the page cache warm for each
        times = {key: [] for key in labels}
        for run in range(starts):
            for key, _, starting, _ in rotated(run):
                times[key].append(time_start(starting))
        median = {key: statistics.median(times[key]) for key in times}
        print(f"start, exec to the page's first external call to exit, median of {starts} alternating runs: "
              + ", ".join(f"{labels[key]} {median[key]:.0f} ms" for key in labels)
              + f"; ratio to the bare engine {median['launara'] / median['bare']:.2f} (target <= 1.00), to the "
              f"bare engine set up as the program {median['launara'] / median['set-up']:.2f}")
        for key in labels:
            print(f"start, every run, {labels[key]}: " + " ".join(f"{t:.0f}" for t in times[key]) + " ms")

        shutil.rmtree(folder / "HTML")
        shutil.copytree(ROOT / "HTML", folder / "HTML")
        readings = {key: [] for key in labels}
        alone_readings = {key: [] for key in labels}
        others = []
        for run in range(memory_runs):
            for key, _, _, showing in rotated(run):
                by_role, alone, seen, _ = read_memory(showing, settle)
                readings[key].append(by_role)
                alone_readings[key].append(alone)
                others.append(seen)

        def summarise(runs):
            totals = [sum(r.values()) / 1024 for r in runs]
            roles = sorted({k for r in runs for k in r})
            parts = {k: statistics.median(r.get(k, 0) / 1024 for r in runs) for k in roles}
            return statistics.median(totals), parts, totals

        for what, source in (("PSS", readings), ("PSS as if alone (shared only among its own processes)",
                                                   alone_readings)):
            if not all(all(r) for r in source.values()):
                continue
            summary = {key: summarise(source[key]) for key in source}
            for key in labels:
                total, parts, totals = summary[key]
                print(f"{what} with the wizard page shown, {labels[key]}, median of {memory_runs}: {total:.1f} MB ("
                      + ", ".join(f"{k} {v:.1f}" for k, v in parts.items()) + "; every run "
                      + " ".join(f"{t:.1f}" for t in totals) + ")")
            print(f"{what}, Launara {summary['launara'][0]:.1f} MB (target <= 150 MB): ratio to the bare engine "
                  f"{summary['launara'][0] / summary['bare'][0]:.2f}, to the bare engine set up as the program "
                  f"{summary['launara'][0] / summary['set-up'][0]:.2f}")
        print(f"machine during the run: {os.cpu_count()} cores, 1-minute load {load_before:.1f} at start and "
              f"{os.getloadavg()[0]:.1f} at end; memory read alone in {others.count(0)} of {len(others)} readings, "
              f"with at most {max(others)} other engine processes sharing the engine's libraries (they lower "
              "the figure)")
        if mappings:
            for _, _, _, showing in subjects:
                for lines in read_memory(showing, settle, mappings=True)[3]:
                    for line in lines:
                        print(line)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
