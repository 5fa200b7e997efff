// Feedback in the browser, read from the canvas's own pixels: a full wrong row shakes and
// flashes red (only flashes, with the system's reduced motion), the watch control shows while
// its ad loads, an ad closed early leaves a notice, and reveal mode draws the letters it locks
// faded. The page's clock is the test's: it runs by itself until the game is on screen, then
// only as the test moves it on, an animation frame at a time.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { gameReady, launch, letters, open, pass, passUntil, phone, stopClock, tap, tapAt,
         widget } from './phone.mjs';

const ANSWER = new Set(['К', 'Ү', 'Н']);  // level 1
const AD_CLOSE = { x: 654, y: 78 };       // the centre of the house ad's close control

let run;
before(async () => { run = await launch(); });
after(async () => { await run.close(); });

async function gamePage(options = {}) {
  const context = await run.browser.newContext({ ...phone, ...options });
  await context.clock.install();
  const page = await open(context, run.url);
  await tap(page, 'play');
  await gameReady(page);
  await stopClock(page);
  return { context, page };
}

// Canvas pixels of a widget's rectangle (CSS pixels, from sozWidgets) in the page.
function canvasBox(w) {
  return { left: w.left, top: w.top, width: w.width, height: w.height };
}

// Every animation frame for `ms` of the page's clock: how many strongly red pixels lie inside `box`, and their
// mean column.
async function redColumns(page, box, ms) {
  return page.evaluate(([b, duration]) => new Promise((done) => {
    const canvas = document.getElementById('screen');
    const rect = canvas.getBoundingClientRect();
    const k = canvas.width / rect.width;
    const x0 = Math.round((b.left - rect.left) * k);
    const y0 = Math.round((b.top - rect.top) * k);
    const w = Math.round(b.width * k);
    const h = Math.round(b.height * k);
    const columns = [];
    const started = performance.now();
    function sample() {
      const data = window.soz.ctx.getImageData(x0, y0, w, h).data;
      let sum = 0;
      let count = 0;
      for (let i = 0; i < data.length; i += 4) {
        if (data[i] > 150 && data[i + 1] < 80 && data[i + 2] < 80) {
          sum += (i / 4) % w;
          count += 1;
        }
      }
      columns.push({ count, column: count > 0 ? sum / count : NaN });
      if (performance.now() - started < duration) requestAnimationFrame(sample);
      else done(columns);
    }
    requestAnimationFrame(sample);
  }), [box, ms]);
}

// The mean brightness of the canvas inside a widget's rectangle.
async function brightness(page, w) {
  return page.evaluate((b) => {
    const canvas = document.getElementById('screen');
    const rect = canvas.getBoundingClientRect();
    const k = canvas.width / rect.width;
    const data = window.soz.ctx.getImageData(Math.round((b.left - rect.left) * k),
                                            Math.round((b.top - rect.top) * k),
                                            Math.round(b.width * k), Math.round(b.height * k)).data;
    let sum = 0;
    for (let i = 0; i < data.length; i += 4) sum += data[i] + data[i + 1] + data[i + 2];
    return sum / (data.length / 4) / 3;
  }, canvasBox(w));
}

// Fills the row with letters that are not the answer's and watches it for a second.
// Returns the mean columns of the frames in which the letters were fully red, and whether the
// last frame was free of red.
async function wrongRow(page) {
  const wrong = (await letters(page)).filter((b) => !ANSWER.has(b.letter)).slice(0, 3);
  const row = await widget(page, 'newTextPanel');
  for (const button of wrong.slice(0, 2)) await tapAt(page, button);
  await pass(page, 300);
  const watching = redColumns(page, row, 1300);
  await tapAt(page, wrong[2]);
  await pass(page, 1400);
  const frames = await watching;
  const most = Math.max(...frames.map((f) => f.count));
  return { red: most > 50 ? frames.filter((f) => f.count > 0.9 * most).map((f) => f.column) : [],
           settled: frames[frames.length - 1].count === 0 };
}

async function tapLogical(page, x, y) {
  const at = await page.evaluate(([lx, ly]) => {
    const state = window.sozWidgets();
    const canvas = document.getElementById('screen');
    const rect = canvas.getBoundingClientRect();
    const toCss = rect.width / canvas.width;
    return { x: rect.left + (state.offsetX + lx * state.scale) * toCss,
             y: rect.top + (state.offsetY + ly * state.scale) * toCss };
  }, [x, y]);
  await page.touchscreen.tap(at.x, at.y);
}

async function waitForWidget(page, name, present) {
  await passUntil(page, ([n, p]) =>
    window.sozWidgets().widgets.some((w) => w.name === n) === p, [name, present]);
}

describe('feedback', () => {
  test('a full wrong row shakes sideways in red, then settles', async () => {
    const { context, page } = await gamePage();
    const { red, settled } = await wrongRow(page);
    assert.ok(red.length >= 3, `the letters show red for a moment (${red.length} frames)`);
    assert.ok(Math.max(...red) - Math.min(...red) > 4, `the row moves: ${red.join(' ')}`);
    assert.ok(settled, 'and is back to its own colours');
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('with reduced motion the wrong row only flashes red, in place', async () => {
    const { context, page } = await gamePage({ reducedMotion: 'reduce' });
    const { red, settled } = await wrongRow(page);
    assert.ok(red.length >= 3, `the letters show red for a moment (${red.length} frames)`);
    assert.ok(Math.max(...red) - Math.min(...red) < 1, `the row stays put: ${red.join(' ')}`);
    assert.ok(settled, 'and is back to its own colours');
    await context.close();
  });

  test('the watch control shows while its ad loads; an early close leaves a notice; a watched ad locks the letters', async () => {
    const { context, page } = await gamePage();
    await pass(page, 1500);  // the letters have popped in
    const before = await brightness(page, (await letters(page))[0]);
    await tap(page, 'rewardedVideoButton');
    await waitForWidget(page, 'rewardedCanvas', true);
    await waitForWidget(page, 'loading', false);  // the first ad comes within moments

    await tap(page, 'RewardedYYerButton');
    await passUntil(page, () => window.sozWidgets().adOnScreen);
    await tapLogical(page, AD_CLOSE.x, AD_CLOSE.y);  // long before the reward
    await waitForWidget(page, 'rewardNotice', true);
    assert.ok(await widget(page, 'loading'), 'the next ad is loading');
    await waitForWidget(page, 'loading', false);

    await tap(page, 'RewardedYYerButton');
    await passUntil(page, () => window.sozWidgets().adOnScreen);
    await pass(page, 5300);  // the countdown to the reward
    await tapLogical(page, AD_CLOSE.x, AD_CLOSE.y);
    await waitForWidget(page, 'askImage', true);
    await pass(page, 500);
    const locked = (await letters(page))[0];
    assert.equal(locked.interactable, false);
    const faded = await brightness(page, locked);
    assert.ok(faded > before + 20, `a locked letter is drawn faded: ${before} then ${faded}`);
    assert.deepEqual(page.errors, []);
    await context.close();
  });
});
