// run_report_view.ts -- the run's report beside the script: events at their lines as the race reaches them, the result, the car at a line
//
// Each script the page runs is also run at once by the simulator in the
// game's module, so the whole report is known when the race starts. The
// editor's gutter shows each event (checkpoint, wall series, finish, or where
// the car ended) at its line once the race on the canvas has reached its time,
// or all of them at once with "show all". Under the editor: the result and
// target lines as the simulator words them, once the race has finished (at
// once with "show all"), and the car's state at the command of the line the
// player looks at, as --verbose prints it.

import type { ReportEntry, RunDetails } from "./game_module.js";
import type { ShownEvent } from "./run_gutter.js";

export interface ReportParts {
  showEvents: (events: readonly ShownEvent[]) => void;
  resultLine: HTMLElement;
  targetLine: HTMLElement;
  lineState: HTMLElement;
  timeText: (ms: number) => string;
  // Where the car was at the chosen line's command; undefined for none.
  carAt: (place: { x: number; y: number } | undefined) => void;
}

// Sets the text only when it changes: a live region reads out every change.
function setText(element: HTMLElement, text: string): void {
  if (element.textContent !== text) element.textContent = text;
}

export class RunReportView {
  private details: RunDetails | undefined;
  private events: ShownEvent[] = [];
  private shownCount = -1;
  private raceTimeMs = 0;
  private showAll = false;
  private finished = false;

  constructor(private readonly parts: ReportParts) {}

  // The report of the run about to start.
  newRun(details: RunDetails): void {
    this.details = details;
    this.events = details.report.filter((entry) => entry.kind !== "command")
      .map((entry) => ({ entry, timeText: this.parts.timeText(entry.time_ms) }));
    this.raceStarted();
  }

  // The race (re)started: nothing of it reached yet.
  raceStarted(): void {
    this.raceTimeMs = 0;
    this.finished = false;
    this.shownCount = -1;
    this.update();
  }

  // The race on the canvas at its run time.
  raceAt(raceTimeMs: number): void {
    this.raceTimeMs = raceTimeMs;
    this.update();
  }

  raceFinished(): void {
    this.finished = true;
    this.update();
  }

  setShowAll(showAll: boolean): void {
    this.showAll = showAll;
    this.shownCount = -1;
    this.update();
  }

  // The car's state at line `lineNumber` of the run's script: each command the run applied there.
  chooseLine(lineNumber: number): void {
    const commands = this.details?.report.filter((entry) => entry.kind === "command" && entry.line === lineNumber) ?? [];
    setText(this.parts.lineState, commands.length === 0
      ? (this.details ? `Line ${lineNumber}: no command of the last run` : "")
      : commands.map((entry) => `Line ${lineNumber} at ${this.parts.timeText(entry.time_ms)} ${entry.text}`).join("\n"));
    const first: ReportEntry | undefined = commands[0];
    this.parts.carAt(first ? { x: first.x, y: first.y } : undefined);
  }

  private update(): void {
    const reached = this.showAll ? this.events.length
      : this.events.filter((event) => event.entry.time_ms <= this.raceTimeMs).length;
    if (reached !== this.shownCount) {
      this.shownCount = reached;
      this.parts.showEvents(this.events.slice(0, reached));
    }
    // A run that does not finish is over when the race reaches where the car ended.
    const over = this.finished || this.events.at(-1)?.entry.kind === "end" && reached === this.events.length;
    const resultShown = this.details !== undefined && (this.showAll || over);
    setText(this.parts.resultLine, resultShown ? this.details!.result_line : "");
    setText(this.parts.targetLine, resultShown ? this.details!.target_line : "");
  }
}
