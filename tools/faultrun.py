#!/usr/bin/env python3
"""Fault run: tries to make holegame crash, hang or lose progress.

Damaged and odd save stores, damaged saved records and notification plans, broken content, odd
remote files, bad flags, two games on one save folder and kills at random moments. Every run
must end on its own with a known exit code and no sanitizer report (the dev build has them); a
run that starts from a stored level must end on that level unless the game logged why not. The
full-disk and failing-write checks need a small tmpfs (root); without one they are skipped.

  tools/faultrun.py [--exe build/dev/app/holegame] [--seed 1] [--count 200] [--jobs 4] [--only store,content,...]

Prints one line per finding and a summary per part; exits 1 when anything was found.
"""
import argparse
import concurrent.futures
import copy
import json
import os
import random
import shutil
import signal
import subprocess
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SANITIZER = ("runtime error:", "AddressSanitizer", "LeakSanitizer", "UndefinedBehaviorSanitizer")
RECORD = {"level": 7, "currentStats": {"radius": 1.75, "radiusIndex": 3, "radiusUpgradeCount": 2, "speedIndex": 2,
                                       "speedUpgradeCount": 1, "capacityIndex": 2, "capacityUpgradeCount": 1},
          "firstInterSeen": True, "money": {"significant": 345, "power": 2}, "grinderMoney": {"significant": 0, "power": 0}}
LEVEL = RECORD["level"]
STORE = {"AudioSettings": json.dumps({"sound": True, "music": False}, separators=(",", ":")),
         "Onboarding": json.dumps({"drag": True, "upgrade": True, "booster": True}, separators=(",", ":")),
         "Save": json.dumps(RECORD, separators=(",", ":"))}


class Runner:
    def __init__(self, exe, scratch):
        self.exe = str(exe)
        self.scratch = scratch
        self.findings = []

    def folder(self, name):
        path = Path(tempfile.mkdtemp(prefix=name + "-", dir=self.scratch))
        return path

    def run(self, args, timeout=120):
        """(exit code or 'hang', stdout, stderr); a signal is a negative code."""
        proc = subprocess.Popen([self.exe] + args, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, start_new_session=True)
        try:
            out, err = proc.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            out, err = proc.communicate()
            return "hang", out.decode(errors="replace"), err.decode(errors="replace")
        return proc.returncode, out.decode(errors="replace"), err.decode(errors="replace")

    def check(self, part, what, code, err, allowed):
        """A finding unless the run ended with an allowed code and no sanitizer report."""
        sanitizer = next((line for line in err.splitlines() if any(s in line for s in SANITIZER)), None)
        if code not in allowed or sanitizer:
            self.findings.append(f"{part}: {what}: exit {code}" + (f", {sanitizer.strip()}" if sanitizer else "")
                                 + f"\n    stderr tail: {err.strip().splitlines()[-3:] if err.strip() else ''}")
            return False
        return True


def stats_of(out):
    for line in reversed(out.splitlines()):
        if line.startswith("{\"frames\""):
            return json.loads(line)
    return None


def stored_level(folder):
    try:
        store = json.loads((folder / "save.json").read_text())
        return json.loads(store["Save"])["level"]
    except Exception:  # noqa: BLE001 - any damage counts
        return None


# --- the save store ---------------------------------------------------------------------------

def level_in(content):
    """The level a damaged store still states as valid JSON, if it does."""
    try:
        return json.loads(json.loads(content)["Save"])["level"]
    except Exception:  # noqa: BLE001 - damaged beyond that
        return None


