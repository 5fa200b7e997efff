// Safe controls in a phone's browser: a double tap on Кийинки puts no letter into the next
// level; the back gesture leaves the game screen for the title screen (closing an open dialog
// first) instead of leaving the page; Esc closes the top dialog as its "no" or close control
// does.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { firstFrame, gameReady, launch, letters, open, pass, passUntil, phone, slots, stopClock,
         tap, tapLetters, widget } from './phone.mjs';

let run;
before(async () => { run = await launch(); });
after(async () => { await run.close(); });

async function gamePage() {
  const context = await run.browser.newContext(phone);
  const page = await open(context, run.url);
  await tap(page, 'play');
  await gameReady(page);
  // Marks this document: a page that was left and loaded again has lost it.
  await page.evaluate(() => { window.sozSameDocument = true; });
  return { context, page };
}

async function waitShown(page, name, shown = true) {
  await page.waitForFunction(([n, s]) => window.sozWidgets().widgets.some((w) => w.name === n) === s,
                             [name, shown]);
}

async function goBack(page) {
  await page.goBack({ waitUntil: 'commit' });
}

describe('a double tap', () => {
  test('on Кийинки moves on one level and puts no letter into it', async () => {
    const context = await run.browser.newContext(phone);
    await context.clock.install();  // the two taps' gap on the page's clock is the test's
    const page = await open(context, `${run.url}?seed=7`);
    await tap(page, 'play');
    await gameReady(page);
    await tapLetters(page, ['К', 'Ү', 'Н']);
    await waitShown(page, 'NextButton');
    // A point on Кийинки with a letter button of the next level under it.
    const next = await widget(page, 'NextButton');
    const x = next.left + next.width / 2;
    const under = (await letters(page)).find((b) => b.left < x && x < b.left + b.width &&
                                             b.top < next.top + next.height &&
                                             next.top < b.top + b.height);
    assert.ok(under, 'a letter button lies under Кийинки');
    const y = (Math.max(next.top, under.top) + Math.min(next.top + next.height,
                                                        under.top + under.height)) / 2;
    await stopClock(page);
    await page.touchscreen.tap(x, y);
    await pass(page, 100);
    await page.touchscreen.tap(x, y);
    await passUntil(page, () =>
      window.sozWidgets().widgets.some((w) => w.name === 'levelText' && w.text === '2'));
    await passUntil(page, () => window.sozStats.paused === true);  // every tap handled
    assert.deepEqual((await slots(page)).map((w) => w.letter), ['', '', ''], 'level 2, no letter');
    assert.equal((await letters(page)).filter((b) => b.letter === '').length, 0);
    assert.deepEqual(page.errors, []);
    await context.close();
  });
});

describe('the back gesture', () => {
  test('on the game screen goes to the title screen, not out of the page', async () => {
    const { context, page } = await gamePage();
    await page.waitForFunction(() => history.state && history.state.sozBack);
    await goBack(page);
    await waitShown(page, 'play');
    await waitShown(page, 'btn1', false);
    assert.equal(await page.evaluate(() => window.sozSameDocument), true, 'still the same page');
    assert.equal(await page.evaluate(() => history.state), null,
                 'the title screen keeps no entry of its own: back from there leaves the page');
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('closes an open dialog first and stays on the game screen', async () => {
    const { context, page } = await gamePage();
    await tap(page, 'helpButton');
    await waitShown(page, 'helpNoButton');
    await goBack(page);
    await waitShown(page, 'helpCanvas', false);
    assert.ok(await widget(page, 'btn1'), 'the game screen is still on');
    // The entry is back, so the next back leads to the title screen.
    await page.waitForFunction(() => history.state && history.state.sozBack);
    await goBack(page);
    await waitShown(page, 'play');
    assert.equal(await page.evaluate(() => window.sozSameDocument), true);
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('after a reload on the game screen, the entry kept before is reused, not doubled',
       async () => {
    const { context, page } = await gamePage();
    await page.waitForFunction(() => history.state && history.state.sozBack);
    const entries = await page.evaluate(() => history.length);
    await page.reload();
    await firstFrame(page);
    await waitShown(page, 'play');
    // The title screen answers no back: it is on the first entry, so back leaves the page.
    await page.waitForFunction(() => history.state === null);
    assert.equal(await page.evaluate(() => navigation.currentEntry.index), 0);
    await tap(page, 'play');
    await gameReady(page);
    await page.waitForFunction(() => history.state && history.state.sozBack);
    assert.equal(await page.evaluate(() => history.length), entries, 'no entry added');
    await goBack(page);
    await waitShown(page, 'play');
    assert.equal(await page.evaluate(() => navigation.currentEntry.index), 0);
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('the back control on screen drops the entry the game screen kept', async () => {
    const { context, page } = await gamePage();
    await page.waitForFunction(() => history.state && history.state.sozBack);
    await tap(page, 'arrowBack');
    await waitShown(page, 'play');
    await page.waitForFunction(() => history.state === null);
    assert.deepEqual(page.errors, []);
    await context.close();
  });
});

describe('Esc', () => {
  test('closes the top dialog, and with none open opens and closes the pause panel',
       async () => {
    const { context, page } = await gamePage();
    await tap(page, 'openPauseCanvas');
    await tap(page, 'startOver');
    await waitShown(page, 'closeStartOverCanvas');
    await page.keyboard.press('Escape');
    await waitShown(page, 'startOverCanvas', false);
    assert.ok(await widget(page, 'pauseCanvas'), 'the pause panel beneath stays');
    await page.keyboard.press('Escape');
    await waitShown(page, 'pauseCanvas', false);

    await tap(page, 'helpButton');
    await waitShown(page, 'helpNoButton');
    await page.keyboard.press('Escape');
    await waitShown(page, 'helpCanvas', false);
    await page.keyboard.press('Escape');
    await waitShown(page, 'pauseCanvas');
    assert.deepEqual(page.errors, []);
    await context.close();
  });
});
