#!/usr/bin/env python3
"""The link check on a small tree of its own making: each case is one link in
docs/guide.md, found broken or not."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_links  # noqa: E402

GUIDE = """# Guide

## Load and save: "profile.dat"

## Load and save: "profile.dat"

## The `app/src` areas

```
# not a heading
[fenced](missing-in-fence.md)
```

Inline code is no link: `[x](nowhere.md)`.
"""

CASES = [  # (link, broken)
    ("other.md", False),
    ("other.md#its-heading", False),
    ("other.md#no-such-heading", True),
    ("missing.md", True),
    ("images/shot.png", False),
    ("images/missing.png", True),
    ("#load-and-save-profiledat", False),
    ("#load-and-save-profiledat-1", False),
    ("#load-and-save-profiledat-2", True),
    ("#the-appsrc-areas", False),
    ("#not-a-heading", True),
    ("../README.md#top", False),
    ("../README.md#bottom", True),
    ("https://example.org/x.md", False),
    ("images/shot.png#anchor", True),
]


def main():
    failures = 0
    for link, broken in CASES:
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "docs", "images"))
            open(os.path.join(root, "README.md"), "w").write("# Top\n\nSee [the guide](docs/guide.md).\n")
            open(os.path.join(root, "docs", "other.md"), "w").write("# Other\n\n## Its heading\n")
            open(os.path.join(root, "docs", "images", "shot.png"), "wb").write(b"\x89PNG")
            open(os.path.join(root, "docs", "guide.md"), "w").write(GUIDE + "\nA [link](%s).\n" % link)
            found = check_links.check(root)
            if bool(found) != broken:
                print("link %s: expected %s, found %s" % (link, "broken" if broken else "fine", found))
                failures += 1
    # A missing README is reported too.
    with tempfile.TemporaryDirectory() as root:
        if not check_links.check(root):
            print("a tree without README.md passed")
            failures += 1
    print("%d of %d cases wrong" % (failures, len(CASES) + 1))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
