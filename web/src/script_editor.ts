// script_editor.ts -- the script editor: the player's script in CodeMirror, its Run button and Ctrl+Enter
//
// Line numbers, undo, search and the usual keys, the script language's
// highlighting, the loader's messages at their lines as the player types
// (the same C++ loader, `messagesOf`), and the gutter of the last run's
// events. Run (or Ctrl+Enter in the editor) does what the space bar does in
// the game: the editor's text becomes the script and the race restarts with
// it; what runs it is the caller's `run`. Tab is left to the page, so that
// it moves the focus on as everywhere: to Run, or back to the game with
// Shift+Tab. The line the player looks at, the pointer's or the cursor's,
// whichever moved last, is told to `lineChosen`, for the car's state there.

import { defaultKeymap, history, historyKeymap } from "@codemirror/commands";
import { EditorState, type Extension } from "@codemirror/state";
import { linter, lintGutter, type Diagnostic } from "@codemirror/lint";
import { highlightSelectionMatches, search, searchKeymap } from "@codemirror/search";
import {
  drawSelection, EditorView, highlightActiveLine, highlightActiveLineGutter, keymap, lineNumbers,
} from "@codemirror/view";
import type { ScriptMessage } from "./game_module.js";
import { runGutter, showEvents, type ShownEvent } from "./run_gutter.js";
import { scriptLanguage } from "./script_language.js";

export interface EditorParts {
  host: HTMLElement;
  runButton: HTMLButtonElement;
  commandWords: readonly string[];
  messagesOf: (text: string) => ScriptMessage[];
  run: () => void;
  changed: (text: string) => void;
  lineChosen: (lineNumber: number) => void;
}

function loaderDiagnostics(view: EditorView, messagesOf: (text: string) => ScriptMessage[]): Diagnostic[] {
  const doc = view.state.doc;
  return messagesOf(doc.toString()).filter((message) => message.line <= doc.lines).map((message) => {
    const line = doc.line(message.line);
    return { from: line.from, to: line.to, severity: message.caption === "Error" ? "error" : "warning",
             source: message.caption, message: message.message };
  });
}

export class ScriptEditor {
  private readonly view: EditorView;
  private pointerLine: number | undefined;

  constructor(private readonly parts: EditorParts, text: string) {
    parts.runButton.addEventListener("click", parts.run);
    const extensions: Extension[] = [
      lineNumbers(), highlightActiveLineGutter(), lintGutter(), runGutter(), history(), drawSelection(),
      highlightActiveLine(), highlightSelectionMatches(), search({ top: true }),
      keymap.of([
        { key: "Mod-Enter", run: () => { parts.run(); return true; } },
        ...defaultKeymap, ...historyKeymap, ...searchKeymap,
      ]),
      scriptLanguage(parts.commandWords),
      linter((view) => loaderDiagnostics(view, parts.messagesOf), { delay: 200 }),
      EditorView.contentAttributes.of({ "aria-label": "Driving script", spellcheck: "false", autocapitalize: "off" }),
      EditorView.updateListener.of((update) => {
        if (update.docChanged) parts.changed(update.state.doc.toString());
        // The cursor moved: its line is the one looked at until the pointer moves again.
        if (update.selectionSet) this.pointerLine = undefined;
        if (update.docChanged || update.selectionSet) this.tellLine();
      }),
      EditorView.domEventHandlers({
        mousemove: (event, view) => {
          const position = view.posAtCoords({ x: event.clientX, y: event.clientY });
          this.pointAt(position === null ? undefined : view.state.doc.lineAt(position).number);
        },
        mouseleave: () => this.pointAt(undefined),
      }),
    ];
    this.view = new EditorView({ parent: parts.host, state: EditorState.create({ doc: text, extensions }) });
  }

  get text(): string {
    return this.view.state.doc.toString();
  }

  // Replaces the whole text, as one change that undo takes back.
  set text(script: string) {
    this.view.dispatch({ changes: { from: 0, to: this.view.state.doc.length, insert: script } });
  }

  focus(): void {
    this.view.focus();
  }

  // Puts the cursor at the start of line `lineNumber` (counted from 1, as the
  // script loader counts) and shows it.
  showLine(lineNumber: number): void {
    const line = this.view.state.doc.line(Math.min(Math.max(lineNumber, 1), this.view.state.doc.lines));
    this.view.dispatch({ selection: { anchor: line.from }, scrollIntoView: true });
    this.view.focus();
  }

  showEvents(events: readonly ShownEvent[]): void {
    showEvents(this.view, events);
  }

  // The line the player looks at: the pointer's or the cursor's, whichever moved last.
  chosenLine(): number {
    return this.pointerLine ?? this.view.state.doc.lineAt(this.view.state.selection.main.head).number;
  }

  private pointAt(lineNumber: number | undefined): void {
    if (lineNumber === this.pointerLine) return;
    this.pointerLine = lineNumber;
    this.tellLine();
  }

  private tellLine(): void {
    this.parts.lineChosen(this.chosenLine());
  }
}
