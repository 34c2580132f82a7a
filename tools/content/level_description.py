# level_description.py -- reads a level description file (TOML) into a LevelDesign, with a message for every fault
#
# A description is a small TOML file named levelNN.toml, NN the level's
# number, 01 to 99, as the game's files spell it (data/levelNNimage.jpg).
# Reading one goes through four stages and stops after the first that finds
# anything, so that no message follows from an earlier one: the file (its
# name; a regular file of a sane size; UTF-8 text, a byte-order mark allowed;
# the TOML syntax, numbers no longer than Python reads and nesting no deeper
# than its stack allows); every field (present, of its type, in range, none
# unknown); the corners (level_checks.corner_problems); the whole track and
# its marks (level_checks.design_problems). Fields are named as paths such as
# corners[2].radius, items counted from 1 as the game counts checkpoints:
# checkpoints[1] is checkpoint 1.

import difflib
import os
import re
import stat
import sys
import tomllib

import level_checks
from level_design import DEFAULT_TREES, LevelDesign
from level_images import HEIGHT_PX, WIDTH_PX

# Narrower tracks leave the car's 48 px probe circle no room to steer; the
# lap planner keeps 28 px from the walls and finds no way round below this.
MIN_WIDTH_PX = 64
MAX_WIDTH_PX = 200
MAX_CORNERS = 40
MAX_CHECKPOINTS = 3   # green, cyan and yellow
MAX_TREES = 100
MAX_SEED = 999999
MAX_NAME_CHARS = 40
# The game's files spell a level's number in two digits: data/level07image.jpg.
FIRST_LEVEL, LAST_LEVEL = 1, 99
# Two digits, or more without a leading zero: level100.toml is out of range, level007.toml misspelt.
FILE_NAME = re.compile(r"level([0-9]{2}|[1-9][0-9]{2,})\.toml")
# A description is a page of text; a file far larger is not one, and a FIFO
# or a device would never end.
MAX_FILE_BYTES = 1 << 20
# Python reads decimal whole numbers of at most this many digits.
MAX_NUMBER_DIGITS = sys.get_int_max_str_digits()
# Digits beyond what a double holds are not shown: a number that long is out of range anyway.
SHOWN_DIGITS = 15


class DescriptionError(Exception):
    """A description that cannot make a level: `problems` holds one message per fault, each "FIELD: problem"."""

    def __init__(self, path, problems):
        super().__init__("\n".join("%s: %s" % (path, problem) for problem in problems))
        self.path = path
        self.problems = problems


# --- the fields --------------------------------------------------------------

def _quoted(text):
    """Text as a TOML string, its control characters escaped so that a message stays one line."""
    short = {"\\": "\\\\", '"': '\\"', "\b": "\\b", "\t": "\\t", "\n": "\\n", "\f": "\\f", "\r": "\\r"}
    return '"%s"' % re.sub(r'[\\"\x00-\x1f\x7f-\x9f]', lambda c: short.get(c.group(), "\\u%04x" % ord(c.group())),
                           text)


def _key(key):
    """A key as it would be written in TOML: bare when it can be."""
    return key if re.fullmatch(r"[A-Za-z0-9_-]+", key) else _quoted(key)


def _digits(number):
    """How many decimal digits a whole number has, counted without writing it out (Python refuses
    to write out more than MAX_NUMBER_DIGITS, and a hexadecimal number in TOML can be longer)."""
    number = abs(number)
    digits = max(1, int(number.bit_length() * 0.30102999566398))
    while 10 ** digits <= number:
        digits += 1
    return digits


def _show(value):
    """A value as it would be written in TOML."""
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, str):
        return _quoted(value)
    if isinstance(value, float):
        return "%.15g" % value if value == value and abs(value) != float("inf") else repr(value)
    if _digits(value) > SHOWN_DIGITS:
        return "a number of %d digits" % _digits(value)
    return str(value)


def _found(value):
    if isinstance(value, bool):
        return _show(value)
    if isinstance(value, str):
        return "text " + _show(value)
    if isinstance(value, (int, float)):
        return "the number " + _show(value)
    if isinstance(value, list):
        return "an array"
    if isinstance(value, dict):
        return "a table"
    return "a date"


def _is_number(value):
    return isinstance(value, (int, float)) and not isinstance(value, bool)


class Field:
    """One field: what it holds (`kind`), its meaning, and its default when it may be left out."""

    def __init__(self, kind, meaning, low=None, high=None, unit="", default=None, required=True, too_low=None):
        self.kind, self.meaning, self.low, self.high, self.unit = kind, meaning, low, high, unit
        self.default, self.required = default, required
        # What a value below `low` means, when there is more to say than the range.
        self.too_low = too_low


COORDINATES = {
    "x": Field("number", "the distance in px from the picture's left edge", 0, WIDTH_PX - 1, " px"),
    "y": Field("number", "the distance in px from the picture's top edge", 0, HEIGHT_PX - 1, " px"),
}
CORNER = dict(COORDINATES, radius=Field("number", "the radius in px of the arc that rounds the corner off",
                                        1, 2000, " px"))
