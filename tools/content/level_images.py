# level_images.py -- draws a level's mask and its picture from the same centre line
#
# The mask is the game's truth: black open track, white wall, green, cyan and
# yellow checkpoint bands, a red goal band, one blue start pixel and one
# magenta pixel behind it that gives the start heading. Its colours are exact
# and drawn without smoothing. The picture dresses the very same shapes as a
# race track (asphalt, kerbs, grass, chequered finish line) and adds scenery
# only where the mask is wall.

import math
import os
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

WIDTH_PX, HEIGHT_PX = 800, 600

OPEN = (0, 0, 0)
WALL = (255, 255, 255)
START = (0, 0, 255)
MARKER = (255, 0, 255)
GOAL = (255, 0, 0)
CHECKPOINT_COLOURS = [(0, 255, 0), (0, 255, 255), (255, 255, 0)]

# Bands are 12 px thick along the track: a car at full speed moves 5 px per
# step, so its leading probe point cannot jump over one.
BAND_PX = 12
# How far behind the start pixel the heading marker sits.
MARKER_BEHIND_PX = 20
# Thickness of the barrier along the window's border on edge-wall levels.
EDGE_WALL_PX = 8

# Where the game writes its title, labels, destination, hint and clock: kept
# free of scenery so the text stays easy to read. Generous boxes; the letters
# themselves, which no track may run under, are race_text.py's.
TEXT_AREAS = [(0, 0, 270, 32), (560, 0, 800, 52), (0, 536, 240, 600), (250, 562, 550, 600), (680, 556, 800, 600)]

LABEL_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def _round_point(point):
    return (int(round(point[0])), int(round(point[1])))


def _discs(draw, design, radius, fill):
    """The union of discs along the centre line: every point within `radius` of it."""
    for s in design.line.samples(1.0):
        x, y = design.line.point_at(s)
        draw.ellipse([x - radius, y - radius, x + radius, y + radius], fill=fill)


def line_area(design, radius):
    """Mode-L image: 255 within `radius` of the centre line, 0 elsewhere."""
    area = Image.new("L", (WIDTH_PX, HEIGHT_PX), 0)
    _discs(ImageDraw.Draw(area), design, radius, 255)
    return area


def track_area(design):
    """Mode-L image: 255 on the open track, 0 elsewhere."""
    area = line_area(design, design.width / 2)
    if design.edge_wall:
        _border(ImageDraw.Draw(area), 0)
    return area


def _border(draw, fill):
    for i in range(EDGE_WALL_PX):
        draw.rectangle([i, i, WIDTH_PX - 1 - i, HEIGHT_PX - 1 - i], outline=fill)


def band_shape(design, distance, overhang_px=4):
    """Mode-L image: 255 on the band across the track centred at `distance`."""
    shape = Image.new("L", (WIDTH_PX, HEIGHT_PX), 0)
    half = design.width / 2 + overhang_px
    ImageDraw.Draw(shape).polygon(
        design.line.ribbon(distance - BAND_PX / 2, distance + BAND_PX / 2, -half, half), fill=255)
    return shape


def start_and_marker(design):
    start = _round_point(design.line.point_at(design.start))
    marker = _round_point(design.line.point_at(design.start - MARKER_BEHIND_PX))
    return start, marker


def render_mask(design):
    area = track_area(design)
    mask = Image.new("RGB", (WIDTH_PX, HEIGHT_PX), WALL)
    mask.paste(OPEN, mask=area)
    bands = [(design.goal, GOAL)] + list(zip(design.checkpoints, CHECKPOINT_COLOURS))
    for distance, colour in bands:
        mask.paste(colour, mask=ImageChops.multiply(band_shape(design, distance), area))
    start, marker = start_and_marker(design)
    mask.putpixel(start, START)
    mask.putpixel(marker, MARKER)
    return mask


# --- the picture -------------------------------------------------------------

GRASS = (62, 128, 54)
GRASS_STRIPE = (70, 138, 60)
VERGE = (48, 84, 40)
ASPHALT = (86, 88, 92)
LINE_WHITE = (236, 236, 232)
KERB_RED = (204, 36, 36)
PICTURE_BANDS = [(44, 190, 70), (40, 190, 215), (235, 205, 40)]


