#!/usr/bin/python3
# plan_script.py -- plans a commented driving script that finishes a level, from its design
#
#     /usr/bin/python3 tools/content/plan_script.py LEVEL [--write]
#
# prints (or with --write saves as examples/levelNN.txt) a script that drives
# one lap of shipped level LEVEL (levels/levelNN.toml); make_level.py plans
# every level it makes with the same plan(). Corner by corner it picks the fastest
# plan that stays clear of the walls: full throttle out of the last corner,
# braking down to a corner speed, coasting to the turn-in point, then full
# steering at constant speed for the corner's whole angle. At constant speed
# v (px per step) full steering drives a circle of radius v / (pi / 180), so
# the corner speed picks the line; the turn-in step is chosen so that the car
# leaves the corner on the centre line. The plan is checked by driving it in
# car_model.py; zambrello-sim, the game's own simulation, has the last word.

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import car_model  # noqa: E402
import level_images  # noqa: E402
from car_model import Car, f32  # noqa: E402
from levels import REPO_DIR  # noqa: E402

DEGREE = math.pi / 180
# Radius of the circle checked for walls while planning: the car's 24 px
# probe circle plus a safety margin.
CLEARANCE_RADIUS = f32(28.0)
# Corner speeds tried, as multiples of the speed that drives the corner's
# own radius; a faster car takes a wider arc between the same straights.
SPEED_FACTORS = [1.6, 1.45, 1.3, 1.2, 1.1, 1.0, 0.9, 0.8, 0.7]
# Full steering needs at least 0.5 px per step.
MIN_CORNER_SPEED = 0.6
# Corner plans tried before the search gives up: every level so far needs
# fewer than 100, while a corner that cannot be driven would have the search
# back off every earlier corner in turn, 9 ways each.
MAX_CORNER_PLANS = 600


class Corner:
    def __init__(self, number, piece, point, index):
        self.number = number
        self.index = index  # in the description's corners, from 0
        self.radius = piece.radius
        self.turn = piece.turn
        self.heading_in = piece.heading
        self.heading_out = piece.heading + piece.angle
        self.degrees = abs(piece.angle) / DEGREE
        self.point = point  # the polygon corner the arc rounds off

    def offset(self, car):
        """Signed distance of the car right of the line leaving the corner."""
        h = self.heading_out
        return -(car.x - self.point[0]) * math.sin(h) + (car.y - self.point[1]) * math.cos(h)

    def along(self, car):
        """How far the car is past the corner point along the incoming line."""
        h = self.heading_in
        return (car.x - self.point[0]) * math.cos(h) + (car.y - self.point[1]) * math.sin(h)


class Move:
    """One corner's plan: forward, brake, coast, then steer; counts in steps."""

    def __init__(self, corner, factor, forward, brake, coast, steer, turn_speed):
        self.corner, self.factor, self.turn_speed = corner, factor, turn_speed
        self.forward, self.brake, self.coast, self.steer = forward, brake, coast, steer


