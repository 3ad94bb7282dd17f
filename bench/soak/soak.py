#!/usr/bin/env python3
"""Fault soak: a fleet of simulated loggers, a share of them misbehaving, run by tellaris-cli.

1. A clean run of the whole fleet gives the reference copy of every DF and MA file.
2. The same fleet with faults, among them backup folders on a real file system that is full: every
   healthy logger, and every logger whose fault the program can ride out, must end "OK" with the
   reference files byte for byte; every logger whose fault cannot be ridden out must end "-" or
   "FAILED" with the failure in the session log and in a mailed analysis report; no temporary file
   is left, every DF and MA file parses, the program ends by itself with status 1 (0 only when
   every logger can succeed). A second run started on the same folder meanwhile names the run that
   holds it and ends with status 2, calling nobody; so does a third, started after Tellaris.lock was
   deleted mid-run. The records of two sound loggers start as a FIFO and a link to /dev/zero: the run
   neither hangs nor stops on them, and replaces each with a record of its own.
3. Runs killed (SIGKILL) at random moments over a folder that holds the reference files: every
   earlier file must still be intact, and a last run to the end must leave the reference files and
   remove every temporary name the killed runs left.
4. The fault run stopped by Ctrl-C (SIGINT) and by SIGTERM at random moments, with the full-disk
   loggers' backup folders taking no file: the run ends by itself, every file saved in the data folder
   of such a logger has the SaveError line of its lost backup copy before the run's last line and that
   logger is not "OK", every other file is the clean run's, and no temporary file is left.
5. Nights of locations with TODAY "1" and OVERWRITE "0", each run at 00:30 of its night (under
   faketime) against loggers whose memory ends there, one of them refusing a night: each night saves
   today's part day, and at the end every past day is on file whole, DF and MA, and --status calls no
   location late.

Standard library only. Run from anywhere:  bench/soak/soak.py --build build
"""

import argparse
import datetime
import errno
import json
import os
import random
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
SIM_DATE = "2024-03-12"   # a fixed past day: the files never depend on the day the soak runs
SIM_TIME = "18:00"
RXTIMEOUT = 3
REDIAL = 3

READ_CLOCK, SET_CLOCK, READ_MEMORY = "ReadClock", "SetClock", "ReadMemory"
READ_TODAY_SIZE, READ_TODAY_DATA = "ReadTodaySize", "ReadTodayData"
FULL_DISK = "full disk"
IN_NAMESPACE = "TELLARIS_SOAK_IN_NAMESPACE"


def fault_catalogue(rng, today):
    """(name, scenario keys, expected outcome) for one faulty logger.

    "fail": the session cannot succeed; it must end "-" or "FAILED" with its failure line in the
    session log and in the mailed analysis report. "fail quietly": the same, but the failing step
    (a reply that stays damaged, a date that stays wrong, a today size that does not fit) only marks
    the list, as the program is specified. "ok": the program can ride the fault out, within its
    retries or in a later round.
    """
    choices = [
        ("refused", {"refuse": True}, "fail"),
        ("silent ReadClock", {"silent": [READ_CLOCK]}, "fail"),
        ("silent ReadMemory", {"silent": [READ_MEMORY]}, "fail"),
        ("surplus byte", {"surplus_byte": True}, "fail"),
        ("flooding peer", {"flood": True}, "fail"),
        ("slower than the time-out", {"delay_ms": RXTIMEOUT * 1000 + 1500}, "fail"),
        ("damaged ReadClock", {"damage_check": [READ_CLOCK]}, "fail quietly"),
        ("damaged ReadMemory", {"damage_check": [READ_MEMORY]}, "fail quietly"),
        ("damaged once ReadMemory", {"damage_check": [READ_MEMORY], "damage_times": rng.randint(1, 2)}, "ok"),
        ("damaged once ReadClock", {"damage_check": [READ_CLOCK], "damage_times": 1}, "ok"),
        ("split replies", {"split": rng.randint(2, 6), "split_gap_ms": rng.randint(5, 120)}, "ok"),
        ("very slow replies", {"delay_ms": rng.randint(300, 900)}, "ok"),
    ]
    if today:
        choices += [
            ("silent ReadTodaySize", {"silent": [READ_TODAY_SIZE]}, "fail"),
            ("silent ReadTodayData", {"silent": [READ_TODAY_DATA]}, "fail"),
            ("damaged ReadTodaySize", {"damage_check": [READ_TODAY_SIZE]}, "fail quietly"),
            ("damaged ReadTodayData", {"damage_check": [READ_TODAY_DATA]}, "fail quietly"),
            ("today size off", {"today_count": rng.randint(1, 60)}, "fail quietly"),
            ("today interval 0", {"today_interval_zero": True}, "fail quietly"),
            ("damaged once ReadTodayData", {"damage_check": [READ_TODAY_DATA], "damage_times": rng.randint(1, 4)}, "ok"),
            ("closed after the counts", {"close_after": READ_TODAY_DATA}, "ok"),
        ]
    else:
        choices += [
            ("silent SetClock", {"silent": [SET_CLOCK]}, "fail"),
            ("no SetClock ack", {"no_ack": True}, "fail"),
            ("wrong date", {"wrong_date": "2019-01-01"}, "fail quietly"),
            ("closed mid-download", {"close_after": READ_MEMORY, "close_after_times": rng.randint(4, 20)}, "ok"),
        ]
    return rng.choice(choices)


