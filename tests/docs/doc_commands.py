#!/usr/bin/python3
# doc_commands.py -- runs the commands that README.md, docs/*.md and the manual pages show, as their readers would
#
# Usage: /usr/bin/python3 doc_commands.py BUILD_DIR SOURCE_DIR [PAGE.md ...]
#
# A reader copies a command from a page and types it: every command a page
# shows must work as written for the reader the page is for. The pages say
# which reader a block of code is for with an HTML comment on the line before
# it, which Markdown viewers and the manual pages' build leave out:
#
#     <!-- run: player -->          the installed commands, in a folder of the player's
#     <!-- run: player, exit 1 -->  ... and the block's last command ends with status 1
#     <!-- run: contributor -->     the repository's paths, in a checkout with this build as build/
#     <!-- file: NAME -->           the block is the text of the file NAME, written where the
#                                   reader's next commands run (a script, a level description)
#     <!-- not run: REASON -->      a command that cannot run here: it opens a window,
#                                   installs packages, or takes minutes
#
# A block is a list of commands, one a line (a line ending in a backslash goes
# on), or a terminal session: "$ COMMAND" lines, each followed by what it
# prints, stdout and stderr together, which must be printed exactly; a line
# "..." stands for any number of lines, and "..." within a line for any text. Every command must end with status 0
# (see "exit" above). A block that looks like commands (a "$ " line, or a line
# that starts with one of the game's commands or tools) and has no marker is
# an error, so no block is left out by mistake.
#
# The player's commands run against a copy of this build installed under a
# scratch root with /usr as its prefix, with its games/ folder on PATH and
# neither the build nor /usr/games: the paths the pages give under
# /usr/share/games/zambrello, /usr/games, /usr/share/doc/zambrello and
# /usr/share/man name the copy, and HOME is /home/ann under the scratch root.
# Printed paths are read back the same way, so a page shows the paths a
# player sees. The contributor's run in a scratch checkout: data/, examples/
# and levels/ copied (commands may write there), every other entry of the
# source tree linked, and build/ a link to BUILD_DIR. Each page's blocks run
# in order, in one folder per reader that later blocks of the page see, as a
# reader working down the page would. No block opens a window: DISPLAY is unset.
#
# A link from a Markdown page to another page of the tree, or to a heading of
# one ([text](simulator.md#json)), must find it. A link to a page that is not
# in the tree is only listed: pages are written on branches of their own, and
# a link may come before its page.
#
# Exit status: 0 when every command did as its page says and every link finds
# its heading, 1 otherwise (each fault on stderr, as PAGE:LINE: what went wrong).

import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

MARKER = re.compile(r"^<!--\s*(run|file|not run):\s*(.*?)\s*-->\s*$")
FENCE = re.compile(r"^(```|~~~)")
# The first words of a line that makes an unmarked block a command block.
COMMAND_WORDS = re.compile(r"^\s*(\$ |zambrello|build/|tools/|bench/|bash |cmake |ctest |python3 |/usr/bin/python3 |"
                           r"node |apt |apt-get |man |mkdir |cp |cd |npm )")
INSTALLED_PATHS = ("/usr/share/games/zambrello", "/usr/games", "/usr/share/doc/zambrello", "/usr/share/man")
PLAYER_HOME = "/home/ann"
TIMEOUT_S = 60


class Block:
    """One code block of a page: its marker (kind, argument), first line number and lines."""

    def __init__(self, page, line, kind, argument, lines):
        self.page, self.line, self.kind, self.argument, self.lines = page, line, kind, argument, lines

    def where(self):
        return "%s:%d" % (self.page, self.line)


def man_page_examples(lines):
    """The EXAMPLES section of a manual page's Markdown, with line numbers from 1."""
    numbered, inside = [], False
    for number, line in enumerate(lines, 1):
        if line.startswith("# "):
            inside = line.strip() == "# EXAMPLES"
        elif inside:
            numbered.append((number, line))
    return numbered


def code_blocks(page, text):
    """Every code block of a page's Markdown, fenced or indented, with the marker before it.

    A manual page's blocks are indented by four blanks, and only its EXAMPLES count."""
    lines = text.split("\n")
    numbered = man_page_examples(lines) if page.endswith(".6.md") else list(enumerate(lines, 1))
    blocks, marker, index = [], None, 0
    while index < len(numbered):
        number, line = numbered[index]
        found = MARKER.match(line)
        if found:
            marker = (found.group(1), found.group(2))
            index += 1
            continue
        body = []
        if FENCE.match(line):
            fence = FENCE.match(line).group(1)
            index += 1
            while index < len(numbered) and not numbered[index][1].startswith(fence):
                body.append(numbered[index][1])
                index += 1
            start = number + 1
        elif line.startswith("    ") and (page.endswith(".6.md") or index == 0 or not numbered[index - 1][1].strip()):
            start = number
            while index < len(numbered) and (numbered[index][1].startswith("    ") or not numbered[index][1].strip()):
                body.append(numbered[index][1][4:])
                index += 1
            while body and not body[-1].strip():
                body.pop()
            index -= 1
        elif line.strip():
            marker = None
        if body or FENCE.match(line):
            kind, argument = marker if marker else (None, "")
            blocks.append(Block(page, start, kind, argument, body))
            marker = None
        index += 1
    return blocks


