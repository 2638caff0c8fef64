#!/usr/bin/env python3
"""cross_build_test.py NATIVE NODE_RUNNER RECORDS OUTDIR

Plays every recorded run in RECORDS (tests/crossbuild/*.txt: a runner script whose `#: args`
line holds the command line) with the native headless runner and with the web build's runner
under Node.js, and checks that the two print byte-identical state lines. Prints one table row per
run: frames, identical or not, the time each took. For a run that differs, names the first line
(its frame) and the first field that differs, with both values.

Together the runs must show every power mode, rescued penguins, a revive and level-ups, so the
table keeps covering the game's paths when the records change.

Without a Node runner (NODE_RUNNER missing) the test is skipped (status 77), unless
PS_REQUIRE_WEB=1 is set (CI sets it after its web build): then that is a failure.
"""
import concurrent.futures
import glob
import json
import os
import shlex
import shutil
import subprocess
import sys
import time

SKIP = 77
POWER_MODES = {"JumpUpwards", "Reverse", "ChangeToLava", "IceCavePortal"}


def record_args(path):
    for line in open(path, encoding="utf-8"):
        if line.startswith("#: args "):
            return shlex.split(line[len("#: args "):])
    raise SystemExit(f"{path}: no '#: args' line naming the run's command line")


def play(command, out_path):
    """Runs one build on one record; returns (seconds, exit status, standard error)."""
    start = time.monotonic()
    proc = subprocess.run(command + ["--out", out_path], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, timeout=900)
    return time.monotonic() - start, proc.returncode, proc.stderr.decode("utf-8", "replace")


def first_difference(native_lines, node_lines):
    """(frame, field, native value, node value) of the first differing line."""
    for a, b in zip(native_lines, node_lines):
        if a == b:
            continue
        try:
            da, db = json.loads(a), json.loads(b)
        except ValueError:
            return "?", "(not JSON)", a[:80], b[:80]
        for key in da:
            if da.get(key) != db.get(key):
                va, vb = da.get(key), db.get(key)
                if isinstance(va, dict) and isinstance(vb, dict):  # name the inner field too
                    for inner in va:
                        if va.get(inner) != vb.get(inner):
                            return da.get("frame"), f"{key}.{inner}", va.get(inner), vb.get(inner)
                return da.get("frame"), key, va, vb
        return da.get("frame"), "(formatting)", a[:80], b[:80]
    return "end", "(line count)", len(native_lines), len(node_lines)


def main():
    if len(sys.argv) != 5:
        raise SystemExit(__doc__)
    native, node_runner, records, out = sys.argv[1:]
    node = shutil.which("node") or shutil.which("nodejs")
    if not os.path.isfile(node_runner) or not node:
        why = f"no Node runner at {node_runner} (scripts/web --build makes it)" if node else "no node program"
        if os.environ.get("PS_REQUIRE_WEB") == "1":
            print(f"FAIL: PS_REQUIRE_WEB=1 but {why}")
            return 1
        print(f"skipped: {why}")
        return SKIP
    paths = sorted(glob.glob(os.path.join(records, "*.txt")))
    if not paths:
        print(f"FAIL: no records in {records}")
        return 1
    os.makedirs(out, exist_ok=True)

    def run(path):
        name = os.path.splitext(os.path.basename(path))[0]
        args = ["--headless"] + record_args(path) + ["--script", path]
        native_out = os.path.join(out, name + ".native.txt")
        node_out = os.path.join(out, name + ".node.txt")
        t_native, s_native, e_native = play([native] + args, native_out)
        t_node, s_node, e_node = play([node, node_runner] + args, node_out)
        return name, native_out, node_out, (t_native, s_native, e_native), (t_node, s_node, e_node)

    jobs = max(1, min(4, os.cpu_count() or 1))
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        results = list(pool.map(run, paths))

    failures = []
    seen_powers, rescued, revived, top_level = set(), 0, False, 0
    print(f"{'run':<8} {'frames':>7}  {'identical':<9} {'native s':>9} {'node s':>8}")
    for name, native_out, node_out, (t_native, s_native, e_native), (t_node, s_node, e_node) in results:
        native_lines = open(native_out, encoding="utf-8").read().splitlines() if os.path.exists(native_out) else []
        node_lines = open(node_out, encoding="utf-8").read().splitlines() if os.path.exists(node_out) else []
        same = s_native == 0 and s_node == 0 and native_lines == node_lines and native_lines
        frames = json.loads(native_lines[-1])["frame"] if native_lines else 0
        print(f"{name:<8} {frames:>7}  {'yes' if same else 'NO':<9} {t_native:>9.1f} {t_node:>8.1f}")
        if s_native != 0 or s_node != 0:
            failures.append(f"{name}: exit status native {s_native}, node {s_node}\n"
                            f"  native: {e_native.strip()[-400:]}\n  node: {e_node.strip()[-400:]}")
            continue
        if not same:
            frame, field, a, b = first_difference(native_lines, node_lines)
            failures.append(f"{name}: first difference at frame {frame}, {field}: native {a!r}, node {b!r}")
        for line in native_lines:
            d = json.loads(line)
            seen_powers.add(d["power"])
            rescued = max(rescued, d["active"].get("MiniPenguin", 0))
            revived = revived or bool(d["ui"].get("ResumeCountdown", {}).get("active"))
            top_level = max(top_level, d["level"])
    missing = sorted(POWER_MODES - seen_powers)
    if missing:
        failures.append(f"the runs never show the power modes {', '.join(missing)}")
    if rescued == 0:
        failures.append("the runs never rescue a penguin")
    if not revived:
        failures.append("the runs never revive")
    if top_level < 2:
        failures.append("the runs never level up")
    for f in failures:
        print("FAIL: " + f)
    identical = sum(1 for r in results if open(r[1]).read() == open(r[2]).read()) if results else 0
    print(f"{identical} of {len(results)} runs byte-identical; powers {sorted(seen_powers)}, most rescued "
          f"{rescued}, a revive {'seen' if revived else 'missing'}, top level {top_level}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
