// page_race_test.mjs -- level 1 in the page with its example script: the race finishes as the simulator says and looks as the desktop's
//
// Usage (tests/web/browser_test.sh runs it): node page_race_test.mjs BUILD_DIR WEB_BUILD_DIR SOURCE_DIR WORK_DIR
// The desktop side comes from the native build: the simulator's result line
// and report for the script, and the race screen's own frame once the car
// stands still after the finish (race-frame-shot --drive, on the X display
// the wrapper starts). The page is the built site in headless Chromium.

import { readFileSync } from "node:fs";
import { join } from "node:path";
import {
  canvasPixels, check, checkEqual, downloadedScript, gameFolder, launchChromium, openPage, readPpm, runProgram, runTest,
  serveSite,
  waitForRace, waitForText,
} from "./browser.mjs";
import { compareFrames, countColour, regions } from "./frames.mjs";

const [buildDir, webBuildDir, sourceDir, workDir] = process.argv.slice(2);

await runTest(async () => {
  const examplePath = join(sourceDir, "examples/level01.txt");
  const { folder, name } = gameFolder(sourceDir, workDir, 1, examplePath);
  const sim = join(buildDir, "zambrello-sim");
  const report = runProgram(sim, ["1", name], folder).stdout;
  const resultLine = report.trimEnd().split("\n").at(-1);
  const finishMs = Number(/\((\d+) ms\)$/.exec(resultLine)?.[1]);
  checkEqual("the simulator finishes level 1's example at 00:07.23", "Finished in 00:07.23 (7230 ms)", resultLine);

  // On the desktop the braked car comes to rest within 5 s of the finish.
  const frameShot = join(buildDir, "race-frame-shot");
  const frames = {};
  for (const [label, afterMs] of [["settling", 5000], ["at rest", 10000]]) {
    const path = join(workDir, `${label.replace(" ", "_")}.ppm`);
    const shot = runProgram(frameShot, ["1", name, String(finishMs + afterMs), path, "--drive"], folder);
    if (shot.status !== 0) throw new Error(`race-frame-shot failed: ${shot.stderr}`);
    frames[label] = readPpm(path).rgb;
  }
  check(compareFrames(frames["settling"], frames["at rest"], [regions.title]).differing === 0,
        "the desktop's car stands still from 5 s after the finish on");

  const site = await serveSite(join(webBuildDir, "site"));
  const browser = await launchChromium();
  const page = await openPage(browser, `${site}?level=1`);
  await waitForRace(page);

  checkEqual("the canvas has the keys", "game", await page.evaluate(() => document.activeElement?.id));
  checkEqual("the editor holds the level's example", readFileSync(examplePath, "latin1"),
             (await downloadedScript(page, workDir)).text);
  await page.focus("#game");
  const shown = await waitForText(page, "#result", /^Finished/, 60000);
  checkEqual("under the canvas, the simulator's result line", resultLine, shown);
  check(shown.includes("00:07.23"), "the result says 00:07.23");
  checkEqual("the page's simulator reports the run as the native one does", report,
             await page.$eval("#report", (pre) => pre.textContent));

  // The page's car comes to rest as the desktop's does; by then the canvas is the desktop's frame.
  await new Promise((resolve) => setTimeout(resolve, 6000));
  const canvas = await canvasPixels(page);
  check(countColour(canvas, regions.corner, [128, 255, 128]) >= 20, "\"Finished!\" shows in light green");
  const comparison = compareFrames(canvas, frames["at rest"], [regions.title]);
  check(comparison.matches, "the canvas shows the desktop's frame of the finished run", comparison.summary);

  // Space restarts the run, as on the desktop.
  await page.keyboard.press("Space");
  await waitForText(page, "#result", "", 30000);
  await new Promise((resolve) => setTimeout(resolve, 300));
  check(countColour(await canvasPixels(page), regions.corner, [128, 255, 128]) === 0,
        "space on the canvas restarts the run: \"Finished!\" and the result are gone");
  checkEqual("the new run finishes as the first did", resultLine, await waitForText(page, "#result", /^Finished/, 60000));

  await page.keyboard.press("Escape");
  check(await page.evaluate(() => document.activeElement?.closest("#script") !== null),
        "Escape hands the keys to the script editor");
});
