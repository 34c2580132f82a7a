// main.ts -- the page's start: the level from the address, its files into the game, the race, and the parts wired together
//
// Everything the race needs is fetched at once, while the WebAssembly
// module loads: the level list, the level's data files and its example
// script, which fills the editor. The script the race reads is the file
// levelNN.txt in the module's file system (the name the race shows in its
// corner); Run writes the editor's text there and presses space for the
// player. Each script's run is also worked out at once by the simulator in
// the same module, and its report kept under the canvas.

import { missingFeatures, unsupportedText } from "./browser_support.js";
import { takeKeys } from "./game_canvas.js";
import { Game, type GameEvents } from "./game_module.js";
import { examplePath, fetchBytes, fetchText, levelDigits, raceDataPaths } from "./level_files.js";
import { levelFromAddress, showLevelPicker, type LevelName, type TargetsFile } from "./level_picker.js";
import { ScriptEditor } from "./script_editor.js";
import { SDLK_SPACE } from "./sdl_keys.js";
import { WarningList } from "./warning_list.js";

function element<T extends HTMLElement>(id: string, type: { new (): T }): T {
  const found = document.getElementById(id);
  if (!(found instanceof type)) throw new Error(`the page has no ${type.name} #${id}`);
  return found;
}

const canvas = element("game", HTMLCanvasElement);
const resultLine = element("result", HTMLParagraphElement);
const report = element("report", HTMLPreElement);
const status = element("status", HTMLParagraphElement);
const warnings = new WarningList(element("warnings", HTMLUListElement), (line) => editor.showLine(line));
const editor = new ScriptEditor(element("script", HTMLTextAreaElement), element("run", HTMLButtonElement), run);

// The game once its race has started, until it stops.
let game: Game | undefined;
let scriptPath = "";

// What space does in the game, for the editor's text.
function run(): void {
  if (!game) return;
  game.writeFile(scriptPath, editor.text);
  report.textContent = game.runReport(scriptPath);
  game.pressKey(SDLK_SPACE);
}

function stop(message: string): void {
  status.textContent = message;
  status.hidden = false;
  document.body.classList.add("stopped");
}

const events: GameEvents = {
  warning: (caption, message) => warnings.add(caption, message),
  stopped: (caption, message) => {
    game = undefined;
    warnings.add(caption, message);
    stop("The game stopped after the error above. Reload the page to start again.");
  },
  runStarted: () => {
    warnings.clear();
    resultLine.textContent = "";
  },
  rejectedLine: (lineNumber, caption, message) => warnings.addLine(lineNumber, caption, message),
  runFinished: (line) => {
    resultLine.textContent = line;
  },
  firstFrame: () => {
    performance.mark("zambrello-first-frame");
    document.body.classList.add("racing");
  },
};

async function start(): Promise<void> {
  const missing = missingFeatures();
  if (missing.length > 0) {
    stop(unsupportedText(missing));
    return;
  }
  const levels = (await fetchText("levels.json").then(JSON.parse)) as LevelName[];
  const chosenLevel = levelFromAddress(window.location.search, levels);
  const levelNumber = chosenLevel ?? levels[0]!.number;
  scriptPath = `level${levelDigits(levelNumber)}.txt`;

  const dataPaths = raceDataPaths(levelNumber);
  const [loaded, dataFiles, example] = await Promise.all([
    Game.load(canvas, events), Promise.all(dataPaths.map(fetchBytes)), fetchText(examplePath(levelNumber))]);
  dataPaths.forEach((path, i) => loaded.writeFile(path, dataFiles[i]!));
  editor.text = example;
  loaded.writeFile(scriptPath, example);

  const targets = JSON.parse(new TextDecoder().decode(dataFiles[dataPaths.indexOf("data/targets.json")])) as TargetsFile;
  showLevelPicker(element("level", HTMLSelectElement), levels, targets, levelNumber, (ms) => loaded.runTimeText(ms));
  // As the desktop game's window caption: the script's path, then the game's name.
  document.title = `${scriptPath} - Zambrello`;

  if (!loaded.createContext()) {
    stop(unsupportedText(["WebGL"]));
    return;
  }
  takeKeys(canvas, (key) => loaded.pressKey(key), () => editor.focus());
  canvas.focus();
  try {
    loaded.startRace(levelNumber, scriptPath);
    game = loaded;
    report.textContent = loaded.runReport(scriptPath);
  } catch (error) {
    // A fatal error ends the game as exit(1) ends the desktop's: `stopped` has said why.
    if ((error as { name?: unknown } | null)?.name !== "ExitStatus") throw error;
  }
  if (window.location.search !== "" && chosenLevel === undefined)
    warnings.add("Address", `${window.location.search.slice(1)} names no level of this game; here is level ${levelNumber}.`);
}

start().catch((error: unknown) => {
  stop(`The page could not start the game: ${error instanceof Error ? error.message : String(error)}`);
  throw error;
});
