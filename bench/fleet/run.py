#!/usr/bin/python3
"""Fleet benchmark: one unattended run of tellaris-cli against a simulated fleet, for every pair of
MAXCONNECTIONS and reply delay asked for. For each run it records wall time, CPU time and peak memory
(/usr/bin/time -v), checks that every logger ended "OK" and that every full day in each logger's
memory became its DF and MA file, and compares the wall time with the pacing bound of the run loop
and with an ideal client (ideal_client.py) that holds the same conversations without pacing.

    bench/fleet/run.py [--loggers 1000] [--connections 5,20,100] [--delays 0,200] [--clock-set]
                       [--step-pauses 2] [--rxtimeout 5] [--parallel 1] [--build build]

With --step-pauses 2,0 every case runs tellaris-cli once per STEPPAUSE at the same time, each against a
fleet of its own, beside one ideal client, and the DF and MA files of every mode are compared byte for
byte with those of the first.

Every logger holds 50 days of 30-minute intervals (38,900 bytes) in a 64 KB memory (65535 bytes).

Results go to out/fleet/<case>/steppause-<ms>/result.json and a table on standard output. Only the standard library."""

import argparse
import concurrent.futures
import datetime
import hashlib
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


def file_digests(folder, loggers_by_port):
    """Every file below data/ and backup/, by its path, as a digest of its bytes. A DF file names its
    logger's address, and each mode's fleet listens on ports of its own: the port is read as the
    logger's number."""
    address = re.compile(rb"127\.0\.0\.1:(\d+)")
    as_logger = lambda m: b"127.0.0.1:logger-" + loggers_by_port.get(m.group(1).decode(), "?").encode()
    digests = {}
    for sub in ("data", "backup"):
        root = folder / sub
        for path in sorted(root.rglob("*")) if root.is_dir() else []:
            if path.is_file():
                digests[str(path.relative_to(folder))] = hashlib.sha256(address.sub(as_logger, path.read_bytes())).hexdigest()
    return digests


def prepare_mode(args, build, folder, connections, delay_ms, step_pause):
    """A fleet and a configuration for one tellaris-cli run; returns the simulator, names and codes."""
    sim = start_sim(args, build, folder, delay_ms, folder)
    with open(folder / "Tellaris.ini", "a") as ini:
        ini.write(f"[BENCH]\nMAXCONNECTIONS={connections}\nREDIAL=1\nSTEPPAUSE={step_pause}\n")
        if args.rxtimeout:
            ini.write(f"RXTIMEOUT={args.rxtimeout}\n")
    book = folder / "Orvelle.ini"
    book.write_text(re.sub(r"^TIMESYNC=.*$", f"TIMESYNC={1 if args.clock_set else 0}", book.read_text(), flags=re.M))
    codes, names, ports = [], [], {}
    for m in re.finditer(r"^logger (\d+) 127\.0\.0\.1:(\d+) code (\d+)$", (folder / "sim.out").read_text(), re.M):
        names.append(f"Simulated logger {m.group(1)}")
        codes.append(m.group(3))
        ports[m.group(2)] = m.group(1)
    return sim, names, codes, ports


