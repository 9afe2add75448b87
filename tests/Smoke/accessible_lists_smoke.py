#!/usr/bin/python3
"""The painted lists used as a screen reader uses them, in the real program.

Under the same private display, window manager and accessibility bus as real_process_smoke.py (whose helpers
it uses), it starts pellovane in a sandboxed home and hands it a clip of speech (espeak-ng's voice, so the
system's own speech engine transcribes it). In the subtitle editor, through the accessibility bus alone, it
retypes the first caption in the caption field of the list's first item, takes the keyboard to the item's time
and Tabs into its text (the focus must show on an element of the list), and splits the caption through the
item's menu button and the menu's "Split in two"; it then exports an SRT file and reads in it the retyped
caption in two cues. Then it hands over photos, three of them alike, opens Find Duplicates and reads
"Set 1 · keep 1, remove 2" and each photo of the set with whether it is kept. Last it hands over two clips,
opens Merge, reads every listed file as an item "1. …", "2. …" in order (a clip described by its facts) and
removes the first through its item's remove button: the rest read renumbered from 1. Every wait has a limit and
fails with a sentence; only the processes this test started are stopped.

Usage: accessible_lists_smoke.py PELLOVANE_PROGRAM
Exit status: 0 passed, 1 failed.
"""

import contextlib
import re
import shutil
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from real_process_smoke import Smoke, SmokeFailure, make_fixtures, run_main, step, wait_until  # noqa: E402

SENTENCE = ("Good morning. Today we will talk about the weather. It is going to rain in the afternoon. "
            "Please take an umbrella when you leave the house.")
RETYPED = "Hello from Pellovane on a rainy day"


def made(result, what):
    if result.returncode != 0:
        raise SmokeFailure(f"Could not make {what}: {result.stderr.strip()[-2000:]}")


def ffmpeg(*args):
    return subprocess.run(["ffmpeg", "-v", "error", "-y", *args], capture_output=True, text=True, timeout=120)


def make_speech(folder):
    """The sentence spoken by espeak-ng after 1.5 s of silence, under a grey picture."""
    wav = folder / "spoken.wav"
    made(subprocess.run(["espeak-ng", "-v", "en-us+f2", "-s", "130", "-w", str(wav), SENTENCE], capture_output=True,
                        text=True, timeout=120), "the spoken sentence")
    clip = folder / "speech.mp4"
    made(ffmpeg("-i", str(wav), "-f", "lavfi", "-i", "color=c=gray:s=320x240:r=10", "-af",
                "adelay=1500:all=1,apad=pad_dur=1", "-ar", "48000", "-ac", "2", "-c:a", "aac", "-c:v", "libx264",
                "-pix_fmt", "yuv420p", "-shortest", str(clip)), "the speech clip")
    return clip


def make_photos(folder, picture):
    """Three photos alike (a JPEG, its copy and a smaller, coarser save of it) and one of something else."""
    photos = folder / "photos"
    photos.mkdir()
    alike = photos / "a.jpg"
    made(ffmpeg("-i", str(picture), "-q:v", "2", str(alike)), "a photo")
    shutil.copyfile(alike, photos / "a copy.jpg")
    made(ffmpeg("-i", str(picture), "-vf", "scale=240:180", "-q:v", "9", str(photos / "a small.jpg")),
         "a smaller photo")
    made(ffmpeg("-f", "lavfi", "-i", "mandelbrot=size=320x240", "-frames:v", "1", "-q:v", "2",
                str(photos / "other.jpg")), "another photo")
    return sorted(photos.iterdir())


def srt_cues(path):
    """The texts of an SRT file's cues, in order, each with its lines joined by a space."""
    blocks = re.split(r"\r?\n\r?\n", path.read_text(encoding="utf-8").strip())
    return [" ".join(block.splitlines()[2:]) for block in blocks if block.strip()]


class FocusEvents:
    """The elements the program reports to take the focus, heard over the accessibility bus as a screen reader
    hears them (a popup menu lies outside the window's tree: a screen reader meets its items this way)."""

    def __init__(self, pyatspi):
        from gi.repository import GLib  # noqa: PLC0415 (with pyatspi, Debian's python3-gi)
        self.context = GLib.MainContext.default()
        self.sources = []
        self.pyatspi = pyatspi
        pyatspi.Registry.registerEventListener(self.heard, "object:state-changed:focused")

    def heard(self, event):
        if event.detail1:
            self.sources.append(event.source)

    def last(self, role):
        """The element last reported to take the focus, when it has `role`."""
        while self.context.pending():
            self.context.iteration(False)
        with contextlib.suppress(Exception):
            if self.sources and self.sources[-1].getRoleName() == role:
                return self.sources[-1]
        return None

    def close(self):
        with contextlib.suppress(Exception):
            self.pyatspi.Registry.deregisterEventListener(self.heard, "object:state-changed:focused")


