#!/usr/bin/python3
"""End-to-end test of the file managers' quick actions, run as those file managers run them.

Under a private X server (Xvfb) with a tray (trayer) and a fresh home, it installs Pellovane's file-manager
entries (stand-in `nautilus` and `nemo` programs on the PATH show those file managers as installed), then
compresses a 3 s clip three times:
  1. the Nautilus script, with Pellovane not running: the script's program becomes the application, hidden;
  2. the Nemo action's Exec line, with that application running hidden: the request wakes it;
  3. the Nemo action's Exec line with neither Pellovane nor a tray running: the application quits by itself
     once the clip is done and the HUD has faded.
Each time the HUD shows a rising percentage and then "1 file ready" (the quick-action centre's state, read
from its log), the HUD window shows without taking the keyboard focus, the compressed MP4 lands in ~/Downloads/Pellovane/<yyyy-MM-dd>/ and
ffprobe reads it; the main window is never shown. Every wait has a limit and fails with a sentence; only the
processes this test started are stopped.

Usage: quick_actions_end_to_end.py PELLOVANE_PROGRAM INSTALL_ENTRIES_HELPER
Exit status: 0 passed, 1 failed, 77 skipped (a program it needs is not installed).
"""

import configparser
import contextlib
import json
import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

PROGRAMS = {  # program: Debian package that scripts/install-deps installs
    "Xvfb": "xvfb",
    "trayer": "trayer",
    "xdotool": "xdotool",
    "xwininfo": "x11-utils",
    "ffmpeg": "ffmpeg",
    "ffprobe": "ffmpeg",
}

STARTED = time.monotonic()
HUD_LINE = re.compile(r"HUD: (.*?)(?: (\d+)%)?$")


class Failure(Exception):
    pass


def step(text):
    print(f"[{time.monotonic() - STARTED:5.1f} s] {text}", flush=True)


def wait_until(what, predicate, timeout, interval=0.1, during=None):
    """Returns predicate()'s first true value, calling `during` on every turn; fails naming `what`."""
    deadline = time.monotonic() + timeout
    while True:
        if during:
            during()
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"Gave up after {timeout:g} s waiting for {what}.")
        time.sleep(interval)


class Processes:
    """The processes this test started, each stopped at the end by its own id."""

    def __init__(self):
        self.started = []

    def start(self, args, env, **kwargs):
        process = subprocess.Popen(args, env=env, **kwargs)
        self.started.append(process)
        return process

    @staticmethod
    def stop(process):
        if process.poll() is not None:
            return
        with contextlib.suppress(ProcessLookupError):
            process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            with contextlib.suppress(ProcessLookupError):
                process.kill()
            process.wait(5)

    def stop_all(self):
        for process in reversed(self.started):
            self.stop(process)


