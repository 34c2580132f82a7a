// main.ts -- the page's start: the level and script to play, their files into the game, the race, and the parts wired together
//
// Everything the race needs is fetched at once, while the WebAssembly
// module loads: the level list, the level's data files and its example
// script. The editor holds the player's saved script for the level, or the
// example, or the script of a shared link (asking first before it replaces a
// saved one that differs). The script the race reads is the file
// levelNN.txt in the module's file system (the name the race shows in its
// corner); Run writes the editor's text there and presses space for the
// player. Each script's run is also worked out at once by the simulator in
// the same module: its events are shown at their lines as the race reaches
// them, and its path on the layer over the track.

import { missingFeatures, unsupportedText } from "./browser_support.js";
import { confirmInPage } from "./confirm_dialog.js";
import { takeKeys } from "./game_canvas.js";
import { Game, type GameEvents, type RunDetails } from "./game_module.js";
import { examplePath, fetchBytes, fetchText, levelDigits, raceDataPaths } from "./level_files.js";
import { levelFromAddress, showBestRun, showLevelPicker, type LevelName, type TargetsFile } from "./level_picker.js";
import { bestRun, offerFinish, savedScript, saveScript } from "./progress.js";
import { RunReportView } from "./run_report_view.js";
import { downloadScript, openScripts } from "./script_files.js";
import { ScriptEditor } from "./script_editor.js";
import { SDLK_SPACE } from "./sdl_keys.js";
import { shareLink, sharedScript, type SharedScript } from "./share_link.js";
import { TrackLayer } from "./track_layer.js";
import { WarningList } from "./warning_list.js";

function element<T extends HTMLElement>(id: string, type: { new (): T }): T {
  const found = document.getElementById(id);
  if (!(found instanceof type)) throw new Error(`the page has no ${type.name} #${id}`);
  return found;
}

const canvas = element("game", HTMLCanvasElement);
const report = element("report", HTMLPreElement);
const status = element("status", HTMLParagraphElement);
const confirmDialog = element("confirm", HTMLDialogElement);
const layerSwitches = {
  shown: element("layer", HTMLInputElement),
  grid: element("layer-grid", HTMLInputElement),
  previousRun: element("layer-previous", HTMLInputElement),
};

function stop(message: string): void {
  status.textContent = message;
  status.hidden = false;
  document.body.classList.add("stopped");
}

// The race and everything beside it, once the game's module has loaded.
class Race {
  private details: RunDetails | undefined;
  private raceRunning = false;
  readonly warnings: WarningList;
  readonly editor: ScriptEditor;
  readonly reportView: RunReportView;
  readonly layer: TrackLayer;

  constructor(readonly game: Game, readonly levelNumber: number, readonly scriptPath: string,
              readonly example: string, script: string) {
    this.layer = new TrackLayer(element("track-layer", HTMLCanvasElement), () => game.gridLayer(), layerChoices());
    this.reportView = new RunReportView({
      showEvents: (events) => this.editor.showEvents(events),
      resultLine: element("result", HTMLParagraphElement),
      targetLine: element("target", HTMLParagraphElement),
      lineState: element("line-state", HTMLParagraphElement),
      timeText: (ms) => game.runTimeText(ms),
      carAt: (place) => this.layer.showCar(place),
    });
    this.editor = new ScriptEditor({
      host: element("script", HTMLDivElement),
      runButton: element("run", HTMLButtonElement),
      commandWords: game.commandKeywords(),
      messagesOf: (text) => game.scriptMessages(text),
      run: () => this.run(),
      changed: (text) => saveScript(levelNumber, text, example),
      lineChosen: (line) => this.reportView.chooseLine(line),
    }, script);
    this.warnings = new WarningList(element("warnings", HTMLUListElement), (line) => this.editor.showLine(line));
    game.writeFile(scriptPath, script);
  }

  // Works out the run of the script file the race is about to read.
  simulate(): void {
    this.details = this.game.runDetails(this.scriptPath);
    report.textContent = this.details.report_text;
    this.reportView.newRun(this.details);
    this.reportView.chooseLine(this.editor.chosenLine());
    this.layer.addRun(this.game.runLayer());
  }

  // What space does in the game, for the editor's text.
  run(): void {
    if (!this.raceRunning) return;
    this.game.writeFile(this.scriptPath, this.editor.text);
    this.simulate();
    this.game.pressKey(SDLK_SPACE);
  }

  start(): void {
    this.game.startRace(this.levelNumber, this.scriptPath);
    this.raceRunning = true;
    this.simulate();
    const followRace = () => {
      if (!this.raceRunning) return;
      this.reportView.raceAt(this.game.raceTimeMs());
      requestAnimationFrame(followRace);
    };
    requestAnimationFrame(followRace);
  }

  stopped(): void {
    this.raceRunning = false;
  }

  // The race reached the goal: its time is the simulator's, kept if it is the level's best.
  finished(): void {
    this.reportView.raceFinished();
    if (this.details?.finished && this.details.time_ms !== null &&
        offerFinish(this.levelNumber, { time_ms: this.details.time_ms, target: this.details.target_reached }))
      showBest(this.levelNumber, (ms) => this.game.runTimeText(ms));
  }
}

function layerChoices() {
  return { shown: layerSwitches.shown.checked, grid: layerSwitches.grid.checked,
           previousRun: layerSwitches.previousRun.checked };
}

function showBest(levelNumber: number, runTimeText: (ms: number) => string): void {
  showBestRun(element("level", HTMLSelectElement), levelNumber, bestRun(levelNumber), runTimeText);
}

let race: Race | undefined;

