# level_checks.py -- whether a level's corners, track and marks can make a level that the car can drive
#
# Each check returns messages "FIELD: problem", the field as a path such as
# corners[3].radius, items counted from 1. The limits come from the car (its
# probe circle of radius 24 px) and from what the generators draw: 12 px
# bands, the heading marker 20 px behind the start, the 8 px barrier of an
# edge-wall level. Whatever passes here still has to pass zambrello-sim
# --check and the lap planner, which make_level.py runs next.

import math

from PIL import ImageChops

import race_text
from car_model import PROBE_RADIUS
from level_images import BAND_PX, EDGE_WALL_PX, HEIGHT_PX, MARKER_BEHIND_PX, WIDTH_PX, line_area, start_and_marker

DEGREE = math.pi / 180
# A corner's inside edge keeps at least this radius: below it the kerbs and
# the bands drawn across the track fold over themselves on the inside.
INSIDE_RADIUS_PX = 10
MIN_TURN_DEGREES = 1
# Sharper turns need an arc longer than any side can hold.
MAX_TURN_DEGREES = 150
# Wall between two parts of the track: the probe's 16 points are 9.4 px
# apart on its circle, so a thinner wall could pass between two of them.
WALL_BETWEEN_PX = 20
# How far the track's edge stays inside the window, so that the border
# pixels are wall: the probe reads the edge pixels beyond the window.
BORDER_PX = EDGE_WALL_PX
# On an edge-wall level, how far the centre line stays from the window's
# edge: the barrier, the probe's reach and a margin for the car's line.
EDGE_LINE_PX = EDGE_WALL_PX + int(PROBE_RADIUS) + 4
# Straight before and after the start: the heading marker and the starting
# box lie on it, so the car faces along the track.
START_STRAIGHT_PX = MARKER_BEHIND_PX + 10
# How far the heading that the start and marker pixels give may be off the
# track's direction: a few pixels off the line by the first corner.
MAX_START_SKEW_DEGREES = 0.5
# A band's middle this far from the start keeps it out of the probe circle
# of the car standing there.
BAND_FROM_START_PX = int(PROBE_RADIUS) + BAND_PX + 4
BAND_GAP_PX = 2 * BAND_PX


def _px(value):
    # Lengths are measured on the line sampled every pixel or so, and judged
    # as shown: in whole pixels.
    return "%d" % round(value)


def _given(value):
    """A value of the description as written (no rounding: 59.6 must not read as 60)."""
    return "%.15g" % value


def _degrees(value, limit):
    """Whole degrees, or tenths where whole ones would hide that `value` is past `limit`."""
    return "%.1f" % value if round(value) == limit else "%d" % round(value)


def _xy(point):
    return "(%d, %d)" % (round(point[0]), round(point[1]))


def _wrap(angle):
    return (angle + math.pi) % (2 * math.pi) - math.pi


def _turn(corners, i):
    """The signed turn at corner i, radians."""
    (px, py), (x, y), (nx, ny) = (corners[i - 1][:2], corners[i][:2], corners[(i + 1) % len(corners)][:2])
    return _wrap(math.atan2(ny - y, nx - x) - math.atan2(y - py, x - px))


