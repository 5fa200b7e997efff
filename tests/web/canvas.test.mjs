// The canvas repaints only the regions that changed from one frame to the next: what it shows
// after letters move, a dialog opens and closes, a panel grows in and a level is left must be
// exactly what a whole repaint of the same frame shows, with nothing left behind.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { gameReady, launch, letters, open, phone, slots, tap, tapAt } from './phone.mjs';

let run;
before(async () => { run = await launch(); });
after(async () => { await run.close(); });

async function settled(page) {
  await page.evaluate(() => document.fonts.ready);
  await page.waitForFunction(() => window.sozStats.paused === true);
}

// The canvas's pixels: a hash, and the box round the pixels that differ from `than`, if given.
function pixels(page, than) {
  return page.evaluate((other) => {
    const ctx = window.soz.ctx;
    const { width, height } = ctx.canvas;
    const data = new Uint32Array(ctx.getImageData(0, 0, width, height).data.buffer);
    let hash = 2166136261;
    for (let i = 0; i < data.length; ++i) hash = Math.imul(hash ^ data[i], 16777619) >>> 0;
    const kept = window.sozKeptPixels;
    window.sozKeptPixels = data;
    if (!other || !kept || hash === other) return { hash };
    let box = null;
    for (let i = 0; i < data.length; ++i) {
      if (data[i] === kept[i]) continue;
      const x = i % width;
      const y = Math.floor(i / width);
      box = box ? { x0: Math.min(box.x0, x), y0: Math.min(box.y0, y), x1: Math.max(box.x1, x),
                    y1: Math.max(box.y1, y) } : { x0: x, y0: y, x1: x, y1: y };
    }
    return { hash, box };
  }, than);
}

// The canvas as the game left it, against the same frame painted whole (the page repaints
// everything when a font arrives).
async function assertNoTrace(page, when) {
  await settled(page);
  const kept = await pixels(page);
  const frames = await page.evaluate(() => window.sozStats.frames);
  await page.evaluate(() => document.fonts.dispatchEvent(new Event('loadingdone')));
  await page.waitForFunction((n) => window.sozStats.frames > n && window.sozStats.paused, frames);
  const whole = await pixels(page, kept.hash);
  assert.equal(whole.hash, kept.hash,
               `${when}: pixels differ from a whole repaint in ${JSON.stringify(whole.box)}`);
}

test('what changed is repainted with nothing left behind', async () => {
  const context = await run.browser.newContext(phone);
  const page = await open(context, run.url + '?seed=7');
  try {
    await assertNoTrace(page, 'the title');
    await tap(page, 'play');
    await gameReady(page);
    await assertNoTrace(page, 'level 1');

    for (const letter of ['К', 'Ү']) {
      await tapAt(page, (await letters(page)).find((b) => b.letter === letter && b.interactable));
      await settled(page);
    }
    await assertNoTrace(page, 'two letters moved from their buttons to the slots');
    await tapAt(page, (await slots(page))[1]);
    await assertNoTrace(page, 'a letter taken back from its slot');

    await tap(page, 'helpButton');
    await assertNoTrace(page, 'the help dialog open');
    await tap(page, 'helpNoButton');
    await page.waitForFunction(() => !window.sozWidgets().widgets.some((w) => w.name === 'helpCanvas'));
    await assertNoTrace(page, 'the help dialog closed');

    // A dialog over a dialog, and the one beneath left alone.
    await tap(page, 'openPauseCanvas');
    await tap(page, 'startOver');
    await page.waitForFunction(() =>
      window.sozWidgets().widgets.some((w) => w.name === 'closeStartOverCanvas'));
    await assertNoTrace(page, 'the start-over question over the pause panel');
    await page.keyboard.press('Escape');
    await page.waitForFunction(() =>
      !window.sozWidgets().widgets.some((w) => w.name === 'startOverCanvas'));
    await assertNoTrace(page, 'the pause panel after the question closed');
    await page.keyboard.press('Escape');
    await page.waitForFunction(() =>
      !window.sozWidgets().widgets.some((w) => w.name === 'pauseCanvas'));
    await assertNoTrace(page, 'the pause panel closed');

    for (const letter of ['Ү', 'Н']) {
      await tapAt(page, (await letters(page)).find((b) => b.letter === letter && b.interactable));
      await settled(page);
    }
    await page.waitForFunction(() => window.sozWidgets().widgets.some((w) => w.name === 'NextButton'));
    await assertNoTrace(page, 'the win panel with its stars');
    await tap(page, 'NextButton');
    await gameReady(page);
    await assertNoTrace(page, 'level 2 after the win panel');
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
  }
});
