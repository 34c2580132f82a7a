// sdl_keys.ts -- the browser's key codes as the SDL 1.2 key symbols the game queues
//
// The desktop game queues the key symbol of every key pressed: the key as
// the keyboard layout names it without shift, so "a" for A and a, "1" for
// 1 and !. The page goes by the physical key (KeyboardEvent.code) for the
// same reason. Only the space bar does anything in the game (it restarts the
// run), but every key takes its turn in the queue, one per step, as on the
// desktop. Keys the table does not know are queued as SDLK_UNKNOWN (0), as
// SDL queues them.

export const SDLK_UNKNOWN = 0;
export const SDLK_SPACE = 32;

// Keys whose symbol is not their character: SDL 1.2's numbers.
const namedKeys: Readonly<Record<string, number>> = {
  Backspace: 8, Tab: 9, Enter: 13, Pause: 19, Escape: 27, Space: SDLK_SPACE, Delete: 127,
  Numpad0: 256, Numpad1: 257, Numpad2: 258, Numpad3: 259, Numpad4: 260,
  Numpad5: 261, Numpad6: 262, Numpad7: 263, Numpad8: 264, Numpad9: 265,
  NumpadDecimal: 266, NumpadDivide: 267, NumpadMultiply: 268, NumpadSubtract: 269,
  NumpadAdd: 270, NumpadEnter: 271, NumpadEqual: 272,
  ArrowUp: 273, ArrowDown: 274, ArrowRight: 275, ArrowLeft: 276,
  Insert: 277, Home: 278, End: 279, PageUp: 280, PageDown: 281,
  NumLock: 300, CapsLock: 301, ScrollLock: 302,
  ShiftRight: 303, ShiftLeft: 304, ControlRight: 305, ControlLeft: 306, AltRight: 307, AltLeft: 308,
  MetaRight: 309, MetaLeft: 310, ContextMenu: 319, PrintScreen: 316,
};

// Keys that type a character: their symbol is that character's code.
const characterKeys: Readonly<Record<string, string>> = {
  Minus: "-", Equal: "=", BracketLeft: "[", BracketRight: "]", Backslash: "\\", Semicolon: ";",
  Quote: "'", Backquote: "`", Comma: ",", Period: ".", Slash: "/",
};

const firstFunctionKey = 282;  // SDLK_F1; F1 to F15 follow in order

export function sdlKeySymbol(code: string): number {
  const named = namedKeys[code];
  if (named !== undefined) return named;
  const character = characterKeys[code];
  if (character !== undefined) return character.charCodeAt(0);
  const letter = /^Key([A-Z])$/.exec(code);
  if (letter) return letter[1]!.toLowerCase().charCodeAt(0);
  const digit = /^Digit([0-9])$/.exec(code);
  if (digit) return digit[1]!.charCodeAt(0);
  const functionKey = /^F([0-9]+)$/.exec(code);
  if (functionKey) {
    const number = Number(functionKey[1]);
    if (number >= 1 && number <= 15) return firstFunctionKey + number - 1;
  }
  return SDLK_UNKNOWN;
}
