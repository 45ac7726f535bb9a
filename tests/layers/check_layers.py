"""Checks that src/ keeps its layers: a file includes headers of its own folder
and of the folders below it, never of one above; a platform's own headers are
included only inside that platform's back-end folder; and no two parts need
each other, however far round. A part is a header with the source file of the
same name; a header with no source of its own that builds on a part's header
and is included by that part's source (a second header of one reader) belongs
to that part.

    python3 check_layers.py SRC_DIR

Prints every include that breaks a rule and exits 1 when there is one.
"""

import os
import re
import sys

# Bottom first.
LAYERS = ["core", "platform", "render", "assets", "playfield", "game", "app"]
# Each back end names the system headers only its folder may include, in its
# platform.cmake: set(QUORVEX_PRIVATE_HEADERS "regex").
PRIVATE_HEADERS = re.compile(r'set\(\s*QUORVEX_PRIVATE_HEADERS\s+"((?:[^"\\]|\\.)*)"\s*\)')
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)


def back_end_headers(src):
    """A system header's pattern and the only folder allowed to include it,
    for every back end under src/platform that names one."""
    found = []
    platforms = os.path.join(src, "platform")
    if not os.path.isdir(platforms):
        return found
    for name in sorted(os.listdir(platforms)):
        description = os.path.join(platforms, name, "platform.cmake")
        if not os.path.isfile(description):
            continue
        with open(description, encoding="utf-8") as f:
            match = PRIVATE_HEADERS.search(f.read())
        if match and match.group(1):
            # CMake's string escapes: \\ stands for one backslash.
            pattern = re.sub(r"\\(.)", r"\1", match.group(1))
            found.append((re.compile(pattern), "platform/" + name))
    return found


def faults_of(path, relative, back_ends):
    layer = relative.split("/")[0]
    faults = []
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    for match in INCLUDE.finditer(text):
        bracket, header = match.groups()
        line = text.count("\n", 0, match.start()) + 1
        where = "%s:%d" % (relative, line)
        top = header.split("/")[0]
        if bracket == '"' and top in LAYERS and layer in LAYERS:
            if LAYERS.index(top) > LAYERS.index(layer):
                faults.append("%s: %s includes %s, a layer above it" % (where, layer, header))
        for pattern, folder in back_ends:
            if pattern.match(header) and not relative.startswith(folder + "/"):
                faults.append("%s: %s belongs to %s only" % (where, header, folder))
    return faults


def includes_of(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    return [header for bracket, header in INCLUDE.findall(text) if bracket == '"']


def circles_of(includes):
    """includes: file (relative to src/) -> the quoted headers it includes.
    Returns each circle of parts, as a sorted list of part names."""
    stem = {name: os.path.splitext(name)[0] for name in includes}
    sources = {stem[name] for name in includes if name.endswith(".cpp")}
    part = dict(stem)
    for name in includes:
        own = stem[name]
        if not name.endswith(".h") or own in sources:
            continue
        for header in includes[name]:
            host = os.path.splitext(header)[0]
            if host in sources and name in includes.get(host + ".cpp", []):
                part[name] = host
    needs = {}
    for name, headers in includes.items():
        for header in headers:
            if header in part and part[header] != part[name]:
                needs.setdefault(part[name], set()).add(part[header])
    # Tarjan's strongly connected components, without recursion.
    index, low, stack, on_stack, circles = {}, {}, [], set(), []
    for start in sorted(needs):
        if start in index:
            continue
        work = [(start, iter(sorted(needs.get(start, ()))))]
        index[start] = low[start] = len(index)
        stack.append(start)
        on_stack.add(start)
        while work:
            node, rest = work[-1]
            advanced = False
            for nxt in rest:
                if nxt not in index:
                    index[nxt] = low[nxt] = len(index)
                    stack.append(nxt)
                    on_stack.add(nxt)
                    work.append((nxt, iter(sorted(needs.get(nxt, ())))))
                    advanced = True
                    break
                if nxt in on_stack:
                    low[node] = min(low[node], index[nxt])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                members = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    members.append(member)
                    if member == node:
                        break
                if len(members) > 1:
                    circles.append(sorted(members))
    return circles


def main(argv):
    if len(argv) != 1:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    src = argv[0]
    faults = []
    includes = {}
    back_ends = back_end_headers(src)
    if not back_ends:
        faults.append("no back end under %s/platform names its private headers" % src)
    for folder, _, files in os.walk(src):
        for name in sorted(files):
            if name.endswith((".cpp", ".h")):
                path = os.path.join(folder, name)
                relative = os.path.relpath(path, src).replace(os.sep, "/")
                faults += faults_of(path, relative, back_ends)
                includes[relative] = includes_of(path)
    for circle in circles_of(includes):
        faults.append("these need one another: %s" % ", ".join(circle))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
