// game_canvas.ts -- the game's canvas: the keys it takes while it has the focus
//
// On the desktop every key pressed in the game's window is queued and Escape
// ends the game. Here the canvas takes the keys while it has the focus and
// hands them to the game; the page cannot close itself, so Escape hands the
// focus back to the script editor instead, and Tab moves the focus on as
// everywhere in a page. Held keys do not repeat: the desktop game never
// turns key repeat on.

import { sdlKeySymbol } from "./sdl_keys.js";

export function takeKeys(canvas: HTMLCanvasElement, pressKey: (keySymbol: number) => void,
                         leaveCanvas: () => void): void {
  canvas.addEventListener("keydown", (event) => {
    if (event.code === "Tab") return;
    // The key is the game's: no scrolling on space, no shortcut of the page.
    event.preventDefault();
    if (event.code === "Escape") {
      leaveCanvas();
      return;
    }
    if (!event.repeat) pressKey(sdlKeySymbol(event.code));
  });
  // A click on the game gives it the keys, as a click on its window does.
  canvas.addEventListener("pointerdown", () => canvas.focus());
}
