// run_gutter.ts -- the editor's gutter of run events: each checkpoint, wall series, finish or end at its script line
//
// The events are the simulator's (web/zambrello_web.cpp), each at the line
// that was in force when it happened; an event before any command ran sits
// at line 1. The caller says which of them to show: those the race on the
// canvas has reached, or all. A marker shows the line's first event in short,
// its time (without the minutes under a minute) and a sign of its kind, and
// holds every event of the line in full, as the simulator's report words
// them, for the pointer and for screen readers.
// Markers move with the text as the player edits it.

import { RangeSet, StateEffect, StateField, type Extension } from "@codemirror/state";
import { EditorView, GutterMarker, gutter } from "@codemirror/view";
import type { ReportEntry } from "./game_module.js";

// An event of the run, with its time as the race's clock shows it.
export interface ShownEvent {
  entry: ReportEntry;
  timeText: string;
}

// The kind of event, as the marker's class names it, and its sign in the gutter.
function kindOf(entry: ReportEntry): { name: string; sign: string } {
  if (entry.kind === "end") return { name: "end", sign: "\u25a0" };                  // a square: the car stopped here
  const checkpoint = /^checkpoint ([0-9]+)/.exec(entry.text);
  if (checkpoint) return { name: "checkpoint", sign: `\u25c6${checkpoint[1]}` };    // a diamond and its number
  if (entry.text.startsWith("wall")) return { name: "wall", sign: "\u2716" };        // a cross, as on the picture
  return { name: "finished", sign: "\u2691" };                                      // a flag
}

class EventsMarker extends GutterMarker {
  constructor(readonly events: readonly ShownEvent[]) {
    super();
  }

  override eq(other: GutterMarker): boolean {
    return other instanceof EventsMarker && other.events.length === this.events.length &&
      other.events.every((event, i) => event.entry === this.events[i]!.entry);
  }

  override toDOM(): Node {
    const marker = document.createElement("span");
    const first = this.events[0]!;
    const kind = kindOf(first.entry);
    marker.className = `run-event run-event-${kind.name}`;
    marker.textContent = `${first.timeText.replace(/^00:/, "")} ${kind.sign}${this.events.length > 1 ? ` +${this.events.length - 1}` : ""}`;
    // Every event of the line, a line each: "MM:SS.hh WHAT".
    marker.title = this.events.map((event) => `${event.timeText} ${event.entry.text}`).join("\n");
    marker.setAttribute("aria-label", marker.title);
    return marker;
  }
}

const setEvents = StateEffect.define<readonly ShownEvent[]>();

const eventMarkers = StateField.define<RangeSet<EventsMarker>>({
  create: () => RangeSet.empty,
  update(markers, transaction) {
    for (const effect of transaction.effects) {
      if (!effect.is(setEvents)) continue;
      const byLine = new Map<number, ShownEvent[]>();
      for (const event of effect.value) {
        const line = Math.min(Math.max(event.entry.line, 1), transaction.state.doc.lines);
        byLine.set(line, [...(byLine.get(line) ?? []), event]);
      }
      return RangeSet.of([...byLine.entries()].sort(([a], [b]) => a - b)
        .map(([line, events]) => new EventsMarker(events).range(transaction.state.doc.line(line).from)));
    }
    return markers.map(transaction.changes);
  },
});

export function runGutter(): Extension {
  return [eventMarkers, gutter({
    class: "cm-run-events",
    markers: (view) => view.state.field(eventMarkers),
  })];
}

// Shows these events, in run order, in place of those shown.
export function showEvents(view: EditorView, events: readonly ShownEvent[]): void {
  view.dispatch({ effects: setEvents.of(events) });
}
