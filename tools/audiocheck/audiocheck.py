#!/usr/bin/env python3
"""What a recording of the windowed game sounds like, in figures: levels, clipping, clicks, the
music's loop points and the moment of every played sound.

The recording is what SDL's disk audio driver writes (raw 16-bit little-endian stereo at 48 kHz):

    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=out.raw SDL_VIDEODRIVER=offscreen \
        build/release/app/holegame --autoplay --seconds 60 --ads instant --events > events.jsonl
    python3 tools/audiocheck/audiocheck.py out.raw --clicks --loop 21.3333333 --events events.jsonl

--clicks  lists isolated sharp bends (a step or a spike in the wave: what is heard as a click)
--loop S  the music's loop length in seconds (eight bars at 90 a minute: 21.3333333); reports
          whether the output repeats with that period and how the seams compare with the rest.
          Record with the sound switch off (music only) for a clean answer.
--events  the run's --events lines: each Sound line is matched to the recording and each sound's
          level at its moment is reported (best with the music switch off).
Pure python (no numpy): a minute of audio takes a few seconds.
"""
import argparse
import array
import json
import math
import statistics
import sys
from collections import defaultdict

RATE = 48000
FULL = 32768.0


def db(v):
    return 20 * math.log10(v) if v > 0 else float("-inf")


def read(path):
    a = array.array("h")
    with open(path, "rb") as f:
        a.frombytes(f.read())
    if sys.byteorder != "little":
        a.byteswap()
    return a[0::2], a[1::2]


def blocks(x, size):
    """(peak, rms) of consecutive blocks of `size` samples."""
    out = []
    for i in range(0, len(x) - size + 1, size):
        b = x[i:i + size]
        out.append((max(max(b), -min(b)), math.sqrt(sum(v * v for v in b) / size)))
    return out


def levels(left, right):
    both = left + right
    n = len(both)
    peak = max(max(both), -min(both))
    rms = math.sqrt(sum(v * v for v in both) / n)
    nonzero = next((i for i, v in enumerate(left) if v != 0 or right[i] != 0), None)
    return {
        "seconds": round(len(left) / RATE, 2),
        "peak_dbfs": round(db(peak / FULL), 2),
        "rms_dbfs": round(db(rms / FULL), 2),
        "dc": round(sum(both) / n / FULL, 6),
        "samples_at_full_scale": sum(1 for v in both if v >= 32767 or v <= -32767),
        "samples_above_-1dbfs": sum(1 for v in both if abs(v) >= 29204),
        "first_sound_s": None if nonzero is None else round(nonzero / RATE, 3),
        "left_equals_right": left == right,
    }


def step_stat(x, start, length):
    """Largest second difference (a click is a sudden bend) in x[start:start+length], of full scale."""
    lo, hi = max(2, start), min(len(x), start + length)
    return max((abs(x[i] - 2 * x[i - 1] + x[i - 2]) for i in range(lo, hi)), default=0) / FULL


def clicks(x, block=480):
    """Isolated bends: in each 10 ms block, the sharpest second difference against the sharpest one
    within 5 ms around it that is not part of the same few samples. A tone, however bright, bends
    as sharply again half a period later; a click (a step or a spike) stands alone."""
    flagged = []
    d2 = [0, 0] + [abs(x[i] - 2 * x[i - 1] + x[i - 2]) for i in range(2, len(x))]
    for start in range(0, len(x) - block, block):
        seg = d2[start:start + block]
        m = max(seg)
        if m < 0.005 * FULL:
            continue
        i = start + seg.index(m)
        lo, hi = max(0, i - 240), min(len(x), i + 240)
        rest = max(max(d2[lo:max(lo, i - 3)], default=0), max(d2[i + 4:hi], default=0))
        if m > 3 * max(rest, 1):
            flagged.append((round(i / RATE, 4), round(m / FULL, 4), round(rest / FULL, 4)))
    return flagged


