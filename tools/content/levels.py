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
    # A kidney: the bottom side bends into the infield through a right, a
    # sharp left and a right.
    LevelDesign(2, "Kidney", [(120, 130, 110), (680, 130, 110), (680, 470, 110), (480, 470, 70),
                              (400, 360, 70), (320, 470, 70), (120, 470, 110)],
                width=110, start=(300, 130), goal=(360, 130), checkpoints=[(680, 300)]),
    # Anticlockwise along the window's left, bottom and right edges, which are
    # the outer wall; a dog-leg through the infield comes back along the middle.
    LevelDesign(3, "Boundary", [(58, 542, 110), (742, 542, 110), (742, 120, 110), (430, 120, 100),
                                (430, 330, 100), (58, 330, 100)],
                width=110, start=(250, 542), goal=(310, 542), checkpoints=[(742, 330), (430, 225)],
                edge_wall=True),
    # Esses: an S on the right side and another after the bottom straight.
    LevelDesign(4, "Esses", [(100, 110, 90), (700, 110, 90), (700, 270, 70), (540, 270, 70),
                             (540, 490, 70), (330, 490, 70), (330, 330, 70), (100, 330, 70)],
                width=100, start=(250, 110), goal=(310, 110), checkpoints=[(540, 380), (215, 330)]),
    # Hairpins: the track folds back on itself three times, 90 px wide.
    LevelDesign(5, "Hairpins", [(80, 92, 60), (720, 92, 60), (720, 236, 60), (260, 236, 55),
                                (260, 376, 55), (720, 376, 60), (720, 520, 60), (80, 520, 60)],
                width=90, start=(250, 92), goal=(310, 92), checkpoints=[(500, 236), (490, 376), (400, 520)]),
]
