// Where the progress goes when storage does not simply work: a browser that keeps no site
// data, a storage full before the first save, files an earlier build kept in localStorage,
// a browser that refuses IndexedDB, saves the browser refuses, and the game open in two tabs
// of one browser.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { cliSave, cliTaps, firstFrame, gameReady, labelOf, launch, launchProfile, open, phone,
         savedBytes, setStoredClaim, slots, startGame, store, storedFile, tap, tapAt, tapLetters,
         waitForLabel, widget } from './phone.mjs';

const LEVEL_1 = ['К', 'Ү', 'Н'];

let run;
before(async () => { run = await launch(); });
after(async () => { await run.close(); });

// The notices on the page, with whether a player can see them: inside the viewport and not
// covered by anything.
async function notices(page) {
  return page.evaluate(() => [...document.querySelectorAll('[data-notice]')].map((notice) => {
    const r = notice.getBoundingClientRect();
    const top = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
    const control = notice.querySelector('button');
    return {
      name: notice.dataset.notice,
      text: notice.firstChild.textContent,
      control: control.getAttribute('aria-label') || control.textContent,
      seen: r.width > 0 && r.top >= 0 && r.bottom <= innerHeight && notice.contains(top),
    };
  }));
}

async function waitForNotice(page, name) {
  await page.waitForSelector(`[data-notice="${name}"]`);
}

async function waitForNoNotice(page, name) {
  await page.waitForSelector(`[data-notice="${name}"]`, { state: 'detached' });
}

async function tapNoticeControl(page, name) {
  await page.locator(`[data-notice="${name}"] button`).tap();
}

// Two display frames: input that reached the game has been handled by then.
async function twoFrames(page) {
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
}

async function buyHint(page, coinsAfter) {
  await tap(page, 'helpButton');
  await tap(page, 'helpYesButton');
  await waitForLabel(page, 'coinsText', coinsAfter);
}

// The letters of level 1's answer that its slots do not show yet, in the answer's order.
async function missingLetters(page) {
  const left = [...LEVEL_1];
  for (const slot of await slots(page)) {
    const at = left.indexOf(slot.letter);
    if (at >= 0) left.splice(at, 1);
  }
  return left;
}

// Pages where nothing the game writes can be kept, each with the test's own check of that.
const withoutStorage = [
  ['site data blocked', async () => {
    // chromium's own setting that blocks cookies and every other kind of site data.
    const profile = await launchProfile(
      { profile: { default_content_setting_values: { cookies: 2 } } });
    const page = await open(profile.context, run.url + '?seed=7');
    const blocked = await page.evaluate(() => {
      try { return typeof window.localStorage; } catch (error) { return error.name; }
    });
    assert.equal(blocked, 'SecurityError', 'the profile blocks site data');
    return { page, close: () => profile.close() };
  }],
  ['a full quota before the first save', async () => {
    const { context, page } = await fullStoragePage('?seed=7', true);
    return { page, close: () => context.close() };
  }],
];

describe('no storage for the progress', () => {
  for (const [name, openPage] of withoutStorage) {
    test(`${name}: the game plays from memory and says once that the progress is not kept`,
         async () => {
      const { page, close } = await openPage();
      await waitForNotice(page, 'storage');
      const [notice] = await notices(page);
      assert.equal(notice.name, 'storage');
      assert.match(notice.text, /[А-Яа-яҢңӨөҮү]{3}/, 'a line in Kyrgyz');
      assert.ok(notice.seen, 'readable over the game');
      assert.ok(notice.control, 'its control is named');

      await startGame(page);
      await tapLetters(page, LEVEL_1);
      await tap(page, 'NextButton');
      await waitForLabel(page, 'levelText', '2');
      await waitForLabel(page, 'coinsText', '55');
      await tapNoticeControl(page, 'storage');
      await waitForNoNotice(page, 'storage');

      // The files in memory last as long as the page: the game screen opened again resumes.
      await tap(page, 'arrowBack');
      await startGame(page);
      assert.equal(await labelOf(page, 'levelText'), '2');
      assert.equal(await labelOf(page, 'coinsText'), '55');
      assert.deepEqual(await notices(page), [], 'told once, and no save told as failed');
      assert.equal(await savedBytes(page), null, 'nothing stored');
      assert.deepEqual(page.errors, []);
      await close();
    });
  }
});

