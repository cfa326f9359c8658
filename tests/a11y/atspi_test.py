#!/usr/bin/python3
"""Reads the running Tarvik through AT-SPI, as a screen reader does, and types into it.

Started by scripts/test-a11y with the program running on a private accessibility bus.
Checks the roles, names and states that a screen reader reads out, types into the
program and reads back what it shows, turns the tabs with Ctrl+Tab, reads the coding
page both ways (its boxes, its choices, its status line) and reads the ASCII table as a
table. Exits non-zero with a list of what failed.
"""
import sys
import time

import pyatspi
from gi.repository import GLib

TIMEOUT = 20.0
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
    return condition


def wait_for(predicate, timeout=TIMEOUT):
    end = time.time() + timeout
    while True:
        value = predicate()
        if value or time.time() > end:
            return value
        time.sleep(0.1)


def find_app(name):
    def look():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name:
                return app
        return None
    return wait_for(look)


def descendants(node):
    found = []
    stack = [node]
    while stack:
        n = stack.pop()
        found.append(n)
        for i in range(n.childCount - 1, -1, -1):
            c = n.getChildAtIndex(i)
            if c is not None:
                stack.append(c)
    return found


def role(node):
    return node.getRoleName()


def states(node):
    return node.getState()


def showing(node):
    return states(node).contains(pyatspi.STATE_SHOWING)


def text_of(node):
    t = node.queryText()
    return t.getText(0, -1)


def by_role(nodes, name):
    return [n for n in nodes if role(n) == name]


# X keysyms of the keys the test types.
KEYSYMS = {"Tab": 0xFF09, "Page_Up": 0xFF55, "Page_Down": 0xFF56, "BackSpace": 0xFF08, "Home": 0xFF50,
           "Down": 0xFF54}
CONTROL_MASK = 1 << 2


def press(key, control=False):
    """A key as the keyboard gives it (XTest, through the accessibility registry)."""
    keysym = KEYSYMS.get(key, ord(key[0]))
    if control:
        pyatspi.Registry.generateKeyboardEvent(CONTROL_MASK, None, pyatspi.KEY_LOCKMODIFIERS)
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)
    if control:
        pyatspi.Registry.generateKeyboardEvent(CONTROL_MASK, None, pyatspi.KEY_UNLOCKMODIFIERS)


