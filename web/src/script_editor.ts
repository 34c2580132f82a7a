// script_editor.ts -- the script editor: the player's script, its Run button and Ctrl+Enter
//
// A plain text area. Run (or Ctrl+Enter in the editor) does what the space
// bar does in the game: the editor's text becomes the script and the race
// restarts with it. What runs it is the caller's `run`.

export class ScriptEditor {
  constructor(private readonly textArea: HTMLTextAreaElement, runButton: HTMLButtonElement, run: () => void) {
    runButton.addEventListener("click", run);
    textArea.addEventListener("keydown", (event) => {
      if (event.key === "Enter" && (event.ctrlKey || event.metaKey)) {
        event.preventDefault();
        run();
      }
    });
  }

  get text(): string {
    return this.textArea.value;
  }

  set text(script: string) {
    this.textArea.value = script;
  }

  focus(): void {
    this.textArea.focus();
  }

  // Puts the cursor at the start of line `lineNumber` (counted from 1, as the
  // script loader counts: LF, CR LF and a lone CR each end a line) and shows it.
  showLine(lineNumber: number): void {
    const lineStarts = [0];
    const lineEnd = /\r\n|\r|\n/g;
    for (let end = lineEnd.exec(this.text); end; end = lineEnd.exec(this.text))
      lineStarts.push(end.index + end[0].length);
    const start = lineStarts[Math.min(lineNumber, lineStarts.length) - 1] ?? 0;
    this.textArea.focus();
    this.textArea.setSelectionRange(start, start);
    const lineHeightPx = parseFloat(getComputedStyle(this.textArea).lineHeight) || 16;
    this.textArea.scrollTop = Math.max(0, (lineNumber - 3) * lineHeightPx);
  }
}
