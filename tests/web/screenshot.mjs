// screenshot.mjs DIR OUT.png: serves the page in DIR, runs the saver (?/s) in headless Chromium
// on a screen of 1024x768 until the landscape has crossed it, and saves what the browser shows;
// for ./run.sh --web on a machine without a display.
import { launch, open, until } from './lib.mjs';
import { serve } from '../../scripts/serve-web.mjs';

const [dir, out] = process.argv.slice(2);
const server = await serve(dir);
console.log(`Serving the page at ${server.url} for headless Chromium.`);
const browser = await launch();
let status = 1;
try {
  const { page } = await open(browser, `${server.url}?/s`, { width: 1024, height: 768 });
  if (await until(page, () => performance.now() - window.tavikStatus.startedAt > 3000 &&
                             window.tavikStatus.state === 'running')) {
    await page.screenshot({ path: out });
    status = 0;
  } else {
    console.error(`the saver did not run: ${JSON.stringify(await page.evaluate(() => window.tavikStatus))}`);
  }
} finally {
  await browser.close();
  server.close();
}
process.exitCode = status;
