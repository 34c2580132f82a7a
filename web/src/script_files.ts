// script_files.ts -- the script in and out as a file: downloaded as levelNN.txt, opened from the disk
//
// The files are plain text, the same as the desktop game and zambrello-sim
// read: the download is the editor's text as UTF-8.

export function downloadScript(script: string, fileName: string): void {
  const address = URL.createObjectURL(new Blob([script], { type: "text/plain" }));
  const link = document.createElement("a");
  link.href = address;
  link.download = fileName;
  link.click();
  // After the click has handed the file to the browser.
  setTimeout(() => URL.revokeObjectURL(address), 0);
}

// Calls `opened` with the text of each file the player chooses with the input.
export function openScripts(input: HTMLInputElement, opened: (text: string, fileName: string) => void): void {
  input.addEventListener("change", async () => {
    const file = input.files?.[0];
    if (!file) return;
    opened(await file.text(), file.name);
    // Choosing the same file again opens it again.
    input.value = "";
  });
}
