#!/usr/bin/python3
"""The include rules of the tree: every #include of the product, the tools and
the benchmarks points down the layers, never up or across; so does every
Python import and every file a shell script sources. Nothing outside tests/
uses tests/, and the page's scripts (shell/web/) use nothing of tools/.

    include_layers.py ROOT     prints each use that breaks a rule, exit 1 if any

An include "dir/name.h" names a file from the repository root; a bare
"name.h" is a file beside the includer (or one its build generates there).
A Python script reaches another folder through a sys.path entry made from
its own folder (or a package named from the root: "import tests.x"); a shell
script sources a path from its own folder ($(dirname "$0"), a variable set
from it) or from the root (the scripts that cd there first).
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
SCRIPT = re.compile(r"\.(py|sh)$")
SHEBANG = re.compile(r"^#!.*\b(python3?|bash|sh)\b")
PATH_ENTRY = re.compile(r"sys\.path\.(?:insert|append)\(")
STRING = re.compile(r"""(['"])(.*?)\1""")
IMPORT = re.compile(r"^\s*(?:from\s+([\w.]+)\s+import\b|import\s+([\w.]+))")
SOURCED = re.compile(r"^\s*(?:source|\.)\s+(.*)")
# What names a shell script's own folder, and a variable set from it.
OWN_FOLDER = re.compile(r'\$\(dirname "?(?:\$0|\$\{BASH_SOURCE\[0\]\}|\$BASH_SOURCE)"?\)|\$\{(?:0|BASH_SOURCE)%/\*\}')
FOLDER_VARIABLE = re.compile(r'^\s*(?:local\s+)?(\w+)=\$\((?:cd\s+)?"?(%s)"?(?:\s*&&\s*pwd)?\)' % OWN_FOLDER.pattern)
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


def tree_files(root, keep):
    """Repository paths of the files outside tests/ and the build trees for which keep(full path) holds."""
    found = []
    for top in sorted(os.listdir(root)):
        if top.startswith(".") or top.startswith("build") or top == "tests":
            continue
        if not os.path.isdir(os.path.join(root, top)):
            continue
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(files):
                if keep(os.path.join(folder, name)):
                    found.append(os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/"))
    return found


def sources(root):
    """Repository paths of the C, C++ and resource files outside tests/ and the build trees."""
    return tree_files(root, lambda path: SOURCE.search(path))


def is_script(path):
    if SCRIPT.search(path):
        return True
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return bool(SHEBANG.match(f.readline()))
    except OSError:
        return False


def scripts(root):
    """Repository paths of the Python and shell scripts outside tests/ and the
    build trees: by their ending, or a first line that names the interpreter."""
    return tree_files(root, is_script)


def repository_path(root, path):
    """A path as the repository names it (from the root), or None for one outside it."""
    relative = os.path.relpath(os.path.normpath(path), os.path.normpath(root)).replace(os.sep, "/")
    return None if relative == ".." or relative.startswith("../") else relative


def python_uses(root, path, text):
    """(line number, repository path) of each folder or package a Python script reaches."""
    here = os.path.dirname(os.path.join(root, path))
    uses = []
    for match in PATH_ENTRY.finditer(text):
        depth, end = 1, match.end()
        while end < len(text) and depth:
            depth += {"(": 1, ")": -1}.get(text[end], 0)
            end += 1
        parts = [m.group(2) for m in STRING.finditer(text[match.end():end])]
        number = text.count("\n", 0, match.start()) + 1
        uses.append((number, repository_path(root, os.path.join(here, *parts))))
    for number, line in enumerate(text.splitlines(), 1):
        found = IMPORT.match(line)
        if found:
            top = (found.group(1) or found.group(2)).split(".")[0]
            if top in BELOW or top == "tests":
                uses.append((number, top))
    return uses


def first_word(text):
    """The first word of a shell command's rest, its quotes and $( ) taken whole."""
    depth, quote, end = 0, None, 0
    while end < len(text):
        c = text[end]
        if text.startswith("$(", end):
            depth += 1
            end += 1
        elif c == ")" and depth:
            depth -= 1
        elif c in "'\"" and not depth:
            quote = None if quote == c else (quote or c)
        elif c.isspace() and not depth and not quote:
            break
        end += 1
    return text[:end].replace('"', "").replace("'", "")


def shell_uses(root, path, text):
    """(line number, repository path) of each file a shell script sources."""
    here = os.path.dirname(path)
    folders = {}
    uses = []
    for number, line in enumerate(text.splitlines(), 1):
        assigned = FOLDER_VARIABLE.match(line)
        if assigned:
            folders[assigned.group(1)] = here
        found = SOURCED.match(line)
        if not found:
            continue
        target = first_word(found.group(1))
        target = OWN_FOLDER.sub(here or ".", target)
        for name, folder in folders.items():
            target = re.sub(r"\$\{?%s\}?(?=/|$)" % name, folder or ".", target)
        if "$" in target:
            # Some other folder: what it names of the tree, from its first layer on.
            words = target.split("/")
            start = next((i for i, w in enumerate(words) if w in BELOW or w == "tests"), None)
            if start is None:
                uses.append((number, None))
                continue
            target = "/".join(words[start:])
        elif target.split("/")[0] not in BELOW and target.split("/")[0] != "tests":
            # A path from the root starts with a layer; any other is from the script's folder.
            target = os.path.join(here, target)
        uses.append((number, repository_path(root, os.path.join(root, target))))
    return uses


def layered(root, paths, problems):
    """(path, layer, text) of each file in a layer; one in none is a problem."""
    for path in paths:
        layer = layer_of(path)
        if layer is None:
            problems.append(f"{path}: in no layer of the include rules")
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            yield path, layer, f.read()


def check_scripts(root):
    """The broken rules of the scripts under root, one line each."""
    problems = []
    for path, layer, text in layered(root, scripts(root), problems):
        python = path.endswith(".py") or (not path.endswith(".sh") and "python" in text.split("\n", 1)[0])
        uses = python_uses(root, path, text) if python else shell_uses(root, path, text)
        for number, target in uses:
            where = f"{path}:{number}"
            to = None if target is None else layer_of(target)
            if to is None:
                problems.append(f"{where}: uses {target or 'a path'} these rules cannot place in a layer")
            elif to == "tests":
                problems.append(f'{where}: uses "{target}": nothing outside tests/ uses tests/')
            elif to != layer and to not in allowed(layer):
                problems.append(f'{where}: {layer}/ uses "{target}" of {to}/, which is not below it')
    return problems


def check(root, known=KNOWN):
    """The broken rules under root, one line each, and the known ones still there."""
    problems, known_seen = [], set()
    for path, layer, text in layered(root, sources(root), problems):
        for number, line in enumerate(text.splitlines(), 1):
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
    return problems + check_scripts(root), sorted(known_seen)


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