// Level 2 as soz-cli saves it once level 1 is solved and Кийинки tapped, with its coins.
function levelTwo() {
  return { save: cliSave(7, (board) => [...cliTaps(board, LEVEL_1), 'wait 2.5',
                                        'tap control NextButton', 'wait 1']),
           preferences: 'coins=55\n' };
}

const localItem = (page, name) => page.evaluate((key) => localStorage.getItem(key),
                                                 store.item(name));

describe('where the files are kept', () => {
  // The folder's own items go once moved; those every folder shared stay for the others.
  const earlier = [
    ['this folder\'s', store.item, 'soz@/#claim', null],
    ['the whole site\'s, from before names carried the folder', store.legacyItem, 'soz#claim', '3'],
  ];
  for (const [whose, item, claim, claimAfter] of earlier) {
    test(`the files an earlier build kept in localStorage, ${whose}, move to IndexedDB once`,
         async () => {
      const { save, preferences } = levelTwo();
      const context = await run.browser.newContext(phone);
      // A page of the site that runs no game, where the earlier build's items are laid down.
      const page = await context.newPage();
      await page.goto(run.url + 'manifest.webmanifest');
      await page.evaluate(([items]) => {
        for (const [key, value] of items) localStorage.setItem(key, value);
      }, [[[item('player.data'), save.toString('base64')],
           [item('preferences'), Buffer.from(preferences).toString('base64')], [claim, '3']]]);
      page.errors = [];
      page.on('pageerror', (error) => page.errors.push(error.message));
      await page.goto(run.url);
      await firstFrame(page);
      await startGame(page);
      assert.equal(await labelOf(page, 'levelText'), '2');
      assert.equal(await labelOf(page, 'coinsText'), '55');
      assert.deepEqual(await savedBytes(page), save, 'the same bytes, now in IndexedDB');
      const left = await page.evaluate((key) => localStorage.getItem(key), item('player.data'));
      assert.equal(left, claimAfter === null ? null : save.toString('base64'));
      assert.equal(await page.evaluate((key) => localStorage.getItem(key), claim), claimAfter);

      // Read once: an item written there later is not taken over the stored files.
      await page.evaluate((key) => localStorage.setItem(key, 'AAAA'), item('player.data'));
      await page.reload();
      await firstFrame(page);
      await startGame(page);
      assert.equal(await labelOf(page, 'levelText'), '2');
      assert.deepEqual(await savedBytes(page), save);
      assert.deepEqual(page.errors, []);
      await context.close();
    });
  }

  test('where IndexedDB is refused, localStorage keeps them', async () => {
    const { save } = levelTwo();
    const context = await run.browser.newContext(phone);
    await context.addInitScript(() => {
      IDBFactory.prototype.open = () => { throw new DOMException('Refused.', 'InvalidStateError'); };
    });
    const page = await open(context, run.url + '?seed=7');
    await startGame(page);
    await tapLetters(page, LEVEL_1);
    await tap(page, 'NextButton');
    await waitForLabel(page, 'levelText', '2');
    await gameReady(page);
    await page.waitForFunction((path) => performance.getEntriesByName('soz-saved')
      .some((mark) => mark.detail.includes(path)), store.path('player.data'));
    assert.deepEqual(Buffer.from(await localItem(page, 'player.data'), 'base64'), save,
                     'the bytes soz-cli writes');
    await page.reload();
    await firstFrame(page);
    await startGame(page);
    assert.equal(await labelOf(page, 'levelText'), '2');
    assert.equal(await labelOf(page, 'coinsText'), '55');
    assert.deepEqual(await notices(page), []);
    assert.deepEqual(page.errors, []);
    await context.close();
  });
});