def store_mutations(rng, count):
    text = json.dumps(STORE, separators=(",", ":")).encode()
    save_at = text.index(b"\"Save\"")

    def flip(t):
        i = rng.randrange(len(t))
        return t[:i] + bytes([t[i] ^ (1 << rng.randrange(8))]) + t[i + 1:]

    def away_from_record(t):
        # A byte of damage outside the record's own text.
        i = rng.randrange(save_at)
        return t[:i] + bytes([rng.randrange(256)]) + t[i + 1:]

    ops = [
        ("flip", flip),
        ("flip outside the record", away_from_record),
        ("drop a byte", lambda t: (lambda i: t[:i] + t[i + 1:])(rng.randrange(len(t)))),
        ("insert a byte", lambda t: (lambda i: t[:i] + bytes([rng.randrange(256)]) + t[i:])(rng.randrange(len(t)))),
        ("truncate", lambda t: t[:rng.randrange(len(t))]),
        ("no final brace", lambda t: t[:-1]),
        ("trailing bytes", lambda t: t + rng.choice([b"x", b"\x00", b"}", b"{\"a\":1}", b"\xff\xfe"])),
        ("invalid UTF-8 outside the record", lambda t: t[:2] + b"\xc3\x28" + t[2:]),
        ("too-big number", lambda t: t[:-1] + b",\"x\":1e400}"),
        ("other key bad value", lambda t: t[:-1] + rng.choice([b",\"x\":1", b",\"x\":null", b",\"x\":[1]", b",\"x\":{}"]) + b"}"),
        ("duplicated Save, first damaged", lambda t: b"{\"Save\":\"{\\\"lev\",\"Save\":" + t[save_at + 7:]),
        ("duplicated Save, second damaged", lambda t: t[:-1] + b",\"Save\":\"{oops\"}"),
        ("deep nesting", lambda t: t[:-1] + b",\"x\":" + b"[" * 100000 + b"]" * 100000 + b"}"),
        ("deep value in AudioSettings", lambda t: json.dumps(dict(STORE, AudioSettings="[" * 100000 + "]" * 100000)).encode()),
        ("deep value in Onboarding", lambda t: json.dumps(dict(STORE, Onboarding="{\"a\":" * 50000 + "1" + "}" * 50000)).encode()),
        ("huge AudioSettings text", lambda t: json.dumps(dict(STORE, AudioSettings="x" * 500000)).encode()),
        ("empty file", lambda t: b""),
        ("not an object", lambda t: rng.choice([b"[]", b"null", b"\"Save\"", b"7"])),
    ]
    cases = []
    for i in range(count):
        name, op = ops[i % len(ops)]
        cases.append((f"{name} #{i}", op(text), rng.random() < 0.5))
    return cases


def store_part(runner, rng, count, jobs):
    special = [("a FIFO", "fifo"), ("a link to /dev/zero", "zero"), ("a folder", "dir"), ("over the size limit", "big"),
               ("a dangling link", "dangling")]
    cases = store_mutations(rng, count) + [(name, kind, bak) for name, kind in special for bak in (False, True)]

    def one(case):
        name, content, with_bak = case
        folder = runner.folder("store")
        store = folder / "save.json"
        if content == "fifo":
            os.mkfifo(store)
        elif content == "zero":
            os.symlink("/dev/zero", store)
        elif content == "dir":
            store.mkdir()
        elif content == "big":
            store.write_bytes(b"{\"Save\":\"" + b"x" * (2 << 20) + b"\"}")
        elif content == "dangling":
            os.symlink(folder / "nowhere", store)
        else:
            store.write_bytes(content)
        if with_bak:
            (folder / "save.json.bak").write_text(json.dumps(STORE, separators=(",", ":")))
        what = f"{name}{' with last good copy' if with_bak else ''}"
        code, out, err = runner.run(["--headless", "--frames", "3", "--stats", "--save-dir", str(folder)], timeout=60)
        if not runner.check("store", what, code, err, {0}):
            return "fault"
        level = (stats_of(out) or {}).get("level")
        intact = isinstance(content, bytes) and json.dumps(STORE["Save"]).encode() in content
        logged = any(w in err for w in ("save store", "saved record"))
        if with_bak or intact:
            if level != LEVEL:
                runner.findings.append(f"store: {what}: the intact record was lost (level {level}, logged: {logged})")
                return "loss"
        elif level != LEVEL and not logged and level != level_in(content):
            runner.findings.append(f"store: {what}: level {level} without a word in the log")
            return "loss"
        elif level != LEVEL and level == level_in(content):
            return "changed in place"  # a byte that makes another valid number: nothing can tell
        if stored_level(folder) != level:
            runner.findings.append(f"store: {what}: save.json ends at level {stored_level(folder)}, the run at {level}")
            return "fault"
        return "kept" if level == LEVEL else "fresh"

    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        outcomes = list(pool.map(one, cases))
    return {k: outcomes.count(k) for k in sorted(set(outcomes))}, len(cases)


# --- the saved record, played ----------------------------------------------------------------

