// browser.mjs -- the browser tests' shared pieces: pages that record their console, the canvas's pixels, our programs, checks
//
// The site and Chromium come from web/tools/headless_chromium.mjs. Each page
// records its console's errors and uncaught exceptions; a test ends with
// finish(), which fails it if any page had one. Checks print "ok: WHAT" or
// "FAIL: WHAT" and go on, as the end-to-end scripts' checks do.

import { spawnSync } from "node:child_process";
import { copyFileSync, mkdtempSync, readdirSync, readFileSync, symlinkSync, writeFileSync } from "node:fs";
import { constants } from "node:os";
import { basename, join } from "node:path";
import { inflateSync } from "node:zlib";
import { closeAll } from "../../web/tools/headless_chromium.mjs";

export { launchChromium, serveSite } from "../../web/tools/headless_chromium.mjs";

let failures = 0;
let crashRecords = 0;
const pageProblems = [];

export function pass(what) {
  console.log(`ok: ${what}`);
}

export function fail(what) {
  console.log(`FAIL: ${what}`);
  failures += 1;
}

export function check(condition, what, detail = "") {
  if (condition) pass(what);
  else fail(detail ? `${what}: ${detail}` : what);
}

export function checkEqual(what, expected, actual) {
  check(expected === actual, what, `expected ${JSON.stringify(expected)}, got ${JSON.stringify(actual)}`);
}

// Runs one of our native programs to its end in `folder`; a death by a
// signal fails the test and leaves a crash record in ZAMBRELLO_CRASH_DIR, as
// the end-to-end scripts' helpers do.
export function runProgram(program, args, folder) {
  const run = spawnSync(program, args, { cwd: folder, encoding: "latin1", timeout: 120000 });
  if (run.error) throw run.error;
  if (run.signal) {
    const record = `${process.env.ZAMBRELLO_TEST_NAME ?? "web"}: ${basename(program)} died by ${run.signal}`;
    fail(record);
    const crashDir = process.env.ZAMBRELLO_CRASH_DIR;
    if (crashDir) writeFileSync(join(crashDir, `crash.${process.pid}.${++crashRecords}`), `${record}\n`, { flag: "wx" });
  }
  return { status: run.status ?? 128 + constants.signals[run.signal], stdout: run.stdout, stderr: run.stderr };
}

// A game folder under `workDir` as the desktop game is run from: the shipped
// data/, and `script` copied in as levelNN.txt, the page's name for it.
export function gameFolder(sourceDir, workDir, levelNumber, script) {
  const folder = mkdtempSync(join(workDir, "game."));
  symlinkSync(join(sourceDir, "data"), join(folder, "data"));
  const name = `level${String(levelNumber).padStart(2, "0")}.txt`;
  copyFileSync(script, join(folder, name));
  return { folder, name };
}

// A new tab on `address`, its console's errors and uncaught exceptions recorded.
export async function openPage(browser, address) {
  const page = await browser.newPage();
  page.on("console", (message) => {
    if (message.type() === "error") pageProblems.push(`${address}: console error: ${message.text()}`);
  });
  page.on("pageerror", (error) => pageProblems.push(`${address}: uncaught: ${error.message}`));
  await page.goto(address);
  return page;
}

// Waits until the race's first frame is on the canvas: the page has loaded
// everything and started the race (its body gets the class "racing").
export async function waitForRace(page, timeoutMs = 30000) {
  await page.waitForSelector("body.racing", { timeout: timeoutMs });
}

// The text of the page's element `selector` once `test` accepts it (a regular expression or a string).
export async function waitForText(page, selector, test, timeoutMs) {
  const pattern = typeof test === "string" ? test : test.source;
  const exact = typeof test === "string";
  await page.waitForFunction((selector, pattern, exact) => {
    const text = document.querySelector(selector)?.textContent ?? "";
    return exact ? text === pattern : new RegExp(pattern).test(text);
  }, { timeout: timeoutMs, polling: 50 }, selector, pattern, exact);
  return page.$eval(selector, (element) => element.textContent);
}

// The script in the page's editor, as its Download button saves it: the
// file's name and text. The file goes to a new folder under `workDir`.
export async function downloadedScript(page, workDir) {
  const folder = mkdtempSync(join(workDir, "download."));
  const session = await page.createCDPSession();
  await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: folder, eventsEnabled: true });
  const done = new Promise((resolve, reject) => session.on("Browser.downloadProgress", (event) => {
    if (event.state === "completed") resolve();
    if (event.state === "canceled") reject(new Error("the download was cancelled"));
  }));
  await page.click("#download");
  await done;
  await session.detach();
  const [name] = readdirSync(folder);
  return { name, text: readFileSync(join(folder, name), "utf8") };
}

