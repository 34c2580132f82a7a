#!/usr/bin/python3
# doc_commands_test.py -- the pages' check, doc_commands.py, on small pages: it passes what works and names each fault
#
# Usage: /usr/bin/python3 doc_commands_test.py BUILD_DIR SOURCE_DIR
# Each page is written to a scratch folder and checked by the real checker, as
# a process, against this build; the faults it must find are a command that
# fails, a command whose output differs from the page's, a status other than
# the marker's, a block of commands without a marker, an unknown reader, and
# a link to a heading the page lacks.

import os
import subprocess
import sys
import tempfile
import unittest

BUILD_DIR, SOURCE_DIR = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "doc_commands.py")

# Every kind of block done right: a file, the player's session with "..." for
# lines and within a line, a status other than 0, the installed paths, a cd that
# later blocks see, a man page, and the contributor's build/.
GOOD = """\
# A page

<!-- file: go.txt -->
```
forward
```

<!-- run: player, exit 2 -->
```
$ zambrello-sim 1 go.txt --max-time 3000
/home/ann/go.txt:1: ... wall ahead-left at ...
...
Not finished after ... (0 of 1 checkpoints)
```

<!-- run: player -->
```
mkdir -p ~/work && cd ~/work
cp /usr/share/games/zambrello/examples/level01.txt . && ls /usr/games/zambrello-sim
```

<!-- run: player -->
```
$ zambrello-sim 1 level01.txt --quiet
Finished in 00:07.23 (7230 ms)
$ pwd
/home/ann/work
$ man zambrello-sim | grep -c zambrello-sim >/dev/null && echo found
found
```

<!-- run: contributor -->
```
$ build/zambrello-sim 1 examples/level01.txt --quiet
Finished in 00:07.23 (7230 ms)
```

<!-- not run: opens a window -->
```
zambrello 1 go.txt
```

Text, no commands, [a link to a heading](#a-page), [to a page not written yet](later.md#start) and
[to the web](https://example.org/a#b):

```
just words
```
"""

FAULTY = """\
# A page with faults

<!-- run: player -->
```
zambrello-sim 1 missing.txt --quiet
```

<!-- run: player -->
```
$ zambrello-sim --check 1
Level 1: 640x480
...
```

<!-- run: player, exit 2 -->
```
zambrello-sim --check 1
```

```
zambrello-sim --version
```

<!-- run: teacher -->
```
true
```

See [the start](#a-page-with-fault).
"""


def check(page_text, name="page.md"):
    """(status, stdout, stderr) of the checker on one page."""
    with tempfile.TemporaryDirectory() as scratch:
        page = os.path.join(scratch, name)
        with open(page, "w") as out:
            out.write(page_text)
        done = subprocess.run([sys.executable, CHECKER, BUILD_DIR, SOURCE_DIR, page], stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=120)
        return done.returncode, done.stdout.decode().replace(page, name), done.stderr.decode().replace(page, name)


class DocCommandsTest(unittest.TestCase):
    def test_a_page_whose_commands_work_passes(self):
        status, out, err = check(GOOD)
        self.assertEqual((0, ""), (status, err), out)
        self.assertIn("page.md: 7 commands, all as the page says; links pages not in the tree: later.md#start", out)

    def test_every_fault_is_named_with_its_line(self):
        status, out, err = check(FAULTY)
        self.assertEqual(1, status, out + err)
        faults = [line for line in err.split("\n") if line.startswith("page.md:")]
        self.assertEqual(6, len(faults), err)
        self.assertTrue(faults[0].startswith("page.md:5: zambrello-sim 1 missing.txt --quiet: status 1, not 0"), err)
        self.assertIn("File error: Cannot open", err)
        self.assertEqual("page.md:10: zambrello-sim --check 1 printed other lines than the page shows:", faults[1])
        self.assertTrue(faults[2].startswith("page.md:17: zambrello-sim --check 1: status 0, not 2"), err)
        self.assertTrue(faults[3].startswith("page.md:21: a block of commands without a marker"), err)
        self.assertEqual("page.md:26: no reader 'teacher': player or contributor", faults[4])
        self.assertEqual("page.md:29: #a-page-with-fault: no such heading there", faults[5])

    def test_a_manual_pages_examples_alone_are_run(self):
        page = ("# NAME\n\n    zambrello-sim --no-such-option\n\n# EXAMPLES\n\n<!-- run: player -->\n\n"
                "    zambrello-sim --no-such-option\n")
        status, out, err = check(page, "tool.6.md")
        self.assertEqual(1, status, out)
        self.assertTrue(err.startswith("tool.6.md:9: zambrello-sim --no-such-option: status 1, not 0"), err)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
