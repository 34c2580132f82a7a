# track_geometry.py -- a closed track's centre line: straights joined by circular arcs
#
# A track is given as a closed polygon of corner points, each with the radius
# of the arc that rounds it off. The arc of a corner is tangent to both of its
# polygon sides, so the centre line is smooth and the car can follow it: one
# degree of steering per step at a constant speed v drives a circle of radius
# v / (pi / 180) px. Everything the picture and the mask show is placed by
# distance along this line and signed offset across it (+ is right of the
# driving direction), so the two always agree.

import math


class Piece:
    """One straight or arc of the centre line, from distance `start` to `start + length`."""

    def __init__(self, kind, start, length, origin, heading, radius=0.0, turn=0):
        self.kind = kind          # "straight" or "arc"
        self.start = start        # px along the line
        self.length = length      # px
        self.origin = origin      # (x, y) where the piece begins
        self.heading = heading    # radians, driving direction where the piece begins
        self.radius = radius      # px, arcs only
        self.turn = turn          # +1 right (clockwise on the screen), -1 left, 0 straight

    @property
    def angle(self):
        """Signed heading change over the piece, radians."""
        return self.turn * self.length / self.radius if self.kind == "arc" else 0.0

    def pose_at(self, distance):
        """(x, y, heading) at `distance` px from the piece's start."""
        x0, y0 = self.origin
        if self.kind == "straight":
            return (x0 + math.cos(self.heading) * distance,
                    y0 + math.sin(self.heading) * distance, self.heading)
        # The centre of the arc lies on the turning side, one radius away.
        side = self.heading + self.turn * math.pi / 2
        cx = x0 + math.cos(side) * self.radius
        cy = y0 + math.sin(side) * self.radius
        heading = self.heading + self.turn * distance / self.radius
        back = heading - self.turn * math.pi / 2
        return (cx + math.cos(back) * self.radius, cy + math.sin(back) * self.radius, heading)

    def distance_to(self, point):
        """The shortest distance in px from `point` to the piece."""
        px, py = point
        if self.kind == "straight":
            x0, y0 = self.origin
            along = (px - x0) * math.cos(self.heading) + (py - y0) * math.sin(self.heading)
            x, y, _ = self.pose_at(min(max(along, 0.0), self.length))
            return math.dist(point, (x, y))
        # On the arc's sweep the nearest point is on the circle; past it, an end.
        x0, y0 = self.origin
        side = self.heading + self.turn * math.pi / 2
        cx, cy = x0 + math.cos(side) * self.radius, y0 + math.sin(side) * self.radius
        start_angle = math.atan2(y0 - cy, x0 - cx)
        swept = _wrap(math.atan2(py - cy, px - cx) - start_angle) * self.turn
        if 0 <= swept <= self.length / self.radius:
            return abs(math.dist(point, (cx, cy)) - self.radius)
        return min(math.dist(point, self.pose_at(end)[:2]) for end in (0.0, self.length))


class CentreLine:
    """The closed centre line through `corners`, a list of (x, y, radius) in driving order."""

    def __init__(self, corners):
        self.corners = corners
        self.pieces = []
        count = len(corners)
        arcs = [self._corner_arc(corners[i - 1], corners[i], corners[(i + 1) % count]) for i in range(count)]
        distance = 0.0
        # Distance 0 is where the previous corner's arc ends, on the side leading into corner 0.
        for i in range(count):
            _, previous_exit, _, _, _ = arcs[i - 1]
            entry, exit_point, heading_in, radius, angle = arcs[i]
            straight = math.dist(previous_exit, entry)
            direction = math.atan2(entry[1] - previous_exit[1], entry[0] - previous_exit[0])
            if straight > 1e-6 and abs(_wrap(direction - heading_in)) > 1e-6:
                raise ValueError("corners %d and %d are too close for their radii" % ((i - 1) % count, i))
            self.pieces.append(Piece("straight", distance, straight, previous_exit, heading_in))
            distance += straight
            arc_length = radius * abs(angle)
            self.pieces.append(Piece("arc", distance, arc_length, entry, heading_in, radius,
                                     1 if angle > 0 else -1))
            distance += arc_length
        self.length = distance

    @staticmethod
    def _corner_arc(previous, corner, following):
        """Entry point, exit point, entry heading, radius and signed turn of a corner's arc."""
        px, py, _ = previous
        x, y, radius = corner
        nx, ny, _ = following
        heading_in = math.atan2(y - py, x - px)
        heading_out = math.atan2(ny - y, nx - x)
        angle = _wrap(heading_out - heading_in)
        tangent = radius * math.tan(abs(angle) / 2)
        entry = (x - math.cos(heading_in) * tangent, y - math.sin(heading_in) * tangent)
        exit_point = (x + math.cos(heading_out) * tangent, y + math.sin(heading_out) * tangent)
        return entry, exit_point, heading_in, radius, angle

    def piece_at(self, distance):
        distance %= self.length
        for piece in self.pieces:
            if distance < piece.start + piece.length:
                return piece
        return self.pieces[-1]

    def pose_at(self, distance):
        """(x, y, heading) on the centre line at `distance` px, wrapping around the lap."""
        distance %= self.length
        piece = self.piece_at(distance)
        return piece.pose_at(distance - piece.start)

    def point_at(self, distance, offset=0.0):
        """The point `offset` px to the right of the centre line at `distance`."""
        x, y, heading = self.pose_at(distance)
        return (x - math.sin(heading) * offset, y + math.cos(heading) * offset)

    def samples(self, step_px=1.0):
        """Distances that cover the lap every `step_px` or closer."""
        count = max(1, int(math.ceil(self.length / step_px)))
        return [self.length * i / count for i in range(count)]

    def distance_to(self, point):
        """The shortest distance in px from `point` to the line."""
        return min(piece.distance_to(point) for piece in self.pieces)

    def distance_near(self, point):
        """Distance along the line of the centre-line point nearest to `point`."""
        return min(self.samples(1.0), key=lambda s: math.dist(self.point_at(s), point))

    def ribbon(self, start, end, offset_a, offset_b, step_px=2.0):
        """Polygon covering distances start..end between two offsets across the line."""
        span = end - start
        count = max(1, int(math.ceil(abs(span) / step_px)))
        along = [start + span * i / count for i in range(count + 1)]
        return ([self.point_at(s, offset_a) for s in along] +
                [self.point_at(s, offset_b) for s in reversed(along)])

    def is_in_corner(self, distance, margin_px=0.0):
        """True on an arc, or within `margin_px` of one."""
        return any(self.piece_at(distance + d).kind == "arc" for d in (-margin_px, 0.0, margin_px))


def _wrap(angle):
    """The same angle within -pi..pi."""
    return (angle + math.pi) % (2 * math.pi) - math.pi