// Opens the script file at `path` in the page's editor, as the player does
// with Open…, and waits until the editor holds it: the editor is emptied
// first, and Open replaces its whole text at once.
export async function openScript(page, path) {
  await page.click("#script .cm-content");
  await selectAll(page);
  await page.keyboard.press("Delete");
  // The file chosen in Open…'s file input, as the browser's file dialog chooses it.
  await (await page.$("#open-file")).uploadFile(path);
  const firstLine = readFileSync(path, "utf8").split(/\r\n|\r|\n/)[0];
  await page.waitForFunction((firstLine) => document.querySelector("#script .cm-line")?.textContent === firstLine &&
                                            document.querySelectorAll("#script .cm-line").length > 1,
                             { timeout: 30000, polling: 50 }, firstLine);
}

// Ctrl+A where the keyboard's focus is.
export async function selectAll(page) {
  await page.keyboard.down("Control");
  await page.keyboard.press("KeyA");
  await page.keyboard.up("Control");
}

// The number of the editor's line with the cursor, as its gutter shows it.
export async function cursorLine(page) {
  return Number(await page.$eval("#script .cm-activeLineGutter", (gutter) => gutter.textContent));
}

// The canvas's pixels as rows of RGB bytes from the top, 800 x 600.
export async function canvasPixels(page) {
  const base64 = await page.evaluate(() => {
    const gl = document.getElementById("game").getContext("webgl");
    const width = gl.drawingBufferWidth, height = gl.drawingBufferHeight;
    const rgba = new Uint8Array(width * height * 4);
    gl.readPixels(0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, rgba);
    const rgb = new Uint8Array(width * height * 3);
    // WebGL's rows run from the bottom.
    for (let y = 0; y < height; ++y)
      for (let x = 0; x < width; ++x)
        for (let c = 0; c < 3; ++c) rgb[(y * width + x) * 3 + c] = rgba[((height - 1 - y) * width + x) * 4 + c];
    let text = "";
    for (let i = 0; i < rgb.length; i += 0x8000) text += String.fromCharCode(...rgb.subarray(i, i + 0x8000));
    return btoa(text);
  });
  return Buffer.from(base64, "base64");
}

// What the page shows over the game's canvas, as the browser composites it
// (the canvas and any layer over it): a screenshot of its 800 x 600 pixels,
// as rows of RGB bytes from the top.
export async function shownPixels(page) {
  const box = await page.$eval("#game", (canvas) => {
    const { x, y } = canvas.getBoundingClientRect();
    return { x: x + window.scrollX, y: y + window.scrollY };
  });
  return readPng(await page.screenshot({ type: "png", clip: { ...box, width: 800, height: 600 }, captureBeyondViewport: false })).rgb;
}

// A PNG's pixels as rows of RGB bytes from the top: 8-bit RGB or RGBA, not
// interlaced, as Chromium writes its screenshots.
export function readPng(file) {
  const width = file.readUInt32BE(16), height = file.readUInt32BE(20);
  const [depth, colourType, , , interlace] = file.subarray(24, 29);
  const channels = { 2: 3, 6: 4 }[colourType];
  if (depth !== 8 || !channels || interlace !== 0) throw new Error("a PNG of a kind Chromium does not write");
  const chunks = [];
  for (let at = 8; at < file.length;) {
    const length = file.readUInt32BE(at);
    if (file.toString("latin1", at + 4, at + 8) === "IDAT") chunks.push(file.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const data = inflateSync(Buffer.concat(chunks));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  // Each row's filter undone against the row above (PNG's five filters).
  for (let y = 0; y < height; ++y) {
    const filter = data[y * (stride + 1)];
    for (let i = 0; i < stride; ++i) {
      const raw = data[y * (stride + 1) + 1 + i];
      const left = i >= channels ? rows[y * stride + i - channels] : 0;
      const up = y > 0 ? rows[(y - 1) * stride + i] : 0;
      const upLeft = y > 0 && i >= channels ? rows[(y - 1) * stride + i - channels] : 0;
      const paeth = () => {
        const p = left + up - upLeft, pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        return pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      };
      const predicted = [0, left, up, (left + up) >> 1, filter === 4 ? paeth() : 0][filter];
      rows[y * stride + i] = (raw + predicted) & 0xff;
    }
  }
  const rgb = Buffer.alloc(width * height * 3);
  for (let pixel = 0; pixel < width * height; ++pixel) rows.copy(rgb, pixel * 3, pixel * channels, pixel * channels + 3);
  return { width, height, rgb };
}

// A binary PPM's pixels: rows of RGB bytes from the top.
export function readPpm(path) {
  const file = readFileSync(path);
  const header = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(file.toString("latin1", 0, 40));
  if (!header) throw new Error(`${path} is no binary PPM`);
  return { width: Number(header[1]), height: Number(header[2]), rgb: file.subarray(header[0].length) };
}

export async function finish() {
  for (const problem of pageProblems) fail(problem);
  if (pageProblems.length === 0) pass("no page had a console error or an uncaught exception");
  await closeAll();
  console.log(failures === 0 ? "all checks passed" : `${failures} check(s) failed`);
  process.exit(failures === 0 ? 0 : 1);
}

// Runs the test's body, then finish(); an exception fails the test with its message.
export async function runTest(body) {
  try {
    await body();
  } catch (error) {
    fail(`the test stopped: ${error.stack ?? error}`);
  }
  await finish();
}
