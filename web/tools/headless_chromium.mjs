// headless_chromium.mjs -- the built site served as tools/web.sh serves it, and Debian's Chromium started headless
//
// For the browser tests (tests/web/), the page benchmark (bench/web_page.mjs)
// and the README's screenshot (web/tools/screenshot.mjs). The site is served
// by Python's plain file server on a free port. Chromium is /usr/bin/chromium,
// driven by puppeteer-core (web/node_modules, installed by npm ci; it never
// downloads a browser), with a new empty profile and every background service
// off: this machine's network refuses their connections.

import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join } from "node:path";

const chromiumFlags = [
  "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
  "--disable-background-networking", "--disable-component-update", "--disable-sync",
  "--disable-default-apps", "--mute-audio",
  // WebGL without a GPU is SwiftShader's, which Chromium asks to be named.
  "--enable-unsafe-swiftshader",
];

const cleanups = [];

// Serves `siteDir` with `python3 -m http.server` on a free port; resolves to its address.
export async function serveSite(siteDir) {
  const server = spawn("/usr/bin/python3", ["-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", siteDir],
                       { stdio: ["ignore", "pipe", "pipe"] });
  cleanups.push(async () => {
    server.kill();
  });
  return new Promise((resolve, reject) => {
    let said = "";
    server.stdout.on("data", (data) => {
      said += data;
      const port = /port (\d+)/.exec(said);
      if (port) resolve(`http://127.0.0.1:${port[1]}/`);
    });
    server.on("exit", (code) => reject(new Error(`the file server ended with status ${code}`)));
  });
}

// Chromium with a page size of `width` x `height`.
export async function launchChromium(width = 1280, height = 900) {
  const puppeteer = createRequire(import.meta.url)("puppeteer-core");
  const profile = mkdtempSync(join(tmpdir(), "zambrello-chromium."));
  const browser = await puppeteer.launch({
    executablePath: "/usr/bin/chromium", userDataDir: profile, headless: true, args: chromiumFlags,
    defaultViewport: { width, height },
  });
  cleanups.push(async () => {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  });
  return browser;
}

// Closes the browsers and stops the servers started here, the last first.
export async function closeAll() {
  while (cleanups.length > 0) await cleanups.pop()();
}
