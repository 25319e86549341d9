#!/usr/bin/python3
"""The map of the tree cannot drift: every product source file is named in
docs/ARCHITECTURE.md.

    architecture_map.py ROOT     prints each file the map does not name, exit 1 if any

A file is named where the document holds its path from the root
("shell/options.cpp"), or where the map (the first fenced block after the
heading "## The map") lists its name in the entry of its folder: an entry is a
line that starts with the folder's path and a slash at its first column, and
the indented lines under it.
"""
import os
import re
import sys

# The product's folders; data/, tests/, bench/ and docs/ are not product sources.
PRODUCT = ["demo", "files", "game", "gl", "offscreen", "render", "res", "shell", "texture", "tools", "vrml"]
# Not sources: the generated images, and the build files every folder has
# (the map names them once, for all).
NOT_SOURCE = re.compile(r"(\.(png|ico|bmp|pyc)$|^CMakeLists\.txt$)")
MAP = "docs/ARCHITECTURE.md"


def product_files(root):
    found = []
    for top in PRODUCT:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs[:] = sorted(d for d in dirs if d != "__pycache__" and not d.startswith("."))
            for name in sorted(files):
                if not NOT_SOURCE.search(name):
                    found.append(os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/"))
    return found


def map_entries(text):
    """The map's entries: folder -> the text of its entry."""
    block = re.search(r"^## The map\n.*?^```\n(.*?)^```", text, re.S | re.M)
    entries, folder = {}, None
    for line in block.group(1).splitlines() if block else []:
        head = re.match(r"^([a-z0-9_][a-z0-9_/.-]*)/(\s|$)", line)
        if head:
            folder = head.group(1)
            entries[folder] = entries.get(folder, "") + line[head.end():] + "\n"
        elif folder is not None:
            entries[folder] += line + "\n"
    return entries


def named(path, text, entries):
    if path in text:
        return True
    folder, name = os.path.split(path)
    entry = entries.get(folder, "")
    return re.search(r"(?<![\w./-])" + re.escape(name) + r"(?![\w-]|\.\w)", entry) is not None


def check(root):
    """The product files the map does not name, one line each."""
    path = os.path.join(root, MAP)
    if not os.path.exists(path):
        return [f"{MAP} is missing"]
    with open(path, encoding="utf-8") as f:
        text = f.read()
    entries = map_entries(text)
    if not entries:
        return [f"{MAP} has no map (a fenced block under '## The map')"]
    return [f"{p}: named nowhere in {MAP}" for p in product_files(root) if not named(p, text, entries)]


def main():
    if len(sys.argv) != 2:
        print("usage: architecture_map.py ROOT", file=sys.stderr)
        return 2
    problems = check(sys.argv[1])
    for line in problems:
        print(f"FAIL: {line}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