def commands_of(block):
    """[(command, expected output lines or None)] of a block: a session's or a plain list's."""
    lines = [line.rstrip() for line in block.lines]
    if any(line.startswith("$ ") for line in lines):
        commands = []
        for line in lines:
            if line.startswith("$ "):
                commands.append([line[2:], []])
            elif commands:
                commands[-1][1].append(line)
        return [(command, output) for command, output in commands]
    commands, pending = [], ""
    for line in lines:
        if not line.strip():
            continue
        pending += line
        if pending.endswith("\\"):
            pending = pending[:-1] + " "
            continue
        commands.append((pending, None))
        pending = ""
    return commands


def output_matches(expected, actual):
    """Whether the actual lines are the expected ones, each "..." line standing for any number of lines."""
    if not expected:
        return not actual
    if expected[0] == "...":
        return any(output_matches(expected[1:], actual[skip:]) for skip in range(len(actual) + 1))
    return bool(actual) and line_matches(expected[0], actual[0]) and output_matches(expected[1:], actual[1:])


def line_matches(expected, actual):
    """Whether a printed line is the page's, each "..." in the page's line standing for any text."""
    return re.fullmatch(".*".join(re.escape(part) for part in expected.split("...")), actual) is not None


class Reader:
    """The folder, environment and path translation of one reader of a page."""

    def __init__(self, folder, environment, to_real=(), to_shown=()):
        self.folder, self.environment = folder, environment
        self.to_real, self.to_shown = to_real, to_shown

    def real(self, text):
        for shown, real in self.to_real:
            text = re.sub(r"(^|(?<=[\s'\"=:]))" + re.escape(shown) + r"(?=/|\s|$|['\"])", real, text)
        return text

    def shown(self, text):
        for real, shown in self.to_shown:
            text = text.replace(real, shown)
        return text

    def run(self, command):
        """(status, output lines) of one command, in this reader's folder, which a cd changes."""
        script = 'cd -- "$1" || exit 125; shift; eval "$1"; status=$?; pwd >"$2"; exit $status'
        where = os.path.join(self.environment["TMPDIR"], "pwd")
        try:
            done = subprocess.run(["/bin/bash", "-c", script, "bash", self.folder, self.real(command), where],
                                  env=self.environment, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                  stderr=subprocess.STDOUT, timeout=TIMEOUT_S)
        except subprocess.TimeoutExpired:
            return None, ["(still running after %d s)" % TIMEOUT_S]
        if os.path.exists(where):
            with open(where) as folder:
                self.folder = folder.read().strip() or self.folder
            os.unlink(where)
        output = self.shown(done.stdout.decode("utf-8", "replace"))
        return done.returncode, [line.rstrip() for line in output.rstrip("\n").split("\n")] if output.strip() else []


def base_environment(scratch):
    environment = {key: value for key, value in os.environ.items() if key not in ("DISPLAY", "WAYLAND_DISPLAY")}
    environment["ZAMBRELLO_NO_DIALOG"] = "1"
    environment["TMPDIR"] = os.path.join(scratch, "tmp")
    environment["MANWIDTH"] = "80"
    os.makedirs(environment["TMPDIR"], exist_ok=True)
    return environment


