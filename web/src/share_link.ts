// share_link.ts -- a link that holds a level and a script: the script compressed into the address's fragment
//
// "…/?level=N#level=N&script=DATA", DATA the script's UTF-8 bytes
// compressed by the browser (raw deflate) and written in base64url. The
// fragment never goes to a server: the link works from any static host, or
// from a file saved on the disk.

export interface SharedScript {
  levelNumber: number;
  script: string;
}

async function streamed(bytes: Uint8Array, transform: CompressionStream | DecompressionStream): Promise<Uint8Array> {
  const stream = new Blob([bytes as BlobPart]).stream().pipeThrough(transform);
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

function base64url(bytes: Uint8Array): string {
  let binary = "";
  for (const byte of bytes) binary += String.fromCharCode(byte);
  return btoa(binary).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
}

function fromBase64url(text: string): Uint8Array {
  const binary = atob(text.replace(/-/g, "+").replace(/_/g, "/"));
  return Uint8Array.from(binary, (character) => character.charCodeAt(0));
}

export async function shareLink(address: string, shared: SharedScript): Promise<string> {
  const data = base64url(await streamed(new TextEncoder().encode(shared.script), new CompressionStream("deflate-raw")));
  const link = new URL(address);
  link.search = `?level=${shared.levelNumber}`;
  link.hash = `level=${shared.levelNumber}&script=${data}`;
  return link.toString();
}

// The level and script of a fragment made by shareLink; undefined when the
// fragment holds none. A damaged one throws.
export async function sharedScript(fragment: string): Promise<SharedScript | undefined> {
  const fields = new URLSearchParams(fragment.replace(/^#/, ""));
  const level = fields.get("level");
  const data = fields.get("script");
  if (level === null || data === null || !/^[0-9]+$/.test(level)) return undefined;
  const bytes = await streamed(fromBase64url(data), new DecompressionStream("deflate-raw"));
  return { levelNumber: Number(level), script: new TextDecoder("utf-8", { fatal: true }).decode(bytes) };
}