def record_part(runner, rng, count, jobs):
    fields = [("level", [0, -1, 2147483647, 1000001, 999999, 2.5, "7", None, 1e400]),
              ("currentStats.radius", [0, -1, 1e39, 1e-45, 1e30, 1e400, "x"]),
              ("currentStats.radiusIndex", [-1, 2147483647, 99]),
              ("currentStats.speedIndex", [-1, 2147483647, 99]),
              ("currentStats.capacityIndex", [-1, 2147483647, 99]),
              ("currentStats.radiusUpgradeCount", [-1, 2147483647]),
              ("money.significant", [-1, 2147483647, 1e300, 999]),
              ("money.power", [-1, 2147483647, -2147483648, 1000, 5000]),
              ("grinderMoney.power", [2147483647, -5]),
              ("grinderMoney.significant", [2147483647, -5]),
              ("firstInterSeen", [1, "true", None])]
    cases = []
    for i in range(count):
        record = copy.deepcopy(RECORD)
        picked = rng.sample(fields, rng.randint(1, 3))
        changes = []
        for path, values in picked:
            value = rng.choice(values)
            *head, last = path.split(".")
            target = record
            for key in head:
                target = target[key]
            target[last] = value
            changes.append(f"{path}={value}")
        cases.append((", ".join(changes), record))

    def one(case):
        what, record = case
        folder = runner.folder("record")
        text = json.dumps(record, separators=(",", ":")).replace("Infinity", "1e400")
        (folder / "save.json").write_text(json.dumps({"Save": text}))
        code, out, err = runner.run(["--headless", "--autoplay", "--ads", "instant", "--seconds", "90", "--stats",
                                     "--save-dir", str(folder)], timeout=180)
        if not runner.check("record", what, code, err, {0}):
            return "fault"
        return "ok"

    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        outcomes = list(pool.map(one, cases))
    return {k: outcomes.count(k) for k in sorted(set(outcomes))}, len(cases)


# --- the notification plan in the save folder -------------------------------------------------

def notifications_part(runner, rng, count, jobs):
    plan = {"channels": [], "notifications": [
        {"channel": "channel_id", "fireTime": "2027-01-04T16:25:33", "fireTimeUnix": 1799079933, "text": "t", "title": "x"}]}
    values = [9223372036854775807, -9223372036854775808, 1e300, -1, 0, 1.5, "1799079933", None, [], {}]
    cases = []
    for i in range(count):
        document = copy.deepcopy(plan)
        entry = document["notifications"][0]
        key = rng.choice(list(entry))
        entry[key] = rng.choice(values)
        cases.append((f"{key}={json.dumps(entry[key])}", json.dumps(document)))
    cases += [("not an object", "[1]"), ("deep", "[" * 100000 + "]" * 100000), ("too big a number", "{\"a\": 1e400}")]

    def one(case):
        what, text = case
        folder = runner.folder("notifications")
        (folder / "notifications.json").write_text(text)
        code, out, err = runner.run(["--headless", "--frames", "30", "--save-dir", str(folder)], timeout=60)
        return "ok" if runner.check("notifications", what, code, err, {0}) else "fault"

    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        outcomes = list(pool.map(one, cases))
    return {k: outcomes.count(k) for k in sorted(set(outcomes))}, len(cases)


# --- content ----------------------------------------------------------------------------------

def leaves(node, path=()):
    if isinstance(node, dict):
        for key, value in node.items():
            yield from leaves(value, path + (key,))
    elif isinstance(node, list):
        for index, value in enumerate(node):
            yield from leaves(value, path + (index,))
    if path:
        yield path, node