def _noise(seed, strength):
    """Mode-L grain around 128, +-strength, the same for the same seed."""
    rng = random.Random(seed)
    raw = Image.frombytes("L", (WIDTH_PX, HEIGHT_PX), rng.randbytes(WIDTH_PX * HEIGHT_PX))
    raw = raw.filter(ImageFilter.GaussianBlur(0.7))
    return raw.point(lambda v: max(0, min(255, 128 + (v - 128) * strength // 24)))


def _add_grain(image, noise):
    grain = Image.merge("RGB", (noise, noise, noise))
    return ImageChops.add(image, grain, scale=1.0, offset=-128)


def _grass(seed):
    grass = Image.new("RGB", (WIDTH_PX, HEIGHT_PX), GRASS)
    draw = ImageDraw.Draw(grass)
    # Mowing stripes, diagonal, 36 px apart.
    for k in range(-HEIGHT_PX, WIDTH_PX + HEIGHT_PX, 72):
        draw.polygon([(k, 0), (k + 36, 0), (k + 36 + HEIGHT_PX // 2, HEIGHT_PX), (k + HEIGHT_PX // 2, HEIGHT_PX)],
                     fill=GRASS_STRIPE)
    return _add_grain(grass, _noise(seed, 14))


def _stripes(draw, design, start, end, inner, outer, length_px, colours):
    """Alternating blocks of `colours` between two offsets, each `length_px` long."""
    first = int(math.floor(start / length_px))
    for k in range(first, int(math.ceil(end / length_px))):
        a, b = max(start, k * length_px), min(end, (k + 1) * length_px)
        if b > a:
            draw.polygon(design.line.ribbon(a, b, inner, outer, 1.0), fill=colours[k % len(colours)])


def _corner_spans(design, margin_px):
    """(start, end) distances of every corner, stretched by `margin_px` at both ends."""
    return [(p.start - margin_px, p.start + p.length + margin_px) for p in design.line.pieces if p.kind == "arc"]


def _draw_edges(draw, design):
    half = design.width / 2
    # A white line along both edges, then red and white kerbs over it in the corners.
    for side in (-1, 1):
        _stripes(draw, design, 0, design.line.length, side * (half - 5), side * (half - 2), 1000, [LINE_WHITE])
    for start, end in _corner_spans(design, 18):
        for side in (-1, 1):
            _stripes(draw, design, start, end, side * (half - 9), side * half, 10, [KERB_RED, LINE_WHITE])


def _draw_bands(draw, design):
    half = design.width / 2
    # The finish line: two rows of chequered squares across the track.
    squares = max(2, int(round(design.width / 8)))
    size = design.width / squares
    for row in range(2):
        a = design.goal - BAND_PX / 2 + row * BAND_PX / 2
        for col in range(squares):
            colour = (20, 20, 20) if (row + col) % 2 else LINE_WHITE
            draw.polygon(design.line.ribbon(a, a + BAND_PX / 2, -half + col * size, -half + (col + 1) * size, 1.0),
                         fill=colour)
    for distance, colour in zip(design.checkpoints, PICTURE_BANDS):
        draw.polygon(design.line.ribbon(distance - BAND_PX / 2 - 1, distance + BAND_PX / 2 + 1, -half, half, 1.0),
                     fill=(30, 30, 30))
        draw.polygon(design.line.ribbon(distance - BAND_PX / 2, distance + BAND_PX / 2, -half, half, 1.0),
                     fill=colour)
    # The grid box the car starts in, open towards the front.
    s = design.start
    for side in (-1, 1):
        draw.polygon(design.line.ribbon(s - 30, s + 26, side * 24, side * 27, 1.0), fill=LINE_WHITE)
    draw.polygon(design.line.ribbon(s - 30, s - 27, -27, 27, 1.0), fill=LINE_WHITE)


def _is_wall_around(mask_area, x, y, radius):
    """True when every pixel within the square of `radius` around (x, y) is wall and on screen."""
    if x - radius < 0 or y - radius < 0 or x + radius >= WIDTH_PX or y + radius >= HEIGHT_PX:
        return False
    return mask_area.crop((x - radius, y - radius, x + radius + 1, y + radius + 1)).getextrema()[1] == 0


def _draw_checkpoint_signs(picture, design, clear_area):
    """A numbered disc on the grass beside each checkpoint band."""
    draw = ImageDraw.Draw(picture)
    font = ImageFont.truetype(LABEL_FONT, 15)
    for number, (distance, colour) in enumerate(zip(design.checkpoints, PICTURE_BANDS), start=1):
        for side in (1, -1):
            x, y = _round_point(design.line.point_at(distance, side * (design.width / 2 + 30)))
            if _is_wall_around(clear_area, x, y, 14):
                draw.ellipse([x - 12, y - 12, x + 12, y + 12], fill=(30, 30, 30))
                draw.ellipse([x - 10, y - 10, x + 10, y + 10], fill=colour)
                draw.text((x, y), str(number), fill=(20, 20, 20), font=font, anchor="mm")
                # No tree may grow over the sign.
                ImageDraw.Draw(clear_area).ellipse([x - 12, y - 12, x + 12, y + 12], fill=255)
                break


def _draw_trees(picture, design, clear_area, count):
    rng = random.Random(1000 + design.seed)
    draw = ImageDraw.Draw(picture, "RGBA")
    planted = 0
    for _ in range(count * 40):
        if planted == count:
            break
        radius = rng.randint(9, 17)
        x, y = rng.randint(0, WIDTH_PX - 1), rng.randint(0, HEIGHT_PX - 1)
        if not _is_wall_around(clear_area, x, y, radius + 10):
            continue
        draw.ellipse([x - radius + 4, y - radius + 5, x + radius + 4, y + radius + 5], fill=(0, 0, 0, 70))
        draw.ellipse([x - radius, y - radius, x + radius, y + radius], fill=(30, 82, 34, 255))
        inner = radius * 0.6
        draw.ellipse([x - inner - 2, y - inner - 3, x + inner - 2, y + inner - 3], fill=(46, 108, 44, 255))
        # Keep the next trees off this one.
        ImageDraw.Draw(clear_area).ellipse([x - radius, y - radius, x + radius, y + radius], fill=255)
        planted += 1


def _draw_edge_barrier(draw):
    """Concrete wall with red and white blocks along the window's border."""
    _border(draw, (160, 160, 158))
    draw.rectangle([EDGE_WALL_PX, EDGE_WALL_PX, WIDTH_PX - 1 - EDGE_WALL_PX, HEIGHT_PX - 1 - EDGE_WALL_PX],
                   outline=(40, 40, 40))
    block = EDGE_WALL_PX - 3
    for i in range(0, WIDTH_PX, 32):
        for y0 in (1, HEIGHT_PX - 1 - block):
            draw.rectangle([i, y0, i + 15, y0 + block - 1], fill=KERB_RED)
    for i in range(0, HEIGHT_PX, 32):
        for x0 in (1, WIDTH_PX - 1 - block):
            draw.rectangle([x0, i, x0 + block - 1, i + 15], fill=KERB_RED)


def render_picture(design):
    area = track_area(design)
    picture = _grass(design.seed)

    verge = Image.new("L", (WIDTH_PX, HEIGHT_PX), 0)
    _discs(ImageDraw.Draw(verge), design, design.width / 2 + 4, 255)
    picture.paste(VERGE, mask=verge)
    asphalt = _add_grain(Image.new("RGB", (WIDTH_PX, HEIGHT_PX), ASPHALT), _noise(design.seed + 500, 8))
    picture.paste(asphalt, mask=area)

    draw = ImageDraw.Draw(picture)
    _draw_edges(draw, design)
    _draw_bands(draw, design)
    if design.edge_wall:
        _draw_edge_barrier(draw)

    # Scenery keeps clear of the track, its verge and the signs.
    clear_area = verge.filter(ImageFilter.MaxFilter(9))
    _draw_checkpoint_signs(picture, design, clear_area)
    for area_box in TEXT_AREAS:
        ImageDraw.Draw(clear_area).rectangle(area_box, fill=255)
    _draw_trees(picture, design, clear_area, design.trees)
    return picture


def _save(image, path, image_format, **options):
    """Saves through a temporary file beside `path`, so an interrupted run never leaves half a picture."""
    part = path + ".part"
    image.save(part, image_format, **options)
    os.replace(part, path)


def paths(data_dir, number):
    """The picture and the mask of level `number`, where the game looks for them under `data_dir`."""
    prefix = os.path.join(data_dir, "level%02d" % number)
    return prefix + "image.jpg", prefix + "mask.png"


def write(data_dir, design):
    """Writes the level's picture and mask into `data_dir`; returns the mask, for planning."""
    picture_path, mask_path = paths(data_dir, design.number)
    mask = render_mask(design)
    _save(mask, mask_path, "PNG", optimize=True)
    _save(render_picture(design), picture_path, "JPEG", quality=90)
    return mask
