# vehicle_sprite.py -- draws data/vehicle.png, the car seen from above, nose to the top
#
# Drawn on a grid eight times finer than the sprite and scaled down, which
# gives smooth edges. The car (24 x 40 px) fits inside the game's collision
# circle of radius 24 px around its centre.

from PIL import Image, ImageDraw

WIDTH_PX, HEIGHT_PX = 24, 40
SCALE = 8

BODY = (214, 32, 38, 255)
BODY_SHADE = (150, 18, 24, 255)
STRIPE = (250, 250, 250, 255)
GLASS = (40, 52, 70, 255)
TYRE = (22, 22, 22, 255)
WING = (30, 30, 30, 255)
LAMP = (255, 236, 150, 255)


def _box(draw, left, top, right, bottom, colour, radius=0.0):
    """A rectangle in sprite pixels (fractions allowed)."""
    box = [left * SCALE, top * SCALE, right * SCALE - 1, bottom * SCALE - 1]
    if radius > 0:
        draw.rounded_rectangle(box, radius=radius * SCALE, fill=colour)
    else:
        draw.rectangle(box, fill=colour)


def render_vehicle():
    big = Image.new("RGBA", (WIDTH_PX * SCALE, HEIGHT_PX * SCALE), (0, 0, 0, 0))
    draw = ImageDraw.Draw(big)
    # Tyres stick out beside the body, front pair near the nose.
    for top in (6, 28):
        _box(draw, 0, top, 4.5, top + 8, TYRE, 1.2)
        _box(draw, 19.5, top, 24, top + 8, TYRE, 1.2)
    # Body: a rounded tub, darker along its sides.
    _box(draw, 2.5, 1, 21.5, 39, BODY_SHADE, 5)
    _box(draw, 3.5, 1.5, 20.5, 38.5, BODY, 4.5)
    # Front wing and rear wing.
    _box(draw, 1, 1, 23, 3.5, WING, 1)
    _box(draw, 1.5, 36, 22.5, 39.5, WING, 1)
    # Headlamps.
    _box(draw, 5, 3.5, 8, 5, LAMP, 0.5)
    _box(draw, 16, 3.5, 19, 5, LAMP, 0.5)
    # Racing stripe from nose to tail.
    _box(draw, 10.5, 3.5, 13.5, 36, STRIPE)
    # Cockpit: windscreen and roof.
    _box(draw, 6, 14, 18, 19, GLASS, 2)
    _box(draw, 6.5, 19, 17.5, 27, BODY_SHADE, 1.5)
    _box(draw, 10.5, 19, 13.5, 27, STRIPE)
    _box(draw, 7, 27, 17, 30, GLASS, 1.5)
    return big.resize((WIDTH_PX, HEIGHT_PX), Image.LANCZOS)


def write(data_dir):
    render_vehicle().save(data_dir + "/vehicle.png", optimize=True)
