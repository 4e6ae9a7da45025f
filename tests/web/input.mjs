// The shared table of input cases (TAVIK_INPUT_CASES), played through the DevTools protocol's
// input events, each on a fresh page running the saver: "ends" cases end it, and the page says so
// with the pointer shown again; "keeps" cases leave it drawing. A key "held from before" is a
// modifier the events carry without a press of its own; AltGr (ISO_Level3_Shift) comes as Ctrl
// and Alt, as a browser on Windows reports it.
import { check, open, run, until } from './lib.mjs';
import { readFileSync } from 'node:fs';

// CDP's modifier bits.
const ALT = 1, CTRL = 2, SHIFT = 8;
const keys = {
  shift: { key: 'Shift', code: 'ShiftLeft', keyCode: 16, modifier: SHIFT },
  ctrl: { key: 'Control', code: 'ControlLeft', keyCode: 17, modifier: CTRL },
  alt: { key: 'Alt', code: 'AltLeft', keyCode: 18, modifier: ALT },
  Tab: { key: 'Tab', code: 'Tab', keyCode: 9 },
  F10: { key: 'F10', code: 'F10', keyCode: 121 },
  Escape: { key: 'Escape', code: 'Escape', keyCode: 27 },
  Return: { key: 'Enter', code: 'Enter', keyCode: 13, text: '\r' },
  Left: { key: 'ArrowLeft', code: 'ArrowLeft', keyCode: 37 },
  a: { key: 'a', code: 'KeyA', keyCode: 65, text: 'a' },
};
const held = { shift: SHIFT, ctrl: CTRL, ISO_Level3_Shift: CTRL | ALT };
const buttons = { 1: 'left', 2: 'middle', 3: 'right', 8: 'back', 9: 'forward' };
const buttonBits = { left: 1, right: 2, middle: 4, back: 8, forward: 16 };
const wheel = { 4: [0, -120], 5: [0, 120], 6: [-120, 0], 7: [120, 0] };
const pointer = { x: 100, y: 80 };

async function play(session, input, holding) {
  const [verb, a, b] = input.split(' ');
  const mouse = (type, extra = {}) => session.send('Input.dispatchMouseEvent',
    { type, x: pointer.x, y: pointer.y, modifiers: holding, ...extra });
  if (verb === 'key') {
    const pressed = a.split('+').map((name) => {
      if (!keys[name]) throw new Error(`no key ${name} in the test's table`);
      return keys[name];
    });
    let modifiers = holding;
    for (const k of pressed) {
      modifiers |= k.modifier || 0;
      await session.send('Input.dispatchKeyEvent', {
        type: k.text ? 'keyDown' : 'rawKeyDown', key: k.key, code: k.code, text: k.text,
        windowsVirtualKeyCode: k.keyCode, nativeVirtualKeyCode: k.keyCode, modifiers });
    }
    for (const k of pressed.reverse()) {
      modifiers &= ~(k.modifier || 0);
      await session.send('Input.dispatchKeyEvent', {
        type: 'keyUp', key: k.key, code: k.code, windowsVirtualKeyCode: k.keyCode,
        nativeVirtualKeyCode: k.keyCode, modifiers });
    }
  } else if (verb === 'click' && wheel[a]) {
    const [deltaX, deltaY] = wheel[a];
    await mouse('mouseWheel', { deltaX, deltaY });
  } else if (verb === 'click' && buttons[a]) {
    const button = buttons[a];
    await mouse('mousePressed', { button, buttons: buttonBits[button], clickCount: 1 });
    await mouse('mouseReleased', { button, buttons: 0, clickCount: 1 });
  } else if (verb === 'mousemove_relative') {
    await session.send('Input.dispatchMouseEvent', { type: 'mouseMoved',
      x: pointer.x + Number(a), y: pointer.y + Number(b), modifiers: holding });
  } else {
    throw new Error(`unknown input in the table: ${input}`);
  }
}

// Keys the browser keeps for itself: the page never sees them, and the saver draws on.
const browserKeys = {
  'key Tab holding ctrl': 'Ctrl+Tab switches tabs',
};

const roundTrip = (page) => page.evaluate(() => new Promise((resolve) => setTimeout(resolve)));

async function playCase(browser, url, outcome, input) {
  const [what, holdingName] = input.split(' holding ');
  const holding = holdingName ? held[holdingName] : 0;
  if (holdingName && holding === undefined) throw new Error(`no held key ${holdingName}`);
  const { page, session } = await open(browser, `${url}?/s`, { width: 320, height: 240 });
  try {
    if (!await until(page, () => document.getElementById('screen').style.cursor === 'none')) {
      check(`[${input}] the saver starts`, true, false);
      return;
    }
    // The pointer arrives: the first word of where it is, no move.
    await session.send('Input.dispatchMouseEvent', { type: 'mouseMoved', ...pointer });
    await roundTrip(page);
    const running = () => page.evaluate(() => window.tavikStatus.state === 'running');
    if (!await running()) {
      check(`[${input}] the pointer's arrival leaves the saver running`, true, false);
      return;
    }
    await page.evaluate(() => {
      window.keysSeen = 0;
      window.addEventListener('keydown', () => window.keysSeen++, true);
    });
    await play(session, what, holding);
    if (browserKeys[input]) {
      await roundTrip(page);
      const frames = await page.evaluate(() => window.tavikStatus.frames);
      const drawing = await until(page, (f) => window.tavikStatus.frames >= f + 10, frames);
      check(`[${input}] the browser keeps it (${browserKeys[input]}): no key, still drawing`,
            [0, true, true], [await page.evaluate(() => window.keysSeen), drawing, await running()]);
    } else if (outcome === 'ends') {
      const ended = await until(page, () => window.tavikStatus.state === 'ended', null, 10000);
      check(`[${input}] ends`, true, ended);
      check(`[${input}] the pointer shows again and the page says so`, ['', 'Tavik has ended.'],
            await page.evaluate(() => [document.getElementById('screen').style.cursor,
                                       document.getElementById('message').textContent]));
    } else {
      await roundTrip(page);
      const frames = await page.evaluate(() => window.tavikStatus.frames);
      const drawing = await until(page, (f) => window.tavikStatus.frames >= f + 10, frames);
      check(`[${input}] keeps drawing`, [true, true], [drawing, await running()]);
    }
    check(`[${input}] no error reports`, [], await page.evaluate(() => window.tavikStatus.reports));
  } finally {
    await page.close();
  }
}

await run(async (browser, url) => {
  let cases = 0;
  for (const line of readFileSync(process.env.TAVIK_INPUT_CASES, 'utf8').split('\n')) {
    const found = /^(keeps|ends)\s+(.*\S)\s*$/.exec(line);
    if (!found) continue;
    await playCase(browser, url, found[1], found[2]);
    cases++;
  }
  console.log(`${cases} cases played`);
});
