// The game on a phone held on its side (844 x 390 CSS pixels): the wide layout, every control
// a fingertip's 44 x 44 pixels and 8 pixels from its neighbours and the screen's edges, a level
// played by touch, the layout following the phone as it turns without touching the game, and
// the backdrop filling the whole canvas upright and on its side.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { gameReady, labelOf, launch, letters, open, phone, slots, tap, tapAt,
         widgets } from './phone.mjs';

const ANSWER = ['К', 'Ү', 'Н'];  // level 1
const onItsSide = { ...phone, viewport: { width: 844, height: 390 } };

let run;
before(async () => { run = await launch(); });
after(async () => { await run.close(); });

async function sidewaysGame() {
  const context = await run.browser.newContext(onItsSide);
  const page = await open(context, run.url);
  await tap(page, 'play');
  await gameReady(page);
  // The letters pop in; their places are final from the start, and once the loop sleeps
  // nothing moves.
  await page.waitForFunction(() => window.sozStats.paused === true);
  return { context, page };
}

// Polls `check` until it holds, however long that takes: the test's timeout stops a page that
// never gets there.
async function until(check) {
  while (!(await check())) await new Promise((done) => setTimeout(done, 50));
}

// The distance between two boxes along the axis that separates them.
function apart(a, b) {
  const dx = Math.max(b.left - (a.left + a.width), a.left - (b.left + b.width));
  const dy = Math.max(b.top - (a.top + a.height), a.top - (b.top + b.height));
  return Math.max(dx, dy);
}

test('on its side the game takes the wide layout, every control a fingertip wide and apart', async () => {
  const { context, page } = await sidewaysGame();
  const all = await widgets(page);
  const controls = all.filter((w) => w.button && w.interactable);
  const names = controls.map((w) => w.name);
  for (const name of ['arrowBack', 'openPauseCanvas', 'btn1', 'btn14', 'helpButton',
                      'rewardedVideoButton', 'Insta']) {
    assert.ok(names.includes(name), `${name} can be tapped`);
  }
  for (const [i, c] of controls.entries()) {
    assert.ok(c.width >= 44 && c.height >= 44, `${c.name} is ${c.width} x ${c.height}`);
    assert.ok(c.left >= 8 && c.top >= 8 && c.left + c.width <= 844 - 8 && c.top + c.height <= 390 - 8,
              `${c.name} lies on the screen, 8 pixels from its edges`);
    for (const d of controls.slice(i + 1)) {
      assert.ok(apart(c, d) >= 8, `${c.name} and ${d.name} are ${apart(c, d)} apart`);
    }
  }
  // The clues on the left, the letters on the right.
  const clue = all.find((w) => w.name === 'clue1');
  const letter = all.find((w) => w.name === 'btn1');
  assert.ok(clue.left + clue.width <= letter.left, 'the letters lie right of the clues');
  await context.close();
});

test('a level is played by touch on its side, and turning the phone keeps the board', async () => {
  const { context, page } = await sidewaysGame();
  const first = (await letters(page)).find((b) => b.letter === ANSWER[0] && b.interactable);
  await tapAt(page, first);
  await until(async () => (await slots(page))[0].letter === ANSWER[0]);  // К in the first slot

  // Upright: the letters move below the clues, the placed letter stays in its slot.
  await page.setViewportSize({ width: 390, height: 844 });
  await page.waitForFunction(() => {
    const all = window.sozWidgets().widgets;
    const clue = all.find((w) => w.name === 'clue3');
    const button = all.find((w) => w.name === 'btn1');
    return clue && button && button.top > clue.top + clue.height;
  });
  assert.equal((await slots(page))[0].letter, ANSWER[0]);
  assert.equal(await labelOf(page, first.name), '', 'its letter button stays empty');

  // On its side again, the answer is finished there.
  await page.setViewportSize(onItsSide.viewport);
  await page.waitForFunction(() => {
    const all = window.sozWidgets().widgets;
    return all.find((w) => w.name === 'btn1').left > all.find((w) => w.name === 'clue2').left;
  });
  for (const letter of ANSWER.slice(1)) {
    const button = (await letters(page)).find((b) => b.letter === letter && b.interactable);
    await tapAt(page, button);
    await until(async () => (await labelOf(page, button.name)) === '');  // the letter placed
  }
  await page.waitForFunction(() => window.sozWidgets().widgets.some((w) => w.name === 'NextButton'));
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('the backdrop fills the whole canvas on a tall and on a wide phone', async () => {
  for (const viewport of [{ width: 390, height: 844 }, onItsSide.viewport]) {
    const context = await run.browser.newContext({ ...phone, viewport });
    const page = await open(context, run.url);
    await tap(page, 'play');
    await gameReady(page);
    await page.waitForFunction(() => window.sozStats.paused === true);
    const bars = await page.evaluate(() => {
      const ctx = window.soz.ctx;
      const { data } = ctx.getImageData(0, 0, ctx.canvas.width, ctx.canvas.height);
      let count = 0;
      for (let i = 0; i < data.length; i += 4) {
        const near = (v, w) => Math.abs(v - w) <= 12;
        if (near(data[i], 28) && near(data[i + 1], 24) && near(data[i + 2], 44)) ++count;
      }
      return count;
    });
    assert.equal(bars, 0, `pixels of the bars' colour at ${viewport.width} x ${viewport.height}`);
    await context.close();
  }
});
