#!/usr/bin/python3
"""A choice made as a screen reader makes it, in the real program.

Under the same private display, window manager and accessibility bus as real_process_smoke.py (whose helpers
it uses), it starts pellovane in a sandboxed home, hands it a clip, opens Compress, and chooses the "Discord"
destination tile through the tile's accessibility action, as a screen reader's user does. The tile must read as
a radio button, show as checked, and the size gauge must then measure against Discord's 10 MB instead of
WhatsApp's 16 MB. Every wait has a limit and fails with a sentence; only the processes this test started are
stopped.

Usage: accessible_choice_smoke.py PELLOVANE_PROGRAM
Exit status: 0 passed, 1 failed.
"""

import contextlib
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from real_process_smoke import Smoke, SmokeFailure, make_fixtures, run_main, step, wait_until  # noqa: E402


class ChoiceSmoke(Smoke):
    def named(self, text):
        """The first showing element whose name holds `text`, else None."""
        for name, _, element in self.a11y.shown():
            if text in (name or ""):
                return element
        return None

    def checked(self, element):
        with contextlib.suppress(Exception):
            return element.getState().contains(self.a11y.pyatspi.STATE_CHECKED)
        return False

    def run(self):
        step("starting the display, the buses and the window manager")
        self.start_display()
        self.start_session_bus()
        self.start_window_manager()
        clips, _ = make_fixtures(self.root)
        step("starting pellovane")
        self.start_app()
        wait_until("the home title over the accessibility bus",
                   lambda: self.a11y.find(name="Drop anything to begin"), 30, self.app)

        step("handing over a clip; Compress")
        self.hand_over(clips[0])
        wait_until("the handed clip to be listed", lambda: self.a11y.find(prefix="clip1.mp4"), 30, self.app)
        self.search_and_open("Compress")
        wait_until("the size gauge to measure against WhatsApp's 16 MB", lambda: self.named("of 16 MB"), 30, self.app)

        step("choosing Discord through the tile's accessibility action")
        tile = wait_until("the Discord tile", lambda: self.a11y.find(name="Discord, 10 MB"), 15, self.app)
        if tile.getRoleName() != "radio button":
            raise SmokeFailure(f"The Discord tile reads as a {tile.getRoleName()}, not as a radio button.")
        action = tile.queryAction()
        names = [action.getName(index) for index in range(action.nActions)]
        if not names:
            raise SmokeFailure("The Discord tile offers no action.")
        # The first action is what a screen reader runs to activate an element.
        action.doAction(0)
        wait_until(f"the size gauge to measure against Discord's 10 MB after the action “{names[0]}”",
                   lambda: self.named("of 10 MB"), 15, self.app)
        wait_until("the Discord tile to read as checked", lambda: self.checked(tile), 15, self.app)
        whatsapp = self.a11y.find(name="WhatsApp, 16 MB")
        if whatsapp is None or self.checked(whatsapp):
            raise SmokeFailure("The WhatsApp tile is missing or still reads as checked.")

        self.quit()


def main():
    return run_main(ChoiceSmoke, __doc__, "pellovane-choice-smoke-")


if __name__ == "__main__":
    sys.exit(main())
