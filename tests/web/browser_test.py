#!/usr/bin/env python3
"""The browser build played in a real headless Chromium (software WebGL 2 on SwiftShader).

Serves build/web/, drives Chromium over its DevTools pipe and reads the page's console:

1. ?autoplay=1&ads=instant&seed=3&events=1&stats=1&dev=1&seconds=S: the game starts, the bot
   eats objects and earns money; then Ctrl+S, typed on the page's keyboard, wins level 1 (the
   bot alone needs over ten minutes of game time, and the page's game time is the wall clock).
   A screenshot of the page must show a drawn game: many colours, none covering all of it.
   At S seconds the run ends through the save path and the summary line gives level and money.
2. The page is loaded again: the saved level and money must come back; a touch swipe and a
   mouse drag on the canvas must reach the game as swipes.
3. The stored record is broken on purpose: the next load keeps the broken copy aside, says so
   and starts a new game, as the desktop does.

Exit status 0 when every check passed; the console lines are kept in the log file given.
"""
import argparse
import base64
import fcntl
import json
import os
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "app", "web"))
import serve  # noqa: E402  (app/web/serve.py)

LOGICAL = (540, 960)  # the game's portrait picture, letterboxed into the canvas


class Failure(Exception):
    pass


class Browser:
    """Chromium with --remote-debugging-pipe: JSON messages ending in NUL on fds 3 (in) and 4 (out)."""

    def __init__(self, binary, profile, size, log):
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()

        def child_fds():
            # Out of the way first: either end may itself be fd 3 or 4.
            inbound = fcntl.fcntl(to_browser_r, fcntl.F_DUPFD, 10)
            outbound = fcntl.fcntl(from_browser_w, fcntl.F_DUPFD, 10)
            os.dup2(inbound, 3)
            os.dup2(outbound, 4)

        args = [binary, "--headless=new", "--no-sandbox", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
                "--remote-debugging-pipe", f"--user-data-dir={profile}", f"--window-size={size[0]},{size[1]}",
                "--no-first-run", "--no-default-browser-check", "--disable-background-timer-throttling",
                "--disable-renderer-backgrounding", "--disable-backgrounding-occluded-windows", "--mute-audio",
                "about:blank"]
        self._process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                         preexec_fn=child_fds, pass_fds=(3, 4))
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._next_id = 0
        self._lock = threading.Condition()
        self._replies = {}
        self._events = []
        self._closed = False
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        buffer = b""
        while True:
            try:
                chunk = os.read(self._from_browser, 1 << 16)
            except OSError:
                chunk = b""
            if not chunk:
                with self._lock:
                    self._closed = True
                    self._lock.notify_all()
                return
            buffer += chunk
            while b"\0" in buffer:
                raw, buffer = buffer.split(b"\0", 1)
                message = json.loads(raw)
                with self._lock:
                    if "id" in message:
                        self._replies[message["id"]] = message
                    else:
                        self._events.append(message)
                    self._lock.notify_all()

    def call(self, method, params=None, session=None, timeout=30.0):
        with self._lock:
            self._next_id += 1
            number = self._next_id
        message = {"id": number, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        with self._lock:
            while number not in self._replies:
                if self._closed:
                    raise Failure(f"chromium closed its DevTools pipe during {method}")
                left = deadline - time.monotonic()
                if left <= 0:
                    raise Failure(f"no answer from chromium to {method} in {timeout:.0f} s")
                self._lock.wait(left)
            reply = self._replies.pop(number)
        if "error" in reply:
            raise Failure(f"{method}: {reply['error']}")
        return reply.get("result", {})

    def take_events(self):
        with self._lock:
            events, self._events = self._events, []
            return events

    def wait_events(self, timeout):
        with self._lock:
            if not self._events and not self._closed:
                self._lock.wait(timeout)

    def close(self):
        try:
            self.call("Browser.close", timeout=5)
        except Failure:
            pass
        try:
            self._process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self._process.kill()
            self._process.wait()


class Page:
    """One tab: its console lines, in order, as text."""

    def __init__(self, browser, size, log):
        self.browser = browser
        self.size = size
        self.log = log
        target = browser.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = browser.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        self.lines = []
        for method in ("Runtime.enable", "Page.enable", "Log.enable"):
            self.call(method)
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": size[0], "height": size[1], "deviceScaleFactor": 1, "mobile": True})
        self.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def call(self, method, params=None, timeout=30.0):
        return self.browser.call(method, params, self.session, timeout)

    def pump(self, timeout=0.2):
        self.browser.wait_events(timeout)
        for event in self.browser.take_events():
            method = event.get("method")
            params = event.get("params", {})
            if method == "Runtime.consoleAPICalled":
                text = " ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", []))
                self._add(text)
            elif method == "Runtime.exceptionThrown":
                details = params.get("exceptionDetails", {})
                self._add("uncaught exception: " + details.get("exception", {}).get("description", details.get("text", "")))
            elif method == "Log.entryAdded":
                entry = params.get("entry", {})
                if entry.get("level") in ("error", "warning"):
                    self._add(f"browser {entry.get('level')}: {entry.get('text', '')}")

    def _add(self, text):
        for line in text.splitlines() or [""]:
            self.lines.append(line)
            self.log.write(line + "\n")
        self.log.flush()

    def wait_for(self, what, test, timeout):
        """Pumps until test(lines) gives a value; fails naming `what` after `timeout` seconds."""
        deadline = time.monotonic() + timeout
        while True:
            found = test(self.lines)
            if found:
                return found
            for line in self.lines:
                if line.startswith("uncaught exception") or "holegame: exit" in line and "exit 0" not in line:
                    raise Failure(f"while waiting for {what}: {line}")
            if time.monotonic() > deadline:
                tail = "\n".join("    " + line for line in self.lines[-15:])
                raise Failure(f"no {what} within {timeout:.0f} s; last console lines:\n{tail}")
            self.pump()

    def navigate(self, url):
        self.lines = []
        self.log.write(f"--- {url}\n")
        self.call("Page.navigate", {"url": url})

    # Where a point of the game's logical picture is on the page (the canvas fills the page).
    def page_point(self, x, y):
        scale = min(self.size[0] / LOGICAL[0], self.size[1] / LOGICAL[1])
        left = (self.size[0] - LOGICAL[0] * scale) / 2
        top = (self.size[1] - LOGICAL[1] * scale) / 2
        return left + x * scale, top + y * scale

    def touch_swipe(self, start, end, steps=8):
        def touch(kind, point):
            x, y = self.page_point(*point)
            points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1}]
            self.call("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})
        touch("touchStart", start)
        for i in range(1, steps + 1):
            t = i / steps
            touch("touchMove", (start[0] + (end[0] - start[0]) * t, start[1] + (end[1] - start[1]) * t))
            time.sleep(0.03)
        touch("touchEnd", end)

    def mouse_drag(self, start, end, steps=8):
        def mouse(kind, point, buttons):
            x, y = self.page_point(*point)
            self.call("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left",
                                                   "buttons": buttons, "clickCount": 1})
        mouse("mousePressed", start, 1)
        for i in range(1, steps + 1):
            t = i / steps
            mouse("mouseMoved", (start[0] + (end[0] - start[0]) * t, start[1] + (end[1] - start[1]) * t), 1)
            time.sleep(0.03)
        mouse("mouseReleased", end, 0)

    def ctrl_key(self, letter):
        code = ord(letter.upper())
        control = {"key": "Control", "code": "ControlLeft", "windowsVirtualKeyCode": 17}
        key = {"key": letter, "code": "Key" + letter.upper(), "windowsVirtualKeyCode": code, "modifiers": 2}
        self.call("Input.dispatchKeyEvent", {"type": "rawKeyDown", "modifiers": 2, **control})
        self.call("Input.dispatchKeyEvent", {"type": "rawKeyDown", **key})
        time.sleep(0.2)  # held over a few frames, as a hand would
        self.call("Input.dispatchKeyEvent", {"type": "keyUp", **key})
        self.call("Input.dispatchKeyEvent", {"type": "keyUp", **control})

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True})
        if "exceptionDetails" in result:
            raise Failure(f"{expression}: {result['exceptionDetails'].get('exception', {}).get('description')}")
        return result.get("result", {}).get("value")

    def screenshot(self):
        return base64.b64decode(self.call("Page.captureScreenshot", {"format": "png"})["data"])


