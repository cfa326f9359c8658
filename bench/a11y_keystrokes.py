#!/usr/bin/python3
"""Keystrokes in 10 MB of text while a screen reader listens, as a user would meet them.

Started by bench/a11y-keystrokes on a virtual display with its own accessibility bus.
For each program given (in turn, round after round), it opens the window benchmarks'
sample text of 10 MB on the command line, listens on the bus as a screen reader does
(every text change and caret move of the program; on a caret move it reads the line at
the caret, as Orca does), puts the caret at the end, in the middle and at the start of
the character-code page's input box and types "x" there: the time of a keystroke runs
from the key's press (XTest, through the accessibility registry) to the output box's
change heard on the bus. Prints the median for each place and program, and the
program's resident memory (VmRSS, and its peak VmHWM) after its keystrokes, with the
text loaded and the screen reader listening.

  a11y_keystrokes.py [--keys N] [--rounds N] [--megabytes N] PROGRAM...
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

WORDS = ["Tarvik", "converts", "text", "字符", "and", "numbers", "转换", "0x7f,", "ASCII", "大小写",
         "between", "notations;", "进制", "42", "把文字转换成代码，", "letters", "中文", "(GBK)"]


def sample_text(size):
    """bench/sample_text.h's SampleText: the same bytes."""
    words = [w.encode("gbk") for w in WORDS]
    out = bytearray()
    line = 0
    state = 2013
    while len(out) < size:
        state = (state * 6364136223846793005 + 1442695040888963407) % (1 << 64)
        w = words[(state >> 33) % len(words)]
        out += w
        line += len(w)
        if line > 64:
            out += b"\r\n"
            line = 0
        else:
            out += b" "
            line += 1
    del out[size:]
    i = 0
    while i < len(out):
        i += 2 if out[i] >= 0x80 else 1
    if i > len(out):
        out[-1] = ord("x")
    return bytes(out)


def characters(text):
    """How many characters a GBK text holds, as the box counts them (pairs of a lead
    byte 0x81-0xFE and a trail byte; the sample text has no broken ones)."""
    count = 0
    i = 0
    while i < len(text):
        i += 2 if 0x81 <= text[i] <= 0xFE and i + 1 < len(text) else 1
        count += 1
    return count


CONTROL_MASK = 1 << 2
KEYSYMS = {"x": ord("x"), "Home": 0xFF50, "End": 0xFF57}


def press(key, control=False):
    if control:
        pyatspi.Registry.generateKeyboardEvent(CONTROL_MASK, None, pyatspi.KEY_LOCKMODIFIERS)
    pyatspi.Registry.generateKeyboardEvent(KEYSYMS[key], None, pyatspi.KEY_SYM)
    if control:
        pyatspi.Registry.generateKeyboardEvent(CONTROL_MASK, None, pyatspi.KEY_UNLOCKMODIFIERS)


def descendants(node):
    found, stack = [], [node]
    while stack:
        n = stack.pop()
        found.append(n)
        for i in range(n.childCount - 1, -1, -1):
            c = n.getChildAtIndex(i)
            if c is not None:
                stack.append(c)
    return found


class Listener:
    """A screen reader's share of the work: it hears every change and caret move, and
    reads the line at the caret when the caret moves."""

    def __init__(self):
        self.output_changes = 0
        self.context = GLib.MainContext.default()
        pyatspi.Registry.registerEventListener(self.changed, "object:text-changed:insert",
                                               "object:text-changed:delete")
        pyatspi.Registry.registerEventListener(self.caret, "object:text-caret-moved")

    def changed(self, event):
        if event.source.name == "转换后" and event.type.endswith("insert"):
            self.output_changes += 1

    def caret(self, event):
        try:
            text = event.source.queryText()
            text.getTextAtOffset(text.caretOffset, pyatspi.TEXT_BOUNDARY_LINE_START)
        except Exception:  # the object may be gone
            pass

    def pump(self, until, timeout):
        end = time.monotonic() + timeout
        while not until() and time.monotonic() < end:
            self.context.iteration(False) or time.sleep(0.0002)
        return until()

    def close(self):
        pyatspi.Registry.deregisterEventListener(self.changed, "object:text-changed:insert",
                                                 "object:text-changed:delete")
        pyatspi.Registry.deregisterEventListener(self.caret, "object:text-caret-moved")


def find(listener, predicate, timeout=60):
    found = []

    def look():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "tarvik":
                found[:] = [n for n in descendants(app) if predicate(n)]
        return found
    listener.pump(look, timeout)
    return found


def resident(pid):
    """VmRSS and VmHWM of the process, in MB."""
    found = {}
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            name, _, value = line.partition(":")
            if name in ("VmRSS", "VmHWM"):
                found[name] = int(value.split()[0]) / 1024
    return found.get("VmRSS", 0), found.get("VmHWM", 0)


def run(program, path, middle, keys, listener):
    proc = subprocess.Popen([program, path], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            env=dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
    try:
        boxes = find(listener, lambda n: n.getRoleName() == "text" and n.name == "输入转换的字符"
                     and n.getState().contains(pyatspi.STATE_SHOWING))
        if not boxes:
            raise RuntimeError(f"{program}: its input box is not on the bus")
        box = boxes[0]
        text = box.queryText()
        if not listener.pump(lambda: text.characterCount >= middle * 2 - 10, 60):
            raise RuntimeError(f"{program}: the file did not show")
        box.queryComponent().grabFocus()
        listener.pump(lambda: box.getState().contains(pyatspi.STATE_FOCUSED), 10)
        times = {}
        for place in ("at the end", "in the middle", "at the start"):
            if place == "at the end":
                press("End", control=True)
            elif place == "at the start":
                press("Home", control=True)
            else:
                text.setCaretOffset(middle)
            listener.pump(lambda: False, 0.3)
            times[place] = []
            for _ in range(keys):
                heard = listener.output_changes
                start = time.monotonic()
                press("x")
                if not listener.pump(lambda: listener.output_changes > heard, 10):
                    raise RuntimeError(f"{program}: no change of the output heard")
                times[place].append((time.monotonic() - start) * 1000)
                listener.pump(lambda: False, 0.05)
        listener.pump(lambda: False, 1.0)
        return times, resident(proc.pid)
    finally:
        proc.terminate()
        proc.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--keys", type=int, default=9)
    parser.add_argument("--rounds", type=int, default=2)
    parser.add_argument("--megabytes", type=int, default=10)
    parser.add_argument("programs", nargs="+")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "sample.txt")
        text = sample_text(args.megabytes * 1024 * 1024)
        with open(path, "wb") as f:
            f.write(text)
        middle = characters(text) // 2
        listener = Listener()
        results = {p: {} for p in args.programs}
        memory = {p: [] for p in args.programs}
        for _ in range(args.rounds):
            for program in args.programs:
                times, used = run(program, path, middle, args.keys, listener)
                for place, spent in times.items():
                    results[program].setdefault(place, []).extend(spent)
                memory[program].append(used)
        listener.close()
    print(f"| keystroke in {args.megabytes} MB, a screen reader listening | " +
          " | ".join(args.programs) + " |")
    print("|---|" + "---|" * len(args.programs))
    for place in ("at the end", "in the middle", "at the start"):
        cells = [f"{statistics.median(results[p][place]):.2f} ms" for p in args.programs]
        print(f"| {place} | " + " | ".join(cells) + " |")
    cells = [f"{max(m[0] for m in memory[p]):.0f} MB (peak {max(m[1] for m in memory[p]):.0f} MB)"
             for p in args.programs]
    print("| resident memory after the keystrokes | " + " | ".join(cells) + " |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
