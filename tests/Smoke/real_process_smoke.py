#!/usr/bin/python3
"""Real-process smoke test of the built pellovane program, as a person meets it.

Under a private X server (Xvfb) with a window manager (openbox) and a private session bus carrying the
accessibility bus, it starts pellovane in a sandboxed home, reads the home title over AT-SPI, hands it files
from a second start of the program, drives it with xdotool (Ctrl+K, a tool's name, Return, Ctrl+Return; once
with the pointer resting where a result row appears, which must not take the highlight), checks each output in
the results day folder with ffprobe, selects thirty tools in turn by search, and quits with Ctrl+Q. Every wait has a limit and fails with a sentence; only the processes this test started are stopped.

Usage: real_process_smoke.py PELLOVANE_PROGRAM
Exit status: 0 passed, 1 failed.
"""

import contextlib
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

PROGRAMS = {  # program: Debian package that scripts/install-deps installs
    "Xvfb": "xvfb",
    "openbox": "openbox",
    "xdotool": "xdotool",
    "dbus-daemon": "dbus-daemon",
    "ffmpeg": "ffmpeg",
    "ffprobe": "ffmpeg",
}

# Thirty tools picked in turn with two clips listed: each query, then Down, then Return.
SEARCHES = ["Compress", "Convert", "Trim", "GIF", "Subtitles", "Merge", "Resize", "Speed", "Mute", "Replace",
            "Extract", "Frames", "Watermark", "Transcribe", "Background", "Rename", "Blur", "Upscale", "Translate",
            "Summarize", "Metadata", "Chat", "Duplicates", "Receipts", "Meeting", "Chapters", "Scan", "Page Numbers",
            "Password", "OCR"]


class SmokeFailure(Exception):
    pass


STARTED = time.monotonic()


def step(text):
    """One progress line, so a failing run's log shows how far it came and how long each part took."""
    print(f"[{time.monotonic() - STARTED:5.1f} s] {text}", flush=True)


def wait_until(what, predicate, timeout, app=None, interval=0.1):
    """Returns predicate()'s first true value; fails naming `what` after `timeout` seconds or when `app` died."""
    deadline = time.monotonic() + timeout
    while True:
        if app is not None:
            app.check_alive(f"while waiting for {what}")
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise SmokeFailure(f"Gave up after {timeout:g} s waiting for {what}.")
        time.sleep(interval)


class Processes:
    """The processes this test started, each stopped at the end by its own id (a bus with the services it
    started, by its own process group)."""

    def __init__(self):
        self.started = []

    def start(self, name, args, env, group=False, **kwargs):
        process = subprocess.Popen(args, env=env, start_new_session=group, **kwargs)
        self.started.append((name, process, group))
        return process

    def stop_all(self):
        for name, process, group in reversed(self.started):
            if process.poll() is not None:
                continue
            with contextlib.suppress(ProcessLookupError):
                if group:
                    os.killpg(process.pid, signal.SIGTERM)
                else:
                    process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                with contextlib.suppress(ProcessLookupError):
                    if group:
                        os.killpg(process.pid, signal.SIGKILL)
                    else:
                        process.kill()
                process.wait(5)


class App:
    """The running pellovane under test."""

    def __init__(self, process, log):
        self.process = process
        self.log = log

    def check_alive(self, when):
        code = self.process.poll()
        if code is None:
            return
        how = f"signal {-code} ({signal.Signals(-code).name})" if code < 0 else f"exit status {code}"
        tail = self.log.read_text(errors="replace")[-3000:] if self.log.exists() else ""
        raise SmokeFailure(f"pellovane ended with {how} {when}.\nIts last output:\n{tail}")


