#!/usr/bin/env python3
"""The include check: every source and header of the project compiles on its own.

The builds compile each folder in batches (unity build), where a source may use what an earlier
source of the same batch included: a missing include goes unseen there and breaks only a build that
compiles the source alone. cmake/IncludeCheck.cmake gives every source and header of the project a
unit of its own (compiled with -fsyntax-only, its object file an empty stamp); this script has the
dev build compile those units.

    scripts/include-check.py [--all] [BUILD_DIR]      (BUILD_DIR: build/dev)

Compiling all of them takes about half an hour of processor time, more than the build itself. A
unit compiles alone now as it did at a commit where every unit compiled alone, unless its file or a
file it includes changed since. The commit is kept in tests/include-check-base (written by --all
after a whole check of an unchanged working tree passed); the units checked are those whose source
or header, or any project file the build saw it include, differs from that commit (committed, changed
in the working tree or new). What a unit includes is taken from the dependency lists of the build's
objects: every object that compiles the file also compiles what the file includes, so the files common
to all of them hold everything the file includes alone. A unit that no object compiles is checked
always. Everything is checked when there is no such commit (no history, a shallow clone, a base not
in the history of HEAD) or when a build file changed (CMakeLists.txt, cmake/, CMakePresets.json, this
script): the flags of every unit may have changed then.

The exit status is that of the compiling (0: every unit checked compiles alone).
"""
import json
import os
import shlex
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BASE_FILE = os.path.join(ROOT, "tests", "include-check-base")
UNIT_MARK = "_alone.dir/"


def git(*args):
    return subprocess.run(["git", "-C", ROOT, *args], capture_output=True, text=True)


def read_base():
    """The commit of the last whole check, or None with the reason."""
    try:
        with open(BASE_FILE, encoding="utf-8") as f:
            lines = [l.strip() for l in f if l.strip() and not l.startswith("#")]
    except OSError:
        return None, "no file tests/include-check-base"
    if not lines:
        return None, "tests/include-check-base names no commit"
    base = lines[0]
    if git("cat-file", "-e", base + "^{commit}").returncode != 0:
        return None, f"the commit {base} is not in this clone's history"
    if git("merge-base", "--is-ancestor", base, "HEAD").returncode != 0:
        return None, f"the commit {base} is not an ancestor of HEAD"
    return base, None


def changed_since(base):
    """Absolute paths of the files that differ from base: committed, in the working tree, new."""
    names = git("diff", "--name-only", "--no-renames", base).stdout.splitlines()
    names += git("ls-files", "--others", "--exclude-standard").stdout.splitlines()
    return {os.path.normpath(os.path.join(ROOT, n)) for n in names if n}


def is_build_file(path):
    rel = os.path.relpath(path, ROOT)
    name = os.path.basename(rel)
    return (name == "CMakeLists.txt" or name.endswith(".cmake") or rel == "CMakePresets.json"
            or rel.startswith("cmake" + os.sep) or rel == os.path.join("scripts", "include-check.py"))


def units(build):
    """(ninja output, file the unit stands for) of every unit of the include check."""
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        commands = json.load(f)
    result = []
    for c in commands:
        if UNIT_MARK not in c["command"]:
            continue
        words = shlex.split(c["command"])
        output = c.get("output") or words[words.index("-o") + 1]
        target = os.path.relpath(os.path.join(c["directory"], output), build)
        source = os.path.normpath(os.path.join(c["directory"], c["file"]))
        # A header's unit is a generated file that includes nothing but the header.
        if os.path.dirname(source) == os.path.join(build, "include-check"):
            with open(source, encoding="utf-8") as f:
                text = f.read()
            source = os.path.join(ROOT, text.split('"')[1])
        result.append((target, source))
    return result


def dependencies(build):
    """Dependency lists of the build's objects, as sets of absolute paths."""
    out = subprocess.run(["ninja", "-C", build, "-t", "deps"], capture_output=True, text=True,
                         check=True).stdout
    deps = []
    current = None
    for line in out.splitlines():
        if not line.strip():
            continue
        if not line.startswith(" "):
            current = set()
            deps.append(current)
        elif current is not None:
            current.add(os.path.normpath(os.path.join(build, line.strip())))
    return deps


def main():
    args = sys.argv[1:]
    whole = "--all" in args
    args = [a for a in args if a != "--all"]
    build = os.path.abspath(args[0] if args else os.path.join(ROOT, "build", "dev"))
    all_units = units(build)
    if not all_units:
        print(f"Include check: the build in {build} has no units (configure it with ZYN_INCLUDE_CHECK).",
              file=sys.stderr)
        return 1

    chosen = all_units
    reason = "--all"
    if not whole:
        base, reason = read_base()
        if base:
            changed = changed_since(base)
            build_files = sorted(p for p in changed if is_build_file(p))
            if build_files:
                reason = "build files changed since " + base[:12] + ": " + ", ".join(
                    os.path.relpath(p, ROOT) for p in build_files[:5])
            else:
                deps = dependencies(build)
                chosen = []
                for target, source in all_units:
                    if source in changed:
                        chosen.append((target, source))
                        continue
                    holders = [d for d in deps if source in d]
                    if not holders:
                        chosen.append((target, source))
                        continue
                    included = set.intersection(*holders)
                    if included & changed:
                        chosen.append((target, source))
                reason = (f"{len(changed)} files changed since the whole check at {base[:12]}")
    print(f"Include check: {len(chosen)} of {len(all_units)} sources and headers compiled alone ({reason}).",
          flush=True)
    if chosen:
        jobs = os.environ.get("ZYN_JOBS") or str(len(os.sched_getaffinity(0)))
        result = subprocess.run(["ninja", "-C", build, "-j", jobs, *[t for t, _ in chosen]])
        if result.returncode != 0:
            print("Include check: a source or header above does not compile alone "
                  "(an include it needs is missing).", file=sys.stderr)
            return result.returncode
    print("Include check: passed.")
    if whole:
        head = git("rev-parse", "HEAD").stdout.strip()
        dirty = git("status", "--porcelain", "--untracked-files=normal").stdout.strip()
        if dirty:
            print("The working tree has changes: tests/include-check-base stays as it is.")
        else:
            with open(BASE_FILE, "w", encoding="utf-8") as f:
                f.write("# The commit at which every source and header of the project compiled alone\n"
                        "# (scripts/include-check.py --all); the test command checks what changed since.\n"
                        f"{head}\n")
            print(f"tests/include-check-base now names {head}: commit it.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
