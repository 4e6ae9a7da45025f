// The start-up path: with any argument but the saver's (?/c, and others), the page shows the
// start-up window, centred, exactly as the simulated system draws it (TAVIK_NATIVE_TOOLS'
// tavik-preview --start-up), for about a tenth of a second, then says that Tavik has ended. At
// devicePixelRatio 2 the window is scaled as Windows scales it for a monitor of 192 DPI: twice
// its 227 x 53 pixels, centred on the canvas's device pixels.
import { check, open, outDir, run, until } from './lib.mjs';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

const width = 640, height = 480;
const out = outDir('startup');
const expectedFile = join(out, 'start-up-window.png');
execFileSync(join(process.env.TAVIK_NATIVE_TOOLS, 'tavik-preview'),
             ['--size', `${width}x${height}`, '--start-up', expectedFile]);
const expected = `data:image/png;base64,${readFileSync(expectedFile).toString('base64')}`;

// Each frame the canvas took, kept as pixels for the checks after the run.
function keepFrames() {
  window.keptFrames = [];
  window.tavikFrameHook = () => {
    const canvas = document.getElementById('screen');
    window.keptFrames.push(canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height));
  };
}

// How many kept frames show the picture at x, y exactly, and the canvas's corner pixel then.
async function framesShowing(page, picture) {
  return page.evaluate(async (src) => {
    const image = new Image();
    image.src = src;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const want = context.getImageData(0, 0, image.width, image.height).data;
    const x0 = Math.floor((innerWidth - image.width) / 2);
    const y0 = Math.floor((innerHeight - image.height) / 2);
    let showing = 0;
    for (const frame of window.keptFrames) {
      let same = true;
      for (let y = 0; y < image.height && same; y++)
        for (let x = 0; x < image.width && same; x++) {
          const at = ((y0 + y) * frame.width + x0 + x) * 4;
          const from = (y * image.width + x) * 4;
          for (let c = 0; c < 4; c++) same = same && frame.data[at + c] === want[from + c];
        }
      if (same) showing++;
    }
    return showing;
  }, picture);
}

await run(async (browser, url) => {
  for (const query of ['/c', '/p%201234', 'config']) {
    const page = await browser.context.newPage();
    await page.setViewportSize({ width, height });
    await page.addInitScript(keepFrames);
    page.on('pageerror', (error) => check(`[?${query}] no page error`, '', error.message));
    await page.goto(`${url}?${query}`);
    const ended = await until(page, () => window.tavikStatus.state === 'ended', null, 10000);
    check(`[?${query}] the program ends`, true, ended);
    check(`[?${query}] the page says so`, 'Tavik has ended.',
          await page.evaluate(() => document.getElementById('message').textContent));
    const shown = await framesShowing(page, expected);
    check(`[?${query}] the start-up window showed, as the simulated system draws it`, true, shown > 0);
    const { startedAt, endedAt } = await page.evaluate(() => window.tavikStatus);
    check(`[?${query}] for at least a tenth of a second`, true, endedAt - startedAt >= 100);
    check(`[?${query}] then the canvas is empty again`, 0, await page.evaluate(() => {
      const canvas = document.getElementById('screen');
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      return data.reduce((n, value) => n + (value !== 0 ? 1 : 0), 0);
    }));
    await page.close();
  }

  const page = await browser.context.newPage();
  const session = await browser.context.newCDPSession(page);
  await session.send('Emulation.setDeviceMetricsOverride',
                     { width: 400, height: 300, deviceScaleFactor: 2, mobile: false });
  await page.addInitScript(() => {
    window.boxes = [];
    window.tavikFrameHook = () => {
      const canvas = document.getElementById('screen');
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      let left = canvas.width, top = canvas.height, right = -1, bottom = -1;
      for (let y = 0; y < canvas.height; y++)
        for (let x = 0; x < canvas.width; x++)
          if (data[(y * canvas.width + x) * 4 + 3] !== 0) {
            left = Math.min(left, x);
            right = Math.max(right, x + 1);
            top = Math.min(top, y);
            bottom = Math.max(bottom, y + 1);
          }
      window.boxes.push([left, top, right - left, bottom - top]);
    };
  });
  await page.goto(`${url}?/c`);
  await until(page, () => window.tavikStatus.state === 'ended', null, 10000);
  const boxes = await page.evaluate(() => window.boxes);
  check('[?/c at devicePixelRatio 2] the start-up window is twice its size, centred',
        [(800 - 454) / 2, (600 - 106) / 2, 454, 106], boxes[0]);
  await page.close();
});
