// level_picker.ts -- the shipped levels, each with its name and target times, and the picker that opens one
//
// The names come from levels.json, which the site's build writes from the
// level descriptions (levels/levelNN.toml), the target times from the
// game's own data/targets.json, the player's best run on each from the
// browser's storage (progress.ts). A level is opened by its address,
// ?level=N, so a link opens it too.

import type { BestRun } from "./progress.js";

export interface LevelName {
  number: number;
  name: string;
}

export interface TargetTimes {
  bronze_ms: number;
  silver_ms: number;
  gold_ms: number;
}

// data/targets.json: {"levels": {"1": {"bronze_ms": ..., "silver_ms": ..., "gold_ms": ...}, ...}}
export type TargetsFile = { levels: Record<string, TargetTimes> };

// The level that ?level=N names, or undefined when the address names none;
// a number that is no shipped level gives undefined too.
export function levelFromAddress(search: string, levels: readonly LevelName[]): number | undefined {
  const text = new URLSearchParams(search).get("level");
  if (text === null || !/^[0-9]+$/.test(text)) return undefined;
  const number = Number(text);
  return levels.some((level) => level.number === number) ? number : undefined;
}

export function targetsText(targets: TargetTimes | undefined, runTimeText: (ms: number) => string): string {
  if (!targets) return "no target times";
  return `bronze ${runTimeText(targets.bronze_ms)}, silver ${runTimeText(targets.silver_ms)}, ` +
         `gold ${runTimeText(targets.gold_ms)}`;
}

// Fills the picker with every level, "N. NAME: bronze MM:SS.hh, silver ...,
// gold ...", the current one chosen; choosing another opens its address.
export function showLevelPicker(select: HTMLSelectElement, levels: readonly LevelName[], targets: TargetsFile,
                                currentLevel: number, runTimeText: (ms: number) => string): void {
  select.replaceChildren(...levels.map((level) => {
    const option = document.createElement("option");
    option.value = String(level.number);
    option.textContent = `${level.number}. ${level.name}: ${targetsText(targets.levels[String(level.number)], runTimeText)}`;
    option.dataset["level"] = option.textContent;
    option.selected = level.number === currentLevel;
    return option;
  }));
  select.addEventListener("change", () => {
    const address = new URL(window.location.href);
    address.searchParams.set("level", select.value);
    window.location.assign(address.toString());
  });
}

// Adds the player's best run on the level to its entry: "... (your best: MM:SS.hh, gold)".
export function showBestRun(select: HTMLSelectElement, levelNumber: number, best: BestRun | undefined,
                            runTimeText: (ms: number) => string): void {
  const option = select.querySelector<HTMLOptionElement>(`option[value="${levelNumber}"]`);
  if (!option || !best) return;
  option.textContent = `${option.dataset["level"] ?? ""} (your best: ${runTimeText(best.time_ms)}` +
    `${best.target ? `, ${best.target}` : ""})`;
}
