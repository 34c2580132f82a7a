// game_module.ts -- the game's WebAssembly module: loading it, its files, and the calls across the boundary
//
// The C++ side of every call here is web/zambrello_web.cpp, the one file
// that holds the boundary. The module is built by the WebAssembly compiler
// as zambrello.js (a factory, createZambrello, loaded by index.html) and
// zambrello.wasm. The game reads its files from the module's own file
// system: the page puts the level's data files and the player's script
// there. The C++ side calls back the page through `zambrelloPage`.

// What the game tells the page.
export interface GameEvents {
  // A message the desktop game shows in its warning box.
  warning(caption: string, message: string): void;
  // The game ended after a fatal error, as the desktop game exits with status 1.
  stopped(caption: string, message: string): void;
  // A run started: the first, or one that space or Run restarted.
  runStarted(): void;
  // A line of the new run's script that the loader skipped, with its message.
  rejectedLine(lineNumber: number, caption: string, message: string): void;
  // The car reached the goal: the simulator's result line.
  runFinished(resultLine: string): void;
  // The race's first frame is on the canvas.
  firstFrame(): void;
}

// A message of the loader about a script line it skips.
export interface ScriptMessage {
  line: number;
  caption: string;
  message: string;
}

// A line of `zambrello-sim --verbose`'s report before its target and result lines.
export interface ReportEntry {
  kind: "command" | "event" | "end";
  line: number;  // the script line in force, 0 before any command ran
  time_ms: number;
  text: string;  // "checkpoint 2", "runs right: car at (577, 160), heading 0.0 degrees, speed 1.98"
  x: number;     // where the car was
  y: number;
}

// A run as `zambrello-sim --json` prints it, with the lines of its report (web/zambrello_web.cpp).
export interface RunDetails {
  finished: boolean;
  time_ms: number | null;
  target_reached: string | null;
  errors: { line: number; message: string }[];
  report: ReportEntry[];
  report_text: string;
  target_line: string;
  result_line: string;
}

// The module as the WebAssembly compiler's runtime makes it; only what is used here.
interface EmscriptenModule {
  FS: {
    mkdirTree(path: string): void;
    writeFile(path: string, data: string | Uint8Array): void;
  };
  ccall(name: string, returnType: "number" | "string" | null, argTypes: string[], args: unknown[]): unknown;
  HEAPU8: Uint8Array;
  createContext(canvas: HTMLCanvasElement, useWebGL: boolean, setInModule: boolean,
                attributes: WebGLContextAttributes): WebGLRenderingContext | null;
}

interface ModuleOptions {
  canvas: HTMLCanvasElement;
  zambrelloPage: GameEvents;
  printErr(text: string): void;
}

declare global {
  // Defined by zambrello.js.
  function createZambrello(options: ModuleOptions): Promise<EmscriptenModule>;
}

export class Game {
  private constructor(private readonly module: EmscriptenModule, readonly canvas: HTMLCanvasElement) {}

  static async load(canvas: HTMLCanvasElement, events: GameEvents): Promise<Game> {
    const module = await createZambrello({
      canvas,
      zambrelloPage: events,
      // The runtime's notes on the OpenGL emulation, and anything the C++ writes on stderr.
      printErr: (text) => console.warn(text),
    });
    return new Game(module, canvas);
  }

  writeFile(path: string, data: string | Uint8Array): void {
    const folder = path.lastIndexOf("/");
    if (folder > 0) this.module.FS.mkdirTree(path.slice(0, folder));
    this.module.FS.writeFile(path, data);
  }

  // Makes the canvas's WebGL context, which the game draws on; false without WebGL.
  createContext(): boolean {
    // The drawing buffer is kept after each frame, so the canvas can be read back (a screenshot, a test).
    const attributes: WebGLContextAttributes = { alpha: false, antialias: false, depth: true, preserveDrawingBuffer: true };
    return this.module.createContext(this.canvas, true, true, attributes) !== null;
  }

  // Starts the level with the script file at `scriptPath`, read again at every restart. Once only.
  startRace(levelNumber: number, scriptPath: string): void {
    this.module.ccall("zambrelloStartRace", null, ["number", "string"], [levelNumber, scriptPath]);
  }

  // Queues an SDL 1.2 key symbol, as the desktop's event filter does.
  pressKey(keySymbol: number): void {
    this.module.ccall("zambrelloPressKey", null, ["number"], [keySymbol]);
  }

  // The simulator's run of the script file at `scriptPath` on the race's level, worked out at once.
  runDetails(scriptPath: string): RunDetails {
    return JSON.parse(this.module.ccall("zambrelloRunDetails", "string", ["string"], [scriptPath]) as string) as RunDetails;
  }

  // The last runDetails' run drawn as `zambrello-sim --picture` draws it, on a transparent layer the level's size.
  runLayer(): ImageData {
    return this.layer("zambrelloRunLayer");
  }

  // The coordinate grid of `zambrello-sim --picture --grid`, on a transparent layer the level's size.
  gridLayer(): ImageData {
    return this.layer("zambrelloGridLayer");
  }

  // The race's run time at its last step, in ms.
  raceTimeMs(): number {
    return this.module.ccall("zambrelloRaceTimeMs", "number", [], []) as number;
  }

  // What the loader says about the script text's skipped lines, in line order.
  scriptMessages(scriptText: string): ScriptMessage[] {
    return JSON.parse(this.module.ccall("zambrelloScriptMessages", "string", ["string"], [scriptText]) as string) as ScriptMessage[];
  }

  // The first words of the script language's commands.
  commandKeywords(): string[] {
    return JSON.parse(this.module.ccall("zambrelloCommandKeywords", "string", [], []) as string) as string[];
  }

  private layer(name: string): ImageData {
    const width = this.module.ccall("zambrelloLayerWidth", "number", [], []) as number;
    const height = this.module.ccall("zambrelloLayerHeight", "number", [], []) as number;
    const address = this.module.ccall(name, "number", [], []) as number;
    // A copy: the module's memory may move when it grows.
    return new ImageData(new Uint8ClampedArray(this.module.HEAPU8.subarray(address, address + width * height * 4)), width, height);
  }

  // A run time as the game's clock shows it: MM:SS.hh.
  runTimeText(runTimeMs: number): string {
    return this.module.ccall("zambrelloRunTimeText", "string", ["number"], [runTimeMs]) as string;
  }
}