class EndToEnd:
    def __init__(self, program, install_entries, root):
        self.program = program
        self.install_entries = install_entries
        self.root = root
        self.processes = Processes()
        self.home = root / "home"
        self.results = self.home / "Downloads" / "Pellovane"
        self.env = self.sandbox_environment()
        self.trayer = None

    def sandbox_environment(self):
        env = {key: value for key, value in os.environ.items()
               if not key.startswith(("XDG_", "DBUS_", "AT_SPI", "QT_", "WAYLAND", "DISPLAY", "PELLOVANE_"))}
        folders = {"HOME": "home", "XDG_CONFIG_HOME": "config", "XDG_DATA_HOME": "data",
                   "XDG_CACHE_HOME": "cache", "XDG_RUNTIME_DIR": "runtime", "TMPDIR": "tmp"}
        for key, name in folders.items():
            folder = self.root / name
            folder.mkdir(mode=0o700, parents=True, exist_ok=True)
            env[key] = str(folder)
        # Stand-ins that show Nautilus and Nemo as installed; the entries never start them.
        stand_ins = self.root / "bin"
        stand_ins.mkdir()
        for name in ("nautilus", "nemo"):
            stand_in = stand_ins / name
            stand_in.write_text("#!/bin/sh\nexit 0\n")
            stand_in.chmod(0o755)
        env["PATH"] = f"{stand_ins}:{env.get('PATH', '/usr/bin:/bin')}"
        # No session bus: the tray icon docks into the X tray, as it does on a desktop without a notifier host.
        env.update(LANG="C.UTF-8", QT_QPA_PLATFORM="xcb", DBUS_SESSION_BUS_ADDRESS="disabled:",
                   QT_LOGGING_RULES="pellovane.quickactions.debug=true\npellovane.quickactions.hud.debug=true")
        return env

    # --- the desktop --------------------------------------------------------------------------------------

    def start_display(self):
        read, write = os.pipe()
        server = self.processes.start(["Xvfb", "-displayfd", str(write), "-nolisten", "tcp", "-screen", "0",
                                       "1600x1000x24"], self.env, pass_fds=(write,), stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        deadline = time.monotonic() + 20
        while not number.endswith(b"\n"):
            if time.monotonic() > deadline or server.poll() is not None:
                raise Failure("Xvfb did not start a display within 20 s.")
            chunk = os.read(read, 16)
            if not chunk:
                raise Failure("Xvfb ended before it named its display.")
            number += chunk
        os.close(read)
        self.env["DISPLAY"] = ":" + number.decode().strip()

    def start_tray(self):
        self.trayer = self.processes.start(["trayer", "--edge", "top", "--align", "right", "--widthtype", "request",
                                            "--height", "24"], self.env, stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL)
        wait_until("the tray to take the tray selection", lambda: self.tray_window() is not None, 20)

    def tray_window(self):
        result = subprocess.run(["xdotool", "search", "--classname", "^trayer$"], env=self.env,
                                capture_output=True, text=True, timeout=30)
        ids = result.stdout.split()
        return ids[0] if result.returncode == 0 and ids else None

    def tray_icons(self):
        """How many of Pellovane's windows are docked in the tray's panel."""
        result = subprocess.run(["xwininfo", "-root", "-tree"], env=self.env, capture_output=True, text=True,
                                timeout=30)
        panel_indent = None
        docked = 0
        for line in result.stdout.splitlines():
            indent = len(line) - len(line.lstrip())
            if '("panel" "trayer")' in line:
                panel_indent = indent
            elif panel_indent is not None and line.strip() and indent <= panel_indent:
                panel_indent = None
            elif panel_indent is not None and '("pellovane" "Pellovane")' in line:
                docked += 1
        return docked

    def visible_window(self, name):
        result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name], env=self.env,
                                capture_output=True, text=True, timeout=30)
        return result.stdout.split()[0] if result.returncode == 0 and result.stdout.split() else None

    def focused_window(self):
        result = subprocess.run(["xdotool", "getwindowfocus"], env=self.env, capture_output=True, text=True,
                                timeout=30)
        return result.stdout.strip() if result.returncode == 0 else None

    # --- the entries --------------------------------------------------------------------------------------

    def install(self):
        result = subprocess.run([str(self.install_entries), str(self.program)], env=self.env, capture_output=True,
                                text=True, timeout=60)
        if result.returncode != 0:
            raise Failure(f"Installing the entries failed: {result.stderr[-2000:]}")
        data = Path(self.env["XDG_DATA_HOME"])
        self.nautilus_script = data / "nautilus" / "scripts" / "Pellovane" / "Compress Video"
        self.nemo_action = data / "nemo" / "actions" / "pellovane-compressVideo.nemo_action"
        for entry in (self.nautilus_script, self.nemo_action):
            if not entry.is_file():
                raise Failure(f"The entry {entry} was not installed.")
        if not os.access(self.nautilus_script, os.X_OK):
            raise Failure(f"The Nautilus script {self.nautilus_script} is not executable.")

    def run_nautilus_script(self, clip, log):
        """As Nautilus runs a script: the selected files as arguments, in their folder, with its variables."""
        env = dict(self.env, NAUTILUS_SCRIPT_SELECTED_FILE_PATHS=f"{clip}\n",
                   NAUTILUS_SCRIPT_CURRENT_URI=clip.parent.as_uri())
        return self.processes.start([str(self.nautilus_script), str(clip)], env, cwd=clip.parent,
                                    stdout=log.open("a"), stderr=subprocess.STDOUT)

    def run_nemo_action(self, clip, log):
        """As Nemo runs an action: %F becomes the selected paths, each quoted, and the line is split as a
        shell would split it, with no shell in between."""
        parser = configparser.RawConfigParser(strict=False, interpolation=None)
        parser.optionxform = str
        text = self.nemo_action.read_text()
        parser.read_string(text[text.index("[Nemo Action]"):])
        line = parser["Nemo Action"]["Exec"].replace("\\\\", "\\")
        line = line.replace("%F", shlex.quote(str(clip))).replace("%%", "%")
        return self.processes.start(shlex.split(line), self.env, cwd=clip.parent, stdout=log.open("a"),
                                    stderr=subprocess.STDOUT)

    # --- the checks ---------------------------------------------------------------------------------------

    @staticmethod
    def hud_states(log, since):
        """The HUD states the centre logged after byte `since`: (headline, percent or None)."""
        text = log.read_text(errors="replace")[since:] if log.exists() else ""
        states = []
        for line in text.splitlines():
            match = HUD_LINE.search(line)
            if match:
                states.append((match.group(1), int(match.group(2)) if match.group(2) else None))
        return states

    def outputs(self):
        return sorted(path for path in self.results.glob("*/*") if path.is_file())

    def compress(self, what, start, log, app=None):
        """Runs one entry on a fresh clip and checks the HUD, the output and that no main window showed."""
        before = self.outputs()
        since = log.stat().st_size if log.exists() else 0
        slug = re.sub(r"\W+", "-", what).strip("-").lower()
        clip = self.root / "clips" / f"{slug}.mp4"
        make_clip(clip)
        process = start(clip, log)
        app = app or process
        hud_seen = []

        def watch():
            if self.visible_window("^Pellovane$"):
                raise Failure(f"{what}: the main window was shown.")
            hud = self.visible_window("^Pellovane quick actions$")
            if hud:
                hud_seen.append(True)
                if self.focused_window() == hud:
                    raise Failure(f"{what}: the HUD took the keyboard focus.")
            if app.poll() not in (None, 0):
                tail = log.read_text(errors="replace")[-3000:]
                raise Failure(f"{what}: pellovane ended with status {app.returncode}.\n{tail}")

        wait_until(f"{what}: the HUD to say “1 file ready”",
                   lambda: any(h == "1 file ready" for h, _ in self.hud_states(log, since)), 120, during=watch)
        states = self.hud_states(log, since)
        percents = [p for h, p in states[:[h for h, _ in states].index("1 file ready")] if p is not None]
        if not percents:
            raise Failure(f"{what}: the HUD showed no running percentage before it was done: {states}")
        if percents != sorted(percents) or percents[-1] <= 0:
            raise Failure(f"{what}: the HUD's percentage did not rise: {percents}")
        wait_until(f"{what}: the HUD window to show", lambda: hud_seen, 10, during=watch)
        made = [path for path in self.outputs() if path not in before]
        if len(made) != 1:
            raise Failure(f"{what}: {len(made)} outputs instead of one: {made}")
        output = made[0]
        day = time.strftime("%Y-%m-%d")
        if output.parent.name != day or output.suffix.lower() != ".mp4":
            raise Failure(f"{what}: {output} is not an MP4 in the day folder {day}.")
        kinds = sorted(stream.get("codec_type") for stream in streams(output))
        if kinds != ["audio", "video"]:
            raise Failure(f"{what}: the compressed clip {output.name} has streams {kinds}.")
        step(f"{what}: HUD {percents[0]}% … {percents[-1]}%, then “1 file ready”; {output.name} reads as MP4")
        return process

    # --- the story --------------------------------------------------------------------------------------

    def run(self):
        step("starting the display and the tray; installing the entries")
        self.start_display()
        self.start_tray()
        self.install()
        log = self.root / "pellovane.log"

        step("the Nautilus script with Pellovane not running")
        app = self.compress("Nautilus, not running", self.run_nautilus_script, log)
        if app.poll() is not None:
            raise Failure("The application that the Nautilus script started did not stay for its tray icon.")
        wait_until("the tray icon to dock", lambda: self.tray_icons() > 0, 20)

        step("the Nemo action with Pellovane running hidden")
        waker = self.compress("Nemo, running hidden", self.run_nemo_action, log, app=app)
        if waker.wait(30) != 0:
            raise Failure(f"The Nemo action's start exited with status {waker.returncode} instead of waking "
                          "the running application.")

        step("the Nemo action with neither Pellovane nor a tray running")
        self.processes.stop(app)
        self.processes.stop(self.trayer)
        app = self.compress("Nemo, not running, no tray", self.run_nemo_action, log)
        try:
            code = app.wait(30)
        except subprocess.TimeoutExpired:
            raise Failure("With no tray icon, the hidden application was still running 30 s after its quick "
                          "action.") from None
        if code != 0:
            raise Failure(f"The hidden application ended with status {code}.")


