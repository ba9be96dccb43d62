#!/usr/bin/env python3
"""ARCHITECTURE.md names only files that exist, and a procedure named beside a file is
defined in that file.

    architecture_map.py SOURCE_DIR [DOCUMENT]

The document writes a path in backticks, from the source root (`engine/load_paper.cpp`),
from platform/ (`core/date_time.h`), or as the tail of a path (`worker/mdb_file.cpp`,
`busy_wait.cpp`). A tail stands for the one file of the tree it ends; when several files end
so, for the one nearest the folder of the file named just before it. A tail that matches no
file, or several equally near, is an error: the reader could not find the file either.

A procedure is named beside a file as "`LoadPaper` (`engine/load_paper.cpp`)", and in the
procedure index as a row of names and the files that hold them; each name must be defined
(a body, a class, a constant or a member, not only a call) in the file named, or in one of
the row's files.
"""

import os
import re
import subprocess
import sys

SOURCE_SUFFIXES = (".cpp", ".h", ".cmake", ".py", ".sh", ".po", ".ts", ".md", ".txt")
# Folders whose files the document never means by a bare name.
NOT_PRODUCTION = ("tests/", "bench/", "fuzz/")

BACKTICKED = re.compile(r"`([^`\n]+)`")
PATH_TOKEN = re.compile(r"^[A-Za-z0-9_][A-Za-z0-9_./{},-]*$")
IDENTIFIER = re.compile(r"^(?:[A-Za-z_]\w*::)*[A-Za-z_]\w*(?:\(\w*\))?$")
# "`Name` (`path`": a procedure and the file that holds it.
NAMED_BESIDE = re.compile(r"`((?:[A-Za-z_]\w*::)*[A-Za-z_]\w*)(?:\(\w*\))?`\s*\(\s*`([^`\n]+)`")


def tracked_files(root):
    try:
        top = subprocess.run(["git", "-C", root, "rev-parse", "--show-toplevel"],
                             capture_output=True, text=True, check=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        top = ""
    if top and os.path.realpath(top) == os.path.realpath(root):
        listing = subprocess.run(["git", "-C", root, "ls-files", "-z"], capture_output=True,
                                 check=True).stdout.decode("utf-8")
        return sorted(f for f in listing.split("\0") if f and os.path.isfile(os.path.join(root, f)))
    found = []
    for folder, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if d != ".git" and not d.startswith("build")]
        for name in files:
            found.append(os.path.relpath(os.path.join(folder, name), root))
    return sorted(found)


def expand_braces(token):
    """`engine/paper.{h,cpp}` names two files."""
    match = re.match(r"^(.*)\{([^{}]*)\}(.*)$", token)
    if not match:
        return [token]
    return [match.group(1) + part + match.group(3) for part in match.group(2).split(",")]


def is_path(token):
    if not PATH_TOKEN.match(token) or "/" not in token and "." not in token:
        return False
    if token.endswith("/"):
        return True
    return any(name.endswith(SOURCE_SUFFIXES) for name in expand_braces(token))


class Resolver:
    def __init__(self, files):
        self.files = files
        self.folders = sorted({os.path.dirname(f) + "/" for f in files} |
                              {p + "/" for f in files for p in parents(f)})

    def resolve(self, token, context):
        """The one file or folder `token` names, or an error."""
        pool = self.folders if token.endswith("/") else self.files
        exact = [f for f in pool if f == token]
        if exact:
            return exact[0], None
        candidates = [f for f in pool if f.endswith("/" + token) and not f.startswith(NOT_PRODUCTION)]
        if not candidates:
            return None, "names no file of the tree"
        if len(candidates) == 1:
            return candidates[0], None
        for folder in [p + "/" for p in parents(context)] if context else []:
            near = [c for c in candidates if c.startswith(folder)]
            if len(near) == 1:
                return near[0], None
            if near:
                return None, "could be any of " + ", ".join(near)
        return None, "could be any of " + ", ".join(candidates)


def parents(path):
    """The folders that hold `path`, nearest first."""
    parts = path.rstrip("/").split("/")[:-1]
    return ["/".join(parts[:i]) for i in range(len(parts), 0, -1)]


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", lambda m: re.sub(r"[^\n]", " ", m.group(0)), text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


TYPE_PREFIX = r"^[ \t]*(?:(?:[\w:<>,*&~\[\]]+)[ \t]+|[\w:<>,*&]*[*&][ \t]*)"


