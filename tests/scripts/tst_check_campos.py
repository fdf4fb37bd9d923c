#!/usr/bin/env python3
"""scripts/check-campos on planted trees (the toolkit's own limit of a text field in product code, in the
field type, in a test, in a comment) and on the project. Usage: tst_check_campos.py PROJECT_ROOT"""

import os
import subprocess
import sys
import tempfile
import unittest

from tst_check_includes import plant

HERE = os.path.dirname(os.path.abspath(__file__))
PROJECT = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(HERE, "..", ".."))
CHECKER = os.path.join(PROJECT, "scripts", "check-campos")

# The field type may set Qt's limit, a test may, a comment may name it, and a limit of the field type's own
# is what every other file calls.
CLEAN = {
    "framework/ui/campo.cpp": "void F() { QLineEdit::setMaxLength(std::numeric_limits<int>::max()); }\n",
    "framework/ui/campo.h": "    void setMaxLength(int) = delete;\n",
    "tests/ui/tst_campo.cpp": "void T(QLineEdit *ACampo) { ACampo->setMaxLength(4); }\n",
    "sales/linha.cpp": "// Qt's setMaxLength(120) would cut the stored text.\nedt->DefinirLimiteDigitacao(120);\n",
}

# (name, file added to the clean tree, its text, expected exit status, expected lines of the report)
CASES = [
    ("clean tree", None, None, 0, []),
    ("a one-line field of a page", "sales/item.cpp", "    edtObservacao->setMaxLength(250);\n", 1,
     ["sales/item.cpp:1: setMaxLength"]),
    ("a long field's blocks", "shell/nota.cpp", "\nmemo->setMaximumBlockCount (3);\n", 1,
     ["shell/nota.cpp:2: setMaximumBlockCount"]),
    ("another file of the field type's folder", "framework/ui/grade.cpp", "e->setMaxLength(4);\n", 1,
     ["framework/ui/grade.cpp:1: setMaxLength"]),
    ("every call is listed", "shell/x.cpp", "a->setMaxLength(6); // code\nb->setMaxLength(250);\n", 1,
     ["shell/x.cpp:1: setMaxLength", "shell/x.cpp:2: setMaxLength"]),
]


def run(root):
    result = subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)
    return result.returncode, result.stderr


class CheckCampos(unittest.TestCase):
    def test_planted_trees(self):
        for name, path, text, status, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                files = dict(CLEAN)
                if path:
                    files[path] = text
                plant(root, files, table=None)
                code, report = run(root)
                self.assertEqual(code, status, report)
                problems = [line.strip() for line in report.splitlines()[1:]]
                self.assertEqual(problems, expected, report)

    def test_project_tree(self):
        code, report = run(PROJECT)
        self.assertEqual(code, 0, report)


if __name__ == "__main__":
    unittest.main(verbosity=2)
