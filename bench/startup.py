#!/usr/bin/env python3
"""Start-up time and resident memory of the game, headless (`make bench-startup`).

  bench/startup.py [build dir] [--runs N] [--breakdown]

- Start to MainMenu: the wall time of N runs of the headless app at a fixed step that end as soon as
  the main menu is the active scene (from the program's start to its exit, so teardown is counted
  too): median, fastest and slowest, and the median CPU time. Each run starts with a fresh data folder
  in TMPDIR (the stored settings and the analytics records are written with fsync, which on a busy
  disk can cost more than everything else: TMPDIR=/dev/shm leaves the disk out). With valgrind, the instructions of one such run (callgrind),
  which a loaded machine cannot skew.
- Resident memory: the peak resident set (the kernel's maxrss of the finished process) of those runs,
  and of one run of the whole chain of fifteen games (tests/scenarios/chain.txt).
- --breakdown (needs gdb): what is resident at the end of the chain, by mapping: the game's binary,
  each shared library, the heap, other anonymous memory.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from collections import Counter

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MENU_SCRIPT = "wait until scene MainMenu active within 600 frames\n"
CHAIN = os.path.join(ROOT, "tests", "scenarios", "chain.txt")


def app_command(app, data_dir, script):
    return [app, "--headless", "--fixed-delta", "0.0166667", "--seed", "1", "--data-dir", data_dir, "--script", script]


def run(command):
    """Wall milliseconds, CPU milliseconds and peak resident bytes of one run; fails loudly when the run
    fails."""
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = (time.perf_counter() - start) * 1000
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("startup: the run failed: " + " ".join(command))
    return elapsed, (usage.ru_utime + usage.ru_stime) * 1000, usage.ru_maxrss * 1024


def callgrind_instructions(command, work):
    out = os.path.join(work, "menu.cg")
    subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out] + command,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    with open(out) as f:
        for line in f:
            if line.startswith(("summary:", "totals:")):
                return int(line.split()[1])
    return None


GDB_SNAPSHOT = r"""
set pagination off
catch syscall exit_group
run
python
import gdb
pid = gdb.selected_inferior().pid
open("{out}", "w").write(open("/proc/%d/smaps" % pid).read())
end
kill
quit
"""


def breakdown(command, work, app):
    out = os.path.join(work, "smaps")
    script = os.path.join(work, "snapshot.gdb")
    with open(script, "w") as f:
        f.write(GDB_SNAPSHOT.format(out=out))
    subprocess.run(["gdb", "-q", "-batch", "-x", script, "--args"] + command,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if not os.path.exists(out):
        print("  (gdb could not stop the run at its exit)")
        return
    resident = Counter()
    name = None
    with open(out) as f:
        for line in f:
            header = re.match(r"^[0-9a-f]+-[0-9a-f]+ \S+ \S+ \S+ \S+\s*(.*)$", line)
            if header:
                name = header.group(1) or "[anonymous]"
                continue
            if line.startswith("Rss:"):
                resident[name] += int(line.split()[1]) * 1024
    total = sum(resident.values())
    libraries = {k: v for k, v in resident.items() if ".so" in os.path.basename(k)}
    print(f"  resident at the chain's end: {total / 1e6:.1f} MB, of which")
    print(f"    the game's binary            {resident[os.path.realpath(app)] / 1e6:6.1f} MB")
    print(f"    {len(libraries):3d} shared libraries         {sum(libraries.values()) / 1e6:6.1f} MB")
    print(f"    the heap                     {resident['[heap]'] / 1e6:6.1f} MB")
    other = total - resident[os.path.realpath(app)] - sum(libraries.values()) - resident["[heap]"]
    print(f"    other (thread stacks, anonymous maps) {other / 1e6:6.1f} MB")
    for lib, size in sorted(libraries.items(), key=lambda kv: -kv[1])[:12]:
        print(f"      {size / 1e6:5.2f} MB  {os.path.basename(lib)}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default=os.path.join(ROOT, "build", "release"))
    parser.add_argument("--runs", type=int, default=21)
    parser.add_argument("--breakdown", action="store_true")
    args = parser.parse_args()
    app = os.path.join(args.build, "app", "quillo")
    if not os.access(app, os.X_OK):
        sys.exit(f"startup: {app} not found; build it first (make build)")

    work = tempfile.mkdtemp(prefix="startup.")
    try:
        menu = os.path.join(work, "menu.txt")
        with open(menu, "w") as f:
            f.write(MENU_SCRIPT)
        data = os.path.join(work, "data")

        def fresh():
            shutil.rmtree(data, ignore_errors=True)
            return data

        run(app_command(app, fresh(), menu))  # warms the file cache
        times, cpu, peaks = [], [], []
        for _ in range(args.runs):
            ms, cpu_ms, peak = run(app_command(app, fresh(), menu))
            times.append(ms)
            cpu.append(cpu_ms)
            peaks.append(peak)
        print(f"Start to MainMenu, headless, {args.runs} runs: median {statistics.median(times):.1f} ms "
              f"(fastest {min(times):.1f}, slowest {max(times):.1f}); CPU time median {statistics.median(cpu):.1f} ms")
        if shutil.which("valgrind"):
            instructions = callgrind_instructions(app_command(app, fresh(), menu), work)
            if instructions:
                print(f"  {instructions:,} instructions (callgrind)")
        print(f"Peak resident at the main menu: {statistics.median(peaks) / 1e6:.1f} MB")
        _, _, chain_peak = run(app_command(app, fresh(), CHAIN))
        print(f"Peak resident over the whole chain: {chain_peak / 1e6:.1f} MB")
        if args.breakdown:
            if shutil.which("gdb"):
                breakdown(app_command(app, fresh(), CHAIN), work, app)
            else:
                print("  (the breakdown needs gdb: Debian's gdb package)")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