class ListsSmoke(Smoke):
    def descendants(self, element):
        """Every showing element under `element`, in tree order."""
        found = []
        showing = self.a11y.pyatspi.STATE_SHOWING

        def walk(node):
            for index in range(node.childCount):
                with contextlib.suppress(Exception):
                    child = node.getChildAtIndex(index)
                    if child is None or not child.getState().contains(showing):
                        continue
                    found.append(child)
                    walk(child)

        with contextlib.suppress(Exception):
            walk(element)
        return found

    def under(self, element, name=None, prefix=None, role=None):
        for child in self.descendants(element):
            with contextlib.suppress(Exception):
                if name is not None and child.name != name:
                    continue
                if prefix is not None and not (child.name or "").startswith(prefix):
                    continue
                if role is not None and child.getRoleName() != role:
                    continue
                return child
        return None

    def items(self, list_element):
        # A row removed between reading the count and reading the rows comes back as nothing: the list is
        # read again on the next try.
        with contextlib.suppress(Exception):
            children = [list_element.getChildAtIndex(index) for index in range(list_element.childCount)]
            return [child for child in children if child is not None]
        return []

    def showing(self, element):
        """Whether `element` still shows (one that is gone does not)."""
        with contextlib.suppress(Exception):
            return element.getState().contains(self.a11y.pyatspi.STATE_SHOWING)
        return False

    def press(self, element, what):
        action = element.queryAction()
        if action.nActions == 0:
            raise SmokeFailure(f"{what} offers no action.")
        action.doAction(0)

    def run(self):
        step("starting the display, the buses and the window manager")
        self.start_display()
        self.start_session_bus()
        self.start_window_manager()
        clips, picture = make_fixtures(self.root)
        speech = make_speech(self.root)
        photos = make_photos(self.root, picture)
        step("starting pellovane")
        self.start_app()
        wait_until("the home title over the accessibility bus",
                   lambda: self.a11y.find(name="Drop anything to begin"), 30, self.app)

        step("handing over the speech clip; Subtitles, until its captions are listed")
        self.hand_over(speech)
        wait_until("the handed clip to be listed", lambda: self.a11y.find(prefix="speech.mp4"), 30, self.app)
        self.search_and_open("Subtitles")
        captions = wait_until("the caption list with its first caption",
                              lambda: (found := self.a11y.find(name="Captions", role="list")) and
                              found.childCount > 0 and found, 180, self.app)
        before = len(self.items(captions))
        first = self.items(captions)[0]
        if first.getRoleName() != "list item":
            raise SmokeFailure(f"The first caption reads as a {first.getRoleName()}, not as a list item.")

        step("retyping the first caption through its text field's element")
        field = wait_until("the first caption's text field in its list item",
                           lambda: self.under(first, name="Caption", role="text"), 15, self.app)
        field.queryEditableText().setTextContents(RETYPED)
        wait_until(f"the first caption's item to read “{RETYPED}”",
                   lambda: RETYPED in (self.items(captions)[0].name or ""), 15, self.app)

        step("the keyboard on the caption's time, then Tab into its text")
        first = self.items(captions)[0]
        time_button = wait_until("the first caption's time button in its list item",
                                 lambda: self.under(first, prefix="Seek to ", role="push button"), 15, self.app)
        time_button.queryComponent().grabFocus()
        wait_until("the time button to have the focus", lambda: self.a11y.focused(time_button), 15, self.app)
        self.screen.key("Tab")
        wait_until("the focus to show on the caption's text field, an element of the list",
                   lambda: self.a11y.focused(self.under(self.items(captions)[0], name="Caption", role="text")),
                   15, self.app)
        self.screen.key("Tab")  # on to the menu button: the field commits, unchanged

        step("splitting the caption through its menu button and the menu's item")
        menu_button = wait_until("the first caption's menu button",
                                 lambda: self.under(self.items(captions)[0],
                                                    name="Merge, split or delete this caption"), 15, self.app)
        events = FocusEvents(self.a11y.pyatspi)
        try:
            self.press(menu_button, "The caption's menu button")
            # Down in the open menu: its first item takes the focus, and with it a screen reader has the menu.
            item = None
            for _ in range(30):
                self.screen.key("Down")
                with contextlib.suppress(SmokeFailure):
                    item = wait_until("a menu item to take the focus", lambda: events.last("menu item"), 0.5,
                                      self.app)
                if item is not None:
                    break
            if item is None:
                raise SmokeFailure("No item of the caption's menu took the focus after Down.")
            menu = item.parent
            split = next((entry for entry in self.items(menu) if entry.name == "Split in two"), None)
            if split is None:
                raise SmokeFailure(f"The menu holds {[entry.name for entry in self.items(menu)]}, no “Split in two”.")
            self.press(split, "“Split in two”")
        finally:
            events.close()
        wait_until(f"{before + 1} captions after the split", lambda: len(self.items(captions)) == before + 1, 15,
                   self.app)
        wait_until("the menu to close after its item's action", lambda: not self.showing(split), 15, self.app)

        step("exporting an SRT file")
        srt = wait_until("the SRT file output", lambda: self.a11y.find(prefix="SRT", role="radio button"), 15,
                         self.app)
        self.press(srt, "The SRT file output")
        existing = self.outputs()
        wait_until("the main button of the export to be enabled", lambda: self.a11y.main_button(), 60, self.app)
        self.screen.key("ctrl+Return")
        wait_until("the export's result", lambda: self.a11y.find(name="Subtitle another"), 120, self.app)
        made = [path for path in self.outputs() if path not in existing]
        if len(made) != 1 or made[0].suffix != ".srt":
            raise SmokeFailure(f"The export made {[path.name for path in made]}, not one SRT file.")
        output = made[0]
        cues = srt_cues(output)
        if len(cues) != before + 1:
            raise SmokeFailure(f"{output.name} holds {len(cues)} cues, not the {before + 1} captions listed: {cues}")
        joined = " ".join(" ".join(cues[:2]).split())
        if joined != RETYPED or not cues[0] or not cues[1]:
            raise SmokeFailure(f"{output.name} begins with the cues {cues[:2]}, not “{RETYPED}” split in two.")

        step("handing over photos; Find Duplicates")
        self.hand_over(*photos)
        wait_until("the handed photos to be listed", lambda: self.a11y.find(prefix="4 images"), 30, self.app)
        self.search_and_open("Duplicates")
        found = wait_until("the set read as “Set 1 · keep 1, remove 2”",
                           lambda: self.a11y.find(name="Set 1 · keep 1, remove 2"), 60, self.app)
        if found.getRoleName() != "list item":
            raise SmokeFailure(f"The set reads as a {found.getRoleName()}, not as a list item.")
        roles = sorted((child.name or "").rsplit(", ", 1)[-1] for child in self.descendants(found)
                       if (child.name or "").endswith((", Keep", ", Duplicate")))
        if roles != ["Duplicate", "Duplicate", "Keep"]:
            raise SmokeFailure(f"The set's photos read {roles}, not one kept and two duplicates.")
        kept = [part for part in (found.description or "").split("; ") if part.endswith(", Keep")]
        if len(kept) != 1:
            raise SmokeFailure(f"The set is described as “{found.description}”, not with its one kept photo.")

        step("handing over two clips; Merge, until every listed file reads as an item")
        self.hand_over(*clips)
        self.search_and_open("Merge")

        def read_in_order():
            found = self.a11y.find(name="Clips", role="list")
            items = self.items(found) if found else []
            named = [item.name or "" for item in items]
            described = any(name.endswith(". clip1.mp4") and (item.description or "").startswith("0:02")
                            for name, item in zip(named, items))
            ordered = all(name.startswith(f"{position}. ") for position, name in enumerate(named, 1))
            return found if described and ordered and any(name.endswith(". clip2.mp4") for name in named) else None

        clip_list = wait_until("the clips read as “1. …”, “2. …” in order, clip1.mp4 described by its facts",
                               read_in_order, 60, self.app)
        items = self.items(clip_list)
        if any(item.getRoleName() != "list item" for item in items):
            raise SmokeFailure(f"The clips read as {[item.getRoleName() for item in items]}, not as list items.")
        step("removing the first clip through its item's remove button")
        first_name = items[0].name.split(". ", 1)[1]
        remove = wait_until("the remove button in the first clip's item",
                            lambda: self.under(self.items(clip_list)[0], name="Remove", role="push button"), 15,
                            self.app)
        self.press(remove, "The first clip's remove button")
        wait_until(f"{len(items) - 1} clips renumbered from 1 without {first_name}",
                   lambda: (now := [item.name or "" for item in self.items(clip_list)]) and len(now) == len(items) - 1
                   and all(name.startswith(f"{position}. ") for position, name in enumerate(now, 1))
                   and not any(name.split(". ", 1)[-1] == first_name for name in now), 15, self.app)

        self.quit()


def main():
    return run_main(ListsSmoke, __doc__, "pellovane-lists-smoke-")


if __name__ == "__main__":
    sys.exit(main())