def events(lines, name):
    out = []
    for line in lines:
        if line.startswith("{") and f'"event":"{name}"' in line:
            out.append(json.loads(line))
    return out


def summary(lines):
    for line in lines:
        if line.startswith('{"frames":'):
            return json.loads(line)
    return None


def decode_png(data):
    """Pixels of an 8-bit, non-interlaced RGB or RGBA PNG as (width, height, rows of bytes, channels)."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failure("the screenshot is not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise Failure(f"screenshot PNG of an unexpected kind (depth {depth}, colour type {colour})")
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, rows, channels


def colour_census(png, page):
    """Distinct colours and the largest colour's share inside the game's picture."""
    width, height, rows, channels = decode_png(png)
    x0, y0 = page.page_point(0, 0)
    x1, y1 = page.page_point(*LOGICAL)
    counts = {}
    total = 0
    for y in range(max(0, int(y0)), min(height, int(y1))):
        row = rows[y]
        for x in range(max(0, int(x0)), min(width, int(x1))):
            pixel = row[x * channels:x * channels + 3]
            counts[pixel] = counts.get(pixel, 0) + 1
            total += 1
    return len(counts), max(counts.values()) / total if total else 1.0


def check(condition, message):
    if not condition:
        raise Failure(message)
    print("browser test: ok: " + message, flush=True)


def run(args):
    server = serve.make_server(args.folder, quiet=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f"http://127.0.0.1:{server.server_address[1]}/holegame.html"
    size = (600, 960)  # a little wider than the picture: the game letterboxes it
    profile = tempfile.mkdtemp(prefix="holegame-chromium-")
    with open(args.log, "w") as log, open(args.log + ".chromium", "w") as chromium_log:
        browser = Browser(args.chromium, profile, size, chromium_log)
        try:
            page = Page(browser, size, log)
            started = time.monotonic()
            page.navigate(f"{base}?autoplay=1&ads=instant&seed=3&events=1&stats=1&dev=1&seconds={args.seconds}")
            page.wait_for("start line", lambda l: [x for x in l if x.startswith("holegame: save fresh")], 90)
            loaded = time.monotonic() - started
            page.wait_for("GameInitEvent", lambda l: events(l, "GameInitEvent"), 30)
            check(True, f"the game started ({loaded:.1f} s to load and start)")
            gl = [x for x in page.lines if x.startswith("window: ")]
            if gl:
                print("browser test: " + gl[0], flush=True)
            eaten = page.wait_for("eaten objects", lambda l: events(l, "HoleEatObjectEvent"), 60)
            check(True, f"the bot ate objects (first: {eaten[0]['object']} at {eaten[0]['time']:.1f} s)")
            earned = page.wait_for("money earned", lambda l: events(l, "MoneyEarned"), 60)
            check(True, f"money was earned ({earned[0]['amount']['text']} at {earned[0]['time']:.1f} s)")
            page.ctrl_key("s")
            won = page.wait_for("level 1 won", lambda l: [e for e in events(l, "LevelSuccessEvent") if e["level"] == 1], 20)
            page.wait_for("level 2 loaded", lambda l: [e for e in events(l, "LevelLoadEvent") if e["level"] == 2], 20)
            check(True, f"level 1 was won at {won[0]['time']:.1f} s and level 2 loaded")
            time.sleep(1.0)
            picture = page.screenshot()
            with open(args.log.rsplit(".", 1)[0] + ".png", "wb") as shot:
                shot.write(picture)
            colours, largest = colour_census(picture, page)
            # A blank or cleared canvas is one colour; the town is road grey over most of it.
            check(colours >= 200 and largest < 0.9,
                  f"the screenshot shows a drawn game ({colours} colours, the largest covers {largest:.0%})")
            stats = page.wait_for("summary line", summary, args.seconds + 60)
            page.wait_for("save stored", lambda l: [x for x in l if x == "holegame: saved game stored in the browser"], 20)
            fps = stats["frames"] / stats["seconds"] if stats["seconds"] else 0
            print(f"browser test: frame rate {fps:.1f} frames per second ({stats['frames']} frames in "
                  f"{stats['seconds']:.1f} s of game time, which runs on the wall clock)", flush=True)
            check(stats["level"] == 2, f"the run ended on level {stats['level']} with {stats['money']['text']} money")

            page.navigate(f"{base}?dev=1&events=1&stats=1&seconds=8")
            line = page.wait_for("start line", lambda l: [x for x in l if x.startswith("holegame: save ")], 90)[0]
            check("save loaded" in line and line.endswith("level 2"), f"reloaded: {line}")
            page.wait_for("GameInitEvent", lambda l: events(l, "GameInitEvent"), 30)
            time.sleep(1.0)
            page.touch_swipe((270, 700), (270, 450))
            swipe = page.wait_for("touch swipe", lambda l: events(l, "SwipeEvent"), 10)
            check(swipe[0]["swipe"] == "up", f"a touch swipe up reached the game as '{swipe[0]['swipe']}'")
            page.mouse_drag((150, 600), (400, 600))
            swipes = page.wait_for("mouse drag", lambda l: events(l, "SwipeEvent")[1:], 10)
            check(swipes[0]["swipe"] == "right", f"a mouse drag right reached the game as '{swipes[0]['swipe']}'")
            again = page.wait_for("summary line", summary, 60)
            check(again["level"] == stats["level"] and again["money"] == stats["money"],
                  f"the saved level {again['level']} and money {again['money']['text']} came back")

            stored = "holegame: saved game stored in the browser"
            page.wait_for("save stored", lambda l: [x for x in l if x == stored], 20)
            page.evaluate("Module.FS.writeFile('/holegame/save.json', JSON.stringify({Save: '{\"level\": broken'}));"
                          "Module.holePersist();")
            page.wait_for("broken save stored", lambda l: len([x for x in l if x == stored]) >= 2, 20)
            page.navigate(f"{base}?stats=1&seconds=3")
            line = page.wait_for("start line", lambda l: [x for x in l if x.startswith("holegame: save ")], 90)[0]
            kept = page.wait_for("the kept copy", lambda l: [x for x in l if "is unreadable" in x and "kept it as" in x], 10)
            check("save recovered" in line and line.endswith("level 1"),
                  f"a broken stored record starts a new game: {line}; {kept[0].split('; ')[-1]}")
            page.wait_for("summary line", summary, 60)
            return 0
        finally:
            browser.close()
            server.shutdown()
            subprocess.run(["rm", "-rf", profile], check=False)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("folder", help="the built page's folder (build/web)")
    parser.add_argument("--chromium", default="chromium")
    parser.add_argument("--seconds", type=int, default=40, help="game seconds of the first run")
    parser.add_argument("--log", default="browser-test.log", help="console lines and chromium's own output")
    args = parser.parse_args()
    try:
        return run(args)
    except Failure as failure:
        print(f"browser test: FAILED: {failure}\n(console lines in {args.log})", file=sys.stderr, flush=True)
        return 1


if __name__ == "__main__":
    sys.exit(main())
