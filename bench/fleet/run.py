#!/usr/bin/python3
"""Fleet benchmark: one unattended run of tellaris-cli against a simulated fleet, for every pair of
MAXCONNECTIONS and reply delay asked for. For each run it records wall time, CPU time and peak memory
(/usr/bin/time -v), checks that every logger ended "OK" and that every full day in each logger's
memory became its DF and MA file, and compares the wall time with the pacing bound of the run loop
and with an ideal client (ideal_client.py) that holds the same conversations without pacing.

    bench/fleet/run.py [--loggers 1000] [--connections 5,20,100] [--delays 0,200] [--clock-set]
                       [--parallel 1] [--build build]

Every logger holds 50 days of 30-minute intervals (38,900 bytes) in a 64 KB memory (65535 bytes).

Results go to out/fleet/<run>/result.json and a table on standard output. Only the standard library."""

import argparse
import concurrent.futures
import datetime
import json
import math
import os
import pathlib
import re
import shutil
import signal
import subprocess
import sys
import time

REPO = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "bench"))
import pacing_model  # noqa: E402
IDEAL = pathlib.Path(__file__).with_name("ideal_client.py")
PYTHON = "/usr/bin/python3"

STARTUP_WAIT_S = 2.0       # start-up keeps its 2 seconds before the run begins
CLOCK_SET_VISITS = 4       # steps 7-10: set the clock, its acknowledge, the clock again and its reply


def pacing_bound(loggers, connections, delay_ms, memsize, clock_set):
    """The wall time start-up and the run loop's pacing allow (bench/pacing_model.py). Setting the clock
    adds four visits to every session, whose pauses add up on the one thread; its half second is waited
    out by the session itself while the others go on, so it adds nothing here."""
    blocks = math.ceil(memsize / 512)
    probe = 512 * blocks + 511 <= 65535
    seconds, passes, visits = pacing_model.pacing_seconds(loggers, connections, delay_ms, blocks, probe)
    seconds += STARTUP_WAIT_S
    if clock_set:
        seconds += loggers * CLOCK_SET_VISITS * 0.002
        visits += loggers * CLOCK_SET_VISITS
    return seconds, passes, visits


def parse_time_v(text):
    def field(name):
        m = re.search(r"^\s*" + re.escape(name) + r": (.*)$", text, re.M)
        return m.group(1).strip() if m else None
    wall = field("Elapsed (wall clock) time (h:mm:ss or m:ss)")
    parts = [float(p) for p in wall.split(":")] if wall else []
    wall_s = sum(p * 60 ** i for i, p in enumerate(reversed(parts))) if parts else None
    return {
        "time_wall_s": wall_s,
        "user_s": float(field("User time (seconds)") or 0),
        "sys_s": float(field("System time (seconds)") or 0),
        "peak_rss_mb": round(int(field("Maximum resident set size (kbytes)") or 0) / 1024, 1),
    }