def run_one(args, connections, delay_ms):
    name = f"{args.loggers}-loggers-{connections}-connections-{delay_ms}ms" + ("-clock" if args.clock_set else "")
    case_folder = args.out / name
    shutil.rmtree(case_folder, ignore_errors=True)
    case_folder.mkdir(parents=True)
    build = args.build.resolve()
    sims = []
    modes = []
    try:
        for pause in args.step_pauses:
            folder = case_folder / f"steppause-{pause}"
            sim, names, codes, ports = prepare_mode(args, build, folder, connections, delay_ms, pause)
            sims.append(sim)
            modes.append({"pause": pause, "folder": folder, "names": names, "codes": codes, "ports": ports})
        # The ideal client talks to a fleet of its own at the same time.
        ideal_folder = case_folder / "ideal"
        ideal_run = None
        if not args.skip_ideal:
            sims.append(start_sim(args, build, ideal_folder, delay_ms, None))
            ideal_run = subprocess.Popen([PYTHON, str(IDEAL), "--sim-out", str(ideal_folder / "sim.out"),
                                          "--connections", str(connections)] + ([] if args.clock_set else ["--no-clock-set"]),
                                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

        today = datetime.date.today()
        started_at = datetime.datetime.now().isoformat(timespec="seconds")
        for mode in modes:
            folder = mode["folder"]
            env = dict(os.environ, TELLARIS_HOME=str(folder))
            mode["out"], mode["err"] = open(folder / "cli.out", "w"), open(folder / "cli.err", "w")
            mode["process"] = subprocess.Popen(["/usr/bin/time", "-v", "-o", str(folder / "time.txt"),
                                                str(build / "bin/tellaris-cli"), "/A"],
                                               env=env, stdout=mode["out"], stderr=mode["err"])
        for mode in modes:
            mode["status"] = mode["process"].wait()
            mode["out"].close()
            mode["err"].close()

        ideal = None
        if ideal_run:
            out, err = ideal_run.communicate()
            ideal = json.loads(out) if ideal_run.returncode == 0 else {"error": err}
    finally:
        for sim in sims:
            stop(sim)

    rx_timeout = int(re.findall(r"^RXTIMEOUT=(\d+)", (modes[0]["folder"] / "Tellaris.ini").read_text(), re.M)[-1])
    bound_s, passes, visits = pacing_bound(args.loggers, connections, delay_ms, args.memsize, args.clock_set)
    reference = None
    results = []
    for mode in modes:
        folder = mode["folder"]
        usage = parse_time_v((folder / "time.txt").read_text())
        not_ok, _ = check_outcomes((folder / "cli.out").read_text(), mode["names"])
        days_expected, missing = check_files(folder, mode["codes"], args.days, today)
        digests = file_digests(folder, mode["ports"])
        if reference is None:
            reference = digests
        differing = sorted(set(digests) ^ set(reference) | {k for k in digests if reference.get(k, digests[k]) != digests[k]})
        measured = usage["time_wall_s"]  # the program's own, as the runs end at different times
        cpu = usage["user_s"] + usage["sys_s"]
        ideal_wall = (ideal or {}).get("wall_s")
        result = {
            "run": f"{name}-steppause-{mode['pause']}", "started": started_at, "loggers": args.loggers,
            "connections": connections, "delay_ms": delay_ms, "step_pause_ms": mode["pause"],
            "days": args.days, "interval_min": args.interval, "memsize": args.memsize, "rxtimeout_s": rx_timeout,
            "clock_set": args.clock_set, "exit_status": mode["status"], "wall_s": round(measured, 1), **usage,
            "cpu_percent_of_wall": round(100 * cpu / measured, 2),
            "cpu_ms_per_logger": round(1000 * cpu / args.loggers, 1),
            "not_ok": not_ok, "full_days_per_logger": days_expected, "files_missing": missing,
            "files": len(digests), "files_differing_from_first_mode": differing,
            "pacing_bound_s": round(bound_s, 1), "pacing_passes": passes, "pacing_visits": visits,
            "wall_less_startup_over_ideal": round((measured - STARTUP_WAIT_S) / ideal_wall, 2) if ideal_wall else None,
            "ideal": ideal,
        }
        (folder / "result.json").write_text(json.dumps(result, indent=2) + "\n")
        results.append(result)
    if not args.keep_files:
        for mode in modes:
            for sub in ("data", "backup"):
                shutil.rmtree(mode["folder"] / sub, ignore_errors=True)
    return results


def table(results):
    lines = ["| loggers | MAXCONNECTIONS | delay | STEPPAUSE | wall | (wall - 2 s) / ideal | wall / pacing bound "
             "| CPU (% of wall) | CPU per logger | peak RSS | all OK | files | same files | ideal client |",
             "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|:---:|:---:|:---:|---:|"]
    for r in results:
        ideal = r["ideal"] or {}
        ratio = r["wall_less_startup_over_ideal"]
        lines.append(
            f"| {r['loggers']} | {r['connections']} | {r['delay_ms']} ms | {r['step_pause_ms']} ms | {r['wall_s']:.1f} s "
            f"| {'-' if ratio is None else f'{ratio:.2f}'} | {r['wall_s'] / r['pacing_bound_s']:.2f} "
            f"| {r['user_s'] + r['sys_s']:.1f} s ({r['cpu_percent_of_wall']:.1f} %) | {r['cpu_ms_per_logger']:.0f} ms "
            f"| {r['peak_rss_mb']:.0f} MB "
            f"| {'yes' if not r['not_ok'] and r['exit_status'] == 0 else 'NO: ' + str(len(r['not_ok']))} "
            f"| {'all' if not r['files_missing'] else 'MISSING: ' + str(len(r['files_missing']))} "
            f"| {'yes' if not r['files_differing_from_first_mode'] else 'NO: ' + str(len(r['files_differing_from_first_mode']))} "
            f"| {ideal.get('wall_s', float('nan')):.1f} s |")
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
    parser.add_argument("--rxtimeout", type=int, default=0, help="RXTIMEOUT in s (default: the simulator's 5)")
    parser.add_argument("--step-pauses", default="2",
                        help="STEPPAUSE values in ms, each run side by side in every case (e.g. 2,0)")
    parser.add_argument("--parallel", type=int, default=1, help="cases at the same time")
    parser.add_argument("--build", type=pathlib.Path, default=REPO / "build")
    parser.add_argument("--out", type=pathlib.Path, default=REPO / "out/fleet")
    parser.add_argument("--skip-ideal", action="store_true")
    parser.add_argument("--keep-files", action="store_true", help="keep the DF and MA files of each run")
    args = parser.parse_args()
    args.out = args.out.resolve()
    args.step_pauses = [int(p) for p in args.step_pauses.split(",")]

    pairs = [(int(c), int(d)) for d in args.delays.split(",") for c in args.connections.split(",")]
    results = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.parallel) as pool:
        futures = {pool.submit(run_one, args, c, d): (c, d) for c, d in pairs}
        for future in concurrent.futures.as_completed(futures):
            for r in future.result():
                results.append(r)
                print(f"{r['run']}: wall {r['wall_s']} s, exit {r['exit_status']}, not OK {len(r['not_ok'])}, "
                      f"files missing {len(r['files_missing'])}, differing {len(r['files_differing_from_first_mode'])}",
                      file=sys.stderr, flush=True)
    results.sort(key=lambda r: (r["delay_ms"], r["connections"], -r["step_pause_ms"]))
    print(table(results))
    failed = any(r["not_ok"] or r["files_missing"] or r["files_differing_from_first_mode"] or r["exit_status"] != 0
                 for r in results)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
