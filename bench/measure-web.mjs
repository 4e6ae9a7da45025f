// The page's cost: the CPU time of headless Chromium's processes (every process under this one)
// over 10 s, on an idle page (the Start page, nothing running) and with the saver running (?/s),
// at 1024x768 and at 1920x1080; and the web build's size, plain and gzipped. For BENCHMARKS and
// the notes, not a test:  node bench/measure-web.mjs build/web
import { launch, open, until } from '../tests/web/lib.mjs';
import { serve } from '../scripts/serve-web.mjs';
import { execFileSync } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { join } from 'node:path';

const dir = process.argv[2] || 'build/web';
const seconds = 10;
const ticksPerSecond = Number(execFileSync('getconf', ['CLK_TCK']).toString());

// The processes descended from this one, and the CPU ticks each has used.
function descendants() {
  const children = new Map();
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const parent = Number(fields[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push({ pid: Number(pid), ticks: Number(fields[11]) + Number(fields[12]) });
    } catch {
      // gone meanwhile
    }
  }
  const found = [];
  const walk = (pid) => (children.get(pid) || []).forEach((child) => {
    found.push(child);
    walk(child.pid);
  });
  walk(process.pid);
  return found;
}
// Ticks by process; what a process that ended meanwhile used is not counted.
const cpuTicks = () => new Map(descendants().map((p) => [p.pid, p.ticks]));
// Chromium's kind of process: the browser, a renderer, the GPU process (which composites in
// software here), a utility.
function kindOf(pid) {
  try {
    const type = /--type=([a-z-]+)/.exec(readFileSync(`/proc/${pid}/cmdline`, 'utf8'));
    return type ? type[1] : 'browser';
  } catch {
    return 'gone';
  }
}
function usedSince(before, after) {
  const byKind = {};
  let total = 0;
  for (const [pid, ticks] of after) {
    const used = ticks - (before.get(pid) || 0);
    total += used;
    const kind = kindOf(pid);
    byKind[kind] = (byKind[kind] || 0) + used;
  }
  return { total, byKind };
}

async function measure(browser, url, what, width, height) {
  const { page } = await open(browser, url, { width, height });
  await until(page, () => window.tavikStatus.state !== 'loading');
  await new Promise((done) => setTimeout(done, 1000)); // past the start
  const before = cpuTicks();
  await new Promise((done) => setTimeout(done, seconds * 1000));
  const { total, byKind } = usedSince(before, cpuTicks());
  const percent = (ticks) => `${((100 * ticks) / ticksPerSecond / seconds).toFixed(1)}%`;
  const state = await page.evaluate(() => window.tavikStatus.state);
  const kinds = Object.entries(byKind).filter(([, t]) => t > 0)
    .map(([kind, t]) => `${kind} ${percent(t)}`).join(', ');
  console.log(`${what} at ${width}x${height} (${state}): ${percent(total)} of a core (${kinds})`);
  await page.close();
}

const server = await serve(dir);
const browser = await launch();
try {
  for (const [width, height] of [[1024, 768], [1920, 1080]]) {
    await measure(browser, server.url, 'idle page', width, height);
    await measure(browser, `${server.url}?/s`, 'saver running', width, height);
  }
} finally {
  await browser.close();
  server.close();
}
for (const file of ['tavik.js', 'tavik.wasm', 'tavik-page.js', 'index.html']) {
  const bytes = readFileSync(join(dir, file));
  console.log(`${file}: ${bytes.length} bytes, ${gzipSync(bytes, { level: 9 }).length} gzipped`);
}
