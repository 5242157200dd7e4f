#!/usr/bin/env python3
"""Checks that every relative link and image of README.md and docs/*.md resolves
and that every #anchor names a heading of its file (headings turn into anchors
as the usual Markdown hosts make them). Prints each broken link with its file
and line; exits 1 when there is one.

    scripts/check_links.py [ROOT]
"""
import glob
import os
import re
import sys

LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)")


def slug(heading):
    text = re.sub(r"`", "", heading.strip().lower())
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def anchors(path):
    seen = {}
    out = set()
    fenced = False
    for line in open(path, encoding="utf-8"):
        if line.startswith("```"):
            fenced = not fenced
            continue
        m = re.match(r"^#{1,6}\s+(.*?)\s*#*\s*$", line)
        if m and not fenced:
            base = slug(m.group(1))
            n = seen.get(base, 0)
            seen[base] = n + 1
            out.add(base if n == 0 else "%s-%d" % (base, n))
    return out


def links(path):
    fenced = False
    for number, line in enumerate(open(path, encoding="utf-8"), 1):
        if line.startswith("```"):
            fenced = not fenced
            continue
        if fenced or line.startswith("    "):
            continue
        for m in LINK.finditer(re.sub(r"`[^`]*`", "", line)):
            yield number, m.group(1)


def check(root):
    files = [os.path.join(root, "README.md")] + sorted(glob.glob(os.path.join(root, "docs", "*.md")))
    broken = []
    for path in files:
        if not os.path.exists(path):
            broken.append("%s: missing" % os.path.relpath(path, root))
            continue
        for number, target in links(path):
            if re.match(r"^[a-z][a-z0-9+.-]*:", target):
                continue  # a URL, not a file of the repository
            file_part, _, anchor = target.partition("#")
            dest = os.path.normpath(os.path.join(os.path.dirname(path), file_part)) if file_part else path
            where = "%s:%d: %s" % (os.path.relpath(path, root), number, target)
            if not os.path.exists(dest):
                broken.append(where + " (no such file)")
            elif anchor and (not dest.endswith(".md") or anchor not in anchors(dest)):
                broken.append(where + " (no such heading)")
    return broken


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    broken = check(root)
    for b in broken:
        print(b)
    if broken:
        return 1
    print("links: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
