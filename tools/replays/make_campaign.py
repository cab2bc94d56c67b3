#!/usr/bin/env python3
"""Builds tests/replays/campaign: the whole campaign played from a fresh store through the main menu.

Enter on Play starts level 1; each level is played with the lines of its own finish replay, shifted
by the frame at which that level started in this run; Enter on the level-complete screen (its focus
starts on Next) goes on to the next level. The start frames are read from the headless program's
state dumps, so run this again whenever a level or its finish replay changes:

    tools/replays/make_campaign.py [build/game]
"""

import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
REPLAYS = os.path.join(ROOT, "tests", "replays")
with open(os.path.join(ROOT, "assets", "project.json")) as f:
    LEVELS = [name for name in json.load(f)["scenes"] if name.startswith("Lv")]
PLAY_AT = 5          # Enter on the main menu's Play
NEXT_MARGIN = 30     # frames the screen shows before Enter presses Next
GIVE_UP = 8000       # frames after a level's last input with no level-complete screen


def shifted(replay, offset):
    """The event lines of replay with their frames moved by offset (comments dropped)."""
    lines = []
    with open(os.path.join(REPLAYS, replay)) as f:
        for raw in f:
            text = raw.split("#", 1)[0].strip()
            if not text:
                continue
            frame, rest = text.split(None, 1)
            lines.append((int(frame) + offset, "%d %s" % (int(frame) + offset, rest)))
    if not lines:
        sys.exit("%s: no events" % replay)
    return lines


class Program:
    def __init__(self, game, work):
        self.game = game
        self.work = work

    def dump(self, events, frames):
        """The state dump after frames of a fresh run with the given events."""
        replay = os.path.join(self.work, "replay")
        with open(replay, "w") as f:
            f.write("\n".join(text for _, text in events) + "\n")
        store = os.path.join(self.work, "progress.db")
        if os.path.exists(store):
            os.remove(store)
        out = os.path.join(self.work, "state.json")
        subprocess.run([self.game, "--headless", "--frames", str(frames), "--input", replay,
                        "--state-out", out, "--store", store], check=True, stdout=subprocess.DEVNULL)
        with open(out) as f:
            return json.load(f)


def level_complete_shows(state):
    return any(o["path"] == "Canvas/GameFinish" and o["active"] for o in state["objects"])


def still_held(lines):
    """Keys and buttons a replay holds down at its end (a level's replay may end running)."""
    held = {}
    for _, text in sorted(lines, key=lambda line: line[0]):
        _, action, name = text.split(None, 2)
        if action == "down":
            held[name.lower()] = name
        elif action == "up":
            held.pop(name.lower(), None)
    return list(held.values())


def first_frame_showing_the_level_complete_screen(program, events, after, level):
    """Once shown, the screen stays until Next is pressed, so a binary search finds its first frame."""
    low, high = after, after + GIVE_UP
    if not level_complete_shows(program.dump(events, high)):
        sys.exit("%s: no level-complete screen by frame %d" % (level, high))
    while high - low > 1:
        middle = (low + high) // 2
        if level_complete_shows(program.dump(events, middle)):
            high = middle
        else:
            low = middle
    return high


def main():
    game = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "game")
    header = ["# The whole campaign from a fresh store, made by tools/replays/make_campaign.py (do not edit:",
              "# run it again). Enter on Play; each level with its own finish replay; Enter on Next."]
    events = [(PLAY_AT, "%d tap Enter" % PLAY_AT)]
    body = ["%d tap Enter    # Play" % PLAY_AT]
    with tempfile.TemporaryDirectory() as work:
        program = Program(game, work)
        start = PLAY_AT + 2
        for index, level in enumerate(LEVELS):
            state = program.dump(events, start)
            if state["scene"] != level:
                sys.exit("frame %d: in %s, not %s" % (start, state["scene"], level))
            offset = start - state["frame"]
            lines = shifted(level.lower() + "_finish", offset)
            events += lines
            body.append("# %s: its replay's frame 1 is frame %d here" % (level, offset + 1))
            body += [text for _, text in lines]
            frame = first_frame_showing_the_level_complete_screen(program, events, max(f for f, _ in lines), level)
            if index + 1 == len(LEVELS):
                body.append("# ends on the level-complete screen of %s at frame %d" % (level, frame))
                break
            # Each level's own replay starts with nothing held: let go of what this one still holds.
            for name in still_held(lines):
                events.append((frame + 1, "%d up %s" % (frame + 1, name)))
                body.append("%d up %s    # held to the end of %s" % (frame + 1, name, level))
            press = frame + NEXT_MARGIN
            events.append((press, "%d tap Enter" % press))
            body.append("%d tap Enter    # Next" % press)
            start = press + 2
    with open(os.path.join(REPLAYS, "campaign"), "w") as f:
        f.write("\n".join(header + body) + "\n")
    print("campaign: %d levels, done by frame %d" % (len(LEVELS), frame))


if __name__ == "__main__":
    main()
