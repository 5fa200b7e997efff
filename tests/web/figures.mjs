// Figures and screenshots of the browser build, not a test: transfer size of everything the
// page loads (as served, compressed), time to the first frame, the cost of a frame during the
// win animation, and screenshots at two phone sizes and in landscape.
//
//   node tests/web/figures.mjs [OUTDIR]   (after ./web --build; OUTDIR: build-web/figures)
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { firstFrame, gameReady, launch, letters, open, phone, root, tap, tapAt } from './phone.mjs';

const out = process.argv[2] || join(root, 'build-web/figures');
mkdirSync(out, { recursive: true });
const run = await launch();

async function transferAndFirstFrame() {
  const context = await run.browser.newContext(phone);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  const sizes = new Map();
  const urls = new Map();
  cdp.on('Network.requestWillBeSent', (e) => urls.set(e.requestId, e.request.url));
  cdp.on('Network.loadingFinished', (e) => sizes.set(urls.get(e.requestId), e.encodedDataLength));
  await page.goto(run.url + '?seed=7');
  await firstFrame(page);
  const first = await page.evaluate(() => window.sozStats.firstFrameAt);
  await tap(page, 'play');
  await gameReady(page);
  await page.waitForTimeout(1500);  // sounds and sprites finish loading
  await context.close();
  return { first, sizes };
}

async function winFrames() {
  const context = await run.browser.newContext(phone);
  const page = await open(context, run.url + '?seed=7');
  await tap(page, 'play');
  await gameReady(page);
  await page.waitForFunction(() => window.sozStats.paused === true);
  for (const [i, letter] of ['К', 'Ү', 'Н'].entries()) {
    const button = (await letters(page)).find((b) => b.letter === letter && b.interactable);
    if (i === 2) {
      await page.evaluate(() => Object.assign(window.sozStats, { frames: 0, totalMs: 0, maxMs: 0 }));
    }
    await tapAt(page, button);
    await page.waitForTimeout(150);
  }
  await page.waitForFunction(() => window.sozWidgets().widgets.some((w) => w.name === 'NextButton'));
  await page.waitForTimeout(400);
  await page.screenshot({ path: join(out, 'win-390x844.png') });
  await page.waitForFunction(() => window.sozStats.paused === true);
  const stats = await page.evaluate(() => window.sozStats);
  await context.close();
  return stats;
}

async function screenshots() {
  const shots = [
    ['phone-390x844', { ...phone }],
    ['phone-360x640', { ...phone, viewport: { width: 360, height: 640 }, deviceScaleFactor: 2 }],
    ['landscape-844x390', { ...phone, viewport: { width: 844, height: 390 } }],
  ];
  for (const [name, options] of shots) {
    const context = await run.browser.newContext(options);
    const page = await open(context, run.url + '?seed=7');
    await page.waitForTimeout(500);
    await page.screenshot({ path: join(out, `${name}-title.png`) });
    await tap(page, 'play');
    await gameReady(page);
    await page.waitForFunction(() => window.sozStats.paused === true);
    await page.screenshot({ path: join(out, `${name}-game.png`) });
    await context.close();
  }
}

const { first, sizes } = await transferAndFirstFrame();
let total = 0;
for (const [url, bytes] of [...sizes].sort()) {
  total += bytes;
  console.log(`${String(bytes).padStart(8)}  ${new URL(url).pathname}`);
}
console.log(`${String(total).padStart(8)}  in all, as transferred`);
console.log(`first frame ${first.toFixed(0)} ms after navigation`);
const win = await winFrames();
console.log(`win animation: ${win.frames} frames, ${(win.totalMs / win.frames).toFixed(2)} ms ` +
            `a frame on average, ${win.maxMs.toFixed(2)} ms at most`);
await screenshots();
console.log(`screenshots in ${out}`);
await run.close();
