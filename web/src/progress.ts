// progress.ts -- the player's progress, kept in the browser's local storage: the script and the best run of each level
//
// Nothing leaves the browser. Each level keeps the player's script, once it
// differs from the level's example (the same text as the example keeps
// nothing, so "Reset to the example" forgets it), and the best finish: its
// time and the target it reached. A browser that refuses local storage (a
// private window may) still plays; it only forgets.

export interface BestRun {
  time_ms: number;
  target: string | null;  // "gold", "silver", "bronze", "record", or null for none
}

const key = (levelNumber: number, what: "script" | "best") => `zambrello.level${levelNumber}.${what}`;

function read(name: string): string | null {
  try {
    return window.localStorage.getItem(name);
  } catch {
    return null;
  }
}

function write(name: string, value: string | null): void {
  try {
    if (value === null) window.localStorage.removeItem(name);
    else window.localStorage.setItem(name, value);
  } catch {
    // Storage refused or full: the page goes on without keeping it.
  }
}

export function savedScript(levelNumber: number): string | undefined {
  return read(key(levelNumber, "script")) ?? undefined;
}

export function saveScript(levelNumber: number, script: string, example: string): void {
  write(key(levelNumber, "script"), script === example ? null : script);
}

export function bestRun(levelNumber: number): BestRun | undefined {
  const text = read(key(levelNumber, "best"));
  if (text === null) return undefined;
  try {
    const best = JSON.parse(text) as Partial<BestRun>;
    return typeof best.time_ms === "number" ? { time_ms: best.time_ms, target: best.target ?? null } : undefined;
  } catch {
    return undefined;
  }
}

// Keeps the finish if it beats the best so far; true when it does.
export function offerFinish(levelNumber: number, finish: BestRun): boolean {
  const best = bestRun(levelNumber);
  if (best !== undefined && best.time_ms <= finish.time_ms) return false;
  write(key(levelNumber, "best"), JSON.stringify(finish));
  return true;
}
