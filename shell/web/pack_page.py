"""Packs the web page into the folder a static server serves, small on the
wire from a server that compresses nothing: the scripts minified (Debian's
terser), the game's code and data gzipped (the page inflates them with the
browser's DecompressionStream), the manifest and icons, and last the service
worker, which names this build and its files.

usage: pack_page.py OUT --src SHELL_WEB_DIR --js QUIBO_JS --wasm QUIBO_WASM --data DATA_DIR --icons RES_DIR
       pack_page.py --stamp OUT     (only the service worker, for the files OUT holds now)
"""

import argparse
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile

# The icons the asset generator makes: the browser's tab, the page's header, the manifest's.
ICONS = {"quibo.ico": "favicon.ico", "quibo-48.png": "quibo-48.png", "quibo-256.png": "quibo-256.png"}
SERVICE_WORKER = "sw.js"


def minify(path):
    """The script minified by Debian's terser (its modules are found on NODE_PATH)."""
    env = dict(os.environ, NODE_PATH="/usr/share/nodejs")
    result = subprocess.run(["terser", path, "--compress", "--mangle"], capture_output=True, env=env)
    if result.returncode != 0:
        sys.exit("pack_page.py: terser %s: %s" % (path, result.stderr.decode()))
    return result.stdout


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def packed(data):
    # No name and no time in the header: the same build gives the same bytes.
    return gzip.compress(data, compresslevel=9, mtime=0)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def fnv1a(data):
    """The page's short digest of bytes (digestOf in page_io.js)."""
    value = 0x811C9DC5
    for byte in data:
        value = ((value ^ byte) * 0x01000193) & 0xFFFFFFFF
    return "%08x" % value


def page_files(out):
    """Every file the page may fetch, relative to out, in a fixed order."""
    names = []
    for folder, _, files in os.walk(out):
        for name in files:
            relative = os.path.relpath(os.path.join(folder, name), out).replace(os.sep, "/")
            if relative != SERVICE_WORKER:
                names.append(relative)
    return sorted(names)


def stamp(out, body):
    """The service worker for the files out holds: its first line names the
    build by a hash of all of them, so any changed file makes a new worker,
    which the browser installs in place of the old one."""
    files = {}
    build = hashlib.sha256()
    for name in page_files(out):
        digest = hashlib.sha256(read(os.path.join(out, name))).hexdigest()
        files[name] = digest
        build.update(("%s %s\n" % (name, digest)).encode())
    first = "const kBuild=%s,kFiles=%s;\n" % (json.dumps(build.hexdigest()[:16]), json.dumps(files))
    write(os.path.join(out, SERVICE_WORKER), first.encode() + body)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--stamp", action="store_true")
    parser.add_argument("--src")
    parser.add_argument("--js")
    parser.add_argument("--wasm")
    parser.add_argument("--data")
    parser.add_argument("--icons")
    args = parser.parse_args()
    out = args.out
    if args.stamp:
        stamp(out, read(os.path.join(out, SERVICE_WORKER)).split(b"\n", 1)[1])
        return
    # The folder is this script's alone: what an earlier build left must not be served.
    shutil.rmtree(out, ignore_errors=True)
    write(os.path.join(out, "manifest.webmanifest"), read(os.path.join(args.src, "manifest.webmanifest")))
    # One script: what the page reads and keeps, its recordings, then the
    # page. The page and the game's code are stamped with one version, a hash
    # of them both, and quibo.js with the digest of its quibo.wasm: the page
    # runs no code of another build.
    page_source = b"".join(read(os.path.join(args.src, name)) for name in ("page_io.js", "page_keep.js", "page.js"))
    game_script = minify(args.js)
    wasm = read(args.wasm)
    version = hashlib.sha256(page_source + game_script + wasm).hexdigest()[:16]
    with tempfile.TemporaryDirectory() as work:
        script = os.path.join(work, "page.js")
        write(script, ("const kPageBuild=%s;\n" % json.dumps(version)).encode() + page_source)
        write(os.path.join(out, "page.js"), minify(script))
    write(os.path.join(out, "controls.js"), minify(os.path.join(args.src, "controls.js")))
    stamp_line = "var kModuleBuild=%s,kModuleWasm=%s;\n" % (json.dumps(version), json.dumps(fnv1a(wasm)))
    write(os.path.join(out, "quibo.js.gz"), packed(stamp_line.encode() + game_script))
    write(os.path.join(out, "quibo.wasm.gz"), packed(wasm))
    names = sorted(n for n in os.listdir(args.data) if n.endswith((".bmp", ".wrl")))
    for name in names:
        write(os.path.join(out, "data", name + ".gz"), packed(read(os.path.join(args.data, name))))
    write(os.path.join(out, "data", "files.txt"), ("\n".join(names) + "\n").encode())
    # The page's loading bar counts to the bytes of the game's code and data.
    game_bytes = sum(os.path.getsize(os.path.join(out, name)) for name in ["quibo.js.gz", "quibo.wasm.gz"] +
                     ["data/%s.gz" % name for name in names])
    index = read(os.path.join(args.src, "index.html"))
    if index.count(b'data-bytes="0"') != 1:
        sys.exit("pack_page.py: index.html has no one loading bar (data-bytes=\"0\")")
    write(os.path.join(out, "index.html"), index.replace(b'data-bytes="0"', b'data-bytes="%d"' % game_bytes))
    for source, name in ICONS.items():
        write(os.path.join(out, name), read(os.path.join(args.icons, source)))
    stamp(out, minify(os.path.join(args.src, SERVICE_WORKER)))


if __name__ == "__main__":
    main()