// A phone page whose IndexedDB refuses every write while window.sozStorageFull is true, as a
// full quota does: the transaction aborts with a QuotaExceededError. `full` is where it starts.
async function fullStoragePage(query, full = false) {
  const context = await run.browser.newContext(phone);
  await context.addInitScript((startFull) => {
    window.sozStorageFull = startFull;
    const put = IDBObjectStore.prototype.put;
    const failing = new WeakSet();
    IDBObjectStore.prototype.put = function (...args) {
      const request = put.apply(this, args);
      const tx = this.transaction;
      if (window.sozStorageFull && !failing.has(tx)) {
        failing.add(tx);
        Object.defineProperty(tx, 'error', {
          value: new DOMException('The quota has been exceeded.', 'QuotaExceededError') });
        queueMicrotask(() => tx.abort());
      }
      return request;
    };
  }, full);
  return { context, page: await open(context, run.url + query) };
}

const storageFull = (page, full) => page.evaluate((f) => { window.sozStorageFull = f; }, full);

describe('a save the browser refuses', () => {
  test('is told once; a later save that succeeds keeps everything and takes the notice away',
       async () => {
    const { context, page } = await fullStoragePage('?seed=7');
    await startGame(page);
    const fresh = await savedBytes(page);
    assert.deepEqual(await notices(page), []);

    // The hint writes the coins and the save file: two refused writes, one notice.
    await storageFull(page, true);
    await buyHint(page, '0');
    await waitForNotice(page, 'save');
    const [notice] = await notices(page);
    assert.equal(notice.name, 'save');
    assert.match(notice.text, /[А-Яа-яҢңӨөҮү]{3}/, 'a line in Kyrgyz');
    assert.ok(notice.seen, 'readable over the game');
    assert.deepEqual(await savedBytes(page), fresh, 'the stored save is the old one');

    // Saves go on being tried: the next one stores the hint's reveal with the solved level.
    await storageFull(page, false);
    await tapLetters(page, await missingLetters(page));
    await tap(page, 'NextButton');
    await waitForLabel(page, 'levelText', '2');
    await waitForNoNotice(page, 'save');
    await page.reload();
    await firstFrame(page);
    await startGame(page);
    assert.equal(await labelOf(page, 'levelText'), '2');
    assert.equal(await labelOf(page, 'coinsText'), '5', 'the hint was paid for in the stored coins');

    // A new failure after a success is told again; closed, it stays closed while saves fail.
    // This third start-up asks for a rating, whose answer is written too.
    await storageFull(page, true);
    await tap(page, 'arrowBack');
    await startGame(page);
    await waitForNotice(page, 'save');
    await tapNoticeControl(page, 'save');
    await waitForNoNotice(page, 'save');
    // Its "no" lies where Ойноо was: a tap there this soon after Ойноо would count as that
    // tap's double tap, which the game ignores, so the player reads the prompt first.
    await page.waitForTimeout(400);
    await tap(page, 'rateNo');
    await page.waitForFunction(() => !window.sozWidgets().widgets.some((w) => w.name === 'rateNo'));
    assert.deepEqual(await notices(page), []);
    assert.deepEqual(page.errors, []);
    await context.close();
  });
});

// Opens the game in a further tab of `context`, where another tab may be playing already.
async function openTab(context, url) {
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  await page.goto(url);
  return page;
}

const framesDrawn = (page) => page.evaluate(() => (window.sozStats ? window.sozStats.frames : 0));

