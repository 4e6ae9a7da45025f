// pixels.mjs WIDTH HEIGHT SCALE: the canvas of a page of that CSS size and device pixel ratio
// takes the device's pixels, and they equal, pixel for pixel, the simulated saver's screen of that
// size after some frame, once the landscape has crossed the whole canvas.
import { canvasShot, check, matchFrame, open, outDir, run, until } from './lib.mjs';
import { join } from 'node:path';

const [width, height, scale] = process.argv.slice(2).map(Number);
const deviceWidth = Math.round(width * scale);
const deviceHeight = Math.round(height * scale);
const out = outDir(`pixels-${width}x${height}@${scale}`);

await run(async (browser, url) => {
  const { page } = await open(browser, `${url}?/s`, { width, height, scale });
  check('the saver starts', true, await until(page, () =>
    document.getElementById('screen').style.cursor === 'none' && window.tavikStatus.frames > 0));
  // By this frame the landscape the saver made has crossed the whole canvas.
  const leastFrame = Math.floor(deviceWidth / 8) + 10;
  await until(page, (ms) => performance.now() - window.tavikStatus.startedAt > ms,
              100 + 20 * (leastFrame + 5));
  const shot = await canvasShot(page, join(out, 'canvas.png'));
  check('the canvas has the device pixels', [deviceWidth, deviceHeight], [shot.width, shot.height]);
  const frame = matchFrame(join(out, 'canvas.png'), deviceWidth, deviceHeight, out);
  check(`the canvas is a frame of the simulated saver (frame ${frame})`, true, frame !== null);
  check('the landscape has crossed the canvas', true, frame >= leastFrame);
});
