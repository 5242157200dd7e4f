#!/usr/bin/env python3
"""Takes the user guide's screenshots from the real window.

Starts the built application on an X server of its own (Xvfb), drives it with
synthetic input (xdotool) as a user would (examples loaded and arranged, the
slice dialog, a slice and its preview, the connect dialog against the printer
simulator, the multi-machine window) and writes scaled PNGs into a folder:

    scripts/screenshots.py BUILD_DIR OUT_DIR

Every step waits for what it needs on the screen (bounded, 60 s at most) and
the script stops with a message when something does not come.
"""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

GREEN = (12, 216, 156)        # the slice icon, the side menu's open button, OK and "Slice"
SEPARATOR = (230, 230, 230)   # between the sliced-file panel's buttons


class Screen:
    """The X server's frame buffer (an XWD file), read afresh on each grab."""

    def __init__(self, path):
        self.path = path
        self.grab()

    def grab(self):
        data = open(self.path, "rb").read()
        f = struct.unpack(">25I", data[:100])
        self.w, self.h, self.bpl = f[4], f[5], f[12]
        self.off = f[0] + f[19] * 12
        self.data = data
        return self

    def pixel(self, x, y):
        i = self.off + y * self.bpl + 4 * x
        return self.data[i + 2], self.data[i + 1], self.data[i]

    def box_of(self, colour, rect, step=1):
        """The box around the pixels of exactly this colour inside rect, or None."""
        x0, y0, x1, y1 = rect
        xs, ys = [], []
        for y in range(max(0, y0), min(self.h, y1), step):
            for x in range(max(0, x0), min(self.w, x1), step):
                if self.pixel(x, y) == colour:
                    xs.append(x)
                    ys.append(y)
        if not xs:
            return None
        return min(xs), min(ys), max(xs) + 1, max(ys) + 1

    def row_bytes(self, rect, step=1):
        """The pixels of rect, every step-th row, as bytes to compare."""
        x0, y0, x1, y1 = rect
        return b"".join(self.data[self.off + y * self.bpl + 4 * x0:self.off + y * self.bpl + 4 * x1]
                        for y in range(max(0, y0), min(self.h, y1), step))

    def count(self, rect, test, step=4):
        """How many pixels on a grid of step inside rect pass test((r, g, b))."""
        return sum(test(self.pixel(x, y)) for y in range(rect[1], rect[3], step) for x in range(rect[0], rect[2], step))

    def save(self, rect, out, scale):
        """Writes rect, scaled down by scale (box filter), as an 8-bit RGB PNG."""
        SCALE = scale
        x0, y0, x1, y1 = rect
        rows = []
        for y in range(y0, y1 - SCALE + 1, SCALE):
            row = bytearray(b"\0")
            for x in range(x0, x1 - SCALE + 1, SCALE):
                acc = [0, 0, 0]
                for dy in range(SCALE):
                    for dx in range(SCALE):
                        p = self.pixel(x + dx, y + dy)
                        acc[0] += p[0]
                        acc[1] += p[1]
                        acc[2] += p[2]
                n = SCALE * SCALE
                # Quantised a little: flat areas compress much better.
                row += bytes(min(255, (c // n + 2) & ~3) for c in acc)
            rows.append(bytes(row))
        width = (len(rows[0]) - 1) // 3

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

        with open(out, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, len(rows), 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(b"".join(rows), 9)))
            f.write(chunk(b"IEND", b""))
        print("wrote %s (%d bytes)" % (out, os.path.getsize(out)))


LAST_SCREEN = []  # the screen, kept as failed.png in the output folder when a step fails


def fail(message):
    if LAST_SCREEN:
        screen, out = LAST_SCREEN[0]
        shot = screen.grab()
        shot.save((0, 0, shot.w, shot.h), os.path.join(out, "failed.png"), 2)
    print("screenshots: " + message, file=sys.stderr)
    sys.exit(1)


def wait_for(what, check, seconds=60):
    end = time.time() + seconds
    while time.time() < end:
        value = check()
        if value:
            return value
        time.sleep(0.3)
    fail("no " + what + " within %d s" % seconds)


class Session:
    def __init__(self, build, out):
        self.build = build
        self.out = out
        self.root = tempfile.mkdtemp(prefix="tdshots-")
        self.procs = []
        self.display = self.start_x()
        self.screen = Screen(os.path.join(self.root, "Xvfb_screen0"))
        LAST_SCREEN.append((self.screen, out))

    def start_x(self):
        for number in range(620, 700, 7):
            if os.path.exists("/tmp/.X11-unix/X%d" % number) or os.path.exists("/tmp/.X%d-lock" % number):
                continue
            name = ":%d" % number
            x = subprocess.Popen(["Xvfb", name, "-screen", "0", "1280x1024x24", "-fbdir", self.root,
                                  "-nolisten", "tcp", "-noreset"],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.procs.append(x)
            self.env = dict(os.environ, DISPLAY=name)
            try:
                wait_for("X server", lambda: x.poll() is None and self.xdo("getdisplaygeometry"), 10)
                return name
            except SystemExit:
                x.kill()
        fail("no free X display")

    def xdo(self, *args):
        r = subprocess.run(["xdotool"] + list(args), env=self.env, capture_output=True, text=True, timeout=10)
        return r.stdout.strip()

    def click(self, x, y):
        self.xdo("mousemove", str(x), str(y), "click", "1")

    def window(self, pattern, seconds=60):
        return wait_for("window " + pattern,
                        lambda: self.xdo("search", "--onlyvisible", "--name", pattern).split("\n")[0], seconds)

    def geometry(self, wid):
        g = dict(line.split("=", 1) for line in self.xdo("getwindowgeometry", "--shell", wid).split("\n") if "=" in line)
        x, y = int(g["X"]), int(g["Y"])
        return x, y, x + int(g["WIDTH"]), y + int(g["HEIGHT"])

    def settled(self, rect):
        """The screen once two grabs 200 ms apart agree inside rect."""
        last = None
        for _ in range(60):
            shot = self.screen.grab()
            sample = shot.row_bytes(rect, 3)
            if sample == last:
                return shot
            last = sample
            time.sleep(0.2)
        return self.screen.grab()

    def shot(self, rect, name, scale=2):
        """Windows at half size, dialogs (scale 1) as they are."""
        self.settled(rect).save(rect, os.path.join(self.out, name), scale)

    def dialog(self, pattern):
        """A dialog's rectangle once it is drawn (mostly light)."""
        rect = self.geometry(self.window(pattern))
        area = ((rect[2] - rect[0]) // 4) * ((rect[3] - rect[1]) // 4)
        wait_for("drawn " + pattern, lambda: self.screen.grab().count(rect, lambda p: min(p) > 200) > area // 2)
        return rect

    def close(self):
        for p in reversed(self.procs):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
        shutil.rmtree(self.root, ignore_errors=True)


def main():
    if len(sys.argv) != 3:
        fail("usage: screenshots.py BUILD_DIR OUT_DIR")
    build, out = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    exe = os.path.join(build, "bin", "TessorDuvire")
    sim = os.path.join(build, "tools", "printersim", "printersim")
    examples = os.path.join(build, "bin", "example")
    for path in (exe, sim, examples):
        if not os.path.exists(path):
            fail(path + " is missing: build TessorDuvire and printersim first")
    os.makedirs(out, exist_ok=True)
    s = Session(build, out)
    try:
        road(s, exe, sim, examples)
    finally:
        s.close()


def road(s, exe, sim, examples):
    home, tmp = os.path.join(s.root, "home"), os.path.join(s.root, "tmp")
    os.makedirs(os.path.join(home, ".Tessor Duvire"))
    os.makedirs(tmp)
    # Settings of this version: a later start, without the first start's machine choice.
    with open(os.path.join(home, ".Tessor Duvire", "config"), "w") as f:
        f.write("[General]\nversion=5.3.1\n")
    env = dict(s.env, HOME=home, TMPDIR=tmp, QT_QPA_PLATFORM="xcb", LANG="C")
    # The test runs' own fonts, so the pictures do not depend on the machine's.
    fonts = os.path.join(s.build, "testkit", "fonts.conf")
    if os.path.exists(fonts):
        env["FONTCONFIG_FILE"] = fonts
    env.pop("LC_ALL", None)
    env.pop("LANGUAGE", None)
    models = [os.path.join(examples, n) for n in ("Vase.stl", "Calibration Cube.stl", "Overhang Test.stl")]
    app = subprocess.Popen([exe] + models, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    s.procs.append(app)

    main_id = s.window("^Tessor Duvire - ")
    win = s.geometry(main_id)
    cx = (win[0] + win[2]) // 2
    top_band = (cx - 300, win[1], cx + 300, win[1] + 150)
    icon = wait_for("enabled slice button", lambda: s.screen.grab().box_of(GREEN, top_band))
    # The side menu: a column at the right edge whose first button (the view) is open, green.
    column = (win[2] - 120, win[1] + 100, win[2], win[3] - 100)
    first = wait_for("side menu", lambda: s.screen.grab().box_of(GREEN, column, 2))
    step = 50  # the side menu's button pitch
    bx = (first[0] + first[2]) // 2
    layout_y = (first[1] + first[3]) // 2 + 6 * step  # View, Move, Rotate, Scale, Cut, Duplicate, Auto Layout
    s.click(bx, layout_y)
    panel = (win[0] + 300, layout_y - 150, bx - 30, layout_y + 150)
    ok = wait_for("auto layout panel", lambda: s.screen.grab().box_of(GREEN, panel, 2))
    s.click((ok[0] + ok[2]) // 2, (ok[1] + ok[3]) // 2)
    time.sleep(1)  # the layout's frame; the shot below waits for a settled screen
    s.click(bx, layout_y)
    s.xdo("mousemove", str(cx), str(win[3] - 60))
    s.shot(win, "window.png")

    # The slice dialog.
    s.click((icon[0] + icon[2]) // 2, (icon[1] + icon[3]) // 2)
    dlg = s.dialog("^Slice$")
    s.shot(dlg, "slice-dialog.png", 1)
    bottom = (dlg[0], dlg[1] + (dlg[3] - dlg[1]) * 3 // 4, dlg[2], dlg[3])
    slice_btn = wait_for("Slice button", lambda: s.screen.grab().box_of(GREEN, bottom, 2))
    s.click((slice_btn[0] + slice_btn[2]) // 2, (slice_btn[1] + slice_btn[3]) // 2)
    preview_file = os.path.join(tmp, ".Tessor Duvire", "preview_%d.gx" % app.pid)
    wait_for("sliced file", lambda: os.path.exists(preview_file), 180)

    # The sliced-file panel where the slice button was: its first separator
    # follows "Start Slicing", the next ends "Slice Preview".
    def separators():
        shot = s.screen.grab()
        xs = []
        for x in range(top_band[0], top_band[2]):
            if sum(shot.pixel(x, y) == SEPARATOR for y in range(top_band[1], top_band[3])) >= 20:
                xs.append(x)
        groups = [x for i, x in enumerate(xs) if i == 0 or xs[i - 1] != x - 1]
        if len(groups) != 3:
            return None
        ys = [y for y in range(top_band[1], top_band[3]) if shot.pixel(groups[0], y) == SEPARATOR]
        return groups, ys[0]
    seps, sep_top = wait_for("sliced-file panel", separators)
    s.click((seps[0] + seps[1]) // 2, sep_top + 15)
    s.window(r"^Tessor Duvire - .*\.gx$")
    s.xdo("mousemove", str(win[2] - 200), str(win[3] - 100))
    # The preview's warm colours (shells, fills) over the models, and its layer panel.
    view = (win[0] + 40, top_band[3], win[2] - 160, win[3] - 40)
    warm = lambda p: p[0] >= 150 and p[0] - p[2] >= 80
    wait_for("G-code preview", lambda: s.screen.grab().count(view, warm) > 2000)
    s.shot(win, "preview.png")

    # Two printer simulators connected by address; the machines' window.
    ports = []
    for address, name in (("127.0.0.5", "Workshop printer"), ("127.0.0.6", "Office printer")):
        p = subprocess.Popen([sim, "--address", address, "--port", "0", "--lifetime", "180",
                              "--type", "Tessor Dunmar 3D", "--name", name],
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        s.procs.append(p)
        line = p.stdout.readline()
        m = re.match(r"port (\d+)", line)
        if not m:
            fail("printersim printed no port: " + line)
        ports.append((address, m.group(1)))
    for i, (address, port) in enumerate(ports):
        # No window manager: the keyboard goes to the main window once given to it.
        s.xdo("windowfocus", main_id)
        s.xdo("key", "alt+p")
        time.sleep(0.5)
        s.xdo("key", "Return")
        conn = s.dialog("^Connect Machine$")
        x0, y0 = conn[0], conn[1]
        # The address editor's parts (the dialog has a fixed size): each is
        # selected by a double click and typed over.
        editor = (x0 + 70, y0 + 146, x0 + 376, y0 + 178)
        before = s.screen.grab().row_bytes(editor)
        for px, text in ((89, address), (344, port)):
            s.xdo("mousemove", str(x0 + px), str(y0 + 162), "click", "--repeat", "2", "1")
            s.xdo("type", "--delay", "40", text)
        s.xdo("mousemove", str(conn[2] + 40), str(conn[3] + 40))
        wait_for("typed address", lambda: s.screen.grab().row_bytes(editor) != before)
        if i == 0:
            s.shot(conn, "connect.png", 1)
        go = wait_for("Connect Machine button", lambda: s.screen.grab().box_of(GREEN, (conn[0], conn[3] - 100, conn[2], conn[3]), 2))
        s.click((go[0] + go[2]) // 2, (go[1] + go[3]) // 2)
        machines = s.dialog("^Multi-Machine Control$")
        if i + 1 < len(ports):
            s.xdo("key", "Escape")
            wait_for("closed machines' window",
                     lambda: not s.xdo("search", "--onlyvisible", "--name", "^Multi-Machine Control$"), 20)
    time.sleep(2)  # the second printer's first status poll
    s.shot(machines, "printers.png", 1)


if __name__ == "__main__":
    main()
