// frames.mjs -- comparing the page's canvas with the desktop game's frames: regions, tolerance, colours
//
// Frames are 800 x 600 rows of RGB bytes from the top. The page decodes the
// level picture with stb_image, the desktop with libjpeg: their inverse DCTs
// and chroma upsampling round differently, by up to 4 levels of a channel
// where measured (and 94% of the pixels are equal). The two renderers (Mesa's
// llvmpipe on the desktop's Xvfb, SwiftShader under Chromium) may set an edge
// of the rotated car or of a glyph a sub-pixel apart. So a pixel matches when
// each channel is within 8, and up to 0.1% of the compared pixels (480 of
// 480,000) may differ by more; a car drawn a pixel off, a digit of the clock
// or a line of text that differs is far more than that.

export const width = 800;
export const height = 600;
const channelTolerance = 8;
const differingShare = 0.001;

// Regions as [x, y, w, h]; the same as tests/e2e/lib_race.sh's. The title's
// colour follows the run time at the moment the frame is taken.
export const regions = {
  title: [0, 0, 200, 30],
  corner: [28, 540, 150, 52],
  clock: [676, 560, 124, 32],
  labels: [560, 0, 240, 44],
  whole: [0, 0, width, height],
};

function inside([x, y, w, h], px, py) {
  return px >= x && px < x + w && py >= y && py < y + h;
}

// Compares `region` (the whole frame by default) of two frames, leaving out `except`.
export function compareFrames(a, b, except = [], region = regions.whole) {
  let compared = 0, differing = 0, largest = 0;
  const [x0, y0, w, h] = region;
  for (let y = y0; y < y0 + h; ++y) {
    for (let x = x0; x < x0 + w; ++x) {
      if (except.some((left) => inside(left, x, y))) continue;
      const at = (y * width + x) * 3;
      const difference = Math.max(Math.abs(a[at] - b[at]), Math.abs(a[at + 1] - b[at + 1]), Math.abs(a[at + 2] - b[at + 2]));
      compared += 1;
      largest = Math.max(largest, difference);
      if (difference > channelTolerance) differing += 1;
    }
  }
  const matches = differing <= compared * differingShare;
  const summary = `${differing} of ${compared} pixels differ by more than ${channelTolerance}, at most by ${largest}`;
  return { matches, differing, summary };
}

// Pixels of the region within 4 of `colour` in every channel.
export function countColour(frame, [x0, y0, w, h], colour) {
  let count = 0;
  for (let y = y0; y < y0 + h; ++y) {
    for (let x = x0; x < x0 + w; ++x) {
      const at = (y * width + x) * 3;
      if (colour.every((value, c) => Math.abs(frame[at + c] - value) <= 4)) count += 1;
    }
  }
  return count;
}