def main():
    app = find_app("tarvik")
    if app is None:
        print("atspi_test: the program did not appear on the accessibility bus", file=sys.stderr)
        return 1
    nodes = wait_for(lambda: [n for n in descendants(app) if role(n) == "page tab list"] and descendants(app))
    check(nodes, "the main window's tabs are not on the bus")

    # Radio buttons: their role and which one is chosen, on every page (the coding page
    # has the character-code page's four: those that show now are that page's).
    radios = {}
    for n in by_role(nodes, "radio button"):
        if n.name not in radios or showing(n):
            radios[n.name] = n
    for name, checked in [("二进制", False), ("八进制", False), ("十进制", False), ("十六进制", True),
                          ("大写--->小写", False), ("小写--->大写", False), ("大小写互转", True)]:
        if check(name in radios, f"no radio button named {name!r}"):
            check(states(radios[name]).contains(pyatspi.STATE_CHECKED) == checked,
                  f"radio button {name!r}: checked is not {checked}")
    check([n.name for n in by_role(nodes, "check box")] == ["按字节"],
          f"check boxes: {[n.name for n in by_role(nodes, 'check box')]}")

    # Every edit has a name: its label, or the group box around it.
    edits = [n for n in nodes if role(n) in ("text", "entry", "editable text", "password text")]
    edit_names = sorted(n.name for n in edits)
    for n in edits:
        check(n.name, f"an edit has no name ({role(n)})")
    for name in ["输入：", "二进制：", "八进制：", "十六进制：", "进制：", "输入转换的字符", "转换后", "文字", "代码"]:
        check(name in edit_names, f"no edit named {name!r}; edits: {edit_names}")

    # The text boxes of the character-code page: typed into, read back, edited through
    # the editable-text interface, and every change told as an event.
    heard = []

    def hear(event):
        heard.append((event.type, event.source.name, str(event.any_data)))
        if event.type.startswith("object:text-changed"):
            placed.append((event.type, event.source.name, event.detail1, str(event.any_data)))

    placed = []

    for kind in ("object:text-changed:insert", "object:text-changed:delete", "object:text-caret-moved"):
        pyatspi.Registry.registerEventListener(hear, kind)
    boxes = {n.name: n for n in edits if n.name in ("输入转换的字符", "转换后") and showing(n)}
    if check(len(boxes) == 2, f"text boxes showing: {sorted(boxes)}"):
        box_in, box_out = boxes["输入转换的字符"], boxes["转换后"]
        for box in (box_in, box_out):
            check(role(box) == "text", f"text box {box.name!r} has role {role(box)!r}")
            check(states(box).contains(pyatspi.STATE_MULTI_LINE), f"text box {box.name!r} is not multi-line")
            interfaces = pyatspi.listInterfaces(box)
            check({"Text", "EditableText", "Value"} <= set(interfaces), f"text box interfaces {interfaces}")
        box_in.queryComponent().grabFocus()
        check(wait_for(lambda: states(box_in).contains(pyatspi.STATE_FOCUSED)), "the input box took no focus")
        for letter in "ab":
            press(letter)
        check(wait_for(lambda: text_of(box_in) == "ab"), f"typed ab, the input box reads {text_of(box_in)!r}")
        check(wait_for(lambda: text_of(box_out) == "61,62,"), f"the output box reads {text_of(box_out)!r}")
        check(box_in.queryText().caretOffset == 2, f"caret at {box_in.queryText().caretOffset}")
        check(box_in.queryText().characterCount == 2, "character count")
        box_in.queryEditableText().insertText(2, "中", 1)
        check(wait_for(lambda: text_of(box_in) == "ab中"), f"after inserting, the input reads {text_of(box_in)!r}")
        check(wait_for(lambda: text_of(box_out) == "61,62,d6d0,"), f"the output box reads {text_of(box_out)!r}")
        context = GLib.MainContext.default()
        wait_for(lambda: context.iteration(False) or len(heard) >= 6, timeout=3)
        for expected in [("object:text-changed:insert", "输入转换的字符", "a"),
                         ("object:text-changed:insert", "输入转换的字符", "中"),
                         ("object:text-changed:insert", "转换后", "d6d0,")]:
            check(expected in heard, f"no event {expected}; heard {heard}")
        check(any(kind == "object:text-caret-moved" and name == "输入转换的字符" for kind, name, _ in heard),
              "no caret-moved event from the input box")

        # Each change is told at its place, in characters, and what a Backspace takes
        # out is told as the text it was.
        box_in.queryText().setCaretOffset(3)
        wait_for(lambda: box_in.queryText().caretOffset == 3)
        press("BackSpace")
        deleted = [("object:text-changed:delete", "输入转换的字符", 2, "中"),
                   ("object:text-changed:delete", "转换后", 6, "d6d0,")]
        # Events come in as the main loop takes them, one at a time.
        wait_for(lambda: (context.iteration(False), all(d in placed for d in deleted))[1], timeout=5)
        for expected in [("object:text-changed:insert", "输入转换的字符", 2, "中"),
                         ("object:text-changed:insert", "转换后", 6, "d6d0,")] + deleted:
            check(expected in placed, f"no event {expected} at its place; heard {placed}")
        check(wait_for(lambda: text_of(box_out) == "61,62,"), f"after Backspace, the output reads {text_of(box_out)!r}")
        line = box_out.queryText().getTextAtOffset(1, pyatspi.TEXT_BOUNDARY_LINE_START)
        check(line[0] == "61,62," and (line[1], line[2]) == (0, 6), f"the output's line at offset 1: {line}")

        # A change of megabytes is told in pieces of at most a megabyte (the bus carries
        # no message over 128 MiB), one after the other at their places.
        told = len(placed)
        box_in.queryEditableText().setTextContents("a" * 400000)
        check(wait_for(lambda: box_out.queryText().characterCount == 1200000, timeout=30),
              f"the output box holds {box_out.queryText().characterCount} characters")
        wait_for(lambda: (context.iteration(False),
                          sum(len(d) * (1 if k.endswith("insert") else -1)
                              for k, n, _, d in placed[told:] if n == "转换后") >= 1200000 - 6)[1], timeout=30)
        pieces = [(at, text) for kind, name, at, text in placed[told:]
                  if kind == "object:text-changed:insert" and name == "转换后"]
        check(len(pieces) >= 2 and all(len(text) <= 1 << 20 for _, text in pieces),
              f"the output's insert events: {[(at, len(text)) for at, text in pieces]}")
        check(all(at + len(text) == pieces[i + 1][0] for i, (at, text) in enumerate(pieces[:-1])),
              f"the pieces are not told one after the other: {[(at, len(text)) for at, text in pieces]}")
        shown = "61,62,"
        for kind, name, at, text in placed[told:]:
            if name == "转换后" and kind.endswith("insert"):
                shown = shown[:at] + text + shown[at:]
            elif name == "转换后" and kind.endswith("delete"):
                shown = shown[:at] + shown[at + len(text):]
        check(shown == "61," * 400000, "the output's events do not amount to its new text")
    pyatspi.Registry.deregisterEventListener(hear, *("object:text-changed:insert", "object:text-changed:delete",
                                                     "object:text-caret-moved"))

    # The link: its role, text and address.
    links = by_role(nodes, "link")
    if check(len(links) == 1, f"{len(links)} links instead of one"):
        link = links[0]
        check(link.name == "Tarvik 主页 - 小巧实用", f"link name {link.name!r}")
        check(link.description.startswith("https://"), f"link description {link.description!r}")
        actions = link.queryAction()
        check(actions.nActions >= 1, "the link has no action")

    # Typing: into the number field of the number-base page, read back from its outputs.
    tabs = by_role(nodes, "page tab list")[0]
    radix_tab = next(tabs.getChildAtIndex(i) for i in range(tabs.childCount)
                     if tabs.getChildAtIndex(i).name == "进制转换")
    radix_tab.queryAction().doAction(0)
    number = next(n for n in edits if n.name == "输入：")
    wait_for(lambda: showing(number))
    number.queryComponent().grabFocus()
    wait_for(lambda: states(number).contains(pyatspi.STATE_FOCUSED))
    for digit in "255":
        press(digit)
    binary = next(n for n in edits if n.name == "二进制：")
    hexadecimal = next(n for n in edits if n.name == "十六进制：")
    check(wait_for(lambda: text_of(number) == "255"), f"typed 255, the field reads {text_of(number)!r}")
    check(wait_for(lambda: text_of(binary) == "11111111"), f"binary output reads {text_of(binary)!r}")
    check(wait_for(lambda: text_of(hexadecimal) == "ff"), f"hexadecimal output reads {text_of(hexadecimal)!r}")
    check(states(binary).contains(pyatspi.STATE_READ_ONLY), "the binary output is not read-only")
    check(not states(number).contains(pyatspi.STATE_READ_ONLY), "the number field is read-only")

    # Ctrl+Tab turns the pages from anywhere: from the number field to the coding page
    # and round to the first tab. The page that shows is told by what shows of it.
    coding_text = next((n for n in edits if n.name == "文字"), None)
    marks = {"ASCII转换": radios.get("十六进制"), "大小写转换": radios.get("大小写互转"), "进制转换": number,
             "编码转换": coding_text}

    def page_showing():
        shown = [tab for tab, node in marks.items() if node is not None and showing(node)]
        return shown[0] if len(shown) == 1 else shown

    check(page_showing() == "进制转换", f"page showing: {page_showing()!r}")
    for key, page in [("Tab", "编码转换"), ("Tab", "ASCII转换"), ("Tab", "大小写转换"), ("Page_Up", "ASCII转换"),
                      ("Page_Up", "编码转换")]:
        press(key, control=True)
        check(wait_for(lambda: page_showing() == page), f"Ctrl+{key}: page showing {page_showing()!r}, not {page}")

    # The coding page: its boxes named 文字 and 代码, its choices by their labels, text
    # to codes and codes to text, and the first bad code named in the status line.
    coding_boxes = {n.name: n for n in edits if n.name in ("文字", "代码") and showing(n)}
    if check(len(coding_boxes) == 2, f"coding page boxes showing: {sorted(coding_boxes)}"):
        text_box, codes_box = coding_boxes["文字"], coding_boxes["代码"]
        for box in (text_box, codes_box):
            check(role(box) == "text" and states(box).contains(pyatspi.STATE_MULTI_LINE),
                  f"box {box.name!r}: role {role(box)!r}")
        # A combo box reads as its chosen item, and as its label by the label's relation.
        def label_of(node):
            for relation in node.getRelationSet():
                if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY and relation.getNTargets() > 0:
                    return relation.getTarget(0).name
            return None

        combos = {label_of(n): n for n in by_role(descendants(app), "combo box") if showing(n)}
        check(sorted(combos, key=str) == ["格式：", "编码："], f"combo boxes by their labels: {sorted(combos, key=str)}")
        encoding = combos.get("编码：")
        if encoding is not None:
            check(encoding.name == "GBK", f"the encoding reads {encoding.name!r}")
        if "格式：" in combos:
            check(combos["格式："].name == "普通", f"the style reads {combos['格式：'].name!r}")
        text_box.queryEditableText().setTextContents("中A")
        check(wait_for(lambda: text_of(codes_box) == "d6d0,41,"), f"代码 reads {text_of(codes_box)!r}")
        if encoding is not None:
            # UTF-8, by the keys: Tab from 文字 past 代码 to the list, Home, then Down
            # three times.
            text_box.queryComponent().grabFocus()
            wait_for(lambda: states(text_box).contains(pyatspi.STATE_FOCUSED))
            press("Tab")
            wait_for(lambda: states(codes_box).contains(pyatspi.STATE_FOCUSED))
            press("Tab")
            check(wait_for(lambda: states(encoding).contains(pyatspi.STATE_FOCUSED)), "Tab does not reach the encoding")
            press("Home")
            for _ in range(3):
                press("Down")
            check(wait_for(lambda: text_of(codes_box) == "e4b8ad,41,"),
                  f"in UTF-8, 代码 reads {text_of(codes_box)!r}")
            check(wait_for(lambda: encoding.name == "UTF-8"), f"the encoding reads {encoding.name!r}")
        codes_box.queryEditableText().setTextContents("41,ff,42")
        check(wait_for(lambda: text_of(text_box) == "AB"), f"文字 reads {text_of(text_box)!r}")

        def status():
            labels = [n for n in by_role(descendants(app), "label") if showing(n) and n.name.startswith("第 ")]
            return labels[0].name if labels else None

        check(wait_for(lambda: status() == "第 2 个代码 ff 不是 UTF-8 字符"), f"status line reads {status()!r}")

    # The ASCII table: its filter field named by its label, its list read as a table
    # of rows and columns.
    press("Tab", control=True)
    check(wait_for(lambda: page_showing() == "ASCII转换"), f"Ctrl+Tab: page showing {page_showing()!r}")
    table_button = next((n for n in by_role(nodes, "push button") if n.name == "ASCII码表"), None)
    if check(table_button is not None, "no ASCII码表 button"):
        table_button.queryAction().doAction(0)

        # (The coding page's combo boxes have lists of one column.)
        def table():
            found = [n for n in descendants(app)
                     if "Table" in pyatspi.listInterfaces(n) and n.queryTable().nColumns == 5]
            return found[0] if found else None

        listing = wait_for(table)
        if check(listing is not None, "the ASCII table's list has no table interface"):
            cells = listing.queryTable()
            check(wait_for(lambda: cells.nRows == 128) and cells.nColumns == 5,
                  f"the table has {cells.nRows} rows and {cells.nColumns} columns")
            headings = [cells.getColumnDescription(c) for c in range(cells.nColumns)]
            check(headings == ["字符", "二进制", "八进制", "十进制", "十六进制"], f"column headings {headings}")
            row = [cells.getAccessibleAt(65, c).name for c in range(cells.nColumns)]
            check(row == ["A", "1000001", "101", "65", "41"], f"row 65 reads {row}")
        fields = [n for n in descendants(app) if role(n) == "text" and n.name == "输入要查询的ASCII码："]
        check(len(fields) == 1, "the ASCII table's field is not named by its label")

    if failures:
        print("atspi_test: FAILED", file=sys.stderr)
        for f in failures:
            print("  - " + f, file=sys.stderr)
        return 1
    print("atspi_test: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
