// web_page.mjs -- the page's figures in headless Chromium: time to the race's first frame, bytes sent gzip'ed, CPU while racing
//
//   node bench/web_page.mjs WEB_BUILD_DIR [LOADS] [SECONDS]
//
// Serves WEB_BUILD_DIR/site as tools/web.sh does and opens level 1 LOADS
// times (default 5) in a new tab with the browser's cache off, each time
// from the start of the navigation to the page's mark of the race's first
// frame on the canvas (its performance entry "zambrello-first-frame").
// Bytes: every file one visit loads, and the whole site, each compressed
// with gzip at level 9 as a server that compresses would send it. CPU: over
// SECONDS (default 10) of a race, the CPU time of all of Chromium's processes
// (the page's, the browser's, and the GPU process's, which draws WebGL in
// software here), and the page's main thread's busy time from Chromium's
// own metrics, each as a share of one core, and the frames drawn a second.

import { readdirSync, readFileSync, statSync } from "node:fs";
import { join, relative } from "node:path";
import { gzipSync } from "node:zlib";
import { closeAll, launchChromium, serveSite } from "../web/tools/headless_chromium.mjs";

const [webBuildDir, loadsText, secondsText] = process.argv.slice(2);
if (!webBuildDir) {
  console.error("usage: node bench/web_page.mjs WEB_BUILD_DIR [LOADS] [SECONDS]");
  process.exit(1);
}
const loads = Number(loadsText ?? 5);
const seconds = Number(secondsText ?? 10);
const siteDir = join(webBuildDir, "site");
const clockTicksPerSecond = 100;  // USER_HZ, the unit of /proc/PID/stat's times

const gzippedBytes = (path) => gzipSync(readFileSync(path), { level: 9 }).length;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];

function siteFiles(folder) {
  return readdirSync(folder).flatMap((name) => {
    const path = join(folder, name);
    return statSync(path).isDirectory() ? siteFiles(path) : [path];
  });
}

// CPU seconds so far of the process `pid` and every process below it.
function treeCpuSeconds(pid) {
  const children = new Map();
  const cpu = new Map();
  for (const entry of readdirSync("/proc").filter((name) => /^\d+$/.test(name))) {
    let stat;
    try {
      stat = readFileSync(`/proc/${entry}/stat`, "latin1");
    } catch {
      continue;
    }
    const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    const parent = Number(fields[1]);
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push(Number(entry));
    cpu.set(Number(entry), (Number(fields[11]) + Number(fields[12])) / clockTicksPerSecond);
  }
  let total = 0;
  for (const stack = [pid]; stack.length > 0;) {
    const next = stack.pop();
    total += cpu.get(next) ?? 0;
    stack.push(...(children.get(next) ?? []));
  }
  return total;
}

try {
  const site = await serveSite(siteDir);
  const browser = await launchChromium(1280, 900);

  const firstFrameMs = [];
  let visitPaths = [];
  for (let load = 0; load < loads; ++load) {
    const page = await browser.newPage();
    await page.setCacheEnabled(false);
    await page.goto(`${site}?level=1`);
    await page.waitForSelector("body.racing", { timeout: 60000 });
    firstFrameMs.push(await page.evaluate(() => performance.getEntriesByName("zambrello-first-frame")[0].startTime));
    visitPaths = await page.evaluate(() => performance.getEntriesByType("resource").map((entry) => new URL(entry.name).pathname));
    await page.close();
  }
  const visitFiles = ["/index.html", ...visitPaths.filter((path) => !path.startsWith("/data:"))]
    .map((path) => join(siteDir, path === "/" ? "index.html" : path.slice(1)));
  const uniqueVisitFiles = [...new Set(visitFiles)];
  const visitBytes = uniqueVisitFiles.reduce((sum, path) => sum + gzippedBytes(path), 0);
  const allFiles = siteFiles(siteDir);
  const siteBytes = allFiles.reduce((sum, path) => sum + gzippedBytes(path), 0);

  const page = await browser.newPage();
  await page.goto(`${site}?level=1`);
  await page.waitForSelector("body.racing", { timeout: 60000 });
  const session = await page.createCDPSession();
  await session.send("Performance.enable");
  const taskSeconds = async () => (await session.send("Performance.getMetrics")).metrics
    .find((metric) => metric.name === "TaskDuration").value;
  const pid = browser.process().pid;
  // The page's animation frames, each of which draws one frame of the race.
  await page.evaluate(() => {
    const counting = () => { window.benchFrames = (window.benchFrames ?? 0) + 1; requestAnimationFrame(counting); };
    requestAnimationFrame(counting);
  });
  const framesBefore = await page.evaluate(() => window.benchFrames ?? 0);
  const [cpuBefore, taskBefore, wallBefore] = [treeCpuSeconds(pid), await taskSeconds(), performance.now()];
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const wall = (performance.now() - wallBefore) / 1000;
  const chromiumShare = (treeCpuSeconds(pid) - cpuBefore) / wall;
  const pageShare = (await taskSeconds() - taskBefore) / wall;
  const framesPerSecond = (await page.evaluate(() => window.benchFrames) - framesBefore) / wall;

  const kib = (bytes) => `${(bytes / 1024).toFixed(0)} KiB`;
  console.log(`first frame of the race: median ${median(firstFrameMs).toFixed(0)} ms from the start of the navigation ` +
              `(${firstFrameMs.map((ms) => ms.toFixed(0)).join(", ")} ms; ${loads} loads, cache off)`);
  console.log(`one visit (level 1): ${uniqueVisitFiles.length} files, ${kib(visitBytes)} gzip'ed:`);
  for (const path of uniqueVisitFiles)
    console.log(`  ${relative(siteDir, path)}: ${kib(statSync(path).size)}, ${kib(gzippedBytes(path))} gzip'ed`);
  console.log(`the whole site: ${allFiles.length} files, ${kib(siteBytes)} gzip'ed`);
  console.log(`CPU while racing, ${seconds} s: all of Chromium ${(chromiumShare * 100).toFixed(0)}% of a core, ` +
              `the page's main thread ${(pageShare * 100).toFixed(0)}%, ${framesPerSecond.toFixed(0)} frames a second`);
} finally {
  await closeAll();
}
