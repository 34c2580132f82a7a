// page_progress_test.mjs -- what the page keeps and shares: the best time in the picker, the script per level, "Reset to the example", links; the layer over the track
//
// Usage (tests/web/browser_test.sh runs it): node page_progress_test.mjs BUILD_DIR WEB_BUILD_DIR SOURCE_DIR WORK_DIR
// The times and targets come from the native simulator's --json of the same scripts.

import { readFileSync } from "node:fs";
import { join } from "node:path";
import {
  canvasPixels, check, checkEqual, downloadedScript, gameFolder, launchChromium, openPage, openScript, runProgram,
  runTest, serveSite, shownPixels, waitForRace, waitForText,
} from "./browser.mjs";
import { regions } from "./frames.mjs";

const [buildDir, webBuildDir, sourceDir, workDir] = process.argv.slice(2);
const bestScript = (levelNumber) => join(sourceDir, `tools/content/best/level${String(levelNumber).padStart(2, "0")}.txt`);
const examplePath = join(sourceDir, "examples/level01.txt");
const fixture = join(sourceDir, "tests/web/wall_after_checkpoint.txt");

// The native simulator's --json of the script file on the level, and its result line.
function simulate(levelNumber, script) {
  const { folder, name } = gameFolder(sourceDir, workDir, levelNumber, script);
  const sim = join(buildDir, "zambrello-sim");
  return { ...JSON.parse(runProgram(sim, [String(levelNumber), name, "--json"], folder).stdout),
           resultLine: runProgram(sim, [String(levelNumber), name, "--quiet"], folder).stdout.trimEnd() };
}

// A run time as the race's clock shows it, MM:SS.hh.
const clockText = (ms) => `${String(Math.floor(ms / 60000)).padStart(2, "0")}:` +
  `${String(Math.floor(ms / 1000) % 60).padStart(2, "0")}.${String(Math.floor(ms / 10) % 100).padStart(2, "0")}`;

const pickedLevel = (page) => page.$eval("#level", (select) => select.selectedOptions[0]?.textContent);

// Answers the page's question, once it asks, with the button `choice` ("yes" or "no").
async function answer(page, choice) {
  await page.waitForSelector("#confirm[open]", { timeout: 30000 });
  const question = await page.$eval("#confirm .question", (question) => question.textContent);
  await page.click(`#confirm button[value=${choice}]`);
  return question;
}

// Pixels that differ between the canvas as the page shows it and the game's
// own canvas, among those the game left unchanged while the screenshot was
// taken (a readback before and after it) outside the title, whose colour
// follows the run time; and how many those were.
async function overGame(page) {
  const before = await canvasPixels(page), shown = await shownPixels(page), after = await canvasPixels(page);
  let steady = 0, differing = 0;
  const where = [];
  const [, , titleWidth, titleHeight] = regions.title;
  for (let at = 0; at < before.length; at += 3) {
    if (at / 3 % 800 < titleWidth && at / 3 / 800 < titleHeight) continue;
    if (before.compare(after, at, at + 3, at, at + 3) !== 0) continue;
    ++steady;
    if (before.compare(shown, at, at + 3, at, at + 3) !== 0) {
      ++differing;
      if (where.length < 5) where.push([at / 3 % 800, at / 3 / 800 | 0, [...before.subarray(at, at + 3)], [...shown.subarray(at, at + 3)]]);
    }
  }
  return { steady, differing, where };
}

// Waits until the car has come to rest after the finish: two readbacks of
// the canvas a moment apart are the same, but for the title, whose colour
// follows the run time.
async function waitForStillCanvas(page) {
  const [x0, y0, w, h] = regions.title;
  const outsideTitle = (pixels) => pixels.filter((_, at) => {
    const x = (at / 3 | 0) % 800, y = at / 3 / 800 | 0;
    return !(x >= x0 && x < x0 + w && y >= y0 && y < y0 + h);
  });
  for (let tries = 0; tries < 60; ++tries) {
    const first = outsideTitle(await canvasPixels(page));
    await new Promise((resolve) => setTimeout(resolve, 500));
    if (first.equals(outsideTitle(await canvasPixels(page)))) return;
  }
  throw new Error("the car never came to rest");
}