def corner_problems(corners, width):
    """Corners at one place, corners that do not turn or turn back, and arcs that are too tight or too large."""
    count = len(corners)
    sides = [math.dist(corners[i][:2], corners[(i + 1) % count][:2]) for i in range(count)]
    problems = ["corners[%d]: at the same place as corners[%d]" % ((i + 1) % count + 1, i + 1)
                for i in range(count) if sides[i] < 1]
    if problems:
        return problems
    turns = [_turn(corners, i) for i in range(count)]
    least_radius = width / 2 + INSIDE_RADIUS_PX
    for i, (corner, turn) in enumerate(zip(corners, turns), 1):
        degrees = abs(turn) / DEGREE
        if degrees < MIN_TURN_DEGREES:
            problems.append("corners[%d]: the track runs straight on through this corner (it turns %.1f degrees): "
                            "leave the point out" % (i, degrees))
        elif degrees > MAX_TURN_DEGREES:
            problems.append("corners[%d]: the track turns %s degrees here, nearly back on itself: make it two "
                            "corners of at most %d degrees each"
                            % (i, _degrees(degrees, MAX_TURN_DEGREES), MAX_TURN_DEGREES))
        elif corner[2] < least_radius:
            problems.append("corners[%d].radius: %s is too tight for a track %s px wide: the inside of the corner "
                            "would fold over itself; make it at least %s px (half the width plus %d)"
                            % (i, _given(corner[2]), _given(width), _given(math.ceil(least_radius)),
                               INSIDE_RADIUS_PX))
    if problems:
        return problems
    # How much of each side next to it a corner's arc takes.
    taken = [corner[2] * math.tan(abs(turn) / 2) for corner, turn in zip(corners, turns)]
    # When two arcs do not fit their side, the larger one is named.
    blamed = sorted({i if taken[i] >= taken[(i + 1) % count] else (i + 1) % count
                     for i in range(count) if taken[i] + taken[(i + 1) % count] > sides[i] + 1e-6})
    for i in blamed:
        before, after = (i - 1) % count, (i + 1) % count
        fits = math.floor(min(sides[before] - taken[before], sides[i] - taken[after]) / math.tan(abs(turns[i]) / 2))
        advice = ("at most %d fits" % fits if fits >= least_radius
                  else "move the corners further apart, or make their radii smaller")
        problems.append("corners[%d].radius: %s is too large: its arc needs %s px of each side next to the corner, "
                        "but those sides are %s and %s px long and corners[%d] and corners[%d] take %s and %s px of "
                        "them; %s" % (i + 1, _given(corners[i][2]), _px(taken[i]), _px(sides[before]), _px(sides[i]),
                                      before + 1, after + 1, _px(taken[before]), _px(taken[after]), advice))
    return problems


def _where(line, distance):
    """Where `distance` lies, in the description's terms."""
    index = line.pieces.index(line.piece_at(distance))
    corner, count = index // 2, len(line.corners)
    if index % 2:
        return "in corners[%d]" % (corner + 1)
    return "between corners[%d] and corners[%d]" % ((corner - 1) % count + 1, corner + 1)


def _border_problems(design):
    line = design.line

    def room(distance):
        x, y = line.point_at(distance)
        return min(x, WIDTH_PX - 1 - x, y, HEIGHT_PX - 1 - y)

    nearest = min(line.samples(2.0), key=room)
    place = "%s, at %s" % (_where(line, nearest), _xy(line.point_at(nearest)))
    if design.edge_wall:
        if round(room(nearest)) < EDGE_LINE_PX:
            return ["corners: the centre line comes within %s px of the window's edge %s: the car's 24 px probe "
                    "circle would touch the %d px barrier along the border; keep it at least %d px inside"
                    % (_px(max(0, room(nearest))), place, EDGE_WALL_PX, EDGE_LINE_PX)]
    elif round(room(nearest) - design.width / 2) < BORDER_PX:
        edge = room(nearest) - design.width / 2
        reach = "within %s px of" % _px(edge) if edge >= 0 else "%s px past" % _px(-edge)
        return ["corners: the track's edge comes %s the window's edge %s: keep it at least %d px inside, or set "
                "edge_wall = true to make the window's border the wall there" % (reach, place, BORDER_PX)]
    return []