const events: GameEvents = {
  warning: (caption, message) => race?.warnings.add(caption, message),
  stopped: (caption, message) => {
    race?.stopped();
    race?.warnings.add(caption, message);
    stop("The game stopped after the error above. Reload the page to start again.");
  },
  runStarted: () => {
    race?.warnings.clear();
    race?.reportView.raceStarted();
  },
  rejectedLine: (lineNumber, caption, message) => race?.warnings.addLine(lineNumber, caption, message),
  runFinished: () => race?.finished(),
  firstFrame: () => {
    performance.mark("zambrello-first-frame");
    document.body.classList.add("racing");
  },
};

// The script of a shared link in the address, if there is one; a damaged link is said and ignored.
async function linkedScript(warn: (message: string) => void): Promise<SharedScript | undefined> {
  try {
    return await sharedScript(window.location.hash);
  } catch {
    warn("The link's script cannot be read: the address was cut short or changed.");
    return undefined;
  }
}

// The script the editor starts with: the link's, the saved one, or the example.
async function startingScript(levelNumber: number, example: string, linked: SharedScript | undefined): Promise<string> {
  const saved = savedScript(levelNumber);
  if (linked === undefined || linked.levelNumber !== levelNumber) return saved ?? example;
  if (saved !== undefined && saved !== linked.script &&
      !await confirmInPage(confirmDialog, `This link holds a script for level ${levelNumber} that differs from the one ` +
                           "you saved for it. Replace your script with the link's?", "Use the link's script",
                           "Keep my script"))
    return saved;
  saveScript(levelNumber, linked.script, example);
  return linked.script;
}

function wireControls(current: Race): void {
  const { editor, levelNumber, scriptPath, example } = current;
  for (const box of Object.values(layerSwitches))
    box.addEventListener("change", () => current.layer.choose(layerChoices()));
  element("show-all", HTMLInputElement).addEventListener("change", (event) =>
    current.reportView.setShowAll((event.target as HTMLInputElement).checked));
  element("download", HTMLButtonElement).addEventListener("click", () => downloadScript(editor.text, scriptPath));
  const openFile = element("open-file", HTMLInputElement);
  element("open", HTMLButtonElement).addEventListener("click", () => openFile.click());
  openScripts(openFile, (text) => {
    editor.text = text;
    editor.focus();
  });
  element("reset", HTMLButtonElement).addEventListener("click", async () => {
    if (editor.text === example) return;
    if (await confirmInPage(confirmDialog, `Put level ${levelNumber}'s example back in the editor? Your script for ` +
                            "this level is lost.", "Reset to the example", "Keep my script"))
      editor.text = example;
  });
  const share = element("share", HTMLParagraphElement);
  const shareField = element("share-link", HTMLInputElement);
  element("copy-link", HTMLButtonElement).addEventListener("click", async () => {
    const link = await shareLink(window.location.href, { levelNumber, script: editor.text });
    shareField.value = link;
    share.hidden = false;
    try {
      await navigator.clipboard.writeText(link);
      shareField.title = "Copied to the clipboard";
    } catch {
      // The browser keeps the clipboard to itself: the link is in the field, selected for copying by hand.
      shareField.title = "Copy this link";
      shareField.select();
    }
  });
}

async function start(): Promise<void> {
  const missing = missingFeatures();
  if (missing.length > 0) {
    stop(unsupportedText(missing));
    return;
  }
  const addressWarnings: string[] = [];
  const linked = await linkedScript((message) => addressWarnings.push(message));
  const levels = (await fetchText("levels.json").then(JSON.parse)) as LevelName[];
  const linkedLevel = linked && levels.some((level) => level.number === linked.levelNumber) ? linked.levelNumber : undefined;
  const chosenLevel = linkedLevel ?? levelFromAddress(window.location.search, levels);
  const levelNumber = chosenLevel ?? levels[0]!.number;
  const scriptPath = `level${levelDigits(levelNumber)}.txt`;

  const dataPaths = raceDataPaths(levelNumber);
  const [loaded, dataFiles, example] = await Promise.all([
    Game.load(canvas, events), Promise.all(dataPaths.map(fetchBytes)), fetchText(examplePath(levelNumber))]);
  dataPaths.forEach((path, i) => loaded.writeFile(path, dataFiles[i]!));

  const targets = JSON.parse(new TextDecoder().decode(dataFiles[dataPaths.indexOf("data/targets.json")])) as TargetsFile;
  const runTimeText = (ms: number) => loaded.runTimeText(ms);
  const picker = element("level", HTMLSelectElement);
  showLevelPicker(picker, levels, targets, levelNumber, runTimeText);
  for (const level of levels) showBest(level.number, runTimeText);
  // As the desktop game's window caption: the script's path, then the game's name.
  document.title = `${scriptPath} - Zambrello`;

  const script = await startingScript(levelNumber, example, linked);
  // The link has done its work; a reload plays the level with the script now saved.
  if (linked) history.replaceState(null, "", `?level=${levelNumber}`);

  if (!loaded.createContext()) {
    stop(unsupportedText(["WebGL"]));
    return;
  }
  const current = new Race(loaded, levelNumber, scriptPath, example, script);
  race = current;
  wireControls(current);
  takeKeys(canvas, (key) => loaded.pressKey(key), () => current.editor.focus());
  canvas.focus();
  try {
    current.start();
  } catch (error) {
    // A fatal error ends the game as exit(1) ends the desktop's: `stopped` has said why.
    if ((error as { name?: unknown } | null)?.name !== "ExitStatus") throw error;
  }
  for (const message of addressWarnings) current.warnings.add("Address", message);
  if (window.location.search !== "" && chosenLevel === undefined)
    current.warnings.add("Address", `${window.location.search.slice(1)} names no level of this game; here is level ${levelNumber}.`);
}

start().catch((error: unknown) => {
  stop(`The page could not start the game: ${error instanceof Error ? error.message : String(error)}`);
  throw error;
});