def content_part(runner, rng, count, jobs):
    files = sorted(p.relative_to(ROOT / "content") for p in (ROOT / "content").rglob("*.json"))
    weights = [8 if str(f).startswith(("settings", "levels", "scenes")) else 1 for f in files]
    values = [0, -1, 1, 0.0001, 1e-30, 1e9, -1e9, 1e30, 2147483647, None, "", "x", [], {}, True]

    def mutate(case_rng, document):
        spots = list(leaves(document))
        path, old = case_rng.choice(spots)
        parent = document
        for key in path[:-1]:
            parent = parent[key]
        key = path[-1]
        op = case_rng.random()
        if op < 0.15 and isinstance(parent, dict):
            del parent[key]
            return f"{'/'.join(map(str, path))} removed"
        if op < 0.25 and isinstance(old, list) and old:
            parent[key] = [] if case_rng.random() < 0.5 else old * 50
            return f"{'/'.join(map(str, path))} emptied or repeated"
        new = case_rng.choice(values)
        if isinstance(old, (int, float)) and not isinstance(old, bool) and case_rng.random() < 0.5:
            new = case_rng.choice([0, -old, old * 1000, old * 1e6])
        parent[key] = new
        return f"{'/'.join(map(str, path))}: {json.dumps(old)[:30]} -> {json.dumps(new)[:30]}"

    cases = [(rng.choices(files, weights)[0], rng.randrange(1 << 30)) for _ in range(count)]

    def one(case):
        relative, seed = case
        folder = runner.folder("content")
        content = folder / "content"
        shutil.copytree(ROOT / "content", content)
        target = content / relative
        document = json.loads(target.read_text())
        what = f"{relative} {mutate(random.Random(seed), document)}"
        target.write_text(json.dumps(document))
        code, out, err = runner.run(["--check-content", "--content", str(content)], timeout=300)
        if not runner.check("content", what + " (check)", code, err, {0, 3}):
            return "fault"
        checked = code
        code, out, err = runner.run(["--headless", "--autoplay", "--ads", "instant", "--seconds", "120", "--content",
                                     str(content), "--save-dir", str(folder / "save")], timeout=300)
        if not runner.check("content", what + " (play)", code, err, {checked}):
            return "fault"
        shutil.rmtree(content)
        return "refused" if checked == 3 else "played"

    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        outcomes = list(pool.map(one, cases))
    return {k: outcomes.count(k) for k in sorted(set(outcomes))}, len(cases)


# --- remote configuration ---------------------------------------------------------------------

REMOTE_KEYS = ["interstitial_time", "first_interstitial_time", "inter_show_type", "free_popup_level",
               "max_speed_level_upgrade_with_rewarded", "max_capacity_level_upgrade_with_rewarded",
               "max_size_level_upgrade_with_rewarded", "capacity_boost_percentage", "boost_count_per_level",
               "rate_us_level_1", "cast_shadow", "booster_buttons_open_time", "double_popup_show_count",
               "double_popup_reward_time", "ad_pause_active", "no_thanks_open_time"]


def remote_part(runner, rng, count, jobs):
    values = [0, -1, 1, 0.001, 1e-300, 1e300, 2147483647, 2147483648, -2147483649, 9.5, None, "", "x", [], {}, True,
              [[[[1]]]], {"a": {"b": 1}}]
    cases = []
    for i in range(count):
        config = {key: rng.choice(values) for key in rng.sample(REMOTE_KEYS, rng.randint(1, 6))}
        cases.append((json.dumps(config).encode(), 0))
    cases += [(b"{\"interstitial_time\": 1e400}", 2), (b"[1]", 2), (b"", 2), (b"{\"a\":" + b"[" * 100000 + b"}", 2),
              (b"{\"rate_us_level_1\": 1} x", 2), (b"\xff\xfe{}", 2), (b"{\"x\": \"\xc3\x28\"}", 2), (b"{}", 0)]

    def one(case):
        text, expected = case
        folder = runner.folder("remote")
        file = folder / "remote.json"
        file.write_bytes(text)
        code, out, err = runner.run(["--headless", "--autoplay", "--ads", "instant", "--seconds", "60",
                                     "--remote-config", str(file), "--save-dir", str(folder / "save")], timeout=180)
        what = text[:80].decode(errors="replace")
        if not runner.check("remote", what, code, err, {expected}):
            return "fault"
        if expected == 2 and str(file) not in err:
            runner.findings.append(f"remote: {what}: exit 2 without naming the file: {err.strip()[-200:]}")
            return "fault"
        return "ok"

    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        outcomes = list(pool.map(one, cases))
    folder = runner.folder("remote-fifo")
    os.mkfifo(folder / "fifo.json")
    code, out, err = runner.run(["--headless", "--frames", "2", "--remote-config", str(folder / "fifo.json"),
                                 "--save-dir", str(folder)], timeout=30)
    outcomes.append("ok" if runner.check("remote", "a FIFO", code, err, {2}) else "fault")
    return {k: outcomes.count(k) for k in sorted(set(outcomes))}, len(cases) + 1


# --- flags ------------------------------------------------------------------------------------

