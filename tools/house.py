#!/usr/bin/env python3
"""The house of src/ as its includes and calls show it.

Prints the folders with their files, the arrows between folders (every
`#include "` of src/, counted), and the circles of files that call each
other: a file calls another when it names a function or global that the
other defines and a header of src/ declares (found by universal ctags;
member accesses are not counted). A file is a .cpp with its headers.

Usage: tools/house.py [src dir]
"""
import collections
import json
import os
import re
import subprocess
import sys

src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "src")
src = os.path.normpath(src)

files = sorted(
    os.path.relpath(os.path.join(d, f), src)
    for d, _, fs in os.walk(src)
    for f in fs
    if f.endswith((".cpp", ".h"))
)


def folder(path):
    return path.split("/")[0]


def node(path):
    stem = os.path.splitext(path)[0]
    return stem[: -len("Testing")] if stem.endswith("Testing") else stem


# --- Folders and their arrows ---------------------------------------------
include = re.compile(r'^#include "([^"]+)"', re.M)
arrows = collections.Counter()
for f in files:
    with open(os.path.join(src, f)) as text:
        for target in include.findall(text.read()):
            if folder(target) != folder(f):
                arrows[(folder(f), folder(target))] += 1

print("folders:")
for name in sorted({folder(f) for f in files}):
    print(f"  {name}: {' '.join(sorted({os.path.basename(node(f)) for f in files if folder(f) == name}))}")
print("arrows (includes between folders):")
for (a, b), n in sorted(arrows.items()):
    print(f"  {a} -> {b}: {n}")

# --- Calls between files ----------------------------------------------------
def tags(paths, kinds):
    out = subprocess.run(
        ["ctags", "--output-format=json", "--fields=+sK", "--language-force=c++", f"--c++-kinds={kinds}", "-o", "-"]
        + paths, capture_output=True, text=True, check=True, cwd=src).stdout
    for row in out.splitlines():
        tag = json.loads(row)
        if tag.get("_type") == "tag":
            yield tag


def free(tag):
    # Outside any class, function or anonymous namespace.
    return tag.get("scopeKind") in (None, "namespace") and not tag.get("scope", "").startswith("__anon")


headers = [f for f in files if f.endswith(".h")]
sources = [f for f in files if f.endswith(".cpp")]
declared = {t["name"]: t["kind"] for t in tags(headers, "px") if free(t)}
owner = {t["name"]: node(t["path"]) for t in tags(sources, "fv") if free(t) and t["name"] in declared}
# Names a file gives its own locals, parameters and members hide those of
# others.
own = collections.defaultdict(set)
for t in tags(files, "lzm"):
    own[node(t["path"])].add(t["name"])


def code(path):
    with open(os.path.join(src, path)) as text:
        body = text.read()
    body = re.sub(r"//[^\n]*|/\*.*?\*/", " ", body, flags=re.S)
    return re.sub(r'"(\\.|[^"\\])*"', '""', body)


calls = collections.defaultdict(set)
word = re.compile(r"(?<![\w.>:])([A-Za-z_]\w*)\b(\s*\()?")
handed = re.compile(r"(?<![\w.>:])([A-Za-z_]\w*)\s*\(\s*([A-Za-z_]\w*)\s*\)")
for f in files:
    body = code(f)
    for name, call in word.findall(body):
        target = owner.get(name)
        if target and target != node(f) and name not in own[node(f)]:
            calls[node(f)].add(target)
    # A function handed to another file's function is called from there.
    for taker, given in handed.findall(body):
        if declared.get(given) == "prototype" and taker in owner and given in owner and given not in own[node(f)]:
            if owner[taker] != owner[given]:
                calls[owner[taker]].add(owner[given])

# Tarjan's strongly connected components.
index, low, stack, on, circles = {}, {}, [], set(), []


def visit(v):
    index[v] = low[v] = len(index)
    stack.append(v)
    on.add(v)
    for w in calls.get(v, ()):
        if w not in index:
            visit(w)
            low[v] = min(low[v], low[w])
        elif w in on:
            low[v] = min(low[v], index[w])
    if low[v] == index[v]:
        part = []
        while True:
            w = stack.pop()
            on.discard(w)
            part.append(w)
            if w == v:
                break
        if len(part) > 1:
            circles.append(sorted(part))


sys.setrecursionlimit(10000)
for v in sorted({node(f) for f in files}):
    if v not in index:
        visit(v)
print("call circles (files that call each other):")
for part in circles:
    print(f"  {len(part)} files: {' '.join(part)}")
    for v in part:
        print(f"    {v} -> {' '.join(sorted(w for w in calls[v] if w in part))}")
if not circles:
    print("  none")