def corners_of_lap(design):
    """The corners met from the start until the goal is reached after every checkpoint."""
    line = design.line
    relative = lambda s: (s - design.start) % line.length  # noqa: E731
    end = relative(design.goal)
    if design.checkpoints and max(relative(s) for s in design.checkpoints) > end:
        end += line.length
    corners = []
    arcs = [(i, p) for i, p in enumerate(line.pieces) if p.kind == "arc"]
    for lap in (0, 1):
        for index, piece in arcs:
            begin = relative(piece.start) + lap * line.length
            if begin < end and (lap == 0 or begin >= line.length):
                corner_xy = line.corners[index // 2][:2]
                corners.append((begin, Corner(0, piece, corner_xy, index // 2)))
    corners.sort(key=lambda item: item[0])
    for number, (_, corner) in enumerate(corners, start=1):
        corner.number = number
    return [corner for _, corner in corners]


def _drive(car, keyword, steps, cells=None):
    """Drives `steps` steps with one control changed; False if the clearance circle met a wall."""
    car.apply(keyword)
    for _ in range(steps):
        car.move()
        if cells is not None and car_model.WALL in car.probe_cells(cells, CLEARANCE_RADIUS):
            return False
    return True


def _turn_steps(car, corner):
    # The car's heading is never wrapped, so the turn still to go is.
    to_go = (corner.heading_out - car.heading + math.pi) % (2 * math.pi) - math.pi
    return max(0, int(round(abs(to_go) / DEGREE)))


def _steer_keyword(corner):
    return "right" if corner.turn > 0 else "left"


def _approach(car, forward, target_speed):
    """The car after `forward` steps of throttle and braking to `target_speed`, and the brake steps."""
    ahead = car.copy()
    _drive(ahead, "forward", forward)
    ahead.apply("brake")
    brake = 0
    while ahead.speed > target_speed:
        ahead.move()
        brake += 1
    ahead.apply("release")
    return ahead, brake


def _best_coast(ahead, corner):
    """(coast steps, steer steps, miss in px) that leave the car closest to the exit line.

    Turning in later moves the car's exit to the outside of the corner, so
    the scan stops once the miss changes side or the car passes the corner."""
    best = None
    coasting = ahead.copy()
    for coast in range(2000):
        if corner.along(coasting) > 0:
            break
        turning = coasting.copy()
        steer = _turn_steps(turning, corner)
        _drive(turning, _steer_keyword(corner), steer)
        miss = -corner.offset(turning) * corner.turn  # > 0: turned in too late, car wide
        if best is None or abs(miss) < best[2]:
            best = (coast, steer, abs(miss))
        if miss > 0:
            break
        coasting.move()
    return best


def plan_corner(car, corner, factor, cells):
    """The quickest Move through `corner` at `factor` times its own speed, or None."""
    target = max(MIN_CORNER_SPEED, min(float(car_model.MAX_SPEED), factor * corner.radius * DEGREE))
    # Steps of full throttle that bring the car up to the corner's speed, and to top speed.
    least = max(0, int(math.ceil((target - car.speed) / float(car_model.ACCELERATION))))
    most = max(least, int(math.ceil((float(car_model.MAX_SPEED) - car.speed) / float(car_model.ACCELERATION))))

    def attempt(forward):
        ahead, brake = _approach(car, forward, target)
        found = _best_coast(ahead, corner)
        if found is None or found[2] > max(3.0, ahead.speed * 0.6):
            return None
        return Move(corner, factor, forward, brake, found[0], found[1], ahead.speed)

    # More throttle only moves the turn-in point back, so the longest
    # run-up that still works is found by bisection.
    if attempt(least) is None:
        return None
    low, high = least, most
    if attempt(high) is not None:
        low = high
    while high - low > 1:
        middle = (low + high) // 2
        if attempt(middle) is not None:
            low = middle
        else:
            high = middle
    move = attempt(low)
    return move if _follow(car.copy(), move, cells) else None


def _follow(car, move, cells):
    """Drives a Move on `car`; False when it comes too close to a wall."""
    return (_drive(car, "forward", move.forward, cells) and _drive(car, "brake", move.brake, cells)
            and _drive(car, "release", move.coast, cells)
            and _drive(car, _steer_keyword(move.corner), move.steer, cells)
            and _drive(car, "straight", 0, cells))


def plan_lap(design, cells):
    """Moves for every corner of the lap, backing off earlier corners when a later one fails."""
    start, marker = level_images.start_and_marker(design)
    first = Car(start[0], start[1], math.atan2(start[1] - marker[1], start[0] - marker[0]))
    corners = corners_of_lap(design)
    tried = [0]
    stuck = [0]  # the furthest corner of the lap that no plan got round

    def solve(car, index):
        if index == len(corners):
            return []
        stuck[0] = max(stuck[0], index)
        for factor in SPEED_FACTORS:
            tried[0] += 1
            if tried[0] > MAX_CORNER_PLANS:
                return None
            move = plan_corner(car, corners[index], factor, cells)
            if move is None:
                continue
            after = car.copy()
            _follow(after, move, None)
            rest = solve(after, index + 1)
            if rest is not None:
                return [move] + rest
        return None

    moves = solve(first, 0)
    if moves is None:
        corner = corners[stuck[0]]
        wanted = corner.radius * DEGREE
        if wanted > car_model.MAX_SPEED:
            advice = ("more than the car's top speed of %d px per step, whose circle has a radius of %d px; make "
                      "the radius at most that, or leave out a corner that turns only a few degrees"
                      % (car_model.MAX_SPEED, car_model.MAX_SPEED / DEGREE))
        else:
            advice = ("reached by braking or speeding up before it; no speed it tried keeps the car's probe circle "
                      "%d px clear of the walls. Give the corner more room before it, a radius nearer those of the "
                      "corners around it, or a wider track" % (CLEARANCE_RADIUS - car_model.PROBE_RADIUS))
        raise RuntimeError("corners[%d]: the lap planner finds no way round this corner (%d degrees %s, radius %d px, "
                           "the lap's corner %d): it drives every corner at full steering, on a circle of radius "
                           "speed x 57.3 px, so this one wants about %.1f px per step, %s"
                           % (corner.index + 1, round(corner.degrees), "right" if corner.turn > 0 else "left",
                              round(corner.radius), corner.number, wanted, advice))
    return first, moves


def _events(moves):
    """(step, keyword, comment) for every command; step n is the n-th step of the run.

    Corners are numbered as the level's description numbers them (corners[3]
    is corner 3), whichever the lap meets first."""
    events = []
    step = 1
    met = set()
    for move in moves:
        corner = move.corner
        note = "Corner %d%s: %d degrees %s, radius %d px; taken at %.1f px per step." % (
            corner.index + 1, " again" if corner.index in met else "", round(corner.degrees),
            "right" if corner.turn > 0 else "left", round(corner.radius), move.turn_speed)
        met.add(corner.index)
        if move.forward:
            events.append((step, "forward", note))
            note = None
            step += move.forward
        if move.brake:
            events.append((step, "brake", note))
            note = None
            step += move.brake
        events.append((step, "release", note))
        step += move.coast
        events.append((step, _steer_keyword(corner), None))
        step += move.steer
        events.append((step, "straight", None))
    events.append((step, "forward", "Flat out to the finish line."))
    return events


def script_lines(design, moves, finish_ms=None):
    """The commented script for `moves`."""
    lines = [
        "# Level %d (%s): an example script that finishes the level." % (design.number, design.title),
        "# Made by tools/content/plan_script.py; edit it freely.",
        "# Full steering turns the car one degree per step (10 ms); at a steady",
        "# speed of v px per step that is a circle of radius v x 57.3 px, so each",
        "# corner is taken at the speed that fits it: brake, coast to the turn-in",
        "# point, steer for as many steps as the corner has degrees, straighten up.",
    ]
    if finish_ms is not None:
        lines.append("# Finishes in %s." % car_model.clock_text(finish_ms))
    # The commands of step n (at n x 10 ms of run time) follow waits that add
    # up to n x 10 ms; the first step's need none.
    scheduled_ms = 0
    for step, keyword, note in _events(moves):
        if note:
            lines += ["", "# " + note]
        if step > 1 and step * 10 != scheduled_ms:
            lines.append("wait %d" % (step * 10 - scheduled_ms))
            scheduled_ms = step * 10
        lines.append(keyword)
    return lines


def plan(design, mask=None):
    """The script's lines and its finish time in ms; `mask` is the level's mask picture, drawn here if not given.

    Raises RuntimeError with a message when no plan drives a clean lap."""
    cells = car_model.decode_mask((mask if mask is not None else level_images.render_mask(design)).convert("RGB"))
    first, moves = plan_lap(design, cells)
    lines = script_lines(design, moves)
    car = first.copy()
    finish_ms = car_model.run_script(lines, car, cells, len(design.checkpoints))
    if finish_ms is None or car.hit_wall:
        raise RuntimeError("the lap planner's script %s" % ("touches a wall" if car.hit_wall else "does not finish"))
    return script_lines(design, moves, finish_ms), finish_ms


def main(argv):
    if len(argv) < 2:
        print("usage: plan_script.py LEVEL [--write]", file=sys.stderr)
        return 1
    from levels import LEVELS

    number = int(argv[1])
    design = next(d for d in LEVELS if d.number == number)
    lines, finish_ms = plan(design)
    text = "\n".join(lines) + "\n"
    if "--write" in argv[2:]:
        path = os.path.join(REPO_DIR, "examples", "level%02d.txt" % number)
        with open(path, "w", encoding="ascii") as out:
            out.write(text)
        print("level %02d: %d ms -> %s" % (number, finish_ms, path))
    else:
        sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