def install(build_dir, scratch):
    """The build installed under SCRATCH/root with the prefix /usr; the root's path."""
    root = os.path.join(scratch, "root")
    done = subprocess.run(["cmake", "--install", build_dir, "--prefix", "/usr"], env=dict(os.environ, DESTDIR=root),
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if done.returncode != 0:
        sys.exit("doc_commands: cmake --install failed:\n" + done.stdout.decode())
    return root


def player(scratch, root, page_number):
    home = os.path.join(scratch, "page%d" % page_number) + PLAYER_HOME
    os.makedirs(home)
    environment = base_environment(os.path.dirname(os.path.dirname(home)))
    environment.update(HOME=home, PATH=root + "/usr/games:/usr/bin:/bin", MANPATH=root + "/usr/share/man")
    to_real = [(path, root + path) for path in INSTALLED_PATHS] + [(PLAYER_HOME, home)]
    to_shown = [(home, PLAYER_HOME), (root, "")]
    return Reader(home, environment, to_real, to_shown)


def contributor(scratch, build_dir, source_dir, page_number):
    checkout = os.path.join(scratch, "page%d" % page_number, "checkout")
    os.makedirs(checkout)
    for entry in os.listdir(source_dir):
        if entry in ("data", "examples", "levels"):
            shutil.copytree(os.path.join(source_dir, entry), os.path.join(checkout, entry), symlinks=True)
        elif not entry.startswith("build") and entry != ".git":
            os.symlink(os.path.join(source_dir, entry), os.path.join(checkout, entry))
    os.symlink(build_dir, os.path.join(checkout, "build"))
    return Reader(checkout, base_environment(os.path.dirname(checkout)), to_shown=[(checkout + "/", "")])


def check_page(page, shown_name, build_dir, source_dir, scratch, root, page_number):
    """The faults of one page's blocks, as 'PAGE:LINE: ...' lines; the number of commands run."""
    with open(page, encoding="utf-8") as text:
        blocks = code_blocks(shown_name, text.read())
    # The files the page has given so far: a reader met later starts with them too.
    readers, files, faults, ran = {}, [], [], 0
    for block in blocks:
        if block.kind is None:
            if any(COMMAND_WORDS.match(line) for line in block.lines):
                faults.append("%s: a block of commands without a marker (<!-- run: player -->, "
                              "<!-- run: contributor -->, <!-- file: NAME --> or <!-- not run: REASON -->)"
                              % block.where())
            continue
        if block.kind == "not run":
            continue
        if block.kind == "file":
            files.append(block)
            for reader in readers.values():
                write_file(reader, block)
            continue
        settings = [part.strip() for part in block.argument.split(",")]
        name, last_status = settings[0], 0
        for setting in settings[1:]:
            if re.fullmatch(r"exit \d+", setting):
                last_status = int(setting.split()[1])
            else:
                faults.append("%s: unknown setting %r in the marker" % (block.where(), setting))
        if name not in readers:
            if name == "player":
                readers[name] = player(scratch, root, page_number)
            elif name == "contributor":
                readers[name] = contributor(scratch, build_dir, source_dir, page_number)
            else:
                faults.append("%s: no reader %r: player or contributor" % (block.where(), name))
                continue
            for earlier in files:
                write_file(readers[name], earlier)
        reader = readers[name]
        commands = commands_of(block)
        for index, (command, expected) in enumerate(commands):
            status, actual = reader.run(command)
            ran += 1
            wanted = last_status if index == len(commands) - 1 else 0
            if status != wanted:
                faults.append("%s: %s: status %s, not %d; it printed:\n    %s"
                              % (block.where(), command, status, wanted, "\n    ".join(actual)))
            elif expected is not None and not output_matches([line.rstrip() for line in expected], actual):
                faults.append("%s: %s printed other lines than the page shows:\n  page:\n    %s\n  printed:\n    %s"
                              % (block.where(), command, "\n    ".join(expected), "\n    ".join(actual)))
    return faults, ran


LINK = re.compile(r"\]\(([^)\s]+)\)")


def heading_anchors(text):
    """The anchors a Markdown viewer gives a page's headings: lower case, blanks as hyphens, no punctuation."""
    return {re.sub(r"[^\w\- ]", "", line.lstrip("#").strip().lower()).replace(" ", "-")
            for line in text.split("\n") if re.match(r"#+ ", line)}


def link_faults(page, shown_name, text):
    """The faults of a page's links to pages of the tree, and the pages it links that are not there."""
    faults, absent = [], []
    for number, line in enumerate(text.split("\n"), 1):
        for target in LINK.findall(line):
            if re.match(r"[a-z]+:", target):
                continue
            path, _, anchor = target.partition("#")
            path = os.path.normpath(os.path.join(os.path.dirname(page), path)) if path else page
            if not os.path.exists(path):
                absent.append(target)
            elif anchor and path.endswith(".md"):
                with open(path, encoding="utf-8") as linked:
                    if anchor not in heading_anchors(linked.read()):
                        faults.append("%s:%d: %s: no such heading there" % (shown_name, number, target))
    return faults, absent


def write_file(reader, block):
    """The text of a file block, written where the reader's commands now run."""
    path = os.path.join(reader.folder, reader.real(block.argument))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(block.lines) + "\n")


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: doc_commands.py BUILD_DIR SOURCE_DIR [PAGE.md ...]")
    build_dir, source_dir = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    pages = sys.argv[3:] or ([os.path.join(source_dir, "README.md")] + sorted(glob.glob(source_dir + "/docs/*.md"))
                             + sorted(glob.glob(source_dir + "/man/*.6.md")))
    faults, ran = [], 0
    with tempfile.TemporaryDirectory(prefix="doc-commands.") as scratch:
        root = install(build_dir, scratch)
        for number, page in enumerate(pages):
            shown_name = os.path.relpath(page, source_dir) if page.startswith(source_dir + "/") else page
            page_faults, page_ran = check_page(page, shown_name, build_dir, source_dir, scratch, root, number)
            with open(page, encoding="utf-8") as text:
                broken_links, absent = link_faults(page, shown_name, text.read())
            page_faults += broken_links
            faults += page_faults
            ran += page_ran
            verdict = "%d faults" % len(page_faults) if page_faults else "all as the page says"
            if absent:
                verdict += "; links pages not in the tree: " + ", ".join(sorted(set(absent)))
            print("%s: %d commands, %s" % (shown_name, page_ran, verdict))
    for fault in faults:
        print(fault, file=sys.stderr)
    print("doc_commands: %d commands run, %d faults" % (ran, len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
