// page_editor_test.mjs -- the page's script editor: the loader's messages as the player types, the run's events at their lines, the car at a line, the keys, the layout
//
// Usage (tests/web/browser_test.sh runs it): node page_editor_test.mjs BUILD_DIR WEB_BUILD_DIR SOURCE_DIR WORK_DIR
// What the page should show comes from the native simulator's report of
// the same scripts: its messages about skipped lines, its events at their
// lines and times, and with --verbose the car's state at each command.

import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import {
  check, checkEqual, cursorLine, gameFolder, launchChromium, openPage, openScript, runProgram, runTest, serveSite,
  waitForRace, waitForText,
} from "./browser.mjs";

const [buildDir, webBuildDir, sourceDir, workDir] = process.argv.slice(2);
const fixture = join(sourceDir, "tests/web/wall_after_checkpoint.txt");

// The native simulator's report of `script` on level 1 as levelNN.txt:
// [{line, rest}] for "levelNN.txt:LINE: REST" (line 0 for "levelNN.txt: REST"), its result line and its stderr.
function nativeReport(script, ...options) {
  const { folder, name } = gameFolder(sourceDir, workDir, 1, script);
  const run = runProgram(join(buildDir, "zambrello-sim"), ["1", name, ...options], folder);
  const lines = run.stdout.split("\n").flatMap((line) => {
    const place = /^level01\.txt:(\d*):? (.*)$/.exec(line);
    return place ? [{ line: Number(place[1] || 0), rest: place[2] }] : [];
  });
  return { lines, resultLine: run.stdout.trimEnd().split("\n").at(-1), stderr: run.stderr };
}

// The gutter's events as the player sees them: [{line, rest}], rest "MM:SS.hh WHAT" from each marker's full text.
function gutterEvents(page) {
  return page.evaluate(() => {
    const numbers = [...document.querySelectorAll("#script .cm-lineNumbers .cm-gutterElement")];
    return [...document.querySelectorAll("#script .run-event")].flatMap((marker) => {
      const top = marker.closest(".cm-gutterElement").getBoundingClientRect().top;
      const number = numbers.find((element) => Math.abs(element.getBoundingClientRect().top - top) < 1);
      return marker.title.split("\n").map((rest) => ({ line: Number(number?.textContent), rest }));
    });
  });
}

const asText = (events) => events.map((event) => `${event.line}: ${event.rest}`).join("\n");

// Moves the editor's cursor to line `lineNumber` with the keyboard.
async function cursorTo(page, lineNumber) {
  await page.keyboard.down("Control");
  await page.keyboard.press("Home");
  await page.keyboard.up("Control");
  for (let line = 1; line < lineNumber; ++line) await page.keyboard.press("ArrowDown");
}

