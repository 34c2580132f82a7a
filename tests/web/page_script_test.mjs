// page_script_test.mjs -- the page's script editor, its messages and Run, and the level in the address
//
// Usage (tests/web/browser_test.sh runs it): node page_script_test.mjs BUILD_DIR WEB_BUILD_DIR SOURCE_DIR WORK_DIR
// What the page should show comes from the native build: the simulator's
// messages about a script's skipped lines and its result line, and the race
// screen's frame of level 13 (race-frame-shot, on the wrapper's display).

import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import {
  canvasPixels, check, checkEqual, cursorLine, downloadedScript, gameFolder, openScript, selectAll, launchChromium, openPage, readPpm, runProgram, runTest, serveSite,
  waitForRace, waitForText,
} from "./browser.mjs";
import { compareFrames, regions } from "./frames.mjs";

const [buildDir, webBuildDir, sourceDir, workDir] = process.argv.slice(2);
const sim = join(buildDir, "zambrello-sim");

// The native simulator on `text` as level `levelNumber`'s levelNN.txt: its
// result line, and its messages about skipped lines as the page words them.
function simulate(levelNumber, text) {
  const scriptPath = join(workDir, "script.txt");
  writeFileSync(scriptPath, text, "latin1");
  const { folder, name } = gameFolder(sourceDir, workDir, levelNumber, scriptPath);
  const run = runProgram(sim, [String(levelNumber), name, "--quiet"], folder);
  // "levelNN.txt:LINE: CAPTION: MESSAGE"
  const lineMessages = run.stderr.split("\n").filter((line) => line !== "")
    .map((line) => line.replace(/^[^:]*:(\d+): [^:]*: /, "Line $1: "));
  return { resultLine: run.stdout.trimEnd().split("\n").at(-1), lineMessages, folder, name };
}

// A run time as the race's clock shows it, MM:SS.hh.
const clockText = (ms) => `${String(Math.floor(ms / 60000)).padStart(2, "0")}:` +
  `${String(Math.floor(ms / 1000) % 60).padStart(2, "0")}.${String(Math.floor(ms / 10) % 100).padStart(2, "0")}`;

const listed = (page) => page.$$eval("#warnings li", (items) => items.map((item) => item.textContent));

