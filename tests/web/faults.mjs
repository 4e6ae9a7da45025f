// Bad input to the page: queries no command line is made of (one that is not percent-encoding,
// one of 8,000 characters), which the program takes as they are, shows its start-up window
// and ends, as with any argument but the saver's; a page hidden and
// shown again, its timers late meanwhile as a hidden page's are (the ticks it missed come late,
// merged into one, as a late timer's on Windows: the frame shown is a true one and not the one
// the clock predicts); a canvas resized while the saver runs
// (it takes the new device size and the saver draws on, then ends on a key as ever).
import { canvasShot, check, matchFrame, open, outDir, run, until } from './lib.mjs';
import { join } from 'node:path';

const saverColours = () => {
  const canvas = document.getElementById('screen');
  const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  const seen = new Set();
  let white = 0;
  for (let i = 0; i < data.length; i += 4) {
    const rgba = ((data[i] << 24) | (data[i + 1] << 16) | (data[i + 2] << 8) | data[i + 3]) >>> 0;
    seen.add(rgba.toString(16).padStart(8, '0'));
    if (rgba === 0xffffffff) white++;
  }
  return { colours: [...seen].sort(), white: white > 0 };
};

async function unknownQuery(browser, url, query) {
  const { page } = await open(browser, `${url}?${query}`, { width: 320, height: 240 });
  const ended = await until(page, () => window.tavikStatus.state === 'ended', null, 10000);
  check(`[?${query}] the start-up window shows, then the program ends and the page says so`,
        [true, true, 'Tavik has ended.', []],
        [ended, await page.evaluate(() => window.tavikStatus.frames > 0),
         await page.evaluate(() => document.getElementById('message').textContent),
         await page.evaluate(() => window.tavikStatus.reports)]);
  await page.close();
}

function setVisibility(state) {
  Object.defineProperty(document, 'visibilityState', { value: state, configurable: true });
  Object.defineProperty(document, 'hidden', { value: state === 'hidden', configurable: true });
  document.dispatchEvent(new Event('visibilitychange'));
}

async function hiddenAndShown(browser, url) {
  const out = outDir('faults-hidden');
  const { page } = await open(browser, `${url}?/s`, { width: 320, height: 240 });
  check('[hidden] the saver starts', true,
        await until(page, () => document.getElementById('screen').style.cursor === 'none'));
  await until(page, () => window.tavikStatus.frames > 10);
  // Hidden, the page's timers come late: here all of them, for two seconds, as the page's own
  // thread is kept busy.
  const hiddenMs = 2000;
  await page.evaluate(([hide, ms]) => {
    eval(`(${hide})`)('hidden');
    const until = performance.now() + ms;
    while (performance.now() < until);
    setTimeout(() => eval(`(${hide})`)('visible'));
  }, [setVisibility.toString(), hiddenMs]);
  const frames = await page.evaluate(() => window.tavikStatus.frames);
  check('[hidden] shown again, it draws on', true,
        await until(page, (f) => window.tavikStatus.frames >= f + 10, frames));
  const shot = await canvasShot(page, join(out, 'canvas.png'));
  const { startedAt } = await page.evaluate(() => window.tavikStatus);
  const predicted = Math.floor((shot.time - startedAt - 100) / 20);
  const frame = matchFrame(join(out, 'canvas.png'), 320, 240, out);
  console.log(`[hidden] frame ${frame}, the clock predicts ${predicted}`);
  check('[hidden] the canvas is a frame of the simulated saver', true, frame !== null);
  check('[hidden] the ticks missed while hidden merged into one, not made up for', true,
        frame !== null && predicted - frame >= hiddenMs / 20 - 10);
  await page.close();
}

async function resized(browser, url) {
  const { page, session } = await open(browser, `${url}?/s`, { width: 320, height: 240 });
  check('[resized] the saver starts', true,
        await until(page, () => document.getElementById('screen').style.cursor === 'none'));
  for (const [width, height, scale] of [[400, 300, 1], [201, 151, 2], [160, 100, 1]]) {
    const what = `[resized to ${width}x${height} at ${scale}]`;
    await session.send('Emulation.setDeviceMetricsOverride',
                       { width, height, deviceScaleFactor: scale, mobile: false });
    const device = [Math.round(width * scale), Math.round(height * scale)];
    const fitted = await until(page, ([w, h]) => {
      const canvas = document.getElementById('screen');
      return canvas.width === w && canvas.height === h;
    }, device);
    const frames = await page.evaluate(() => window.tavikStatus.frames);
    const drawing = await until(page, (f) => window.tavikStatus.frames >= f + 10, frames);
    check(`${what} the canvas takes the device size and the saver draws on`,
          [true, true, 'running'],
          [fitted, drawing, await page.evaluate(() => window.tavikStatus.state)]);
    const { colours, white } = await page.evaluate(saverColours);
    check(`${what} in black, white and silver alone, the line drawn`,
          [true, true], [colours.every((c) => ['000000ff', 'ffffffff', 'c0c0c0ff'].includes(c)), white]);
  }
  await page.keyboard.press('a');
  check('[resized] a key ends it', true,
        await until(page, () => window.tavikStatus.state === 'ended', null, 10000));
  check('[resized] no error reports', [], await page.evaluate(() => window.tavikStatus.reports));
  await page.close();
}

await run(async (browser, url) => {
  await unknownQuery(browser, url, '--nonsense%20and%20more');
  await unknownQuery(browser, url, '%E0%A4%A'); // not percent-encoding a URL would make
  await unknownQuery(browser, url, 'x'.repeat(8000));
  await hiddenAndShown(browser, url);
  await resized(browser, url);
});
