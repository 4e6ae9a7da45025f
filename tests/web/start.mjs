// index.html alone: one button, "Start", which runs the saver (full screen where the browser
// allows it, the pointer hidden, the screen kept awake); the saver's end gives it all back and
// the button is there again, and starts it again.
import { check, open, run, until } from './lib.mjs';

const look = () => ({
  state: window.tavikStatus.state,
  button: document.getElementById('start').hidden ? null : document.getElementById('start').textContent,
  pointerHidden: getComputedStyle(document.getElementById('screen')).cursor === 'none',
  fullScreen: !!document.fullscreenElement,
  wakeLock: window.tavikStatus.wakeLock,
});

await run(async (browser, url) => {
  const { page } = await open(browser, url, { width: 400, height: 300 });
  await until(page, () => window.tavikStatus.state !== 'loading');
  check('the page offers Start alone', { state: 'ready', button: 'Start', pointerHidden: false,
                                         fullScreen: false, wakeLock: false },
        await page.evaluate(look));
  check('the canvas shows nothing', 0, await page.evaluate(() => window.tavikStatus.frames));
  // Escape, which in full screen the browser keeps unless the page locks the keyboard: either
  // way the saver ends.
  for (const [round, key] of [[1, 'a'], [2, 'Escape']]) {
    await page.click('#start');
    // The saver hides the pointer on the canvas when it starts, past the start-up window.
    const started = await until(page, () => window.tavikStatus.state === 'running' &&
      document.getElementById('screen').style.cursor === 'none');
    const running = await page.evaluate(look);
    console.log(`round ${round}, running:`, JSON.stringify(running),
                await page.evaluate(() => `(wake lock ${'wakeLock' in navigator ? 'offered' : 'not offered'})`));
    check(`[${round}] Start runs the saver, the pointer hidden, the button gone`,
          [true, 'running', null, true], [started, running.state, running.button,
                                          running.pointerHidden]);
    check(`[${round}] the canvas covers the page at its device pixels`, [400, 300],
          await page.evaluate(() => [document.getElementById('screen').width,
                                     document.getElementById('screen').height]));
    await page.keyboard.press(key);
    const ready = await until(page, () => window.tavikStatus.state === 'ready');
    check(`[${round}] ${key} ends it and gives everything back`, [true, {
      state: 'ready', button: 'Start', pointerHidden: false, fullScreen: false, wakeLock: false }],
          [ready, await page.evaluate(look)]);
  }
  check('no error reports', [], await page.evaluate(() => window.tavikStatus.reports));
});
