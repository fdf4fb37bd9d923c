#!/usr/bin/env python3
"""scripts/check-includes on planted trees (a tiny rule table, files with allowed and forbidden includes)
and on the project. Usage: tst_check_includes.py PROJECT_ROOT"""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
PROJECT = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(HERE, "..", ".."))
CHECKER = os.path.join(PROJECT, "scripts", "check-includes")

TABLE = """# Architecture

Some text before the table.

| folder | may include |
|---|---|
| `base` | nothing |
| `ui` | `base` |
| `shell` | `ui`, `base` |
| `area` | `base`, `shell` (only `registry.h`, `pages.h`) |
| `area/deep` | `ui` |
| `later` | `base`, `other/part` |
| `tests` | anything |

Text after the table, with `| a | b |` not read.
"""

# A tree whose every include is allowed: own folder, an "only" file, system headers, a generated .moc,
# a file beside its includer. The table's row "later" and its entry "other/part" name folders that do not
# exist yet, as an area's row comes before its first file: they check nothing and fail nothing.
CLEAN = {
    "base/a.h": '#pragma once\n#include <QString>\n#include "base/b.h"\n',
    "base/b.h": "#pragma once\n",
    "ui/c.h": '#pragma once\n#include "base/a.h"\n#include "ui/d.h"\n',
    "ui/d.h": "#pragma once\n",
    "ui/d.cpp": '#include "ui/d.h"\n#include "d.moc"\n#include "c.h"\n',
    "shell/registry.h": '#pragma once\n#include "ui/c.h"\n',
    "shell/pages.h": "#pragma once\n",
    "shell/login.h": "#pragma once\n",
    "area/e.cpp": '#include "base/a.h"\n  #  include "shell/registry.h"\n#include "shell/pages.h"\n',
    "area/deep/f.cpp": '#include "ui/c.h"\n#include "area/deep/g.h"\n',
    "area/deep/g.h": "#pragma once\n",
    "tests/t.cpp": '#include "shell/login.h"\n#include "area/e.cpp"\n#include "ui/d.h"\n',
}

# (name, file added to the clean tree, its text, expected exit status, expected lines of the report)
CASES = [
    ("clean tree", None, None, 0, []),
    ("lower layer includes an upper one", "base/x.cpp", '#include "base/a.h"\n#include "ui/c.h"\n', 1,
     ["base/x.cpp:2: base may not include ui (ui/c.h)"]),
    ("a folder with nothing allowed", "base/y.h", '#pragma once\n\n#include "shell/pages.h"\n', 1,
     ["base/y.h:3: base may not include shell (shell/pages.h)"]),
    ("a file of the folder the entry does not name", "area/h.cpp", '#include "shell/login.h"\n', 1,
     ["area/h.cpp:1: area may not include shell (shell/login.h)"]),
    ("a folder its row leaves out", "area/i.cpp", '#include "base/a.h"\n#include "ui/d.h"\n', 1,
     ["area/i.cpp:2: area may not include ui (ui/d.h)"]),
    ("the longest row rules a sub-folder", "area/deep/j.cpp", '#include "base/a.h"\n', 1,
     ["area/deep/j.cpp:1: area/deep may not include base (base/a.h)"]),
    ("the parent folder is another folder", "area/deep/k.cpp", '#include "area/e.cpp"\n', 1,
     ["area/deep/k.cpp:1: area/deep may not include area (area/e.cpp)"]),
    ("a file beside its includer counts by its path", "ui/l.cpp", '#include "../shell/pages.h"\n', 1,
     ["ui/l.cpp:1: ui may not include shell (../shell/pages.h)"]),
    ("a folder with no row", "misc/m.cpp", '#include "base/a.h"\n', 1,
     ["misc/m.cpp: folder misc has no row in docs/ARCHITECTURE.md"]),
    ("every wrong include is listed", "ui/n.cpp", '#include "shell/pages.h"\n#include "area/e.cpp"\n', 1,
     ["ui/n.cpp:1: ui may not include shell (shell/pages.h)",
      "ui/n.cpp:2: ui may not include area (area/e.cpp)"]),
]


def plant(root, files, table=TABLE):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)
    if table is not None:
        os.makedirs(os.path.join(root, "docs"), exist_ok=True)
        with open(os.path.join(root, "docs", "ARCHITECTURE.md"), "w", encoding="utf-8") as f:
            f.write(table)


def run(root):
    result = subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)
    return result.returncode, result.stderr


class CheckIncludes(unittest.TestCase):
    def test_planted_trees(self):
        for name, path, text, status, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                files = dict(CLEAN)
                if path:
                    files[path] = text
                plant(root, files)
                code, report = run(root)
                self.assertEqual(code, status, report)
                problems = [line.strip() for line in report.splitlines()[1:]]
                self.assertEqual(problems, expected, report)

    def test_unreadable_table(self):
        HEAD = "| folder | may include |\n|---|---|\n"
        tables = [
            ("no table file", None),
            ("no rule table", "# Architecture\n\n| a | b |\n|---|---|\n| `x` | `y` |\n"),
            ("an entry that is not a folder", HEAD + "| `ui` | base and more |\n"),
            ("a repeated folder", HEAD + "| `ui` | nothing |\n| `ui` | `base` |\n"),
        ]
        for name, table in tables:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                plant(root, CLEAN, table)
                code, report = run(root)
                self.assertEqual(code, 2, report)
                self.assertIn("docs/ARCHITECTURE.md", report)

    def test_project_tree(self):
        code, report = run(PROJECT)
        self.assertEqual(code, 0, report)


if __name__ == "__main__":
    unittest.main(verbosity=2)