class Screen:
    """Keys and windows on the private display, through xdotool."""

    def __init__(self, env):
        self.env = env

    def xdotool(self, *args):
        result = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True, timeout=30)
        if result.returncode != 0:
            raise SmokeFailure(f"xdotool {' '.join(args)} failed: {result.stderr.strip()}")
        return result.stdout.strip()

    def try_xdotool(self, *args):
        """True when xdotool did what it was asked."""
        return subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True,
                              timeout=30).returncode == 0

    def window(self):
        result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Pellovane$"], env=self.env,
                                capture_output=True, text=True, timeout=30)
        return result.stdout.split()[0] if result.returncode == 0 and result.stdout.split() else None

    def key(self, *keys):
        self.xdotool("key", "--clearmodifiers", *keys)

    def type(self, text):
        self.xdotool("type", "--delay", "20", text)


class Accessibility:
    """pellovane as a screen reader sees it, over the private accessibility bus."""

    def __init__(self):
        try:
            import pyatspi  # noqa: PLC0415 (the bus address must be in the environment first)
        except ImportError as error:
            raise SmokeFailure(f"python3-pyatspi is missing ({error}): run scripts/install-deps.") from error
        self.pyatspi = pyatspi
        # Asking for the desktop starts the accessibility bus, so the program finds it when it starts.
        pyatspi.Registry.getDesktop(0)

    def application(self):
        for app in self.pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "Pellovane":
                return app
        return None

    def shown(self):
        """Every showing element of the program as (name, role name, element), in tree order."""
        app = self.application()
        found = []
        if app is None:
            return found
        showing = self.pyatspi.STATE_SHOWING

        def walk(node):
            for index in range(node.childCount):
                with contextlib.suppress(Exception):
                    child = node.getChildAtIndex(index)
                    if child is None or not child.getState().contains(showing):
                        continue
                    found.append((child.name, child.getRoleName(), child))
                    walk(child)

        with contextlib.suppress(Exception):
            walk(app)
        return found

    def find(self, name=None, prefix=None, role=None):
        for shown_name, role_name, element in self.shown():
            if name is not None and shown_name != name:
                continue
            if prefix is not None and not (shown_name or "").startswith(prefix):
                continue
            if role is not None and role_name != role:
                continue
            return element
        return None

    def main_button(self):
        """The strip's main button while it shows enabled, else None."""
        enabled = self.pyatspi.STATE_ENABLED
        for _, role_name, element in self.shown():
            with contextlib.suppress(Exception):
                if role_name == "push button" and "(Ctrl+" in (element.description or "") and \
                        element.getState().contains(enabled):
                    return element
        return None

    def search_field(self):
        """The search panel's field while it shows, else None."""
        field = self.find(name="Search tools", role="text")
        return field

    def result_rows(self):
        """The search panel's result rows while it shows, in list order: (name, centre on the screen)."""
        panel = next((element for name, role, element in self.shown() if name == "Search tools" and role != "text"),
                     None)
        rows = []
        if panel is None:
            return rows
        showing = self.pyatspi.STATE_SHOWING

        def walk(node):
            for index in range(node.childCount):
                with contextlib.suppress(Exception):
                    child = node.getChildAtIndex(index)
                    if child is None or not child.getState().contains(showing):
                        continue
                    if child.getRoleName() == "push button":
                        box = child.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
                        rows.append((child.name, (box.x + box.width // 2, box.y + box.height // 2)))
                    else:
                        walk(child)

        with contextlib.suppress(Exception):
            walk(panel)
        return rows

    def selected_tool(self):
        """The name of the sidebar's selected tool row, else None."""
        for name, role_name, element in self.shown():
            with contextlib.suppress(Exception):
                if role_name == "push button" and element.description == "Selected":
                    return name
        return None

    @staticmethod
    def text_of(element):
        with contextlib.suppress(Exception):
            return element.queryText().getText(0, -1)
        return None

    def focused(self, element):
        with contextlib.suppress(Exception):
            return element.getState().contains(self.pyatspi.STATE_FOCUSED)
        return False


def make_fixtures(folder):
    def ffmpeg(*args):
        result = subprocess.run(["ffmpeg", "-v", "error", "-y", *args], capture_output=True, text=True, timeout=60)
        if result.returncode != 0:
            raise SmokeFailure(f"ffmpeg could not make a fixture: {result.stderr.strip()}")

    clips = []
    for index, tone in enumerate((440, 660)):
        clip = folder / f"clip{index + 1}.mp4"
        ffmpeg("-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=2", "-f", "lavfi", "-i",
               f"sine=frequency={tone}:duration=2", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac",
               "-shortest", str(clip))
        clips.append(clip)
    picture = folder / "picture.png"
    ffmpeg("-f", "lavfi", "-i", "testsrc2=size=320x240", "-frames:v", "1", str(picture))
    return clips, picture


def streams(path):
    result = subprocess.run(["ffprobe", "-v", "error", "-show_streams", "-of", "json", str(path)],
                            capture_output=True, text=True, timeout=60)
    if result.returncode != 0:
        raise SmokeFailure(f"ffprobe could not read {path}: {result.stderr.strip()}")
    return json.loads(result.stdout).get("streams", [])


class Smoke:
    def __init__(self, program, root):
        self.program = program
        self.root = root
        self.processes = Processes()
        self.home = root / "home"
        self.results = self.home / "Downloads" / "Pellovane"
        self.env = self.sandbox_environment()
        self.app = None
        self.screen = Screen(self.env)
        self.a11y = None

    def sandbox_environment(self):
        env = {key: value for key, value in os.environ.items()
               if not key.startswith(("XDG_", "DBUS_", "AT_SPI", "QT_", "WAYLAND", "DISPLAY"))}
        folders = {"HOME": "home", "XDG_CONFIG_HOME": "config", "XDG_DATA_HOME": "data",
                   "XDG_CACHE_HOME": "cache", "XDG_RUNTIME_DIR": "runtime", "TMPDIR": "tmp"}
        for key, name in folders.items():
            folder = self.root / name
            folder.mkdir(mode=0o700, parents=True, exist_ok=True)
            env[key] = str(folder)
        env.update(LANG="C.UTF-8", QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        return env

    # --- the environment ----------------------------------------------------------------------------------

    def start_display(self):
        read, write = os.pipe()
        server = self.processes.start("Xvfb", ["Xvfb", "-displayfd", str(write), "-nolisten", "tcp", "-screen", "0",
                                               "1600x1000x24"], self.env, pass_fds=(write,),
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        deadline = time.monotonic() + 20
        while not number.endswith(b"\n"):
            if time.monotonic() > deadline or server.poll() is not None:
                raise SmokeFailure("Xvfb did not start a display within 20 s.")
            chunk = os.read(read, 16)
            if not chunk:
                raise SmokeFailure("Xvfb ended before it named its display.")
            number += chunk
        os.close(read)
        self.env["DISPLAY"] = ":" + number.decode().strip()

    def start_session_bus(self):
        read, write = os.pipe()
        self.processes.start("dbus-daemon", ["dbus-daemon", "--session", "--nofork", f"--print-address={write}"],
                             self.env, group=True, pass_fds=(write,), stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as pipe:
            address = pipe.readline().strip()
        if not address:
            raise SmokeFailure("The private session bus did not start.")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        os.environ.update({key: self.env[key] for key in ("DBUS_SESSION_BUS_ADDRESS", "DISPLAY")})
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)
        self.a11y = Accessibility()

    def start_window_manager(self):
        self.processes.start("openbox", ["openbox"], self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    # --- the program ------------------------------------------------------------------------------------

    def start_app(self):
        log = self.root / "pellovane.log"
        process = self.processes.start("pellovane", [self.program], self.env, stdout=log.open("w"),
                                       stderr=subprocess.STDOUT)
        self.app = App(process, log)
        window = wait_until("the main window to show", self.screen.window, 30, self.app)
        # The window manager may still be starting: until it announces its support, activation is refused.
        wait_until("the window manager to activate the main window",
                   lambda: self.screen.try_xdotool("windowactivate", "--sync", window), 30, self.app)
        # The pointer stays away from the window, so hovering never moves the search highlight.
        self.screen.xdotool("mousemove", "0", "0")

    def hand_over(self, *files):
        """A second start of the program with `files` gives them to the running one and ends at once."""
        second = subprocess.run([self.program, *map(str, files)], env=self.env, capture_output=True, text=True,
                                timeout=30)
        if second.returncode != 0:
            raise SmokeFailure(f"The second start exited with status {second.returncode}: {second.stderr[-2000:]}")

    def search_and_open(self, query, down=False):
        self.screen.key("ctrl+k")
        field = wait_until(f"the search panel after Ctrl+K (for “{query}”)",
                           lambda: (f := self.a11y.search_field()) and self.a11y.focused(f) and f, 15, self.app)
        self.screen.type(query)
        wait_until(f"the search field to read “{query}”", lambda: self.a11y.text_of(field) == query, 15, self.app)
        if down:
            self.screen.key("Down")
        self.screen.key("Return")
        wait_until(f"the search panel to close after opening “{query}”", lambda: self.a11y.search_field() is None,
                   15, self.app)

    def search_under_resting_pointer(self, query, row, expected):
        """Opens `query`'s best match, the tool the sidebar lists as `expected`, with Return while the pointer
        rests where result row number `row` (from 0) appears: rows appearing under a pointer that does not move
        must not take the highlight."""
        self.screen.key("ctrl+k")
        field = wait_until("the search panel after Ctrl+K", lambda: self.a11y.search_field(), 15, self.app)
        self.screen.type(query)
        wait_until(f"the search field to read “{query}”", lambda: self.a11y.text_of(field) == query, 15, self.app)
        rows = wait_until(f"{row + 1} result rows for “{query}”",
                          lambda: (found := self.a11y.result_rows()) and len(found) > row and found, 15, self.app)
        under, (x, y) = rows[row]
        if under.startswith(expected):
            raise SmokeFailure(f"The row under the pointer, “{under}”, is the expected tool: the step shows nothing.")
        self.screen.key("Escape")
        wait_until("the search panel to close on Escape", lambda: self.a11y.search_field() is None, 15, self.app)
        self.screen.xdotool("mousemove", "--sync", str(x), str(y))
        if self.a11y.selected_tool() == expected:
            raise SmokeFailure(f"“{expected}” was selected before the search: the step shows nothing.")
        self.search_and_open(query)
        try:
            wait_until(f"“{expected}” to be the selected tool", lambda: self.a11y.selected_tool() == expected, 15,
                       self.app)
        except SmokeFailure:
            raise SmokeFailure(f"Return opened “{self.a11y.selected_tool()}” instead of the best match “{expected}” "
                               f"while the pointer rested over “{under}”.") from None
        self.screen.xdotool("mousemove", "0", "0")

    def outputs(self):
        return sorted(path for path in self.results.glob("*/*") if path.is_file())

    def run_and_collect(self, before, what):
        """Starts the selected tool with Ctrl+Return and returns its one new output, once the run has finished
        (the top bar then offers a new file)."""
        # The key is silent while the strip's main button is disabled (the stage still reading its files), so
        # wait for the button first: the one whose tooltip names the key.
        wait_until(f"the main button of {what} to be enabled", lambda: self.a11y.main_button(), 60, self.app)
        self.screen.key("ctrl+Return")
        try:
            wait_until(f"{what} to finish", lambda: self.a11y.find(name="New file"), 120, self.app)
        except SmokeFailure as failure:
            shown = ", ".join(f"{name or '-'} ({role})" for name, role, _ in self.a11y.shown()[:80])
            raise SmokeFailure(f"{failure}\nShown then: {shown}") from None
        made = [path for path in self.outputs() if path not in before]
        if len(made) != 1:
            raise SmokeFailure(f"{what} made {len(made)} outputs instead of one: {made}")
        output = made[0]
        day = time.strftime("%Y-%m-%d", time.localtime(output.stat().st_mtime))
        if output.parent.name != day:
            raise SmokeFailure(f"{output} is not in the day folder {day}.")
        return output

    # --- the story --------------------------------------------------------------------------------------

    def run(self):
        step("starting the display, the buses and the window manager")
        self.start_display()
        self.start_session_bus()
        self.start_window_manager()
        clips, picture = make_fixtures(self.root)
        step("starting pellovane")
        self.start_app()

        title = wait_until("the home title over the accessibility bus",
                           lambda: self.a11y.find(name="Drop anything to begin"), 30, self.app)
        if title.getRoleName() != "label":
            raise SmokeFailure(f"The home title reads as a {title.getRoleName()}, not as a label.")

        step("handing over a clip; Trim, then Compress with the pointer resting over the third row, Compress "
             "again, Ctrl+Return")
        self.hand_over(clips[0])
        wait_until("the handed clip to be listed", lambda: self.a11y.find(prefix="clip1.mp4"), 30, self.app)
        self.search_and_open("Trim")  # the clip selected Compress: another tool first, so that the step shows
        self.search_under_resting_pointer("Compress", 2, "Compress")
        self.search_and_open("Compress")  # the selected tool once more
        video = self.run_and_collect([], "Compress")
        kinds = sorted(stream.get("codec_type") for stream in streams(video))
        if kinds != ["audio", "video"]:
            raise SmokeFailure(f"The compressed clip {video.name} has streams {kinds}, not a video and a sound.")

        step("handing over a picture; Convert, Ctrl+Return")
        self.hand_over(picture)
        wait_until("the handed picture to be listed", lambda: self.a11y.find(prefix="picture.png"), 30, self.app)
        self.search_and_open("Convert")
        image = self.run_and_collect([video], "Convert")
        codecs = [stream.get("codec_name") for stream in streams(image)]
        if codecs != ["mjpeg"]:
            raise SmokeFailure(f"The converted picture {image.name} holds {codecs}, not one JPEG picture.")

        step("handing over two clips; thirty tools by search")
        self.hand_over(*clips)
        wait_until("the two handed clips to be listed", lambda: self.a11y.find(prefix="2 videos"), 30, self.app)
        for query in SEARCHES:
            self.search_and_open(query, down=True)
        self.app.check_alive("after the thirty tools were picked")

        self.quit()

    def quit(self):
        """Quits with Ctrl+Q, as a person does, and checks the program ended cleanly."""
        step("quitting with Ctrl+Q")
        self.screen.key("ctrl+q")
        try:
            code = self.app.process.wait(20)
        except subprocess.TimeoutExpired:
            raise SmokeFailure("pellovane was still running 20 s after Ctrl+Q.") from None
        if code != 0:
            self.app.check_alive("on Ctrl+Q")


def run_main(smoke_class, usage, sandbox_prefix):
    """Runs one smoke story (a Smoke subclass) against the program named on the command line; the exit status."""
    if len(sys.argv) != 2:
        print(usage, file=sys.stderr)
        return 1
    program = Path(sys.argv[1]).resolve()
    missing = [f"{name} ({package})" for name, package in PROGRAMS.items() if shutil.which(name) is None]
    if missing:
        print(f"FAIL: missing {', '.join(missing)}: run scripts/install-deps.", file=sys.stderr)
        return 1
    if not os.access(program, os.X_OK):
        print(f"FAIL: {program} is not a program.", file=sys.stderr)
        return 1
    root = Path(tempfile.mkdtemp(prefix=sandbox_prefix))
    smoke = smoke_class(program, root)
    try:
        smoke.run()
    except SmokeFailure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        print(f"(sandbox kept for a look: {root})", file=sys.stderr)
        return 1
    finally:
        smoke.processes.stop_all()
    shutil.rmtree(root, ignore_errors=True)
    step("passed")
    return 0


def main():
    return run_main(Smoke, __doc__, "pellovane-smoke-")


if __name__ == "__main__":
    sys.exit(main())
