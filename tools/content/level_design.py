# level_design.py -- one level as the generators see it: a centre line, a width and its marks along the line
#
# Corners are (x, y, radius) in driving order on the 800 x 600 playfield; the
# start, the checkpoints and the goal are given as points near the centre
# line and snap to it. The car's collision circle has a radius of 24 px, so a
# track needs to be well over 48 px wide; its full-lock circle has a radius of
# speed x 57.3 px (286 px at top speed), so tight corners mean slow corners.
# A design is made from a description file (level_description.py), which
# checks every value first (level_checks.py).

from track_geometry import CentreLine

# Trees planted on the grass when a description does not say.
DEFAULT_TREES = 22


class LevelDesign:
    def __init__(self, number, title, corners, width, start, goal, checkpoints, edge_wall=False,
                 trees=DEFAULT_TREES, seed=None):
        self.number = number
        self.title = title
        self.line = CentreLine(corners)
        self.width = width                  # px, kerb to kerb
        # The points as given, and their distances along the line.
        self.start_point, self.goal_point, self.checkpoint_points = start, goal, list(checkpoints)
        self.start = self.line.distance_near(start)
        self.goal = self.line.distance_near(goal)
        self.checkpoints = [self.line.distance_near(point) for point in checkpoints]
        # When set, the window's border is the outer wall: the track runs off
        # the picture there and a barrier is drawn along the edge.
        self.edge_wall = edge_wall
        self.trees = trees
        # Seeds the grass, the asphalt's grain and where the trees grow.
        self.seed = number if seed is None else seed
