// What the page's tests share: the build's page served on localhost (scripts/serve-web.mjs), the
// system's Chromium headless through the DevTools protocol (playwright-core, no browser of its
// own), and the checks that count passes and failures the way the other backends' tests do.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { mkdirSync, writeFileSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serve } from '../../scripts/serve-web.mjs';

export { serve };

// The system's Chromium: TAVIK_CHROMIUM, else chromium on the PATH.
export function chromiumPath() {
  if (process.env.TAVIK_CHROMIUM) return process.env.TAVIK_CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'])
    .toString().trim();
}

// Headless, quiet (nothing of its own goes to the network), with a profile of its own that
// goes with it; sandboxed, but as root, where Chromium's sandbox cannot run (playwright then
// adds --no-sandbox).
export async function launch() {
  const profile = mkdtempSync(join(tmpdir(), 'tavik-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    chromiumSandbox: process.getuid() !== 0,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
    viewport: null,
  });
  const close = async () => {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { context, close };
}

// A page of that CSS size and device pixel ratio, at url.
export async function open(browser, url, { width = 320, height = 240, scale = 1 } = {}) {
  const page = await browser.context.newPage();
  const session = await browser.context.newCDPSession(page);
  await session.send('Emulation.setDeviceMetricsOverride',
                     { width, height, deviceScaleFactor: scale, mobile: false });
  page.on('pageerror', (error) => fail(`page error: ${error.message}`));
  await page.goto(url);
  return { page, session };
}

// Waits until the function, run in the page, returns something true; false after timeout ms.
export async function until(page, fn, arg, timeout = 30000) {
  try {
    await page.waitForFunction(fn, arg, { timeout, polling: 50 });
    return true;
  } catch {
    return false;
  }
}

export const status = (page) => page.evaluate(() => window.tavikStatus);

// The canvas's pixels as a PNG, and when it was read (the page's clock, in ms).
export async function canvasShot(page, file) {
  const { data, time, width, height } = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    return { data: canvas.toDataURL('image/png'), time: performance.now(),
             width: canvas.width, height: canvas.height };
  });
  writeFileSync(file, Buffer.from(data.split(',')[1], 'base64'));
  return { time, width, height };
}

// The frame of the simulated saver that a picture of width by height shows, by tavik-match of
// the native build (TAVIK_NATIVE_TOOLS); null when none does, its pictures left in outDir.
export function matchFrame(file, width, height, outDir) {
  const match = join(process.env.TAVIK_NATIVE_TOOLS || '', 'tavik-match');
  try {
    const out = execFileSync(match, ['--size', `${width}x${height}`, file, outDir]).toString();
    const found = /^frame (\d+)/.exec(out);
    return found ? Number(found[1]) : null;
  } catch (error) {
    process.stdout.write(error.stdout ? error.stdout.toString() : `${error}\n`);
    return null;
  }
}

// --- checks, counted ---
let passed = 0;
let failed = 0;
export function check(what, expected, actual) {
  const e = JSON.stringify(expected);
  const a = JSON.stringify(actual);
  if (e === a) {
    passed++;
    console.log(`ok: ${what}`);
  } else {
    failed++;
    console.log(`FAIL: ${what}: expected ${e}, got ${a}`);
  }
}
export function fail(what) {
  failed++;
  console.log(`FAIL: ${what}`);
}
export function ok(what) {
  passed++;
  console.log(`ok: ${what}`);
}

// Where a test leaves its pictures.
export function outDir(name) {
  const dir = join(process.env.TAVIK_OUT || tmpdir(), name);
  rmSync(dir, { recursive: true, force: true });
  mkdirSync(dir, { recursive: true });
  return dir;
}

// Runs body with a browser and the page served, then reports and sets the exit status.
export async function run(body) {
  const server = await serve(process.env.TAVIK_WEB_ROOT);
  const browser = await launch();
  try {
    await body(browser, server.url);
  } catch (error) {
    fail(`${error.stack || error}`);
  } finally {
    await browser.close();
    server.close();
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exitCode = failed === 0 && passed > 0 ? 0 : 1;
}