await runTest(async () => {
  const best = simulate(1, bestScript(1));
  check(best.finished && best.target_reached !== null, "level 1's best script finishes with a target", best.resultLine);
  const site = await serveSite(join(webBuildDir, "site"));
  const browser = await launchChromium(1280, 720);
  await browser.defaultBrowserContext().overridePermissions(new URL(site).origin, ["clipboard-read", "clipboard-write",
                                                                                   "clipboard-sanitized-write"]);
  const page = await openPage(browser, `${site}?level=1`);
  await waitForRace(page);
  check(!(await pickedLevel(page)).includes("your best"), "a new browser shows no best time", await pickedLevel(page));

  // A finish is kept as the level's best, and shown in the picker.
  await openScript(page, bestScript(1));
  await page.click("#run");
  checkEqual("the best script's result", best.resultLine, await waitForText(page, "#result", /^Finished/, 60000));
  const bestNote = ` (your best: ${clockText(best.time_ms)}, ${best.target_reached})`;
  check((await pickedLevel(page)).endsWith(bestNote), "the picker shows the best time and the target reached",
        await pickedLevel(page));

  // The layer: off, the page shows the game's own pixels; on, the path over the track.
  await waitForStillCanvas(page);
  const plain = await overGame(page);
  check(plain.steady > 400000, "most of the canvas holds still while it is compared", JSON.stringify(plain));
  check(plain.differing === 0, "with the layer off, the page shows exactly the game's canvas", JSON.stringify(plain));
  await page.click("#layer");
  const layered = await overGame(page);
  check(layered.differing > 2000, "with the layer on, the path shows over the track", JSON.stringify(layered));
  await page.click("#layer-grid");
  const gridded = await overGame(page);
  check(gridded.differing > layered.differing + 5000, "the grid adds its lines", JSON.stringify(gridded));
  await page.click("#layer-grid");
  // The run before, the example's at the page's start, took other lines through the corners.
  await page.click("#layer-previous");
  const withPrevious = await overGame(page);
  check(withPrevious.differing > layered.differing + 200, "the previous run's path shows faintly beside it",
        JSON.stringify(withPrevious));
  await page.click("#layer-previous");
  await page.click("#layer");
  const plainAgain = await overGame(page);
  check(plainAgain.differing === 0, "off again, the page shows exactly the game's canvas", JSON.stringify(plainAgain));

  // A reload keeps the best time and the player's script.
  await page.reload();
  await waitForRace(page);
  check((await pickedLevel(page)).endsWith(bestNote), "after a reload the picker still shows the best time",
        await pickedLevel(page));
  checkEqual("after a reload the editor holds the player's script", readFileSync(bestScript(1), "utf8"),
             (await downloadedScript(page, workDir)).text);

  // "Reset to the example", after asking.
  await page.click("#reset");
  check((await answer(page, "no")).includes("example"), "Reset asks first");
  checkEqual("answering no keeps the player's script", readFileSync(bestScript(1), "utf8"),
             (await downloadedScript(page, workDir)).text);
  await page.click("#reset");
  await answer(page, "yes");
  const example = readFileSync(examplePath, "utf8");
  checkEqual("answering yes puts the example back", example, (await downloadedScript(page, workDir)).text);
  await page.reload();
  await waitForRace(page);
  checkEqual("and a reload keeps the example", example, (await downloadedScript(page, workDir)).text);
  check((await pickedLevel(page)).endsWith(bestNote), "the best time stays", await pickedLevel(page));

  // Each page races until it is closed: a page done with is closed, so that the next one has the cores.
  // The script is saved at every change, so a closed page has nothing left to save.
  await page.close();

  // A link: the level and the script, in a new page, with the same result.
  const best2 = simulate(2, bestScript(2));
  const sharer = await openPage(browser, `${site}?level=2`);
  await waitForRace(sharer);
  await openScript(sharer, bestScript(2));
  await sharer.click("#copy-link");
  await sharer.waitForFunction(() => document.querySelector("#share-link").value !== "", { timeout: 30000 });
  const link = await sharer.evaluate(() => navigator.clipboard.readText());
  checkEqual("Copy link puts the link on the clipboard, and shows it beside the button",
             await sharer.$eval("#share-link", (field) => field.value), link);
  check(link.startsWith(`${site}?level=2#`) && !link.includes("forward"), "the link names the level, its script compressed",
        link);
  // The player goes on editing: the saved script now differs from the link's.
  await openScript(sharer, fixture);
  await sharer.close();

  const opened = await openPage(browser, link);
  check((await answer(opened, "yes")).includes("differs"), "opening the link asks before replacing the saved script");
  await waitForRace(opened);
  checkEqual("the link opens its level", "?level=2", await opened.evaluate(() => location.search + location.hash));
  check((await pickedLevel(opened)).startsWith("2. "), "and the picker shows it", await pickedLevel(opened));
  checkEqual("the link's script is in the editor", readFileSync(bestScript(2), "utf8"),
             (await downloadedScript(opened, workDir)).text);
  checkEqual("and the race gives the same result", best2.resultLine, await waitForText(opened, "#result", /^Finished/, 60000));

  // Keeping one's own script.
  await openScript(opened, fixture);
  await opened.close();
  const declined = await openPage(browser, link);
  await answer(declined, "no");
  await waitForRace(declined);
  checkEqual("answering no keeps the saved script", readFileSync(fixture, "utf8"),
             (await downloadedScript(declined, workDir)).text);
});
