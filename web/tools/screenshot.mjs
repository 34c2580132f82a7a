// screenshot.mjs -- the docs' picture of the page: the built site in headless Chromium, level 3 a few seconds into its example
//
// Usage: node web/tools/screenshot.mjs WEB_BUILD_DIR OUT.png
// The real page, served as tools/web.sh serves it, at 1280 x 720 pixels,
// with the path on the layer over the track and the cursor on a command
// line of the script: the car's state there, and its place on the layer.

import { join } from "node:path";
import { closeAll, launchChromium, serveSite } from "./headless_chromium.mjs";

const [webBuildDir, out] = process.argv.slice(2);
if (!out) {
  console.error("usage: node web/tools/screenshot.mjs WEB_BUILD_DIR OUT.png");
  process.exit(1);
}
try {
  const site = await serveSite(join(webBuildDir, "site"));
  const browser = await launchChromium(1280, 720);
  const page = await browser.newPage();
  await page.goto(`${site}?level=3`);
  await page.waitForSelector("body.racing", { timeout: 30000 });
  await page.click("#layer");
  // The car well into the first corner, its events so far in the editor's gutter.
  await new Promise((resolve) => setTimeout(resolve, 3500));
  await page.click("#script .cm-content");
  await page.keyboard.down("Control");
  await page.keyboard.press("Home");
  await page.keyboard.up("Control");
  for (let line = 1; line < 16; ++line) await page.keyboard.press("ArrowDown");
  await page.mouse.move(0, 0);
  await page.screenshot({ path: out });
} finally {
  await closeAll();
}