def _overlap_problems(design):
    """Two parts of the track closer than the width plus a wall: the closest such pair."""
    line = design.line
    reach = design.width + WALL_BETWEEN_PX
    # Points closer than this along the line are one part of the track
    # bending: no arc brings its own points closer than `reach` beyond it.
    same_part = math.pi / 2 * reach
    distances = line.samples(4.0)
    points = [line.point_at(s) for s in distances]
    cells = {}
    for i, (x, y) in enumerate(points):
        cells.setdefault((int(x // reach), int(y // reach)), []).append(i)
    closest = None
    for (cx, cy), members in cells.items():
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                for j in cells.get((cx + dx, cy + dy), []):
                    for i in members:
                        along = abs(distances[i] - distances[j])
                        if j <= i or min(along, line.length - along) <= same_part:
                            continue
                        apart = math.dist(points[i], points[j])
                        if round(apart) < reach and (closest is None or apart < closest[0]):
                            closest = (apart, i, j)
    if closest is None:
        return []
    apart, i, j = closest
    wall = round(apart) - design.width
    between = "the two parts overlap" if wall < 1 else "only %s px of wall is left between them" % _given(wall)
    return ["corners: the track runs into itself: its centre line passes %s %s and %s %s, only %s px apart, so "
            "with a width of %s px %s; keep the parts at least %s px apart (the width plus %d px of wall)"
            % (_xy(points[i]), _where(line, distances[i]), _xy(points[j]), _where(line, distances[j]), _px(apart),
               _given(design.width), between, _given(reach), WALL_BETWEEN_PX)]


def _named(field):
    return "the goal" if field == "goal" else field


def _apart(line, a, b):
    """Distance along the closed line between two distances, the shorter way."""
    along = abs(a - b) % line.length
    return min(along, line.length - along)


def _mark_problems(design):
    line = design.line
    half = design.width / 2
    bands = [("goal", design.goal_point, design.goal)] + [
        ("checkpoints[%d]" % i, point, s)
        for i, (point, s) in enumerate(zip(design.checkpoint_points, design.checkpoints), 1)]
    problems = []
    # Points snap to the centre line, so they must be on the track, and the
    # start where a car could stand.
    off = math.dist(design.start_point, line.point_at(design.start))
    if round(off) > half - PROBE_RADIUS:
        problems.append("start: %s is %s px from the centre line: a car there would touch the wall, since the "
                        "track's edge is %s px from the line and the car's probe circle reaches 24 px; the car starts "
                        "on the centre line, so give a point on it or within %s px of it"
                        % (_xy(design.start_point), _px(off), _given(half), _given(half - PROBE_RADIUS)))
    for name, point, s in bands:
        off = math.dist(point, line.point_at(s))
        if round(off) > half:
            problems.append("%s: %s is off the track: it is %s px from the centre line, whose nearest point is %s, "
                            "and the track is %s px wide" % (name, _xy(point), _px(off), _xy(line.point_at(s)),
                                                             _given(design.width)))
    if problems:
        return problems

    piece = line.piece_at(design.start)
    before, after = design.start - piece.start, piece.start + piece.length - design.start
    if piece.kind == "arc" or round(min(before, after)) < START_STRAIGHT_PX:
        index = line.pieces.index(piece)
        if piece.kind == "arc":
            where = "in corners[%d]" % (index // 2 + 1)
        elif before < after:
            where = "only %s px after corners[%d]" % (_px(before), (index // 2 - 1) % len(line.corners) + 1)
        else:
            where = "only %s px before corners[%d]" % (_px(after), index // 2 + 1)
        problems.append("start: %s is %s: the start needs %d px of straight before and after it, for the heading "
                        "marker %d px behind the car and the starting box, so that the car faces along the track"
                        % (_xy(design.start_point), where, START_STRAIGHT_PX, MARKER_BEHIND_PX))
    else:
        start, marker = start_and_marker(design)
        facing = math.atan2(start[1] - marker[1], start[0] - marker[0])
        track = line.pose_at(design.start)[2]
        if abs(_wrap(facing - track)) > MAX_START_SKEW_DEGREES * DEGREE:
            problems.append("start: the car would face %.1f degrees at %s, but the track runs at %.1f degrees there: "
                            "the game takes the start heading from the start pixel and the marker pixel %d px behind "
                            "it, which on a slanting straight can be more than %.1f degrees off; put the start on a "
                            "straight that runs across, up and down, or at 45 degrees"
                            % (facing / DEGREE, _xy(start), _wrap(track) / DEGREE, MARKER_BEHIND_PX,
                               MAX_START_SKEW_DEGREES))
    for name, _, s in bands:
        if round(_apart(line, s, design.start)) < BAND_FROM_START_PX:
            problems.append("%s: its band is %s px from the start along the centre line: the car's probe circle "
                            "would touch it as the race starts; keep bands at least %d px from the start"
                            % (name, _px(_apart(line, s, design.start)), BAND_FROM_START_PX))
    for k, (name, _, s) in enumerate(bands):
        for other, _, t in bands[:k]:
            if round(_apart(line, s, t)) < BAND_GAP_PX:
                problems.append("%s: its band is %s px from the band of %s along the centre line: bands are %d px "
                                "thick; keep them at least %d px apart" % (name, _px(_apart(line, s, t)), _named(other),
                                                                           BAND_PX, BAND_GAP_PX))
    from_start = [(s - design.start) % line.length for s in design.checkpoints]
    for i in range(1, len(from_start)):
        if from_start[i] < from_start[i - 1]:
            problems.append("checkpoints[%d]: the car meets it before checkpoints[%d] on its way from the start "
                            "(after %s and %s px): checkpoints count only in order, so it would have to drive "
                            "another lap; swap them, or move one" % (i + 1, i, _px(from_start[i]),
                                                                     _px(from_start[i - 1])))
    return problems


def _letters_on_track(design):
    """Each text of the race display with letters on the track: (name, the letter pixel nearest the centre
    line, its distance from the line)."""
    line = design.line
    half = design.width / 2
    # Pixels near the line on a raster a little wider than the track, then measured on the line itself.
    near = line_area(design, half + 2)
    found = []
    for name, ink in race_text.text_ink(design.number):
        over = ImageChops.multiply(near, ink)
        box = over.getbbox()
        if box is None:
            continue
        columns = box[2] - box[0]
        pixels = [(box[0] + i % columns, box[1] + i // columns) for i, value in enumerate(over.crop(box).getdata())
                  if value]
        nearest = min(pixels, key=line.distance_to)
        if line.distance_to(nearest) < half:
            found.append((name, nearest, line.distance_to(nearest)))
    return found


def _text_problems(design):
    """Text of the race display over the middle of the track, which the car drives through: the car would
    pass under the letters. Its edges, where the car's centre never goes, may lie under them (text_notes)."""
    line = design.line
    reach = design.width / 2 - PROBE_RADIUS
    return ["corners: the car would drive under the race display's %s, %s: its letters reach %s, %s px from the "
            "centre line %s, and the car's centre passes up to %s px from the line (half the width less its 24 px "
            "probe circle); keep the track away from the text, so that no more than its edges lie under it"
            % (name[4:], race_text.PLACES[name], _xy(pixel), _px(distance), _where(line, line.distance_near(pixel)),
               _given(reach))
            for name, pixel, distance in _letters_on_track(design) if distance < reach]


def text_notes(design):
    """Text of the race display over the track's edges: allowed, but the level maker should know."""
    line = design.line
    reach = design.width / 2 - PROBE_RADIUS
    return ["corners: the race display's %s, %s, lies over the track's edge %s (at %s); the car's centre never "
            "passes under it" % (name[4:], race_text.PLACES[name], _where(line, line.distance_near(pixel)),
                                 _xy(pixel))
            for name, pixel, distance in _letters_on_track(design) if distance >= reach]


def design_problems(design):
    """The window's edge, the track running into itself, the start, the goal and the checkpoints, and the
    race display's text."""
    return _border_problems(design) + _overlap_problems(design) + _mark_problems(design) + _text_problems(design)