await runTest(async () => {
  const example = readFileSync(join(sourceDir, "examples/level01.txt"), "latin1");
  const lines = example.split("\n");
  const withBadLine = [...lines.slice(0, 2), "forwad", ...lines.slice(2)].join("\n");
  const bad = simulate(1, withBadLine);
  checkEqual("the simulator skips line 3 of the changed script", "Line 3: Invalid command: forwad",
             bad.lineMessages.join(" | "));
  // The record lap's commands without its comments: typed key by key, the
  // comments would only cost the test time.
  const recordCommands = readFileSync(join(sourceDir, "tools/content/best/level01.txt"), "latin1").split("\n")
    .filter((line) => line.trim() !== "" && !line.trimStart().startsWith("#")).join("\n") + "\n";
  const best = simulate(1, recordCommands);

  const site = await serveSite(join(webBuildDir, "site"));
  const browser = await launchChromium();
  const page = await openPage(browser, `${site}?level=1`);
  await waitForRace(page);

  // A bad line: its number and message beside the editor, and the race goes on without it.
  const withBadLinePath = join(workDir, "with_bad_line.txt");
  writeFileSync(withBadLinePath, withBadLine, "latin1");
  await openScript(page, withBadLinePath);
  await page.click("#run");
  await page.waitForSelector("#warnings li", { timeout: 30000 });
  checkEqual("a skipped line shows beside the editor with its number and the loader's message",
             bad.lineMessages.join(" | "), (await listed(page)).join(" | "));
  checkEqual("the race goes on without the bad line and finishes", bad.resultLine,
             await waitForText(page, "#result", /^Finished/, 60000));
  await page.click("#warnings li button");
  checkEqual("choosing the message puts the editor's cursor on line 3", 3, await cursorLine(page));
  check(await page.evaluate(() => document.activeElement?.closest("#script") !== null), "and gives the editor the keys");

  // Typing a new script and Ctrl+Enter: a new run, with the new script's result.
  await selectAll(page);
  await page.keyboard.type(recordCommands);
  await page.keyboard.down("Control");
  await page.keyboard.press("Enter");
  await page.keyboard.up("Control");
  await waitForText(page, "#result", "", 30000);
  checkEqual("the messages of the old script are gone", 0, (await listed(page)).length);
  const newResult = await waitForText(page, "#result", /^Finished/, 60000);
  checkEqual("the edited script's result, as the simulator words it", best.resultLine, newResult);
  check(newResult !== bad.resultLine, "editing the script and running it changed the result");
  // Each page races until it is closed: a page done with is closed, so that the next one has the cores.
  await page.close();

  // The address names the level.
  const level13 = await openPage(browser, `${site}?level=13`);
  const example13 = readFileSync(join(sourceDir, "examples/level13.txt"), "latin1");
  await waitForRace(level13);
  const targets = JSON.parse(readFileSync(join(sourceDir, "data/targets.json"), "utf8")).levels["13"];
  checkEqual("?level=13 chooses level 13 in the picker, with its name and target times",
             `13. Snail: bronze ${clockText(targets.bronze_ms)}, silver ${clockText(targets.silver_ms)}, ` +
             `gold ${clockText(targets.gold_ms)}`,
             await level13.$eval("#level", (select) => select.selectedOptions[0]?.textContent));
  checkEqual("the picker lists every level", 15, await level13.$eval("#level", (select) => select.options.length));
  checkEqual("?level=13 puts level 13's example in the editor", example13,
             (await downloadedScript(level13, workDir)).text);
  const { folder, name } = gameFolder(sourceDir, workDir, 13, join(sourceDir, "examples/level13.txt"));
  const reference = join(workDir, "level13.ppm");
  runProgram(join(buildDir, "race-frame-shot"), ["13", name, "0", reference], folder);
  const labels = compareFrames(await canvasPixels(level13), readPpm(reference).rgb, [], regions.labels);
  check(labels.matches, "the canvas shows level 13's labels as the desktop draws them", labels.summary);

  // The picker opens another level by its address.
  await Promise.all([level13.waitForNavigation(), level13.select("#level", "2")]);
  checkEqual("choosing level 2 in the picker opens ?level=2", "?level=2", await level13.evaluate(() => location.search));
  await waitForRace(level13);
  checkEqual("level 2's example is in the editor", readFileSync(join(sourceDir, "examples/level02.txt"), "latin1"),
             (await downloadedScript(level13, workDir)).text);
  await level13.close();

  const nowhere = await openPage(browser, `${site}?level=99`);
  await waitForRace(nowhere);
  check((await listed(nowhere)).some((text) => text.includes("level=99 names no level")),
        "?level=99 says it names no level", (await listed(nowhere)).join(" | "));
  check((await nowhere.$eval("#level", (select) => select.selectedOptions[0]?.textContent)).startsWith("1. Oval:"),
        "and level 1 is played");
  await nowhere.close();

  // Without WebAssembly, or without a WebGL context, the page says what it needs.
  for (const [missing, hide] of [
    ["WebAssembly", () => { delete window.WebAssembly; }],
    ["WebGL", () => { HTMLCanvasElement.prototype.getContext = () => null; }]]) {
    const bare = await browser.newPage();
    await bare.evaluateOnNewDocument(hide);
    await bare.goto(`${site}?level=1`);
    const said = await waitForText(bare, "#status", /needs/, 30000);
    check(said.startsWith(`This page needs ${missing},`), `without ${missing} the page says it needs it`, said);
    await bare.close();
  }
});