class Fleet:
    def __init__(self, count, faulty_share, seed, memsize, days, today, full_disk):
        rng = random.Random(seed)
        self.switches = ["/A", "/TDO"] if today else ["/A"]
        self.count = count
        self.memsize = memsize
        self.days = days
        self.codes = {k: 100 + k for k in range(1, count + 1)}
        self.names = {k: f"Soak {k}" for k in range(1, count + 1)}
        faulty = set(rng.sample(range(1, count + 1), int(round(count * faulty_share))))
        self.faults = {k: fault_catalogue(rng, today) for k in sorted(faulty)}
        # Sound loggers whose backup folder lies on the full file system in the fault run. Drawn from
        # a generator of their own, so that the other faults stay those of the same seed without it.
        sound = sorted(set(range(1, count + 1)) - faulty)
        self.full_disk = set(random.Random(seed + 2).sample(sound, min(full_disk, len(sound))))
        # Channel settings vary per location, the same in every run, so that more paths are written.
        self.channels = {}
        for k in range(1, count + 1):
            self.channels[k] = {
                "CHANNELCOR1": rng.choice([100, 100, 50, 125, 333]),
                "SENSORTYPE1": rng.choice([1, 1, 0, 2, 3]),
                "SENSORTYPE2": rng.choice([1, 1, 0, 2, 4]),
                "CHANNELTYPE2": rng.choice([1, 2]),
            }

    def expected(self, k):
        if k in self.full_disk:
            return FULL_DISK
        return self.faults[k][2] if k in self.faults else "ok"

    def kind(self, k):
        if k in self.full_disk:
            return FULL_DISK
        return self.faults[k][0] if k in self.faults else "healthy"

    def scenario(self, with_faults):
        defaults = {"date": SIM_DATE, "time": SIM_TIME, "days": self.days, "memsize": self.memsize, "interval": 15}
        loggers = []
        for k in range(1, self.count + 1):
            entry = {"code": self.codes[k], "seed": 1000 + k}
            if with_faults and k in self.faults:
                entry.update(self.faults[k][1])
            loggers.append(entry)
        return {"defaults": defaults, "loggers": loggers}