def wait_for_ready(sim, out_file, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if sim.poll() is not None:
            return False
        if re.search(r"^ready$", out_file.read_text(), re.M):
            return True
        time.sleep(0.1)
    return False


def stop(process):
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(30)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def check_outcomes(cli_out, names):
    """The last outcome line per location, "NAME ...: OUTCOME (...)", from the console's output."""
    last = {}
    for line in cli_out.splitlines():
        m = re.match(r"^(Simulated logger \d+)\b.*: (OK|-|FAILED|FOUT)( \(|$)", line)
        if m:
            last[m.group(1)] = m.group(2)
    not_ok = sorted((n for n in names if last.get(n) != "OK"), key=lambda n: int(n.split()[-1]))
    return not_ok, last


def check_files(folder, codes, days, today):
    """Every full day before today must be one DF and one MA file, in the backup folder of its code and
    in the data folder."""
    expected = {(today - datetime.timedelta(days=back)).strftime("%y%m%d") for back in range(1, days)}
    data_names = set(os.listdir(folder / "data"))
    missing = []
    for code in codes:
        backup = folder / "backup" / code
        names = set(os.listdir(backup)) if backup.is_dir() else set()
        for prefix in ("DF", "MA"):
            want = {f"{prefix}{d}.{code}" for d in expected}
            lost = (want - names) | (want - data_names)
            if lost:
                missing.append(f"{code}: {len(lost)} {prefix} files missing")
    return len(expected), missing


def start_sim(args, build, folder, delay_ms, write_config):
    """A fleet of the benchmark's loggers; returns the process once every listener is up."""
    folder.mkdir(parents=True, exist_ok=True)
    cmd = [str(build / "bin/tellaris-sim"), "--loggers", str(args.loggers), "--base-port", "0",
           "--days", str(args.days), "--interval", str(args.interval), "--memsize", str(args.memsize),
           "--delay-ms", str(delay_ms)] + (["--write-config", str(write_config)] if write_config else [])
    with open(folder / "sim.out", "w") as so, open(folder / "sim.err", "w") as se:
        sim = subprocess.Popen(cmd, stdout=so, stderr=se)
    if not wait_for_ready(sim, folder / "sim.out", 120):
        stop(sim)
        raise RuntimeError(f"{folder}: the simulator did not start: {(folder / 'sim.err').read_text()}")
    return sim


def run_one(args, connections, delay_ms):
    name = f"{args.loggers}-loggers-{connections}-connections-{delay_ms}ms" + ("-clock" if args.clock_set else "")
    folder = args.out / name
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    build = args.build.resolve()
    sim_out = folder / "sim.out"
    set_clock = args.clock_set
    sims = []
    try:
        sims.append(start_sim(args, build, folder, delay_ms, folder))
        # The ideal client talks to a fleet of its own at the same time.
        ideal_folder = folder / "ideal"
        ideal_run = None
        if not args.skip_ideal:
            sims.append(start_sim(args, build, ideal_folder, delay_ms, None))
            ideal_run = subprocess.Popen([PYTHON, str(IDEAL), "--sim-out", str(ideal_folder / "sim.out"),
                                          "--connections", str(connections)] + ([] if set_clock else ["--no-clock-set"]),
                                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

        with open(folder / "Tellaris.ini", "a") as ini:
            ini.write(f"[BENCH]\nMAXCONNECTIONS={connections}\nREDIAL=1\n")
        book = folder / "Orvelle.ini"
        book.write_text(re.sub(r"^TIMESYNC=.*$", f"TIMESYNC={1 if set_clock else 0}", book.read_text(), flags=re.M))
        codes, names = [], []
        for m in re.finditer(r"^logger (\d+) \S+ code (\d+)$", sim_out.read_text(), re.M):
            names.append(f"Simulated logger {m.group(1)}")
            codes.append(m.group(2))
        settings = (folder / "Tellaris.ini").read_text()
        rx_timeout = int(re.search(r"^RXTIMEOUT=(\d+)", settings, re.M).group(1))

        today = datetime.date.today()
        started_at = datetime.datetime.now().isoformat(timespec="seconds")
        env = dict(os.environ, TELLARIS_HOME=str(folder))
        started = time.monotonic()
        with open(folder / "cli.out", "w") as co, open(folder / "cli.err", "w") as ce:
            status = subprocess.run(["/usr/bin/time", "-v", "-o", str(folder / "time.txt"),
                                     str(build / "bin/tellaris-cli"), "/A"], env=env, stdout=co, stderr=ce).returncode
        measured = time.monotonic() - started
        usage = parse_time_v((folder / "time.txt").read_text())

        not_ok, _ = check_outcomes((folder / "cli.out").read_text(), names)
        days_expected, missing = check_files(folder, codes, args.days, today)

        ideal = None
        if ideal_run:
            out, err = ideal_run.communicate()
            ideal = json.loads(out) if ideal_run.returncode == 0 else {"error": err}
    finally:
        for sim in sims:
            stop(sim)

    bound_s, passes, visits = pacing_bound(args.loggers, connections, delay_ms, args.memsize, set_clock)
    result = {
        "run": name, "started": started_at, "loggers": args.loggers, "connections": connections, "delay_ms": delay_ms,
        "days": args.days, "interval_min": args.interval, "memsize": args.memsize, "rxtimeout_s": rx_timeout,
        "clock_set": set_clock, "exit_status": status, "wall_s": round(measured, 1), **usage,
        "cpu_percent_of_wall": round(100 * (usage["user_s"] + usage["sys_s"]) / measured, 2),
        "not_ok": not_ok, "full_days_per_logger": days_expected, "files_missing": missing,
        "pacing_bound_s": round(bound_s, 1), "pacing_passes": passes, "pacing_visits": visits,
        "ideal": ideal,
    }
    (folder / "result.json").write_text(json.dumps(result, indent=2) + "\n")
    if not args.keep_files:
        for sub in ("data", "backup"):
            shutil.rmtree(folder / sub, ignore_errors=True)
    return result


def table(results):
    lines = ["| loggers | MAXCONNECTIONS | delay | wall | CPU (% of wall) | peak RSS | all OK | files | pacing bound | ideal client |",
             "|---:|---:|---:|---:|---:|---:|:---:|:---:|---:|---:|"]
    for r in results:
        ideal = r["ideal"] or {}
        lines.append(
            f"| {r['loggers']} | {r['connections']} | {r['delay_ms']} ms | {r['wall_s']:.0f} s "
            f"| {r['user_s'] + r['sys_s']:.1f} s ({r['cpu_percent_of_wall']:.1f} %) | {r['peak_rss_mb']:.0f} MB "
            f"| {'yes' if not r['not_ok'] and r['exit_status'] == 0 else 'NO: ' + str(len(r['not_ok']))} "
            f"| {'all' if not r['files_missing'] else 'MISSING: ' + str(len(r['files_missing']))} "
            f"| {r['pacing_bound_s']:.0f} s | {ideal.get('wall_s', float('nan')):.0f} s |")
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--loggers", type=int, default=1000)
    parser.add_argument("--connections", default="5,20,100")
    parser.add_argument("--delays", default="0,200", help="reply delays in ms")
    parser.add_argument("--days", type=int, default=50)
    parser.add_argument("--interval", type=int, default=30, help="minutes; 50 days of 30 minutes fit in 64 KB")
    parser.add_argument("--memsize", type=int, default=65535)
    parser.add_argument("--clock-set", action="store_true",
                        help="TIMESYNC 1: every session also sets the logger clock (default: memory download alone)")
    parser.add_argument("--parallel", type=int, default=1, help="runs at the same time")
    parser.add_argument("--build", type=pathlib.Path, default=REPO / "build")
    parser.add_argument("--out", type=pathlib.Path, default=REPO / "out/fleet")
    parser.add_argument("--skip-ideal", action="store_true")
    parser.add_argument("--keep-files", action="store_true", help="keep the DF and MA files of each run")
    args = parser.parse_args()
    args.out = args.out.resolve()

    pairs = [(int(c), int(d)) for d in args.delays.split(",") for c in args.connections.split(",")]
    results = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.parallel) as pool:
        futures = {pool.submit(run_one, args, c, d): (c, d) for c, d in pairs}
        for future in concurrent.futures.as_completed(futures):
            r = future.result()
            results.append(r)
            print(f"{r['run']}: wall {r['wall_s']} s, exit {r['exit_status']}, not OK {len(r['not_ok'])}, "
                  f"files missing {len(r['files_missing'])}", file=sys.stderr, flush=True)
    results.sort(key=lambda r: (r["delay_ms"], r["connections"]))
    print(table(results))
    failed = any(r["not_ok"] or r["files_missing"] or r["exit_status"] != 0 for r in results)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
