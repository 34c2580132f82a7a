// level_files.ts -- the files a race reads, fetched from the site: the level's, the car's, the font's, the example script
//
// The site holds the game's data folder and the example scripts as they
// are in the repository; only the files of the level being played are
// fetched. They keep their paths, so the game reads data/levelNNimage.jpg
// just as the desktop game reads it under its working folder.

// "01" for 1: the two digits of the game's file names.
export function levelDigits(levelNumber: number): string {
  return String(levelNumber).padStart(2, "0");
}

// The paths of the data files a race on the level reads.
export function raceDataPaths(levelNumber: number): string[] {
  const digits = levelDigits(levelNumber);
  return [`data/level${digits}image.jpg`, `data/level${digits}mask.png`, "data/vehicle.png", "data/font.png",
          "data/targets.json"];
}

export function examplePath(levelNumber: number): string {
  return `examples/level${levelDigits(levelNumber)}.txt`;
}

async function fetchOk(path: string): Promise<Response> {
  const response = await fetch(path);
  if (!response.ok) throw new Error(`cannot load ${path}: ${response.status} ${response.statusText}`);
  return response;
}

export async function fetchBytes(path: string): Promise<Uint8Array> {
  return new Uint8Array(await (await fetchOk(path)).arrayBuffer());
}

export async function fetchText(path: string): Promise<string> {
  return (await fetchOk(path)).text();
}