def flags_part(runner, rng, count, jobs):
    bad = [["--seconds", "nan"], ["--seconds", "-nan"], ["--seconds", "inf"], ["--seconds", "1e400"], ["--seconds", "0"],
           ["--seconds", "1e-400"], ["--seconds", "16000001"], ["--seconds", "1e3"], ["--seconds", ""], ["--seconds", "1.5.5"],
           ["--seconds", "."], ["--frames", "9223372036854775808"], ["--frames", "18446744073709551616"],
           ["--frames", "-1"], ["--frames", "0"], ["--frames", "0x10"], ["--frames", " 5"], ["--frames", "5 "],
           ["--frames", "+5"], ["--frames", "1e3"], ["--frames", "1000000001"], ["--seed", "-1"], ["--seed", ""],
           ["--seed", "18446744073709551616"], ["--seed", "9" * 400], ["--seed", "0x1"], ["--ads", "many"],
           ["--window", "0x0"], ["--window", "99999999999x1"], ["--content", "/nonexistent"],
           ["--remote-config", "/nonexistent"], ["--frames"], ["--save-dir"], ["--bogus"], ["--frames", "5", "--frames", "6"]]
    good = [["--seconds", "0.5"], ["--frames", "3"], ["--seed", "18446744073709551615", "--frames", "3"], ["--seed", "0", "--frames", "3"]]
    outcomes = []
    for args in bad + good:
        folder = runner.folder("flags")
        code, out, err = runner.run(["--headless"] + args + ["--save-dir", str(folder)] if "--save-dir" not in args
                                    else ["--headless"] + args, timeout=60)
        expected = 0 if args in good else 2
        ok = runner.check("flags", " ".join(repr(a) for a in args), code, err, {expected})
        if ok and expected == 2 and len(err) > 400:
            runner.findings.append(f"flags: {args}: a message of {len(err)} characters")
            ok = False
        outcomes.append("ok" if ok else "fault")
    return {k: outcomes.count(k) for k in sorted(set(outcomes))}, len(outcomes)


# --- two games on one folder ------------------------------------------------------------------

def two_games_part(runner, rng, count, jobs):
    outcomes = []
    for round_ in range(count):
        folder = runner.folder("two")
        (folder / "save.json").write_text(json.dumps(STORE))
        args = ["--headless", "--autoplay", "--ads", "instant", "--seconds", "200", "--stats", "--save-dir", str(folder)]
        with concurrent.futures.ThreadPoolExecutor(2) as pool:
            first = pool.submit(runner.run, args, 240)
            time.sleep(rng.random() * 0.3)
            second = pool.submit(runner.run, args, 240)
            results = [first.result(), second.result()]
        codes = sorted(r[0] for r in results if r[0] != "hang")
        winner = next((r for r in results if r[0] == 0), None)
        loser = next((r for r in results if r[0] == 1), None)
        if codes != [0, 1] or not loser or "in use by another running game" not in loser[2]:
            runner.findings.append(f"two games: round {round_}: exits {[r[0] for r in results]}")
            outcomes.append("fault")
            continue
        for r in results:
            runner.check("two games", f"round {round_}", r[0], r[2], {0, 1})
        level = stats_of(winner[1])["level"]
        if stored_level(folder) != level or level < LEVEL:
            runner.findings.append(f"two games: round {round_}: ran to level {level}, save.json holds {stored_level(folder)}")
            outcomes.append("fault")
            continue
        outcomes.append("ok")
    return {k: outcomes.count(k) for k in sorted(set(outcomes))}, count


# --- kills at random moments -----------------------------------------------------------------

