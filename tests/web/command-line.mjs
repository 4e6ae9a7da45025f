// The shared table of command lines (TAVIK_COMMAND_LINE_CASES), each given as the page's query,
// percent-encoded: what follows the program's path is the query. "saves" cases run the saver
// (it hides the pointer on the canvas and draws on), "ends" cases show the start-up window and
// end, and the page says so. The empty command line is the page without a query, which offers
// Start instead (start.mjs).
import { check, open, run, until } from './lib.mjs';
import { readFileSync } from 'node:fs';

async function playCase(browser, url, outcome, text) {
  const { page } = await open(browser, `${url}?${encodeURIComponent(text)}`,
                              { width: 320, height: 240 });
  const shown = JSON.stringify(text);
  if (outcome === 'saves') {
    const saving = await until(page, () =>
      document.getElementById('screen').style.cursor === 'none' && window.tavikStatus.frames > 10);
    check(`[${shown}] saves`, [true, 'running'],
          [saving, await page.evaluate(() => window.tavikStatus.state)]);
  } else {
    const ended = await until(page, () => window.tavikStatus.state === 'ended', null, 10000);
    check(`[${shown}] shows the start-up window and ends, and the page says so`,
          [true, true, 'Tavik has ended.'],
          [ended, await page.evaluate(() => window.tavikStatus.frames > 0),
           await page.evaluate(() => document.getElementById('message').textContent)]);
  }
  check(`[${shown}] no error reports`, [], await page.evaluate(() => window.tavikStatus.reports));
  await page.close();
}

await run(async (browser, url) => {
  let cases = 0;
  for (const line of readFileSync(process.env.TAVIK_COMMAND_LINE_CASES, 'utf8').split('\n')) {
    const found = /^(saves|ends)\s+\[(.*)\]\s*$/.exec(line);
    if (!found) continue;
    const text = found[2].replaceAll('\\t', '\t');
    if (text === '') continue; // no query: the Start page
    await playCase(browser, url, found[1], text);
    cases++;
  }
  console.log(`${cases} cases played`);
});
