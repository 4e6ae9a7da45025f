// After 10 s of running, the canvas shows the frame that 50 ticks a second predict: the saver
// starts at the start-up tick, 100 ms after the program, and draws frame n 20 n ms after that.
// Meanwhile every copy into the canvas came while the browser drew a frame, and the copies were
// of the pixels that changed, a small part of the canvas a frame.
import { canvasShot, check, matchFrame, open, outDir, run, until } from './lib.mjs';
import { join } from 'node:path';

const out = outDir('timing');

await run(async (browser, url) => {
  const { page } = await open(browser, `${url}?/s`, { width: 320, height: 240 });
  check('the saver starts', true, await until(page, () => window.tavikStatus.frames > 0));
  await until(page, () => performance.now() - window.tavikStatus.startedAt >= 10100, null, 60000);
  const shot = await canvasShot(page, join(out, 'canvas.png'));
  const { startedAt, frames, pixelsCopied, copiesOutsideFrames } =
    await page.evaluate(() => window.tavikStatus);
  const predicted = Math.floor((shot.time - startedAt - 100) / 20);
  const frame = matchFrame(join(out, 'canvas.png'), 320, 240, out);
  console.log(`after ${Math.round(shot.time - startedAt)} ms: frame ${frame}, predicted ${predicted}`);
  check('the canvas is a frame of the simulated saver', true, frame !== null);
  check('every copy into the canvas came in an animation frame', 0, copiesOutsideFrames);
  const perFrame = Math.round(pixelsCopied / Math.max(frames, 1));
  console.log(`${frames} frames, ${perFrame} pixels copied a frame of the canvas's ${320 * 240}`);
  check('a frame copies less than a tenth of the canvas', true, perFrame < (320 * 240) / 10);
  check(`frame ${frame} is within two ticks of ${predicted}`, true,
        frame !== null && Math.abs(frame - predicted) <= 2);
});
