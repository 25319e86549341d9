#!/usr/bin/python3
"""The include rules of the tree: every #include of the product, the tools and
the benchmarks points down the layers, never up or across.

    include_layers.py ROOT     prints each include that breaks a rule, exit 1 if any

An include "dir/name.h" names a file from the repository root; a bare
"name.h" is a file beside the includer (or one its build generates there).
"""
import os
import re
import sys

# The layers, each with the layers right below it that it may include; what
# those may include, it may too. A layer includes its own files. tests/ is no
# layer: it may include anything, and nothing else may include it.
BELOW = {
    "gl": [],
    "files": [],
    "game": [],
    "texture": ["gl", "files"],
    "vrml": ["texture"],
    "render": ["vrml", "game"],
    "demo": ["game"],  # the demo format, its readers and the walk
    "shell": ["render", "demo", "game"],  # the events layer
    "shell/sdl": ["shell"],
    "shell/win32": ["shell"],
    "shell/web": ["shell"],
    "res": ["shell/win32"],  # the Windows program's resources
    "offscreen": ["gl"],
    "tools": ["shell/sdl", "shell/win32", "shell/web", "res", "offscreen"],
    "bench": ["tools"],
}

# The platform-free libraries include, of the system's headers, only the
# standard library's (GL comes through gl/gl.h); the game's trigonometry has
# GCC's quad precision as its fall-back.
STANDARD = set("""
algorithm any array atomic bitset cassert cctype cerrno cfenv cfloat charconv chrono cinttypes
climits clocale cmath codecvt complex condition_variable csetjmp csignal cstdarg cstddef cstdint
cstdio cstdlib cstring ctime cuchar cwchar cwctype deque exception execution filesystem
forward_list fstream functional future initializer_list iomanip ios iosfwd iostream istream
iterator limits list locale map memory memory_resource mutex new numeric optional ostream queue
random ratio regex scoped_allocator set shared_mutex sstream stack stdexcept streambuf string
string_view system_error thread tuple type_traits typeindex typeinfo unordered_map unordered_set
utility valarray variant vector
assert.h ctype.h errno.h fenv.h float.h inttypes.h limits.h locale.h math.h setjmp.h signal.h
stdarg.h stddef.h stdint.h stdio.h stdlib.h string.h time.h uchar.h wchar.h wctype.h
""".split())
SYSTEM = {
    "game": STANDARD | {"quadmath.h"},
    "vrml": STANDARD,
    "texture": STANDARD,
    "render": STANDARD,
    "demo": STANDARD,
}

# Includes that break a rule today and are being mended, as (file, include
# as written): reported, not failed. One that is gone fails, so the list
# empties as the tree is mended.
KNOWN = []

SOURCE = re.compile(r"\.(h|hpp|c|cc|cpp|cxx|inc|rc)$")
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]*)"|<([^>]*)>|(.*))')


def allowed(layer):
    """The layer and every layer below it."""
    seen, todo = set(), [layer]
    while todo:
        name = todo.pop()
        if name not in seen:
            seen.add(name)
            todo.extend(BELOW[name])
    return seen


def layer_of(path):
    """The layer a repository path lies in (the longest that holds it), or None."""
    best = None
    for name in list(BELOW) + ["tests"]:
        if path == name or path.startswith(name + "/"):
            if best is None or len(name) > len(best):
                best = name
    return best


def sources(root):
    """Repository paths of the C, C++ and resource files outside tests/ and the build trees."""
    found = []
    for top in sorted(os.listdir(root)):
        if top.startswith(".") or top.startswith("build") or top == "tests":
            continue
        if not os.path.isdir(os.path.join(root, top)):
            continue
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(files):
                if SOURCE.search(name):
                    found.append(os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/"))
    return found


def check(root, known=KNOWN):
    """The broken rules under root, one line each, and the known ones still there."""
    problems, known_seen = [], set()
    for path in sources(root):
        layer = layer_of(path)
        if layer is None:
            problems.append(f"{path}: in no layer of the include rules")
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            lines = f.read().splitlines()
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quoted, system, other = match.groups()
            where = f"{path}:{number}"
            if other is not None:
                problems.append(f"{where}: an include these rules cannot read: {line.strip()}")
                continue
            name = quoted if quoted is not None else system
            written = f'"{name}"' if quoted is not None else f"<{name}>"
            if (path, written) in known:
                known_seen.add((path, written))
                continue
            if system is not None:
                if layer in SYSTEM and name not in SYSTEM[layer]:
                    problems.append(f"{where}: {layer}/ includes <{name}>, not of the standard library")
                continue
            if "/" not in name:
                continue  # beside the includer: its own layer
            target = os.path.normpath(name).replace(os.sep, "/")
            to = layer_of(target)
            if to is None:
                problems.append(f'{where}: includes "{name}", in no layer of the include rules')
            elif to == "tests":
                problems.append(f'{where}: includes "{name}": nothing outside tests/ includes tests/')
            elif to not in allowed(layer):
                problems.append(f'{where}: {layer}/ includes "{name}" of {to}/, which is not below it')
    for path, name in known:
        if (path, name) not in known_seen:
            problems.append(f"{path}: no longer includes {name}: take it off the known list")
    return problems, sorted(known_seen)


def main():
    if len(sys.argv) != 2:
        print("usage: include_layers.py ROOT", file=sys.stderr)
        return 2
    problems, known = check(sys.argv[1])
    for path, name in known:
        print(f"known, to be mended: {path} includes {name}")
    for line in problems:
        print(f"FAIL: {line}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