class Sim:
    """tellaris-sim serving a scenario on ports the system chooses."""

    def __init__(self, binary, scenario, workdir):
        path = workdir / "scenario.json"
        path.write_text(json.dumps(scenario, indent=1))
        self.proc = subprocess.Popen([str(binary), "--scenario", str(path), "--base-port", "0"],
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.ports = {}
        line_re = re.compile(r"^logger (\d+) 127\.0\.0\.1:(\d+)")
        deadline = time.monotonic() + 60
        for line in self.proc.stdout:
            m = line_re.match(line)
            if m:
                self.ports[int(m.group(1))] = int(m.group(2))
            elif line.strip() == "ready":
                break
            if time.monotonic() > deadline:
                break
        if len(self.ports) != len(scenario["loggers"]):
            self.stop()
            raise SystemExit(f"tellaris-sim did not come up: {len(self.ports)} loggers listed")
        # The rest of its output is not needed; keep the pipe drained.
        self.drain = subprocess.Popen(["cat"], stdin=self.proc.stdout, stdout=subprocess.DEVNULL)

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


def start_server(script, *arguments):
    """A test server of tests/data on a free port: (process, port)."""
    proc = subprocess.Popen(["/usr/bin/python3", str(REPO / "tests/data" / script), *arguments],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    line = proc.stdout.readline()
    if not line.startswith("PORT "):
        raise SystemExit(f"{script} did not start")
    return proc, int(line.split()[1])


class MailSink:
    """The tests' SMTP server on a free port; every mail it accepts becomes a folder."""

    def __init__(self, folder):
        self.folder = folder
        self.proc, self.port = start_server("smtp_sink.py", "--dir", str(folder))

    def mails(self):
        """(subject, body) of every mail received."""
        found = []
        for d in sorted(self.folder.glob("[0-9]*")):
            found.append(((d / "subject.txt").read_text(errors="replace"),
                          (d / "body.txt").read_text(errors="replace") if (d / "body.txt").exists() else ""))
        return found

    def stop(self):
        self.proc.terminate()
        self.proc.wait()


def mount_command():
    """The unshare command that gives this soak a mount namespace of its own, or None.

    Root needs a mount namespace only; any other user gets one inside a user namespace where the
    kernel allows it. The machine's own mounts are never touched.
    """
    commands = [["/usr/bin/unshare", "--mount"], ["/usr/bin/unshare", "--user", "--map-root-user", "--mount"]]
    if os.geteuid() != 0:
        commands.reverse()
    probe = Path(tempfile.mkdtemp(prefix="tellaris-soak-probe-"))
    try:
        for command in commands:
            if not Path(command[0]).exists():
                continue
            try:
                done = subprocess.run(command + ["/bin/sh", "-c", 'mount -t tmpfs -o size=64k tmpfs "$1"', "sh", str(probe)],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
            except subprocess.TimeoutExpired:
                continue
            if done.returncode == 0:
                return command
    finally:
        probe.rmdir()
    return None


class FullDisk:
    """A 64 KiB tmpfs filled to the last byte, holding an empty backup folder for each location given."""

    def __init__(self, folder, codes):
        self.folder = folder
        folder.mkdir(parents=True, exist_ok=True)
        subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", str(folder)], check=True)
        for code in codes:
            (folder / str(code)).mkdir()
        with open(folder / "filler", "wb", buffering=0) as f:
            block = bytes(4096)
            try:
                while True:
                    f.write(block)
            except OSError as e:
                if e.errno != errno.ENOSPC:
                    raise
        # Not one byte more may fit.
        probe = folder / "probe"
        try:
            with open(probe, "wb", buffering=0) as f:
                f.write(b"x")
            raise SystemExit(f"{folder} is not full")
        except OSError as e:
            if e.errno != errno.ENOSPC:
                raise
        finally:
            probe.unlink(missing_ok=True)

    def backup_folder(self, code):
        return self.folder / str(code)

    def count_files(self):
        return sorted(str(f) for f in self.folder.rglob("*") if f.is_file() and f.name[:2] in ("DF", "MA"))

    def remove(self):
        subprocess.run(["umount", str(self.folder)], check=False)


class BlockedFolder:
    """Backup folders below a regular file: no copy can be saved there, for root as for any user."""

    def __init__(self, file):
        self.file = file

    def backup_folder(self, code):
        return self.file / str(code)


def write_config(home, fleet, ports, smtp_port, full_disk=None, book_keys=()):
    home.mkdir(parents=True, exist_ok=True)
    (home / "data").mkdir(exist_ok=True)
    (home / "backup").mkdir(exist_ok=True)
    settings = [
        "TELLARIS settings of the fault soak",
        "[SETTINGS]",
        f"DATAPATH={home}/data/",
        f"BACKUPDATAPATH={home}/backup/",
        f"REDIAL={REDIAL}",
        f"RXTIMEOUT={RXTIMEOUT}",
        "MAXCONNECTIONS=25",
        "LANGUAGE=EN",
    ]
    if smtp_port:
        settings.append(f"SMTPSERVER=127.0.0.1:{smtp_port}")
    (home / "Tellaris.ini").write_text("\r\n".join(settings) + "\r\n")
    book = ["BREVANT location book of the fault soak"]
    for k in range(1, fleet.count + 1):
        book += [
            "[LOCATION]",
            f"LOCATIONCODE={fleet.codes[k]}",
            f"NAME={fleet.names[k]}",
            "PLACE=Loopback",
            "IPNUMBER=127.0.0.1",
            f"PORTNUMBER={ports[k]}",
            "CONNECTIONTYPE=3",
            "AUTOSTART=1",
            "TIMESYNC=1",
            "MAFILE=1",
            "CSVFILE=1",
            "CHANNEL1=North", "CHANNEL2=South", "CHANNEL3=East", "CHANNEL4=West",
        ]
        book += [f"{key}={value}" for key, value in fleet.channels[k].items()]
        book += list(book_keys)
        if full_disk and k in fleet.full_disk:
            book.append(f"SUBBAKPATH={full_disk.backup_folder(fleet.codes[k])}")
        if smtp_port:
            book += ["ANALYSEMAIL=1", "MFROM=soak@example.org", "MTO1=operator@example.org", "MTYPE1=1",
                     f"MSUBJECT=Analyse {fleet.codes[k]}"]
    (home / "Orvelle.ini").write_text("\r\n".join(book) + "\r\n")


def start_cli(cli, home, switches, environment=None):
    """tellaris-cli on a program folder; its output goes to files there, so it never waits on a pipe."""
    env = dict(os.environ, TELLARIS_HOME=str(home), **(environment or {}))
    with open(home / "cli-stdout.txt", "wb") as out, open(home / "cli-stderr.txt", "wb") as err:
        return subprocess.Popen([str(cli)] + switches, env=env, stdout=out, stderr=err)


def cli_output(home):
    return tuple((home / name).read_bytes().decode("utf-8", "replace") for name in ("cli-stdout.txt", "cli-stderr.txt"))


def run_cli(cli, home, switches, timeout, beside=None, environment=None):
    """beside, when given, is called with the run's process once it is started."""
    start = time.monotonic()
    proc = start_cli(cli, home, switches, environment)
    if beside:
        beside(proc)
    code = None
    try:
        code = proc.wait(timeout)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
    out, err = cli_output(home)
    return code, out, err, time.monotonic() - start


def overlapping_run(report, cli, home, switches, holder):
    """A second run on a folder that a run holds: status 2, the holder named, nothing called."""
    time.sleep(1)
    env = dict(os.environ, TELLARIS_HOME=str(home))
    done = subprocess.run([str(cli)] + switches, env=env, capture_output=True, text=True, timeout=60)
    named = f"is in use by process {holder.pid} "
    print(f"overlapping run: status {done.returncode}, {done.stderr.strip()}", flush=True)
    if done.returncode != 2 or named not in done.stderr or done.stdout:
        report.fail(f"overlapping run: status {done.returncode}, stderr {done.stderr!r}, stdout {done.stdout[:200]!r}")
    # An operator who takes the lock file for a stale one lets no run in beside the holder.
    (home / "Tellaris.lock").unlink(missing_ok=True)
    done = subprocess.run([str(cli)] + switches, env=env, capture_output=True, text=True, timeout=60)
    print(f"run after the lock file was deleted: status {done.returncode}, {done.stderr.strip()}", flush=True)
    if done.returncode != 2 or "is in use by " not in done.stderr or done.stdout:
        report.fail(f"run after the lock file was deleted: status {done.returncode}, stderr {done.stderr!r}, "
                    f"stdout {done.stdout[:200]!r}")


def odd_records(home, fleet):
    """The records of the first two sound loggers as a FIFO and a link to /dev/zero; their codes."""
    sound = [k for k in sorted(fleet.codes) if fleet.expected(k) == "ok"][:2]
    folder = home / "LastCalls"
    folder.mkdir(parents=True, exist_ok=True)
    codes = [fleet.codes[k] for k in sound]
    if codes:
        os.mkfifo(folder / f"calls.{codes[0]}")
    if len(codes) > 1:
        os.symlink("/dev/zero", folder / f"calls.{codes[1]}")
    return codes


def check_odd_records(report, home, codes):
    """Each odd record is a regular file of the run's own now, with its attempt."""
    for code in codes:
        record = home / "LastCalls" / f"calls.{code}"
        if record.is_symlink() or not record.is_file():
            report.fail(f"the record {record} is still no regular file after the run")
        elif "\nattempt " not in record.read_text(errors="replace"):
            report.fail(f"the record {record} holds no attempt: {record.read_text(errors='replace')[:200]!r}")


def outcomes(stdout, fleet):
    """The last outcome printed for each location: lines 'NAME PLACE [CODE]: OUTCOME (...)'."""
    result = {}
    by_code = {code: k for k, code in fleet.codes.items()}
    for line in stdout.splitlines():
        m = re.match(r"^.* \[(\d+)\]: (\S+)", line)
        # The lines after the summary ("failed: reason", "stopped: ...") repeat an outcome already printed.
        if m and int(m.group(1)) in by_code and not m.group(2).endswith(":"):
            result[by_code[int(m.group(1))]] = m.group(2)
    return result


def count_files(home):
    """Every DF and MA file of both folders: relative path -> bytes."""
    files = {}
    for top in ("data", "backup"):
        for f in (home / top).rglob("*"):
            if f.is_file() and f.name[:2] in ("DF", "MA") and ".tmp-" not in f.name:
                files[str(f.relative_to(home))] = f.read_bytes()
    return files


def leftovers(home):
    return sorted(str(f.relative_to(home)) for f in home.rglob("*.tmp-*"))


NUMBER = rb"-?\d+"
DF_LINE = re.compile(rb'^"\d\d:\d\d"(,' + NUMBER + rb")*$|^(," + NUMBER + rb")+$")
MA_LINE = re.compile(rb'^(\d\d,\d\d,\d{4},"[^"]*","\d\d:\d\d")?(,' + NUMBER + rb")*$")


def parse_problem(name, data):
    """None when the file has the shape of a complete DF or MA file, else what is wrong."""
    if not data.endswith(b"\r\n") or data.endswith(b"\r\n\r\n"):
        return "does not end with exactly one CR LF"
    lines = data[:-2].split(b"\r\n")
    if name.startswith("DF"):
        # Head, names and direction lines vary with the sensor settings; the data follow the last empty line.
        if len(lines) < 4 or lines[0].count(b",") != 16 or lines[1] or b"" not in lines[2:]:
            return "head lines are not complete"
        body = lines[len(lines) - lines[::-1].index(b""):]
        pattern = DF_LINE
    else:
        body = lines
        pattern = MA_LINE
    if not body:
        return "no data line"
    for i, line in enumerate(body):
        if not pattern.match(line):
            return f"data line {i + 1} is damaged: {line[:60]!r}"
    return None


def files_of(files, code):
    return {p: b for p, b in files.items() if p.endswith(f".{code}")}


class Report:
    def __init__(self):
        self.problems = []
        self.quiet = 0
        self.crashes = 0

    def status(self, what, code, err):
        """A run must end by itself with 0 (all OK) or 1 (not all OK); anything else is a crash."""
        if code is None:
            self.fail(f"{what} did not end by itself")
        elif code not in (0, 1):
            self.crashes += 1
            self.fail(f"{what} ended with status {code} (negative: killed by signal {-code}): {err[-800:]}")

    def fail(self, text):
        self.problems.append(text)
        print("PROBLEM:", text, flush=True)


def check_clean(report, fleet, code, out, err, files, home):
    report.status("clean run", code, err)
    if code == 1:
        report.fail(f"clean run ended with status 1: {err[-500:]}")
    got = outcomes(out, fleet)
    bad = [k for k in range(1, fleet.count + 1) if got.get(k) != "OK"]
    if bad:
        report.fail(f"clean run: {len(bad)} loggers did not end OK, e.g. {[(k, got.get(k)) for k in bad[:5]]}")
    for k in range(1, fleet.count + 1):
        if not files_of(files, fleet.codes[k]):
            report.fail(f"clean run: no files for logger {k}")
            break
    for path, data in files.items():
        problem = parse_problem(Path(path).name, data)
        if problem:
            report.fail(f"clean run: {path} {problem}")
    if leftovers(home):
        report.fail(f"clean run left temporary files: {leftovers(home)[:5]}")


def check_full_disk(report, what, name, c, mine, ref, log, bodies, full_disk):
    """The backup folder of this sound logger is on the full file system: every backup copy fails in
    each round (a failed location is called once a round) with the system's own error, the failure
    lines are written once, in round 2, and the data folder's copies are the clean run's, byte for byte."""
    folder = full_disk.backup_folder(c)
    for path in sorted(p for p in ref if p.startswith("backup/")):
        line = f"{folder}/{Path(path).name} SaveError: No space left on device\r\n"
        if log.count(line) != REDIAL:
            report.fail(f"{what}: {log.count(line)} times {line.strip()!r} in the session log, expected {REDIAL}")
            break
    failed = f"{name} - {c} Saving files failed! ("
    if log.count(failed) != 1 or log.count(failed + "2)\r\n") != 1:
        report.fail(f"{what}: {log.count(failed)} times {failed!r} in the session log, "
                    f"{log.count(failed + '2)')} of them of round 2; expected one, of round 2")
    if not any(f"{name} - {c} Saving files failed! " in body for body in bodies):
        report.fail(f"{what}: no analysis report with \"Saving files failed!\" mailed")
    data_mine = {p: b for p, b in mine.items() if p.startswith("data/")}
    data_ref = {p: b for p, b in ref.items() if p.startswith("data/")}
    if data_mine != data_ref:
        report.fail(f"{what}: the data folder's files differ from the clean run")


def check_faulty(report, fleet, reference, code, out, err, files, home, log, mails, full_disk):
    report.status("fault run", code, err)
    if code == 0 and any(fleet.expected(k) != "ok" for k in range(1, fleet.count + 1)):
        report.fail("fault run ended with status 0 although some loggers cannot succeed")
    got = outcomes(out, fleet)
    mailed = {}
    for subject, body in mails:
        m = re.match(r"Analyse (\d+)", subject)
        if m:
            mailed.setdefault(int(m.group(1)), []).append(body)
    for k in range(1, fleet.count + 1):
        c = fleet.codes[k]
        what = f"logger {k} ({fleet.kind(k)})"
        mine, ref = files_of(files, c), files_of(reference, c)
        if fleet.expected(k) == "ok":
            if got.get(k) != "OK":
                report.fail(f"{what} ended {got.get(k)!r}, expected OK")
            if mine != ref:
                differ = sorted(set(mine) ^ set(ref)) + sorted(p for p in set(mine) & set(ref) if mine[p] != ref[p])
                report.fail(f"{what}: files differ from the clean run: {differ[:4]}")
        else:
            if got.get(k) not in ("-", "FAILED"):
                report.fail(f"{what} ended {got.get(k)!r}, expected - or FAILED")
            logged = f"{fleet.names[k]} - {c}" in log
            reported = any(f"{fleet.names[k]} - {c}" in body for body in mailed.get(c, []))
            if fleet.expected(k) == "fail quietly":
                report.quiet += 1
                continue
            if fleet.expected(k) == FULL_DISK:
                check_full_disk(report, what, fleet.names[k], c, mine, ref, log, mailed.get(c, []), full_disk)
            if not logged:
                report.fail(f"{what}: no failure line in the session log")
            if not reported:
                report.fail(f"{what}: no analysis report with the failure mailed")
            for p, data in mine.items():
                if p in ref and data != ref[p]:
                    report.fail(f"{what}: {p} differs from the clean run")
    healthy_mailed = [k for k in range(1, fleet.count + 1) if fleet.expected(k) == "ok" and fleet.codes[k] in mailed
                      and k not in fleet.faults]
    if healthy_mailed:
        report.fail(f"analysis reports mailed for healthy loggers {healthy_mailed[:5]}")
    for path, data in files.items():
        problem = parse_problem(Path(path).name, data)
        if problem:
            report.fail(f"fault run: {path} {problem}")
    if leftovers(home):
        report.fail(f"fault run left temporary files: {leftovers(home)[:5]}")
    if full_disk and full_disk.count_files():
        report.fail(f"files on the full disk: {full_disk.count_files()[:5]}")


def check_stalled_mail(report, fleet, reference, code, err, out, files, log, connections):
    """The reports went to a server that stalls after DATA: the mails fail as time-outs, the server is
    waited for once in the run, and every logger that can succeed ends OK with the clean run's files."""
    report.status("stalled mail run", code, err)
    got = outcomes(out, fleet)
    for k in range(1, fleet.count + 1):
        if fleet.expected(k) == "ok" and k not in fleet.full_disk:
            if got.get(k) != "OK":
                report.fail(f"stalled mail run: logger {k} ({fleet.kind(k)}) ended {got.get(k)!r}, expected OK")
            elif files_of(files, fleet.codes[k]) != files_of(reference, fleet.codes[k]):
                report.fail(f"stalled mail run: logger {k} ({fleet.kind(k)}): files differ from the clean run")
    if any(fleet.expected(k) == "fail" for k in range(1, fleet.count + 1)):
        if "E-mail: [28] " not in log:
            report.fail("stalled mail run: no mail failed as a time-out")
        if connections != 1:
            report.fail(f"stalled mail run: {connections} connections to the stalled server, expected 1")


def check_stopped(report, what, fleet, reference, code, out, err, files, home, log, blocked):
    """A run stopped by a signal: what it saved is sound, and every copy it lost is in the log."""
    report.status(what, code, err)
    closed = log.rfind("Session closed!")
    if closed < 0:
        report.fail(f"{what}: the session log has no closing line")
        return 0
    got = outcomes(out, fleet)
    lost = 0
    for k in range(1, fleet.count + 1):
        c = fleet.codes[k]
        mine, ref = files_of(files, c), files_of(reference, c)
        if k in fleet.full_disk:
            saved = sorted(p for p in mine if p.startswith("data/"))
            for path in saved:
                line = f"{blocked}/{c}/{Path(path).name} SaveError: Not a directory\r\n"
                at = log.find(line)
                if at < 0 or at > closed:
                    report.fail(f"{what}: logger {k}: {line.strip()!r} not in the session log before its last line")
                    break
                lost += 1
            if saved and got.get(k) == "OK":
                report.fail(f"{what}: logger {k} lost its backup copies yet ended OK")
        for p, data in mine.items():
            if p in ref and data != ref[p]:
                report.fail(f"{what}: {p} differs from the clean run")
        if fleet.expected(k) == "ok" and k not in fleet.full_disk and got.get(k) == "OK" and mine != ref:
            report.fail(f"{what}: logger {k} ended OK but its files differ from the clean run")
    for path, data in files.items():
        problem = parse_problem(Path(path).name, data)
        if problem:
            report.fail(f"{what}: {path} {problem}")
    if leftovers(home):
        report.fail(f"{what} left temporary files: {leftovers(home)[:5]}")
    return lost


NIGHT_INTERVALS = (15, 30, 60)


def whole_day_problem(name, data, interval):
    """None when a DF or MA file holds every interval of its day, else what is wrong."""
    lines = data[:-2].split(b"\r\n")
    body = lines[len(lines) - lines[::-1].index(b""):] if name.startswith("DF") else lines
    expected = (24 * 60 - 1) // interval + 1
    return None if len(body) == expected else f"{len(body)} of the {expected} intervals of the day"


def run_nights(report, cli, sim_bin, work, nights, seed):
    """Phase 5: returns the number of past days checked whole."""
    faketime = shutil.which("faketime")
    if not faketime:
        print("nights: faketime is not installed; the nights are left out", flush=True)
        return 0
    fleet = Fleet(len(NIGHT_INTERVALS), 0, seed, 8192, 4, False, 0)
    home = work / "nights"
    first = datetime.date.fromisoformat(SIM_DATE)
    refusing = (2, nights // 2)  # logger, night
    for night in range(nights):
        day = first + datetime.timedelta(days=night)
        loggers = []
        for k in range(1, fleet.count + 1):
            entry = {"code": fleet.codes[k], "seed": 1000 + k, "interval": NIGHT_INTERVALS[k - 1]}
            if (k, night) == refusing:
                entry["refuse"] = True
            loggers.append(entry)
        scenario = {"defaults": {"date": day.isoformat(), "time": "00:30", "days": 4, "memsize": 8192},
                    "loggers": loggers}
        sim = Sim(sim_bin, scenario, work)
        try:
            write_config(home, fleet, sim.ports, None, book_keys=("TODAY=1", "OVERWRITE=0"))
            env = dict(os.environ, TELLARIS_HOME=str(home))
            done = subprocess.run([faketime, f"{day.isoformat()} 00:30:00", str(cli), "/A"], env=env,
                                  capture_output=True, text=True, timeout=600)
        finally:
            sim.stop()
        expected = 1 if night == refusing[1] else 0
        print(f"night {night + 1} ({day.isoformat()} 00:30): status {done.returncode}", flush=True)
        if done.returncode != expected:
            report.fail(f"night {night + 1}: status {done.returncode}, not {expected}: {done.stderr.strip()[:300]}")
    last = first + datetime.timedelta(days=nights - 1)
    env = dict(os.environ, TELLARIS_HOME=str(home))
    status = subprocess.run([faketime, f"{last.isoformat()} 08:00:00", str(cli), "--status"], env=env,
                            capture_output=True, text=True, timeout=120)
    if status.returncode != 0 or "part day" in status.stdout:
        report.fail(f"nights: --status after the last night: status {status.returncode}: {status.stdout[:500]}")
    checked = 0
    for k in range(1, fleet.count + 1):
        code, interval = fleet.codes[k], NIGHT_INTERVALS[k - 1]
        # The first night's memory holds three days before it; every day from then to yesterday is whole.
        day = first - datetime.timedelta(days=3)
        while day < last:
            for kind in ("DF", "MA"):
                name = f"{kind}{day.strftime('%y%m%d')}.{code}"
                path = home / "backup" / str(code) / name
                problem = whole_day_problem(name, path.read_bytes(), interval) if path.exists() else "missing"
                if problem:
                    report.fail(f"nights: {name}: {problem}")
                checked += 1
            day += datetime.timedelta(days=1)
    print(f"nights: {nights} nights of TODAY 1 and OVERWRITE 0, {checked} past day files checked whole", flush=True)
    return checked


def seed_folder(home, reference):
    for path, data in reference.items():
        target = home / path
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes(data)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default=str(REPO / "build"), help="build folder holding bin/ (default: build)")
    ap.add_argument("--loggers", type=int, default=300)
    ap.add_argument("--faulty", type=float, default=1 / 3, help="share of misbehaving loggers")
    ap.add_argument("--seed", type=int, default=9)
    ap.add_argument("--memsize", type=int, default=8192)
    ap.add_argument("--days", type=int, default=4)
    ap.add_argument("--kills", type=int, default=6, help="runs killed at random moments")
    ap.add_argument("--timeout", type=int, default=1200, help="seconds a run may take before it counts as hung")
    ap.add_argument("--today", action="store_true", help="counts of today only (/TDO) instead of the memory")
    ap.add_argument("--full-disk", type=int, default=10,
                    help="sound loggers whose backup folder is on a full file system in the fault run (0: none)")
    ap.add_argument("--nights", type=int, default=4, help="nights of TODAY 1 and OVERWRITE 0 locations (0: none)")
    ap.add_argument("--work", help="folder for the runs (default: a temporary folder, removed at the end)")
    args = ap.parse_args()

    # The full file system is mounted in a mount namespace of the soak's own: enter it, once.
    if args.full_disk and not os.environ.get(IN_NAMESPACE):
        command = mount_command()
        if command:
            sys.stdout.flush()
            os.execve(command[0], command + [sys.executable, str(Path(__file__).resolve())] + sys.argv[1:],
                      dict(os.environ, **{IN_NAMESPACE: " ".join(command[1:])}))
        print("full disk: no small file system can be mounted here (no unshare, or neither mount nor user "
              "namespaces allowed); the soak goes on without that fault", flush=True)
        args.full_disk = 0

    bin_dir = Path(args.build).resolve() / "bin"
    cli, sim_bin = bin_dir / "tellaris-cli", bin_dir / "tellaris-sim"
    for b in (cli, sim_bin):
        if not b.exists():
            raise SystemExit(f"{b} is missing: build first")
    work = Path(args.work).resolve() if args.work else Path(tempfile.mkdtemp(prefix="tellaris-soak-"))
    work.mkdir(parents=True, exist_ok=True)
    rng = random.Random(args.seed + 1)
    fleet = Fleet(args.loggers, args.faulty, args.seed, args.memsize, args.days, args.today, args.full_disk)
    report = Report()
    fatal = sum(1 for f in fleet.faults.values() if f[2] != "ok") + len(fleet.full_disk)
    injected = len(fleet.faults) + len(fleet.full_disk)
    print(f"fleet: {fleet.count} loggers, {injected} faulty ({fatal} that cannot succeed), "
          f"REDIAL {REDIAL}, RXTIMEOUT {RXTIMEOUT}, work folder {work}", flush=True)
    kinds = {}
    for name, _, _ in fleet.faults.values():
        kinds[name] = kinds.get(name, 0) + 1
    if fleet.full_disk:
        kinds[FULL_DISK] = len(fleet.full_disk)
    for name in sorted(kinds):
        print(f"  {kinds[name]:4d} {name}")
    if fleet.full_disk:
        print(f"full disk: backup folders on a 64 KiB tmpfs filled to the last byte, "
              f"in a namespace of `unshare {os.environ[IN_NAMESPACE]}`", flush=True)

    # 1. The clean run.
    clean_home = work / "clean"
    sim = Sim(sim_bin, fleet.scenario(False), work)
    try:
        write_config(clean_home, fleet, sim.ports, None)
        code, out, err, clean_seconds = run_cli(cli, clean_home, fleet.switches, args.timeout)
    finally:
        sim.stop()
    reference = count_files(clean_home)
    print(f"clean run: status {code}, {clean_seconds:.1f} s, {len(reference)} files", flush=True)
    check_clean(report, fleet, code, out, err, reference, clean_home)

    # 2. The fault run, with the analysis reports mailed to a local sink.
    fault_home = work / "faults"
    fault_home.mkdir(parents=True, exist_ok=True)
    # The log's trimming at the end of a run drops its first 5000 characters; lines of earlier runs
    # in front keep this run's lines in the file.
    (fault_home / "Quillon.log").write_bytes(b"-   a line of an earlier run\r\n" * 250)
    full_disk = FullDisk(fault_home / "full", [fleet.codes[k] for k in sorted(fleet.full_disk)]) if fleet.full_disk else None
    sink = MailSink(work / "mail")
    sim = Sim(sim_bin, fleet.scenario(True), work)
    try:
        write_config(fault_home, fleet, sim.ports, sink.port, full_disk)
        odd = odd_records(fault_home, fleet)
        code, out, err, fault_seconds = run_cli(
            cli, fault_home, fleet.switches, args.timeout,
            lambda proc: overlapping_run(report, cli, fault_home, fleet.switches, proc))
        time.sleep(1)
        mails = sink.mails()
    finally:
        sim.stop()
        sink.stop()
    files = count_files(fault_home)
    log = (fault_home / "Quillon.log").read_bytes().decode("latin-1") if (fault_home / "Quillon.log").exists() else ""
    print(f"fault run: status {code}, {fault_seconds:.1f} s, {len(files)} files, {len(mails)} mails", flush=True)
    check_faulty(report, fleet, reference, code, out, err, files, fault_home, log, mails, full_disk)
    check_odd_records(report, fault_home, odd)
    if full_disk:
        full_disk.remove()

    # 2b. The fault run again, its reports mailed to a server that stalls after DATA, with short time-outs.
    stall_home = work / "stalled-mail"
    connections = work / "stalled-mail-connections"
    stalling, stalling_port = start_server("stalling_smtp.py", "--stall", "data", "--connections", str(connections))
    sim = Sim(sim_bin, fleet.scenario(True), work)
    try:
        write_config(stall_home, fleet, sim.ports, stalling_port)
        code, out, err, stall_seconds = run_cli(cli, stall_home, fleet.switches, args.timeout,
                                                environment={"TELLARIS_MAIL_TIMEOUTS": "3,3,6"})
    finally:
        sim.stop()
        stalling.terminate()
        stalling.wait()
    log = (stall_home / "Quillon.log").read_bytes().decode("latin-1") if (stall_home / "Quillon.log").exists() else ""
    times = connections.read_text().count("\n") if connections.exists() else 0
    print(f"stalled mail run: status {code}, {stall_seconds:.1f} s, {log.count('E-mail: [28] ')} mails timed out, "
          f"{times} connections to the stalled server", flush=True)
    check_stalled_mail(report, fleet, reference, code, err, out, count_files(stall_home), log, times)

    # 3. Runs killed at random moments over the earlier files; then one run to its end.
    kill_home = work / "kills"
    seed_folder(kill_home, reference)
    killed_tmp = 0
    for i in range(args.kills):
        sim = Sim(sim_bin, fleet.scenario(True), work)
        try:
            write_config(kill_home, fleet, sim.ports, None)
            proc = start_cli(cli, kill_home, fleet.switches)
            moment = rng.uniform(0.5, max(1.0, fault_seconds * 0.9))
            try:
                proc.wait(moment)
                report.status(f"kill {i + 1}: the run, which ended before the kill at {moment:.1f} s,", proc.returncode, "")
            except subprocess.TimeoutExpired:
                proc.send_signal(signal.SIGKILL)
                proc.wait()
        finally:
            sim.stop()
        now = count_files(kill_home)
        damaged = [p for p, b in reference.items() if now.get(p) != b]
        extra = [p for p in now if p not in reference]
        killed_tmp += len(leftovers(kill_home))
        print(f"kill {i + 1} at {moment:.1f} s: {len(damaged)} earlier files damaged or missing, "
              f"{len(extra)} unknown files, {len(leftovers(kill_home))} temporary files", flush=True)
        if damaged:
            report.fail(f"kill {i + 1}: earlier files damaged or missing: {damaged[:5]}")
        if extra:
            report.fail(f"kill {i + 1}: files not in the clean run: {extra[:5]}")
    sim = Sim(sim_bin, fleet.scenario(False), work)
    try:
        write_config(kill_home, fleet, sim.ports, None)
        code, out, err, _ = run_cli(cli, kill_home, fleet.switches, args.timeout)
    finally:
        sim.stop()
    report.status("the run after the kills", code, err)
    if code == 1:
        report.fail("the run after the kills ended with status 1")
    if count_files(kill_home) != reference:
        report.fail("the run after the kills did not leave the clean files")
    if leftovers(kill_home):
        report.fail(f"the run after the kills left what the killed runs left: {leftovers(kill_home)[:5]}")

    # 4. The fault run stopped by Ctrl-C and by SIGTERM; the full-disk loggers' backup folders lie below
    # a regular file, so that no copy can be saved there, with or without a mount namespace.
    stops = {}
    for name, sig in (("Ctrl-C", signal.SIGINT), ("SIGTERM", signal.SIGTERM)):
        stop_home = work / f"stop-{name}"
        stop_home.mkdir(parents=True, exist_ok=True)
        blocked = stop_home / "blocked"
        blocked.write_text("not a folder")
        # As in the fault run: the trimming at the run's end keeps this run's lines behind earlier ones.
        (stop_home / "Quillon.log").write_bytes(b"-   a line of an earlier run\r\n" * 250)
        sink = MailSink(work / f"mail-{name}")
        sim = Sim(sim_bin, fleet.scenario(True), work)
        try:
            write_config(stop_home, fleet, sim.ports, sink.port, BlockedFolder(blocked))
            proc = start_cli(cli, stop_home, fleet.switches)
            moment = rng.uniform(0.5, max(1.0, fault_seconds * 0.9))
            try:
                proc.wait(moment)
            except subprocess.TimeoutExpired:
                proc.send_signal(sig)
                try:
                    proc.wait(args.timeout)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
                    report.fail(f"{name}: the run did not end after the signal")
        finally:
            sim.stop()
            sink.stop()
        out, err = cli_output(stop_home)
        log = (stop_home / "Quillon.log").read_bytes().decode("latin-1") if (stop_home / "Quillon.log").exists() else ""
        files = count_files(stop_home)
        lost = check_stopped(report, f"{name} at {moment:.1f} s", fleet, reference, proc.returncode, out, err, files,
                             stop_home, log, blocked)
        stops[name] = (moment, lost)
        print(f"{name} at {moment:.1f} s: status {proc.returncode}, {len(files)} files, "
              f"{lost} lost backup copies reported", flush=True)

    # 5. Nights of TODAY "1" with OVERWRITE "0": every past day ends up whole.
    night_files = run_nights(report, cli, sim_bin, work, args.nights, args.seed) if args.nights else 0

    checked = len(reference) + len(files) + args.kills * len(reference) + night_files
    print()
    print(f"loggers {fleet.count}, faults injected {injected} ({fatal} fatal, "
          f"{injected - fatal} recoverable, {len(fleet.full_disk)} of them full disk), rounds {REDIAL}, runs 2 + {args.kills} killed + 1, "
          f"files checked {checked}, temporary files left by kills {killed_tmp}, "
          f"clean run {clean_seconds:.0f} s, fault run {fault_seconds:.0f} s, failures marked in the list only "
          f"{report.quiet}, crashes {report.crashes}, runs stopped "
          f"{', '.join(f'{n} at {m:.0f} s ({lost} lost copies reported)' for n, (m, lost) in stops.items())}, "
          f"problems {len(report.problems)}")
    if not args.work:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if report.problems else 0


if __name__ == "__main__":
    sys.exit(main())
