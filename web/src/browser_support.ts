// browser_support.ts -- what the page needs of the browser (WebAssembly and WebGL), and saying what is missing
//
// The game runs as WebAssembly and draws with WebGL 1 on the canvas.
// Without either the page says why in place of the game, rather than
// leaving the canvas blank. A browser may have WebGL and still refuse a
// context (switched off, or no graphics driver it trusts): the caller
// reports that when the game's context cannot be made.

export function missingFeatures(): string[] {
  const missing: string[] = [];
  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") missing.push("WebAssembly");
  if (typeof WebGLRenderingContext === "undefined") missing.push("WebGL");
  return missing;
}

export function unsupportedText(missing: readonly string[]): string {
  return `This page needs ${missing.join(" and ")}, which this browser does not offer or has switched off. ` +
         "Zambrello plays in current Chromium and Firefox.";
}
