// The ways out on a phone's browser: the back gesture leaves the game screen for the title
// screen (closing an open dialog first) instead of leaving the page, and Esc closes the top
// dialog as its "no" or close control does.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { gameReady, launch, open, phone, tap, widget } from './phone.mjs';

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