describe('two tabs', () => {
  test('one plays; the other takes over with the stored progress, and the first stops',
       async () => {
    const context = await run.browser.newContext(phone);
    const first = await open(context, run.url + '?seed=7');
    await startGame(first);
    await tapLetters(first, LEVEL_1);
    await tap(first, 'NextButton');
    await waitForLabel(first, 'levelText', '2');
    await waitForLabel(first, 'coinsText', '55');

    const second = await openTab(context, run.url);
    await waitForNotice(second, 'elsewhere');
    const [notice] = await notices(second);
    assert.ok(notice.seen && notice.control, 'says so, with a control that takes over');
    assert.equal(await framesDrawn(second), 0, 'no game runs in the second tab');

    await tapNoticeControl(second, 'elsewhere');
    await waitForNoNotice(second, 'elsewhere');
    await firstFrame(second);
    await waitForNotice(first, 'elsewhere');
    await startGame(second);
    assert.equal(await labelOf(second, 'levelText'), '2', 'the level the first tab saved');
    assert.equal(await labelOf(second, 'coinsText'), '55');

    // The stopped tab takes no taps, so it can write nothing over the second tab's progress.
    const saved = await savedBytes(second);
    await tapAt(first, await widget(first, 'helpButton'));
    await twoFrames(first);
    assert.equal(await widget(first, 'helpCanvas'), undefined, 'the tap did not reach the game');
    await buyHint(second, '5');
    const hinted = await savedBytes(second);
    assert.notDeepEqual(hinted, saved);

    // Taken back, the first tab plays on from the second tab's save.
    await tapNoticeControl(first, 'elsewhere');
    await waitForNotice(second, 'elsewhere');
    await startGame(first);
    assert.equal(await labelOf(first, 'coinsText'), '5');
    assert.equal((await slots(first)).filter((s) => s.letter !== '').length, 1, 'with the revealed letter');
    assert.deepEqual(await savedBytes(first), hinted, 'resuming wrote nothing new');

    // A reload keeps the game in the tab that plays; the waiting tab does not take it.
    await first.reload();
    await firstFrame(first);
    assert.deepEqual(await notices(first), []);
    assert.equal((await notices(second)).length, 1);
    assert.deepEqual(first.errors, []);
    assert.deepEqual(second.errors, []);
    await context.close();
  });

  test('a tab whose claim another tab replaced writes nothing and stops', async () => {
    const context = await run.browser.newContext(phone);
    const page = await open(context, run.url + '?seed=7');
    await startGame(page);
    const saved = await savedBytes(page);
    // Another tab's claim that no lock stopped this one for: the same tab cannot hear it.
    await setStoredClaim(page, 1000);
    await tap(page, 'helpButton');
    await tap(page, 'helpYesButton');
    await waitForNotice(page, 'elsewhere');
    assert.deepEqual(await savedBytes(page), saved, 'the stale save was not written');
    const preferences = (await storedFile(page, 'preferences')).toString();
    assert.doesNotMatch(preferences, /coins=0/, 'nor the coins');

    await tapNoticeControl(page, 'elsewhere');
    await waitForNoNotice(page, 'elsewhere');
    await waitForLabel(page, 'coinsText', '50');
    await startGame(page);
    await buyHint(page, '0');
    assert.notDeepEqual(await savedBytes(page), saved, 'the tab that took over writes again');
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('without Web Locks the newest tab plays and the older one stops', async () => {
    const context = await run.browser.newContext(phone);
    await context.addInitScript(() => {
      Object.defineProperty(Navigator.prototype, 'locks', { configurable: true, get: () => undefined });
    });
    const first = await open(context, run.url);
    const second = await open(context, run.url);
    await waitForNotice(first, 'elsewhere');
    assert.deepEqual(await notices(second), []);
    await tapNoticeControl(first, 'elsewhere');
    await waitForNotice(second, 'elsewhere');
    await waitForNoNotice(first, 'elsewhere');
    await startGame(first);
    assert.deepEqual(first.errors, []);
    assert.deepEqual(second.errors, []);
    await context.close();
  });
});