def loop_report(x, loop_s):
    """Where the music's loop points fall, whether the signal repeats there, and how sharp it bends."""
    first = next((i for i, v in enumerate(x) if v != 0), None)
    if first is None:
        return {"music": "silent"}
    period = round(loop_s * RATE)
    # The repeat: the second loop against the first, past the one-second fade-in.
    a0 = first + RATE + RATE // 2
    span = RATE * 2
    def mismatch(p):
        if a0 + p + span > len(x):
            return None
        err = sum(abs(x[a0 + i] - x[a0 + p + i]) for i in range(span)) / span
        return err / FULL
    rep = {p: mismatch(period + p) for p in (-2, -1, 0, 1, 2)}
    stats = [step_stat(x, i, 480) for i in range(first + RATE, len(x) - 480, 480)]
    ordered = sorted(stats)
    points = []
    t = first + period
    while t + 480 < len(x):
        s = step_stat(x, t - 240, 480)
        rank = sum(1 for v in ordered if v < s) / len(ordered)
        # the step across the seam itself against the signal's own steps around it
        jump = abs(x[t] - x[t - 1]) / FULL
        nearby = max(abs(x[i] - x[i - 1]) for i in range(t - 480, t + 480)) / FULL
        points.append({"at_s": round(t / RATE, 3), "bend": round(s, 5), "bend_percentile": round(100 * rank, 1),
                       "step_at_seam": round(jump, 5), "largest_step_within_10ms": round(nearby, 5)})
        t += period
    return {"music_starts_s": round(first / RATE, 3), "period_frames": period,
            "repeat_mismatch_of_fs": {str(k): (None if v is None else round(v, 6)) for k, v in rep.items()},
            "bend_median": round(statistics.median(stats), 5), "bend_p99": round(ordered[int(0.99 * len(ordered))], 5),
            "bend_max": round(ordered[-1], 5), "loop_points": points}


def moments(x, events_path):
    """Each Sound line of the events matched to the recording: the offset between game time and the
    file, then per sound the level it reaches and how far it rises above what was there before."""
    plays = []
    with open(events_path) as f:
        for line in f:
            line = line.strip()
            if not line.startswith("{"):
                continue
            e = json.loads(line)
            if e.get("event") == "Sound":
                plays.append((e["time"], e["name"]))
    if not plays:
        return {"plays": 0}
    env_block = 240  # 5 ms
    env = [p for p, _ in blocks(x, env_block)]
    def at(t):
        k = int(t * RATE / env_block)
        return env[k] if 0 <= k < len(env) else 0
    def rise(t):
        before = max(at(t - 0.005 * i) for i in range(1, 5))
        after = max(at(t + 0.005 * i) for i in range(0, 8))
        return db((after + 1) / (before + 1))
    # Offset search: the file offset at which the Sound lines fall on rises of the level. Game time
    # and the file drift apart (frames whose time step is capped, the disk driver's own pace), so
    # the offset is found per 10 s of game time, each near the one before.
    def best_offset(sub, lo, hi):
        best = None
        k = lo
        while k <= hi:
            score = sum(min(rise(t + k), 20) for t, _ in sub)
            if best is None or score > best[0]:
                best = (score, k)
            k += 0.005
        return best[1]
    windows = defaultdict(list)
    for t, name in plays:
        windows[int(t // 10)].append((t, name))
    offsets = {}
    prev = None
    for w in sorted(windows):
        sub = windows[w]
        offsets[w] = best_offset(sub, 0.0, 5.0) if prev is None else best_offset(sub, prev - 0.5, prev + 0.5)
        prev = offsets[w]
    off = statistics.median(offsets.values())
    per = defaultdict(list)
    for t, name in plays:
        ft = t + offsets[int(t // 10)]
        peak = max(at(ft + 0.005 * i) for i in range(0, 60))
        per[name].append((db(peak / FULL), rise(ft)))
    report = {"offset_s": round(off, 3), "plays": len(plays), "sounds": {}}
    for name, v in sorted(per.items()):
        peaks = [p for p, _ in v]
        rises = [r for _, r in v]
        report["sounds"][name] = {"plays": len(v), "peak_dbfs_median": round(statistics.median(peaks), 1),
                                  "peak_dbfs_max": round(max(peaks), 1), "rise_db_median": round(statistics.median(rises), 1),
                                  "heard": sum(1 for r, p in zip(rises, peaks) if r > 3 or p > -30)}
    report["offset_by_10s"] = " ".join(f"{offsets[w]:.3f}" for w in sorted(offsets))
    return report


def main():
    ap = argparse.ArgumentParser(description="Levels, clicks, loop points and sound moments of a disk-driver recording")
    ap.add_argument("raw")
    ap.add_argument("--events", help="the run's --events lines: each sound's level at its moment")
    ap.add_argument("--loop", type=float, help="music loop length in seconds: report its loop points")
    ap.add_argument("--per-second", action="store_true", help="peak/rms dBFS of every second")
    ap.add_argument("--clicks", action="store_true", help="list isolated sharp bends (clicks)")
    args = ap.parse_args()
    left, right = read(args.raw)
    out = {"levels": levels(left, right)}
    if args.per_second:
        out["per_second_peak_rms_dbfs"] = " ".join(f"{db(p / FULL):.0f}/{db(r / FULL):.0f}" for p, r in blocks(left, RATE))
    if args.clicks:
        flagged = clicks(left)
        out["click_candidates"] = {"count": len(flagged), "first": flagged[:20]}
    if args.loop:
        out["music_loop"] = loop_report(left, args.loop)
    if args.events:
        out["moments"] = moments(left, args.events)
    print(json.dumps(out, indent=1))


if __name__ == "__main__":
    main()
