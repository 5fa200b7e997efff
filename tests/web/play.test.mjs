// The game in a real browser at a phone's viewport, played by touch: the page and its safe
// area, letter moves, a whole level, resuming after a reload, the save file's bytes, sharing
// through the browser's share sheet or the messaging app's page, and the page installed and
// played offline.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { cli, cliDeal, cliSave, cliTaps, firstFrame, gameReady, labelOf, launch, launchProfile, letters, open, phone,
         savedBytes, slots, startGame, tap, tapAt, tapLetters, typeKey, waitForLabel, widget,
         widgets } from './phone.mjs';

const ANSWER = ['К', 'Ү', 'Н'];  // level 1

let run;
before(async () => { run = await launch(); });
after(async () => { await run.close(); });

async function phonePage(query = '') {
  const context = await run.browser.newContext(phone);
  const page = await open(context, run.url + query);
  return { context, page };
}

describe('the page on a phone', () => {
  test('loads, fills the screen without scrolling, and sleeps once nothing moves', async () => {
    const { context, page } = await phonePage();
    const play = await widget(page, 'play');
    assert.ok(play && play.left >= 0 && play.top >= 0 && play.left + play.width <= 390 &&
              play.top + play.height <= 844, 'the play button is on screen');
    const layout = await page.evaluate(() => {
      const canvas = document.getElementById('screen').getBoundingClientRect();
      return { width: canvas.width, height: canvas.height,
               scrollHeight: document.scrollingElement.scrollHeight,
               scrollWidth: document.scrollingElement.scrollWidth,
               touchAction: getComputedStyle(document.getElementById('screen')).touchAction,
               viewport: document.querySelector('meta[name=viewport]').content };
    });
    assert.deepEqual([layout.width, layout.height], [390, 844]);
    assert.ok(layout.scrollHeight <= 844 && layout.scrollWidth <= 390, 'nothing to scroll');
    // The player may zoom the page, with two fingers; a double tap on the game does not zoom.
    assert.equal(layout.touchAction, 'manipulation');
    assert.doesNotMatch(layout.viewport, /user-scalable|maximum-scale/);
    await page.waitForFunction(() => window.sozStats.paused === true);
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('keeps the game inside the safe area of a phone with a notch', async () => {
    const context = await run.browser.newContext(phone);
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setSafeAreaInsetsOverride',
                   { insets: { top: 47, bottom: 34, left: 0, right: 0 } });
    await page.goto(run.url);
    await firstFrame(page);
    const canvas = await page.evaluate(() => {
      const r = document.getElementById('screen').getBoundingClientRect();
      return { top: r.top, bottom: r.bottom, left: r.left, right: r.right };
    });
    assert.deepEqual(canvas, { top: 47, bottom: 844 - 34, left: 0, right: 390 });
    await tap(page, 'play');
    await gameReady(page);
    for (const w of await widgets(page)) {
      assert.ok(w.top >= 47 - 0.5 && w.top + w.height <= 844 - 34 + 0.5,
                `${w.name} lies between the notch and the home indicator`);
    }
    await context.close();
  });
});

describe('playing by touch', () => {
  test('?seed=N deals the letters soz-cli deals for N', async () => {
    // Seeds as text: the largest one is past what a JS number holds exactly.
    for (const seed of ['1', '7', '18446744073709551615']) {
      const { context, page } = await phonePage(`?seed=${seed}`);
      await startGame(page);
      assert.deepEqual((await letters(page)).map((b) => b.letter),
                       cliDeal(seed).map((b) => b.text), `seed ${seed}`);
      assert.deepEqual(page.errors, []);
      await context.close();
    }
  });

  test('a letter tap fills the first empty slot; a slot tap and Backspace take it back',
       async () => {
    const { context, page } = await phonePage('?seed=7');
    await startGame(page);
    const first = (await letters(page)).find((b) => b.letter === 'К');
    await tapAt(page, first);
    await waitForSlots(page, ['К', '', '']);
    const second = (await letters(page)).find((b) => b.letter === 'Ү');
    await tapAt(page, second);
    await waitForSlots(page, ['К', 'Ү', '']);
    assert.equal((await letters(page)).find((b) => b.name === first.name).letter, '');

    await tapAt(page, (await slots(page))[0]);
    await waitForSlots(page, ['', 'Ү', '']);
    assert.equal(await labelOf(page, first.name), 'К', 'the letter went back to its button');

    await page.keyboard.press('Backspace');
    await waitForSlots(page, ['', '', '']);
    await typeKey(page, 'к');
    await waitForSlots(page, ['К', '', '']);
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('a second finger on the screen taps nothing while the first is down', async () => {
    const { context, page } = await phonePage('?seed=7');
    await startGame(page);
    const [first, second] = await letters(page);
    const at = (b, id) => ({ x: b.left + b.width / 2, y: b.top + b.height / 2, id });
    const cdp = await context.newCDPSession(page);
    const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    await touch('touchStart', [at(first, 1)]);
    await touch('touchStart', [at(first, 1), at(second, 2)]);
    await touch('touchEnd', []);  // both lift, the first finger first
    await waitForSlots(page, [first.letter, '', '']);
    assert.equal(await labelOf(page, second.name), second.letter, 'the second letter stays');
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('level 1 is solved by taps and the next button opens level 2, saved as the game writes it',
       async () => {
    const seed = 7;
    const { context, page } = await phonePage(`?seed=${seed}`);
    await startGame(page);
    const firstDeal = cliSave(seed, () => []);
    assert.deepEqual(await savedBytes(page), firstDeal, 'level 1 as set up');

    await tapLetters(page, ANSWER);
    await tap(page, 'NextButton');
    await waitForLabel(page, 'levelText', '2');
    await waitForLabel(page, 'coinsText', '55');
    await gameReady(page);

    const expected = cliSave(seed, (board) => [...cliTaps(board, ANSWER), 'wait 2.5',
                                                 'tap control NextButton', 'wait 1']);
    assert.deepEqual(await savedBytes(page), expected, 'level 2 as set up');

    // Opened again without the seed: the letters can come only from the save.
    const board = (await letters(page)).map((b) => b.letter);
    await page.goto(run.url);
    await firstFrame(page);
    await startGame(page);
    assert.equal(await labelOf(page, 'levelText'), '2', 'the game comes back to level 2');
    assert.equal(await labelOf(page, 'coinsText'), '55');
    assert.deepEqual((await letters(page)).map((b) => b.letter), board, 'with the same letters');
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('a reload comes back to the level with its revealed letter and coins', async () => {
    const { context, page } = await phonePage('?seed=3');
    await startGame(page);
    await tap(page, 'helpButton');
    await tap(page, 'helpYesButton');
    await waitForLabel(page, 'coinsText', '0');
    await page.waitForFunction(() => {
      const all = window.sozWidgets().widgets;
      return !all.some((w) => w.name === 'helpCanvas');
    });
    const before = await slots(page);
    const revealed = before.filter((s) => s.letter !== '');
    assert.equal(revealed.length, 1, 'one slot revealed');
    const board = (await letters(page)).map((b) => b.letter);
    const saved = await savedBytes(page);
    assert.deepEqual(saved, cliSave(3, () => ['tap control helpButton', 'wait 1',
                                              'tap control helpYesButton', 'wait 2']),
                     'the reveal saved as the game writes it');

    await page.reload();
    await firstFrame(page);
    await startGame(page);
    await waitForLabel(page, 'coinsText', '0');
    const after = await slots(page);
    assert.deepEqual(after.map((s) => s.letter), before.map((s) => s.letter));
    assert.deepEqual(after.map((s) => s.interactable), before.map((s) => s.interactable));
    assert.equal(after.find((s) => s.letter !== '').interactable, false);
    assert.deepEqual((await letters(page)).map((b) => b.letter), board);
    assert.deepEqual(await savedBytes(page), saved, 'resuming changes nothing in the save');
    assert.deepEqual(page.errors, []);
    await context.close();
  });
});

// The text the game shares, as soz-cli's simulated device sees the same game hand it over.
function cliSharedText() {
  const dir = mkdtempSync(join(tmpdir(), 'soz-web-cli-'));
  try {
    const script = 'tap control arrowBack\nwait 0.02\nandroid installed com.whatsapp\n' +
                   'tap control openShare\ntap control ShareText\nwait 0.02\nstate\n';
    const result = spawnSync(cli, ['--data-dir', dir], { input: script, encoding: 'utf8' });
    assert.equal(result.status, 0, result.stderr);
    const { extras } = JSON.parse(result.stdout.trim().split('\n').pop()).intents[0];
    return { subject: extras['android.intent.extra.SUBJECT'], body: extras['android.intent.extra.TEXT'] };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// A phone page whose share sheet (navigator.share, when `share` is given) and window.open are
// stand-ins that write down what they were handed.
async function sharingPage(share) {
  const context = await run.browser.newContext(phone);
  await context.addInitScript((withShare) => {
    window.sozOpened = [];
    window.sozShared = [];
    window.open = (...args) => { window.sozOpened.push(args); return null; };
    const sheet = withShare === 'cancelled'
      ? () => Promise.reject(new DOMException('Share canceled', 'AbortError'))
      : () => Promise.resolve();
    Object.defineProperty(Navigator.prototype, 'share', {
      configurable: true,
      value: withShare ? function (data) { window.sozShared.push(data); return sheet(); } : undefined,
    });
  }, share);
  const page = await open(context, run.url);
  page.warnings = [];
  page.on('console', (message) => message.type() === 'warning' && page.warnings.push(message.text()));
  return { context, page };
}

async function shareFromTitle(page) {
  await waitForLabel(page, 'coinsText', '50');
  await tap(page, 'openShare');
  await tap(page, 'ShareText');
  await page.waitForFunction(() => window.sozShared.length + window.sozOpened.length > 0);
  // The first share's bonus shows on the title screen.
  await waitForLabel(page, 'coinsText', '250');
}

describe('sharing', () => {
  const expected = cliSharedText();

  for (const outcome of ['shared', 'cancelled']) {
    test(`Бөлүшүү opens the share sheet with the subject and the body (${outcome})`, async () => {
      const { context, page } = await sharingPage(outcome);
      await shareFromTitle(page);
      const shared = await page.evaluate(() => window.sozShared);
      assert.deepEqual(shared, [{ title: expected.subject, text: expected.body }]);
      assert.deepEqual(await page.evaluate(() => window.sozOpened), []);
      // A sheet the player closed is no failure: nothing is reported.
      await page.evaluate(() => new Promise((done) => setTimeout(done, 50)));
      assert.deepEqual(page.warnings, []);
      assert.deepEqual(page.errors, []);
      await context.close();
    });
  }

  test('without a share sheet Бөлүшүү opens the click-to-chat page in a new tab', async () => {
    const { context, page } = await sharingPage(null);
    await shareFromTitle(page);
    const opened = await page.evaluate(() => window.sozOpened);
    assert.equal(opened.length, 1);
    const [address, target] = opened[0];
    const url = new URL(address);
    assert.equal(url.origin + url.pathname, 'https://wa.me/');
    assert.equal(url.searchParams.get('text'), expected.body);
    assert.match(address, /^https:\/\/wa\.me\/\?text=[A-Za-z0-9%._~-]+$/, 'percent-encoded');
    assert.equal(target, '_blank');
    assert.deepEqual(page.errors, []);
    await context.close();
  });
});

describe('installed and offline', () => {
  test('chromium finds nothing against installing the page', async () => {
    const profile = await launchProfile();
    const page = await open(profile.context, run.url);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const cdp = await profile.context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const manifest = JSON.parse((await cdp.send('Page.getAppManifest')).data);
    assert.equal(manifest.name, 'Сөз тап');
    assert.equal(manifest.display, 'standalone');
    assert.deepEqual(page.errors, []);
    await profile.close();
  });

  test('after the first visit the game starts with no network', async () => {
    const { context, page } = await phonePage();
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    await context.setOffline(true);
    await page.reload();
    await firstFrame(page);
    await startGame(page);
    // Each face twice: the title screen's characters and the whole font.
    const fonts = await page.evaluate(async () => {
      await document.fonts.ready;
      return [...document.fonts].filter((f) => f.family.replace(/"/g, '') === 'DejaVu Sans' &&
                                               f.status === 'loaded').length;
    });
    assert.equal(fonts, 4, 'both faces of the web font, in both cuts, came from the cache');
    const sprite = await page.evaluate(() => fetch('Sprites/star.svg').then((r) => r.ok));
    assert.ok(sprite, 'sprites come from the cache');
    const sounds = await page.evaluate(() => Object.keys(window.soz.assets.sounds).length);
    assert.ok(sounds > 0, 'the build has its sounds');
    await page.waitForFunction((n) => Object.keys(window.soz.audio.buffers).length === n, sounds);
    assert.deepEqual(page.errors, []);
    await context.close();
  });
});

async function waitForSlots(page, expected) {
  await page.waitForFunction((want) => {
    const all = window.sozWidgets().widgets;
    const panel = all.findIndex((w) => w.name === 'newTextPanel');
    const shown = all.map((w, at) => ({ w, at })).filter(({ w }) => w.parent === panel)
      .map(({ at }) => (all.find((c) => c.parent === at && c.name === 'Text') || {}).text || '');
    return JSON.stringify(shown) === JSON.stringify(want);
  }, expected).catch(async (error) => {
    throw new Error(`slots ${JSON.stringify((await slots(page)).map((s) => s.letter))}, ` +
                    `wanted ${JSON.stringify(expected)}: ${error.message}`);
  });
}
