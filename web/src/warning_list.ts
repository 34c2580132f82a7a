// warning_list.ts -- the warning box's messages, listed beside the script editor
//
// The desktop game shows each message in a modal box and the race goes on
// once it is closed; here the messages stay in a list and the race goes on
// at once. A message about a skipped script line says which line (the
// desktop's box does not); choosing it puts the editor's cursor there. The
// list holds the current run's messages: a new run clears it.

export class WarningList {
  constructor(private readonly list: HTMLUListElement, private readonly showLine: (lineNumber: number) => void) {}

  clear(): void {
    this.list.replaceChildren();
  }

  // A message of the warning box: "CAPTION: MESSAGE".
  add(caption: string, message: string): void {
    this.append(`${caption}: ${message}`);
  }

  // A skipped script line: "Line N: MESSAGE", which leads to the line.
  addLine(lineNumber: number, caption: string, message: string): void {
    const link = document.createElement("button");
    link.type = "button";
    link.className = "line";
    link.textContent = `Line ${lineNumber}`;
    link.title = `Go to line ${lineNumber} in the script`;
    link.addEventListener("click", () => this.showLine(lineNumber));
    const item = this.append(`: ${message}`);
    item.dataset["caption"] = caption;
    item.prepend(link);
  }

  private append(text: string): HTMLLIElement {
    const item = document.createElement("li");
    item.textContent = text;
    this.list.append(item);
    return item;
  }
}