def after_parameters(text, open_at):
    """The text after the parenthesis that closes the one at `open_at`."""
    depth = 0
    for i in range(open_at, len(text)):
        if text[i] == "(":
            depth += 1
        elif text[i] == ")":
            depth -= 1
            if depth == 0:
                return text[i + 1:]
    return ""


def defines(text, name):
    """Whether C++ `text` defines `name` (a function body, a type, a constant or a member)."""
    qualifier, _, bare = name.rpartition("::")
    # A namespace (`db::ReadBankTables`) is opened around the definition, not written in it.
    if qualifier and qualifier.split("::")[-1][0].islower():
        qualifier = ""
    qualified = (re.escape(qualifier) + r"::" if qualifier else r"(?:\w+::)*")
    bare = re.escape(bare)
    if re.search(r"\b(?:class|struct|union|enum(?:[ \t]+class)?)[ \t]+" + bare + r"\b[^;]*?\{",
                 text) or re.search(r"\busing[ \t]+" + bare + r"[ \t]*=", text):
        return True
    # A class whose member functions the file defines.
    if re.search(r"^[^\n;(]*\b" + bare + r"::~?\w+[ \t]*\(", text, re.M):
        return True
    # A function: a return type or a class before the name, and a body after the parameters.
    function = re.compile("(?:" + TYPE_PREFIX + "+" + qualified + "|^[ \t]*" +
                          (re.escape(qualifier) + r"::" if qualifier else r"(?:\w+::)+") +
                          ")" + bare + r"[ \t]*\(", re.M)
    for match in function.finditer(text):
        rest = after_parameters(text, match.end() - 1)
        if re.match(r"\s*(?:(?:const|noexcept|override|final|&|&&)\s*|->\s*[\w:<>,*& ]+?)*[{:]",
                    rest):
            return True
    # A constant, a variable or a member: a type before the name, a value or the end after.
    value = re.compile(TYPE_PREFIX + "+" + qualified + bare + r"[ \t]*(?:=|;|\{|\[)", re.M)
    return value.search(text) is not None


def main():
    root = os.path.abspath(sys.argv[1])
    document = sys.argv[2] if len(sys.argv) > 2 else "ARCHITECTURE.md"
    with open(os.path.join(root, document), encoding="utf-8") as f:
        text = f.read()
    resolver = Resolver(tracked_files(root))
    errors = []

    def line_of(at):
        return text.count("\n", 0, at) + 1

    # Every path, resolved in the order a reader meets them.
    resolved = {}  # position of the token -> files it names
    context = ""
    for match in BACKTICKED.finditer(text):
        token = match.group(1)
        if not is_path(token):
            continue
        names = []
        for part in expand_braces(token):
            found, why = resolver.resolve(part, context)
            if found is None:
                errors.append(f"{document}:{line_of(match.start())}: `{part}` {why}")
                continue
            names.append(found)
            if not found.endswith("/"):
                context = found
        resolved[match.start(1)] = names

    def check(name, files, at):
        texts = []
        for path in files:
            if path.endswith("/"):
                continue
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                texts.append(strip_comments(f.read()))
        if texts and not any(defines(t, name) for t in texts):
            errors.append(f"{document}:{line_of(at)}: `{name}` is not defined in " +
                          " or ".join(files))

    # "`Name` (`path`": the name is defined in that file.
    for match in NAMED_BESIDE.finditer(text):
        files = resolved.get(match.start(2))
        if files:
            check(match.group(1), files, match.start())

    # The procedure index: each name of a row in one of the row's files.
    index = re.search(r"^## Procedure index\n(.*?)(?=^## |\Z)", text, re.M | re.S)
    if index is None:
        errors.append(f"{document}: no procedure index")
    else:
        for row in re.finditer(r"^\|([^|\n]*)\|([^|\n]*)\|$", index.group(1), re.M):
            files = []
            for match in BACKTICKED.finditer(row.group(2)):
                files += resolved.get(index.start(1) + row.start(2) + match.start(1), [])
            names = [m.group(1) for m in BACKTICKED.finditer(row.group(1))
                     if IDENTIFIER.match(m.group(1))]
            for name in names:
                check(re.sub(r"\(\w*\)$", "", name), files, index.start(1) + row.start())

    for error in errors:
        print(error, file=sys.stderr)
    if errors:
        print(f"FAILED: {len(errors)} claims of {document} do not hold", file=sys.stderr)
        return 1
    print(f"{len(resolved)} paths of {document} found, and every procedure beside its file")
    return 0


if __name__ == "__main__":
    sys.exit(main())