POINT_EXAMPLE = "{ x = ..., y = ... }"
CORNER_EXAMPLE = "{ x = ..., y = ..., radius = ... }"

FIELDS = {
    "name": Field("text", "the level's name, for the example script's first line"),
    "width": Field("number", "the track's width in px, kerb to kerb", MIN_WIDTH_PX, MAX_WIDTH_PX, " px",
                   too_low="too narrow for the car: its probe circle is 48 px across and needs room to steer; "
                           "make it at least %d px" % MIN_WIDTH_PX),
    "corners": Field("corners", "the corner points in driving order, each { x = ..., y = ..., radius = ... }"),
    "start": Field("point", "where the car starts, { x = ..., y = ... } on the centre line"),
    "goal": Field("point", "where the finish line crosses the track, { x = ..., y = ... }"),
    "checkpoints": Field("points", "up to 3 points where checkpoint bands cross the track, in order",
                         required=False, default=[]),
    "edge_wall": Field("bool", "the window's border is the outer wall", required=False, default=False),
    "trees": Field("integer", "trees planted on the grass", 0, MAX_TREES, required=False, default=DEFAULT_TREES),
    "seed": Field("integer", "seeds the grass, the asphalt's grain and the trees (default: the level's number)",
                  0, MAX_SEED, required=False),
}


class _Reader:
    """Collects the problems of one parsed file while taking its values apart."""

    def __init__(self):
        self.problems = []

    def fail(self, path, problem):
        self.problems.append("%s: %s" % (path, problem))

    def unknown_keys(self, table, known, path_prefix, what):
        for key in table:
            if key in known:
                continue
            close = difflib.get_close_matches(key, list(known), 1, 0.6)
            hint = '; did you mean "%s"?' % close[0] if close else " (%s)" % what
            self.fail(path_prefix + _key(key), "unknown field" + hint)

    def number(self, value, path, field, integer=False):
        if not _is_number(value) or (integer and not isinstance(value, int)):
            self.fail(path, "expected %s, found %s" % ("a whole number" if integer else "a number", _found(value)))
            return None
        if field.too_low and value < field.low:
            self.fail(path, "%s is %s" % (_show(value), field.too_low))
            return None
        if not field.low <= value <= field.high:
            self.fail(path, "%s is out of range: %s to %s%s" % (_show(value), field.low, field.high, field.unit))
            return None
        return value

    def table(self, value, path, fields, example, what):
        """A point or a corner: the tuple of its numbers, or None."""
        if not isinstance(value, dict):
            self.fail(path, "expected a table such as %s, found %s" % (example, _found(value)))
            return None
        numbers = []
        for key, field in fields.items():
            if key not in value:
                self.fail(path + "." + key, "missing: " + field.meaning)
                numbers.append(None)
            else:
                numbers.append(self.number(value[key], path + "." + key, field))
        self.unknown_keys(value, fields, path + ".", what)
        return None if None in numbers or len(value) != len(fields) else tuple(numbers)

    def tables(self, value, path, fields, example, what, least, most, limit):
        if not isinstance(value, list):
            self.fail(path, "expected an array of tables [ %s, ... ], found %s" % (example, _found(value)))
            return None
        if not least <= len(value) <= most:
            self.fail(path, "%d given: %s" % (len(value), limit))
            return None
        items = [self.table(item, "%s[%d]" % (path, i), fields, example, what) for i, item in enumerate(value, 1)]
        return None if None in items else items

    def text(self, value, path):
        if not isinstance(value, str):
            self.fail(path, "expected text in quotes, found %s" % _found(value))
            return None
        if not value.strip():
            self.fail(path, "empty")
        elif len(value) > MAX_NAME_CHARS:
            self.fail(path, "%d characters, at most %d" % (len(value), MAX_NAME_CHARS))
        elif not all(" " <= c <= "~" for c in value):
            bad = next(c for c in value if not " " <= c <= "~")
            self.fail(path, "%s is not a printable ASCII character; the name goes into the example script, "
                            "which is plain ASCII" % repr(bad))
        else:
            return value
        return None

    def value(self, name, field, value):
        if field.kind == "text":
            return self.text(value, name)
        if field.kind in ("number", "integer"):
            return self.number(value, name, field, integer=field.kind == "integer")
        if field.kind == "bool":
            if not isinstance(value, bool):
                self.fail(name, "expected true or false, found %s" % _found(value))
                return None
            return value
        if field.kind == "point":
            return self.table(value, name, COORDINATES, POINT_EXAMPLE, "a point has x and y")
        if field.kind == "points":
            return self.tables(value, name, COORDINATES, POINT_EXAMPLE, "a point has x and y", 0, MAX_CHECKPOINTS,
                               "the game has at most %d checkpoints (green, cyan and yellow)" % MAX_CHECKPOINTS)
        return self.tables(value, name, CORNER, CORNER_EXAMPLE, "a corner has x, y and radius", 3, MAX_CORNERS,
                           "a track has 3 to %d corners" % MAX_CORNERS)


