# levels.py -- the shipped levels, each a centre line, a width and its marks along the line
#
# Corners are (x, y, radius) in driving order on the 800 x 600 playfield; the
# start, the checkpoints and the goal are given as points near the centre
# line and snap to it. The car's collision circle has a radius of 24 px, so a
# track needs to be well over 48 px wide; its full-lock circle has a radius of
# speed x 57.3 px (286 px at top speed), so tight corners mean slow corners.

from track_geometry import CentreLine


class LevelDesign:
    def __init__(self, number, title, corners, width, start, goal, checkpoints, edge_wall=False):
        self.number = number
        self.title = title
        self.line = CentreLine(corners)
        self.width = width                  # px, kerb to kerb
        self.start = self.line.distance_near(start)
        self.goal = self.line.distance_near(goal)
        self.checkpoints = [self.line.distance_near(point) for point in checkpoints]
        # When set, the window's border is the outer wall: the track runs off
        # the picture there and a barrier is drawn along the edge.
        self.edge_wall = edge_wall


LEVELS = [
    # An oval driven clockwise: four right-handers of the same radius.
    LevelDesign(1, "Oval", [(110, 160, 130), (690, 160, 130), (690, 440, 130), (110, 440, 130)],
                width=120, start=(300, 160), goal=(360, 160), checkpoints=[(400, 440)]),
]
