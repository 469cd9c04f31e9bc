#!/usr/bin/env python3
"""The screenshot sheet: plays the game headless to each moment worth seeing,
takes its picture, checks from the run's own trace that the picture is the
moment it claims, and lays every shot out on one captioned sheet.

    scripts/screenshots.py OUTDIR [BUILD] [--docs]

BUILD is the build folder (build/ by default). OUTDIR receives, for every
shot, NAME.png (540x960) and NAME.trace, the scaled-down shots in small/, the
sheet sheet.png and shots.md (the table of what each shot is). With --docs the
sheet and the small shots are also copied into docs/screenshots/ (squeezed
through pngquant, scripts/deps/regen/screenshots.txt) and the table into
docs/SCREENSHOTS.md.

Each shot is found in a first run of its level (a bot or an input timeline,
fresh profile, --trace): a rule picks the frame from that trace (the third
knock, the gauge's last jump, the landing ...). The picture is then taken by a
second run of the same level to that frame, whose own trace must show the
moment at that frame (the screen shown, the finale's phase, a knock that
frame), and contact_sheet refuses a blank picture. Exit codes: 0 done, 1 a shot
is not what it claims or a run failed, 2 bad usage.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The start button of the home screen at the headless window's 540x960, then no steering at all.
START_ONLY = {"events": [{"frame": 60, "click": [270, 730]}]}

# The runs the shots come from: the level and what drives it.
RUNS = {
    "home": ("Level_1", None),
    "night": ("Level_12", "greedy"),
    "desert": ("Level_5", "greedy"),
    "snow": ("Level_8", "greedy"),
    "autumn": ("Level_14", "greedy"),
    "short": ("Level_2", START_ONLY),  # runs straight: a small hero whose punch falls short
    "caught": ("Level_7", START_ONLY),  # runs straight into what knocks it out
}
FRAMES = 3000  # long enough for a whole run and its end screen


class Trace:
    def __init__(self, path):
        self.events = []
        with open(path, encoding="utf-8") as f:
            for line in f:
                line = line.strip()
                if line:
                    self.events.append(json.loads(line))

    def frames(self, **match):
        return [e["frame"] for e in self.events if all(e.get(k) == v for k, v in match.items())]

    def first(self, **match):
        found = self.frames(**match)
        return found[0] if found else None

    def nth(self, n, **match):
        found = self.frames(**match)
        return found[n - 1] if len(found) >= n else None

    def before(self, frame, **match):
        """How many matching events came at or before frame."""
        return sum(1 for f in self.frames(**match) if f <= frame)

    def within(self, frame, back, **match):
        return any(frame - back <= f <= frame for f in self.frames(**match))

    def state(self, frame):
        last = None
        for e in self.events:
            if e["frame"] > frame:
                break
            if e.get("kind") == "state":
                last = e
        return last or {}

    def shown(self, obj, frame, initially=False):
        """Whether the UI object was shown (and not hidden since) at frame; initially: shown from the start."""
        seen = initially
        for e in self.events:
            if e["frame"] > frame:
                break
            if e.get("kind") == "ui" and e.get("object") == obj and e.get("op") in ("shown", "hidden"):
                seen = e["op"] == "shown"
        return seen


BUMP = {"kind": "effect", "object": "Player", "label": "bump +"}
HIT = {"kind": "effect", "object": "Player", "label": "bump -"}
DEATH = {"kind": "effect", "object": "Player", "label": "death"}


def fin(op, **kw):
    return dict(kind="finale", op=op, **kw)


def after(frame, n):
    return None if frame is None else frame + n


def in_game_with(bumps):
    return lambda t, f: (t.state(f).get("state") == "inGame" and t.before(f, **BUMP) >= bumps,
                         "in the run with %d knocks behind" % t.before(f, **BUMP))


def said(t, f, obj, initially=False):
    s = t.state(f)
    return "state %s (result %s), %s %s" % (s.get("state"), str(s.get("result")).lower(), obj,
                                            "shown" if t.shown(obj, f, initially) else "not shown")


def game_over(won):
    return lambda t, f: (t.state(f).get("state") == "gameOver" and t.state(f).get("result") is won
                         and t.shown("Game Over Screen", f), said(t, f, "Game Over Screen"))


# name, caption, run, the frame from the first run's trace, what the shot's own trace must show there.
SHOTS = [
    ("home", "home screen", "home", lambda t: 60,
     lambda t, f: (t.state(f).get("state") == "homeScreen" and t.shown("Home Screen", f, True) and not t.shown("Loader", f),
                   said(t, f, "Home Screen", True))),
    ("crowd", "mid-run, a crowded lane", "night", lambda t: after(t.nth(14, **BUMP), 25), in_game_with(14)),
    ("knock", "a knock", "night", lambda t: after(t.nth(3, **BUMP), 3),
     lambda t, f: (t.within(f, 4, **BUMP), "a knock in the 4 frames before")),
    ("hit", "a hit (obstacle)", "snow", lambda t: after(t.first(**HIT), 2),
     lambda t, f: (t.within(f, 4, **HIT), "an obstacle hit in the 4 frames before")),
    ("knocked_out", "knocked out by a giant", "caught", lambda t: after(t.first(**DEATH), 12),
     lambda t, f: (t.within(f, 30, **DEATH) and t.within(f, 30, kind="sound", op="play", clip="audio/roar.ogg"),
                   "knocked out in the 30 frames before, the giant's roar")),
    ("gauge", "the gauge", "night", lambda t: after(t.nth(3, **fin("GaugeJump")), 8),
     lambda t, f: (t.before(f, **fin("GaugeIn")) == 1 and t.before(f, **fin("GaugeOut")) == 0
                   and t.before(f, **fin("GaugeJump")) >= 3, "the gauge in, 3 jumps, not out")),
    ("timing", "the timing tap", "night",
     lambda t: min(after(t.first(**fin("TimingStart")), 10), after(t.first(**fin("Tap")), -1)),
     lambda t, f: (t.before(f, **fin("TimingStart")) == 1 and t.before(f, **fin("Tap")) == 0,
                   "the timing tap open, not yet tapped")),
    ("punch", "the punch", "night", lambda t: after(t.first(**fin("Fly")), -3),
     lambda t, f: (t.before(f, **fin("BeginPunch")) == 1 and t.before(f, **fin("Fly")) == 0,
                   "the punch begun, nobody flying yet")),
    ("flight", "the flight", "night", lambda t: after(t.first(**fin("Fly")), 75),
     lambda t, f: (t.before(f - 60, **fin("Fly")) == 1 and t.before(f, **fin("Landed")) == 0,
                   "flying for 60 frames or more, not landed")),
    ("landing", "the landing", "night", lambda t: after(t.first(**fin("Landed")), 20),
     lambda t, f: (t.within(f, 40, **fin("Landed")) and t.before(f, **fin("Coins")) == 0,
                   "landed in the 40 frames before, coins not yet banked")),
    ("win", "win screen", "night", lambda t: after(t.first(kind="state", state="gameOver", result=True), 55),
     game_over(True)),
    ("missed", "the punch falls short", "short", lambda t: after(t.first(kind="effect", label="missed"), 20),
     lambda t, f: (t.within(f, 40, kind="effect", label="missed") and t.before(f, **fin("Landed")) == 0,
                   "missed in the 40 frames before, never landed")),
    ("lose", "lose screen", "short", lambda t: after(t.first(kind="state", state="gameOver", result=False), 55),
     game_over(False)),
    ("desert", "desert level", "desert", lambda t: after(t.nth(5, **BUMP), 20), in_game_with(5)),
    ("snow", "snow level", "snow", lambda t: after(t.nth(5, **BUMP), 20), in_game_with(5)),
    ("autumn", "autumn level", "autumn", lambda t: after(t.nth(5, **BUMP), 20), in_game_with(5)),
]


def play(bigbump, run, scratch, frames, trace, shot=None):
    """One headless run of a RUNS entry on a fresh profile; shot=(png, frame) takes a picture."""
    scene, driver = RUNS[run]
    profile = tempfile.mkdtemp(prefix="profile-", dir=scratch)
    cmd = [bigbump, "--headless", "--scene", scene, "--frames", str(frames), "--profile", profile, "--trace", trace]
    if isinstance(driver, str):
        cmd += ["--bot", driver]
    elif driver is not None:
        timeline = os.path.join(scratch, run + "-input.json")
        with open(timeline, "w", encoding="utf-8") as f:
            json.dump(driver, f)
        cmd += ["--input", timeline]
    if shot:
        cmd += ["--screenshot", shot[0], "--at-frame", str(shot[1])]
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    if "ASAN_OPTIONS" in env:
        # Under the sanitizers: the GL driver's libraries keep allocations they free only when unloaded
        # (reported from an unknown module, so no suppression can name them); leaks are not what this checks.
        env["ASAN_OPTIONS"] += ":detect_leaks=0"
    done = subprocess.run(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if done.returncode != 0:
        raise RuntimeError("%s failed (exit %d):\n%s" % (" ".join(cmd), done.returncode, done.stdout[-2000:]))
    return " ".join(os.path.relpath(c, ROOT) if os.path.isabs(c) and c.startswith(ROOT) else c for c in cmd)


def driver_text(run):
    scene, driver = RUNS[run]
    if isinstance(driver, str):
        return "%s, `--bot %s`" % (scene, driver)
    if driver is None:
        return "%s, no input" % scene
    return "%s, a tap on Start, no steering" % scene


def main(argv):
    args = [a for a in argv if a != "--docs"]
    docs = "--docs" in argv
    if not 1 <= len(args) <= 2:
        sys.stderr.write(__doc__.split("\n\n")[1] + "\n")
        return 2
    out = os.path.abspath(args[0])
    build = os.path.abspath(args[1] if len(args) > 1 else os.path.join(ROOT, "build"))
    bigbump = os.path.join(build, "app", "bigbump")
    sheet_tool = os.path.join(build, "tools", "contact_sheet")
    for p in (bigbump, sheet_tool):
        if not os.access(p, os.X_OK):
            sys.stderr.write("screenshots.py: %s is missing (cmake --build %s)\n" % (p, build))
            return 2
    os.makedirs(out, exist_ok=True)
    scratch = tempfile.mkdtemp(prefix="screenshots-")
    try:
        traces = {}
        for run in sorted({s[2] for s in SHOTS}):
            path = os.path.join(scratch, run + ".trace")
            play(bigbump, run, scratch, FRAMES, path)
            traces[run] = Trace(path)
        rows, sheet_args, bad = [], [], []
        for name, caption, run, find, check in SHOTS:
            frame = find(traces[run])
            if frame is None or frame < 1:
                bad.append("%s: the run %s never came to its moment" % (name, driver_text(run)))
                continue
            png, trace = os.path.join(out, name + ".png"), os.path.join(out, name + ".trace")
            play(bigbump, run, scratch, frame, trace, (png, frame))
            ok, what = check(Trace(trace), frame)
            if not ok:
                bad.append("%s (frame %d): the shot's own trace does not show it: %s" % (name, frame, what))
            rows.append((name, caption, driver_text(run), frame, what))
            sheet_args.append("%s=%s" % (caption, png))
        if bad:
            sys.stderr.write("screenshots.py: " + "\n  ".join(bad) + "\n")
            return 1
        sheet = os.path.join(out, "sheet.png")
        done = subprocess.run([sheet_tool, sheet, "--columns", "4", "--cell", "216", "--thumbs",
                               os.path.join(out, "small")] + sheet_args, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, text=True)
        sys.stdout.write(done.stdout)
        if done.returncode != 0:
            return 1
        table = ["| shot | what it shows | level and driver | frame | the trace at that frame |",
                 "|---|---|---|---|---|"]
        table += ["| [`%s`](screenshots/%s.png) | %s | %s | %d | %s |" % (n, n, c, d, f, w) for n, c, d, f, w in rows]
        with open(os.path.join(out, "shots.md"), "w", encoding="utf-8") as f:
            f.write("\n".join(table) + "\n")
        if docs:
            publish(out, table)
        print("screenshots.py: %d shots in %s" % (len(rows), out))
        return 0
    except RuntimeError as e:
        sys.stderr.write("screenshots.py: %s\n" % e)
        return 1
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def publish(out, table):
    """The sheet and the small shots into docs/screenshots, squeezed; the table into docs/SCREENSHOTS.md."""
    dest = os.path.join(ROOT, "docs", "screenshots")
    os.makedirs(dest, exist_ok=True)
    files = [os.path.join(out, "sheet.png")] + [os.path.join(out, "small", n + ".png") for n, *_ in SHOTS]
    for f in files:
        shutil.copyfile(f, os.path.join(dest, os.path.basename(f)))
    squeezer = shutil.which("pngquant")
    if squeezer:
        targets = [os.path.join(dest, os.path.basename(f)) for f in files]
        subprocess.run([squeezer, "--force", "--skip-if-larger", "--strip", "--quality", "70-95", "--ext", ".png"]
                       + targets, check=False)
    else:
        sys.stderr.write("screenshots.py: no pngquant (scripts/deps.sh regen/screenshots): shots kept as drawn\n")
    doc = os.path.join(ROOT, "docs", "SCREENSHOTS.md")
    with open(doc, encoding="utf-8") as f:
        text = f.read()
    begin, end = "<!-- shots: written by scripts/screenshots.py --docs -->", "<!-- end of shots -->"
    a, b = text.find(begin), text.find(end)
    if a < 0 or b < a:
        raise RuntimeError("%s has no %s ... %s block" % (doc, begin, end))
    text = text[:a + len(begin)] + "\n" + "\n".join(table) + "\n" + text[b:]
    tmp = doc + ".tmp"
    with open(tmp, "x", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, doc)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