def _fields(document):
    """The values of every field, or the problems found."""
    reader = _Reader()
    values = {}
    for name, field in FIELDS.items():
        if name not in document:
            if field.required:
                reader.fail(name, "missing: " + field.meaning)
            values[name] = field.default
        else:
            values[name] = reader.value(name, field, document[name])
    reader.unknown_keys(document, FIELDS, "", "the fields are " + ", ".join(FIELDS))
    return values, reader.problems


# --- the file ----------------------------------------------------------------

def level_number(path):
    """The level's number from the file name levelNN.toml, or raises DescriptionError."""
    name = os.path.basename(path)
    match = FILE_NAME.fullmatch(name)
    if match is None:
        raise DescriptionError(path, ["the file name must be levelNN.toml, NN the level's number as the game's "
                                      "files spell it (level07.toml makes data/level07image.jpg and "
                                      "data/level07mask.png)"])
    digits = match.group(1)
    if len(digits) > len(str(LAST_LEVEL)) or not FIRST_LEVEL <= int(digits) <= LAST_LEVEL:
        raise DescriptionError(path, ["levels are numbered %d to %d: name the file level%02d.toml to level%02d.toml"
                                      % (FIRST_LEVEL, LAST_LEVEL, FIRST_LEVEL, LAST_LEVEL)])
    return int(digits)


def _read_bytes(path):
    """The file's bytes: a regular file of at most MAX_FILE_BYTES; raises DescriptionError."""
    try:
        # Not blocking: a FIFO is refused below instead of waiting for a writer.
        descriptor = os.open(path, os.O_RDONLY | os.O_NONBLOCK)
        try:
            if not stat.S_ISREG(os.fstat(descriptor).st_mode):
                raise DescriptionError(path, ["cannot read: not a regular file"])
            with open(descriptor, "rb", closefd=False) as source:
                raw = source.read(MAX_FILE_BYTES + 1)
        finally:
            os.close(descriptor)
    except OSError as error:
        raise DescriptionError(path, ["cannot read: " + (error.strerror or str(error))]) from None
    if len(raw) > MAX_FILE_BYTES:
        raise DescriptionError(path, ["cannot read: larger than %d MiB, far more than a level description holds"
                                      % (MAX_FILE_BYTES >> 20)])
    return raw


def _long_number_at(text):
    """Line and column of the first decimal number longer than Python reads, as "LINE:COLUMN", or None."""
    found = re.search(r"(?<![\w.])[0-9](?:_?[0-9]){%d,}" % MAX_NUMBER_DIGITS, text)
    if found is None:
        return None
    line = text.count("\n", 0, found.start()) + 1
    return "%d:%d" % (line, found.start() - text.rfind("\n", 0, found.start()))


def _parse(path):
    raw = _read_bytes(path)
    try:
        # Some editors start UTF-8 files with a byte-order mark.
        text = raw.decode("utf-8").removeprefix("\ufeff")
    except UnicodeDecodeError as error:
        line = raw[:error.start].count(b"\n") + 1
        raise DescriptionError("%s:%d" % (path, line), ["not UTF-8 text: byte 0x%02x" % raw[error.start]]) from None
    try:
        return tomllib.loads(text)
    except tomllib.TOMLDecodeError as error:
        message = str(error)
        where = re.fullmatch(r"(.*) \(at line (\d+), column (\d+)\)", message)
        if where:
            message = where.group(1)
            if message == "Cannot overwrite a value":
                message += " (a field given twice?)"
            path = "%s:%s:%s" % (path, where.group(2), where.group(3))
        else:
            message = re.sub(r" \(at end of document\)$", " at the end of the file", message)
        raise DescriptionError(path, ["not valid TOML: " + message[0].lower() + message[1:]]) from None
    except ValueError:
        # The only ValueError the TOML reader lets through: Python's limit on decimal digits.
        where = _long_number_at(text)
        raise DescriptionError("%s:%s" % (path, where) if where else path,
                               ["a number of more than %d digits: no field takes one that long"
                                % MAX_NUMBER_DIGITS]) from None
    except RecursionError:
        raise DescriptionError(path, ["arrays or tables nested too deeply for this reader: no field of a level "
                                      "description nests more than two deep"]) from None


def read(path):
    """The LevelDesign that the description file at `path` describes; raises DescriptionError."""
    number = level_number(path)
    values, problems = _fields(_parse(path))
    if not problems:
        problems = level_checks.corner_problems(values["corners"], values["width"])
    if problems:
        raise DescriptionError(path, problems)
    design = LevelDesign(number, values["name"], values["corners"], values["width"], values["start"],
                         values["goal"], values["checkpoints"], values["edge_wall"], values["trees"], values["seed"])
    problems = level_checks.design_problems(design)
    if problems:
        raise DescriptionError(path, problems)
    return design