def make_clip(path):
    path.parent.mkdir(exist_ok=True)
    result = subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                             "testsrc2=size=1280x720:rate=30:duration=3", "-f", "lavfi", "-i",
                             "sine=frequency=440:duration=3", "-c:v", "libx264", "-preset", "ultrafast",
                             "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", str(path)],
                            capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        raise Failure(f"ffmpeg could not make the clip: {result.stderr.strip()}")


def streams(path):
    result = subprocess.run(["ffprobe", "-v", "error", "-show_streams", "-of", "json", str(path)],
                            capture_output=True, text=True, timeout=60)
    if result.returncode != 0:
        raise Failure(f"ffprobe could not read {path}: {result.stderr.strip()}")
    return json.loads(result.stdout).get("streams", [])


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 1
    program, install_entries = (Path(argument).resolve() for argument in sys.argv[1:])
    missing = [f"{name} ({package})" for name, package in PROGRAMS.items() if shutil.which(name) is None]
    if missing:
        print(f"SKIP: missing {', '.join(missing)}: run scripts/install-deps.", file=sys.stderr)
        return 77
    for path in (program, install_entries):
        if not os.access(path, os.X_OK):
            print(f"FAIL: {path} is not a program.", file=sys.stderr)
            return 1
    root = Path(tempfile.mkdtemp(prefix="pellovane-quick-actions-"))
    test = EndToEnd(program, install_entries, root)
    try:
        test.run()
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        print(f"(sandbox kept for a look: {root})", file=sys.stderr)
        return 1
    finally:
        test.processes.stop_all()
    shutil.rmtree(root, ignore_errors=True)
    step("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
