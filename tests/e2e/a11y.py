#!/usr/bin/python3
"""Reads the running program's accessible tree over AT-SPI, as a screen reader would.

  a11y.py unnamed WINDOW         controls in the window that a screen reader meets without a name
  a11y.py after WINDOW NAME      the name of the object that follows the one named NAME
  a11y.py labels WINDOW          the names of the window's labels, in order
  a11y.py dump WINDOW            every object: role and name
  a11y.py text WINDOW NAME       the text held by the object named NAME (a text box)
  a11y.py enabled WINDOW NAME    "yes" or "no": whether the object named NAME takes input
"""
import sys

import pyatspi

# Roles a screen reader announces as controls; each must carry a name. (A label's name is
# its text: an empty label has nothing to announce.)
NAMED_ROLES = {
    "push button", "text", "table", "page tab", "menu item", "menu",
    "table column header", "check box", "radio button", "combo box",
}


def program_window(title):
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != "Tarnivel":
            continue
        for i in range(app.childCount):
            window = app.getChildAtIndex(i)
            if window is not None and window.name == title:
                return window
    sys.exit(f"no window named {title!r}")


def objects(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from objects(child)


def main(argv):
    command, title = argv[1], argv[2]
    window = program_window(title)
    if command == "dump":
        for obj in objects(window):
            print(f"{obj.getRoleName()}\t{obj.name}")
    elif command == "unnamed":
        for obj in objects(window):
            role = obj.getRoleName()
            if role in NAMED_ROLES and not obj.name.strip():
                print(f"{role} at {obj.getIndexInParent()} under {obj.parent.getRoleName()} "
                      f"{obj.parent.name!r}")
    elif command == "after":
        found = False
        for obj in objects(window):
            if found:
                print(obj.name)
                return
            found = obj.name == argv[3]
        sys.exit(f"nothing follows {argv[3]!r}")
    elif command in ("text", "enabled"):
        named = [obj for obj in objects(window) if obj.name == argv[3]]
        if not named:
            sys.exit(f"nothing named {argv[3]!r}")
        if command == "text":
            text = named[0].queryText()
            print(text.getText(0, text.characterCount))
        else:
            states = named[0].getState()
            print("yes" if states.contains(pyatspi.STATE_SENSITIVE) else "no")
    elif command == "labels":
        for obj in objects(window):
            if obj.getRoleName() == "label":
                print(obj.name)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
