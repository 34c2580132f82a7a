# car_model.py -- the game's car motion and collision probe, for planning scripts offline
#
# Mirrors the game's fixed step: every formula is worked in double precision
# from single-precision inputs and stored back in single precision, so a plan
# made here drives the same path in the game (zambrello-sim is the judge).

import math
import struct


def f32(value):
    """`value` rounded to IEEE single precision."""
    return struct.unpack("f", struct.pack("f", value))[0]


MAX_SPEED = f32(5.0)
ACCELERATION = f32(0.02)
BRAKE_FACTOR = f32(0.97)
TURN_RATE = f32(0.017453292)      # one degree per step, radians
PROBE_RADIUS = f32(24.0)
PROBE_STEP = f32(0.39269909)      # pi / 8
RAMP_LOW, RAMP_HIGH = f32(0.01), f32(0.1)
STEP_MS = 10                      # 100 steps a second

# Mask classes, as the game decodes them.
OPEN, CHECKPOINT1, CHECKPOINT2, GOAL, CHECKPOINT3, WALL = 0, 2, 3, 4, 6, 7
CHECKPOINT_NUMBERS = {CHECKPOINT1: 1, CHECKPOINT2: 2, CHECKPOINT3: 3}


def up_to_step(time_ms):
    """`time_ms` rounded up to a whole step."""
    return -(-time_ms // STEP_MS) * STEP_MS


def clock_text(time_ms):
    """A run time as the game's clock shows it, MM:SS.hh."""
    return "%02d:%02d.%02d" % (time_ms // 60000, time_ms // 1000 % 60, time_ms // 10 % 100)


def decode_mask(image):
    """Mask classes (bytes, row-major, 800 x 600) of an RGB mask picture."""
    cells = bytearray(image.width * image.height)
    for index, (red, green, blue) in enumerate(image.getdata()):
        value = 4 * (red >= 128) + 2 * (green >= 128) + (blue >= 128)
        cells[index] = 0 if value in (1, 5) else value
    return bytes(cells)


def _ramp(a, low, high):
    r = f32((a - low) / (high - low))
    return 0.0 if r < 0 else 1.0 if r > 1 else r


class Car:
    def __init__(self, x, y, heading):
        self.x, self.y, self.heading = f32(x), f32(y), f32(heading)
        self.speed = 0.0
        self.throttle, self.brake, self.steering = 0, 0, 0
        self.checkpoints = 0
        self.finished = False
        self.hit_wall = False

    def copy(self):
        twin = Car.__new__(Car)
        twin.__dict__.update(self.__dict__)
        return twin

    def move(self):
        """One step of motion under the present controls (no probe)."""
        self.prev = (self.x, self.y, self.heading)
        speed = f32(self.speed + self.throttle * ACCELERATION)
        if speed > MAX_SPEED:
            speed = MAX_SPEED
        if speed < -MAX_SPEED:
            speed = -MAX_SPEED
        if self.brake:
            speed = f32(BRAKE_FACTOR * speed)
        self.speed = speed
        sign = -1.0 if speed < 0 else 1.0
        effect = _ramp(f32(abs(speed / MAX_SPEED)), RAMP_LOW, RAMP_HIGH)
        self.heading = f32(self.heading + effect * self.steering * TURN_RATE * sign)
        self.x = f32(self.x + f32(math.cos(self.heading)) * speed)
        self.y = f32(self.y + f32(math.sin(self.heading)) * speed)

    def probe_cells(self, cells, radius=PROBE_RADIUS):
        """The 16 mask classes around the car, in the game's probe order."""
        found = []
        theta = 0.0
        for _ in range(16):
            column = f32(self.x + radius * f32(math.cos(theta)))
            row = f32(self.y + radius * f32(math.sin(theta)))
            column = int(min(max(column, 0.0), 799.0))
            row = int(min(max(row, 0.0), 599.0))
            found.append(cells[row * 800 + column])
            theta = f32(theta + PROBE_STEP)
        return found

    def step(self, cells, checkpoint_count):
        """A full game step: motion, then the contacts the probe reports."""
        self.move()
        for cell in self.probe_cells(cells):
            if cell in CHECKPOINT_NUMBERS and CHECKPOINT_NUMBERS[cell] == self.checkpoints + 1:
                self.checkpoints += 1
            elif cell == GOAL and self.checkpoints == checkpoint_count and not self.finished:
                self.finished = True
                self.throttle, self.brake = 0, 1
            elif cell == WALL:
                self.x, self.y, self.heading = self.prev
                self.speed = 0.0
                self.brake = 1
                self.hit_wall = True

    def apply(self, keyword):
        controls = {
            "forward": ("throttle", 1, 0), "release": ("throttle", 0, 0), "reverse": ("throttle", -1, 0),
            "brake": ("throttle", 0, 1),
        }
        if keyword in controls:
            _, self.throttle, self.brake = controls[keyword]
        else:
            self.steering = {"left": -1, "straight": 0, "right": 1}[keyword]


def run_script(lines, car, cells, checkpoint_count, max_steps=60000):
    """Drives a script's lines; returns the finish time in ms, or None. Stops at a wall if asked."""
    commands = []
    for line in lines:
        words = line.split()
        if not words or line.startswith("#"):
            continue
        commands.append((words[0], int(words[1]) if words[0] == "wait" else 0))
    cursor, next_time = 0, 0
    for step in range(max_steps):
        time_ms = (step + 1) * STEP_MS  # the first step of a run comes a step after its start
        while cursor < len(commands) and next_time <= time_ms and not car.finished:
            keyword, duration = commands[cursor]
            cursor += 1
            if keyword == "wait":
                next_time += duration
            else:
                car.apply(keyword)
        car.step(cells, checkpoint_count)
        if car.finished:
            return time_ms
    return None