await runTest(async () => {
  const site = await serveSite(join(webBuildDir, "site"));
  const browser = await launchChromium(1280, 720);
  const page = await openPage(browser, `${site}?level=1`);
  await waitForRace(page);

  // Usable at 1280 x 720 without scrolling: the canvas, the editor and the report all in view.
  const layout = await page.evaluate(() => {
    const bottom = (selector) => document.querySelector(selector).getBoundingClientRect().bottom;
    const right = (selector) => document.querySelector(selector).getBoundingClientRect().right;
    return { scrollHeight: document.documentElement.scrollHeight, scrollWidth: document.documentElement.scrollWidth,
             bottoms: ["#game", "#script", "#result", "#run"].map(bottom), rights: ["#game", "#script"].map(right) };
  });
  check(layout.scrollHeight <= 720 && layout.scrollWidth <= 1280, "at 1280 x 720 the page needs no scrolling",
        JSON.stringify(layout));
  check(layout.bottoms.every((bottom) => bottom <= 720) && layout.rights.every((right) => right <= 1280),
        "the canvas, the editor, Run and the result are all in view", JSON.stringify(layout));

  // The loader's message at the line as the player types an unknown word, before any run.
  const example = readFileSync(join(sourceDir, "examples/level01.txt"), "latin1");
  const exampleLines = example.split("\n");
  const badLine = exampleLines.length + (exampleLines.at(-1) === "" ? 0 : 1);
  const badScript = join(workDir, "bad_word.txt");
  writeFileSync(badScript, `${example}forwad\n`, "latin1");
  const [loaderSays] = nativeReport(badScript, "--quiet").stderr.split("\n");
  checkEqual("the native simulator skips the unknown word", `level01.txt:${badLine}: Error: Invalid command: forwad`,
             loaderSays);
  await page.click("#script .cm-content");
  await page.keyboard.down("Control");
  await page.keyboard.press("End");
  await page.keyboard.up("Control");
  await page.keyboard.type("forwad");
  await page.waitForSelector("#script .cm-lintRange-error", { timeout: 30000 });
  const marked = await page.$eval("#script .cm-lintRange-error", (range) => ({
    text: range.textContent, line: range.closest(".cm-line").getBoundingClientRect().top }));
  const markedLine = await page.evaluate((top) => [...document.querySelectorAll("#script .cm-lineNumbers .cm-gutterElement")]
    .find((element) => Math.abs(element.getBoundingClientRect().top - top) < 1)?.textContent, marked.line);
  checkEqual("the unknown word is marked at its line", `forwad at ${badLine}`, `${marked.text} at ${markedLine}`);
  await page.hover("#script .cm-lintRange-error");
  const tooltip = await waitForText(page, "#script .cm-tooltip .cm-diagnostic", /./, 30000);
  checkEqual("its message is the loader's, as the warning box shows it", loaderSays.replace(/^.*: Error: /, ""),
             tooltip.replace(/^Error$|Error$/, "").trim());
  const keywordClasses = await page.$$eval("#script .cm-line", (lines) => lines.at(-1).querySelector("span")?.className);
  check(keywordClasses !== undefined, "the unknown word is highlighted as the language mode marks it", keywordClasses);

  // The gutter against the native report of the fixture: every event at its line, with its time and words.
  const native = nativeReport(fixture);
  const nativeEvents = native.lines.map((event) => ({ line: Math.max(event.line, 1), rest: event.rest }));
  check(nativeEvents.length >= 3, "the fixture has a checkpoint, a wall series and an end", asText(nativeEvents));
  await openScript(page, fixture);
  await page.click("#run");
  await waitForText(page, "#result", /^Not finished/, 60000);
  checkEqual("once the race has reached them, the gutter shows the native report's events at their lines",
             asText(nativeEvents), asText(await gutterEvents(page)));
  checkEqual("under the editor, the result as the simulator words it", native.resultLine,
             await page.$eval("#result", (result) => result.textContent));
  const lastLine = nativeEvents.at(-1).line;
  check(await page.$$eval("#script .run-event", (markers) => markers.some((marker) => /\+1$/.test(marker.textContent))),
        `line ${lastLine}'s marker says it holds a second event`);

  // A new run shows nothing of it until the race gets there; "show all" shows it at once.
  await page.click("#run");
  await waitForText(page, "#result", "", 30000);
  check((await gutterEvents(page)).length < nativeEvents.length, "a new run starts with its later events hidden");
  await page.click("#show-all");
  checkEqual("\"show all\" shows them all at once", asText(nativeEvents), asText(await gutterEvents(page)));
  check((await page.$eval("#result", (result) => result.textContent)).startsWith("Not finished"),
        "and the result with them");
  await page.click("#show-all");

  // The car's state at the cursor's line, as --verbose prints it.
  const verbose = nativeReport(fixture, "--verbose").lines.filter((line) => line.rest.includes(" runs "));
  const chosen = verbose[6];
  await page.click("#script .cm-content");
  await cursorTo(page, chosen.line);
  checkEqual("the cursor is on the chosen line", chosen.line, await cursorLine(page));
  checkEqual("the car's state at the cursor's line is --verbose's line for it",
             `Line ${chosen.line} at ${chosen.rest}`, await page.$eval("#line-state", (state) => state.textContent));

  // Keys: a space typed in the editor is a space; Tab leads to Run, which restarts the race; Shift+Tab to the game.
  await waitForText(page, "#result", /^Not finished/, 60000);
  await page.keyboard.press("End");
  await page.keyboard.press("Space");
  check(await page.$$eval("#script .cm-line", (lines, index) => lines[index - 1]?.textContent.endsWith(" "), chosen.line),
        "space in the editor types a space");
  check((await page.$eval("#result", (result) => result.textContent)) !== "", "and leaves the race alone");
  await page.keyboard.press("Tab");
  checkEqual("Tab from the editor reaches Run", "run", await page.evaluate(() => document.activeElement?.id));
  await page.keyboard.press("Enter");
  checkEqual("pressing Run restarts the race: its result is gone", "", await waitForText(page, "#result", "", 30000));
  await page.keyboard.down("Shift");
  await page.keyboard.press("Tab");
  await page.keyboard.press("Tab");
  await page.keyboard.up("Shift");
  checkEqual("Shift+Tab from Run, past the editor, reaches the game", "game",
             await page.evaluate(() => document.activeElement?.id));
  checkEqual("the new run ends as the simulator says", native.resultLine,
             await waitForText(page, "#result", /^Not finished/, 60000));

  // A 1280 x 720 screen less the browser's own bars: the canvas scales down to fit the height.
  await page.setViewport({ width: 1280, height: 600 });
  const fitted = await page.evaluate(() => ({
    scrollHeight: document.documentElement.scrollHeight,
    canvas: document.querySelector("#game").getBoundingClientRect().toJSON(),
    run: document.querySelector("#run").getBoundingClientRect().bottom }));
  check(fitted.scrollHeight <= 600 && fitted.canvas.bottom <= 600 && fitted.run <= 600 &&
        Math.abs(fitted.canvas.width / fitted.canvas.height - 4 / 3) < 0.01,
        "in a 1280 x 600 window the whole canvas, at 4:3, and Run fit without scrolling", JSON.stringify(fitted));

  // Narrower than the two side by side: the script comes under the canvas.
  await page.setViewport({ width: 900, height: 900 });
  const stacked = await page.evaluate(() => ({
    track: document.querySelector(".track").getBoundingClientRect().bottom,
    script: document.querySelector("#script").getBoundingClientRect().top,
    width: document.documentElement.scrollWidth }));
  check(stacked.script >= stacked.track && stacked.width <= 900, "at 900 px wide the editor is under the canvas",
        JSON.stringify(stacked));
});
