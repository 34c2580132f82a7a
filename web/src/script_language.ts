// script_language.ts -- the driving script language for the editor: its highlighting, as the loader reads a line
//
// The loader (vehicle/driving_script.cpp) reads one command per line: "#"
// in the first column makes the line a comment; otherwise the line's first
// word is the command, which must be one the loader knows, letter case
// included ("wait" takes a whole number of ms next); the words after it are
// ignored. The command words come from the loader itself, through the game's
// module, so the highlighting never disagrees with it.

import { HighlightStyle, StreamLanguage, syntaxHighlighting, type StreamParser } from "@codemirror/language";
import type { Extension } from "@codemirror/state";
import { tags } from "@lezer/highlight";

interface LineState {
  wordsSeen: number;  // on the line so far
}

function scriptParser(commandWords: ReadonlySet<string>): StreamParser<LineState> {
  return {
    name: "zambrello-script",
    startState: () => ({ wordsSeen: 0 }),
    token(stream, state) {
      if (stream.sol()) {
        state.wordsSeen = 0;
        if (stream.peek() === "#") {
          stream.skipToEnd();
          return "comment";
        }
      }
      if (stream.eatSpace()) return null;
      const word = stream.match(/^[^ \t]+/) as RegExpMatchArray | null;
      if (!word) {
        stream.next();
        return null;
      }
      state.wordsSeen += 1;
      if (state.wordsSeen === 1) return commandWords.has(word[0]) ? "keyword" : "invalid";
      if (state.wordsSeen === 2 && /^[0-9]+$/.test(word[0])) return "number";
      // Ignored by the loader.
      return "meta";
    },
    languageData: { commentTokens: { line: "#" } },
  };
}

const scriptColours = HighlightStyle.define([
  { tag: tags.keyword, color: "#1a5fb4", fontWeight: "bold" },
  { tag: tags.number, color: "#9c4f00" },
  { tag: tags.comment, color: "#5e6b5e", fontStyle: "italic" },
  { tag: tags.invalid, color: "#c01c28", textDecoration: "underline wavy" },
  { tag: tags.meta, color: "#77767b" },
]);

export function scriptLanguage(commandWords: readonly string[]): Extension {
  return [StreamLanguage.define(scriptParser(new Set(commandWords))), syntaxHighlighting(scriptColours)];
}