def kill_part(runner, rng, count, jobs):
    """SIGKILL in the middle of play (purchases, won levels, level loads): the next start must
    find a whole record at least as far as the one before."""
    cases = [rng.uniform(0.3, 6.0) for _ in range(count)]

    def one(delay):
        folder = runner.folder("kill")
        (folder / "save.json").write_text(json.dumps(STORE))
        args = [runner.exe, "--headless", "--ads", "instant", "--seconds", "600", "--save-dir", str(folder)]
        proc = subprocess.Popen(args + ["--autoplay"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(delay)
        proc.kill()
        proc.wait()
        code, out, err = runner.run(["--headless", "--frames", "3", "--stats", "--save-dir", str(folder)], timeout=60)
        what = f"killed after {delay:.2f} s"
        if not runner.check("kill", what, code, err, {0}):
            return "fault"
        level = (stats_of(out) or {}).get("level")
        if level is None or level < LEVEL or "save store" in err or "saved record" in err:
            runner.findings.append(f"kill: {what}: the next start is at level {level}; {err.strip()[-300:]}")
            return "fault"
        return "ok"

    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        outcomes = list(pool.map(one, cases))
    return {k: outcomes.count(k) for k in sorted(set(outcomes))}, len(cases)


# --- a full disk and a failing write (tmpfs, root only) ---------------------------------------

def disk_part(runner, rng, count, jobs):
    mount = Path(tempfile.mkdtemp(prefix="disk-", dir=runner.scratch))
    if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=512k", "tmpfs", str(mount)], capture_output=True).returncode:
        return {"skipped (no tmpfs)": 1}, 0
    folder = mount / "save"
    filler = mount / "filler"
    args = ["--headless", "--autoplay", "--ads", "instant", "--seconds", "400", "--stats", "--save-dir", str(folder)]

    def fill():
        subprocess.run(["dd", "if=/dev/zero", f"of={filler}", "bs=4k"], capture_output=True)

    def fresh_folder():
        shutil.rmtree(folder, ignore_errors=True)
        folder.mkdir()
        (folder / "save.json").write_text(json.dumps(STORE))

    def play_while(what, break_it, reason, after=2.0):
        """Plays from level 7 while `break_it` runs `after` seconds in; the run must end well, say
        `reason` and leave a whole record of at least level 7."""
        fresh_folder()
        proc = subprocess.Popen([runner.exe] + args, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        time.sleep(after)
        break_it()
        try:
            out, err = proc.communicate(timeout=300)
        except subprocess.TimeoutExpired:
            proc.kill()
            out, err = proc.communicate()
            runner.findings.append(f"disk: {what}: hang")
            return "fault"
        err = err.decode(errors="replace")
        if not runner.check("disk", what, proc.returncode, err, {0}):
            return "fault"
        stored = stored_level(folder) if folder.is_dir() else None
        if reason not in err or (folder.is_dir() and (stored is None or stored < LEVEL)):
            runner.findings.append(f"disk: {what}: said '{reason}': {reason in err}, save.json at {stored}")
            return "fault"
        return "ok"

    outcomes = []
    try:
        # Full from the start: every save fails with a message, the record stays whole; with
        # space again the next save moment writes.
        fresh_folder()
        fill()
        code, out, err = runner.run(args, timeout=300)
        ok = runner.check("disk", "full disk", code, err, {0})
        if ok and (stored_level(folder) != LEVEL or "No space left on device" not in err):
            runner.findings.append(f"disk: full disk: save.json at {stored_level(folder)}, "
                                   f"reported: {'No space left on device' in err}")
            ok = False
        outcomes.append("ok" if ok else "fault")
        filler.unlink()
        code, out, err = runner.run(args[:4] + ["--seconds", "5", "--stats", "--save-dir", str(folder)], timeout=120)
        ok = runner.check("disk", "after the full disk", code, err, {0}) and stored_level(folder) == LEVEL
        outcomes.append("ok" if ok else "fault")

        # The disk fills in the middle of the play.
        outcomes.append(play_while("disk fills during play", fill, "No space left on device"))
        filler.unlink()
        # The save folder is replaced by a file in the middle of the play: every write fails.
        def replace_folder():
            shutil.rmtree(folder)
            folder.write_text("not a folder")
        outcomes.append(play_while("save folder replaced by a file", replace_folder, "cannot create the save folder"))
        folder.unlink()
    finally:
        subprocess.run(["umount", str(mount)], capture_output=True)
    return {k: outcomes.count(k) for k in sorted(set(outcomes))}, len(outcomes)


PARTS = {"store": store_part, "record": record_part, "notifications": notifications_part, "content": content_part, "remote": remote_part,
         "flags": flags_part, "two": two_games_part, "kill": kill_part, "disk": disk_part}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--exe", default=str(ROOT / "build/dev/app/holegame"))
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--count", type=int, default=100, help="cases per randomised part (two games: rounds / 10)")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--only", default=",".join(PARTS))
    options = parser.parse_args()
    scratch = tempfile.mkdtemp(prefix="holegame-faultrun-")
    runner = Runner(options.exe, scratch)
    rng = random.Random(options.seed)
    try:
        for name in options.only.split(","):
            count = max(2, options.count // 10) if name == "two" else options.count
            before = len(runner.findings)
            started = time.time()
            outcomes, runs = PARTS[name](runner, rng, count, options.jobs)
            for line in runner.findings[before:]:
                print(line, flush=True)
            print(f"== {name}: {runs} runs, {outcomes}, {len(runner.findings) - before} findings, "
                  f"{time.time() - started:.0f} s", flush=True)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    return 1 if runner.findings else 0


if __name__ == "__main__":
    raise SystemExit(main())
