// The page made bigger and read in other colours: a two-finger pinch zooms the game and
// taps nothing, the page's notices stay on screen and clear of the top bar's controls on
// small and turned phones, at 200 % browser zoom and with a large text setting, and forced
// colours leave the game as it is drawn and the notices' controls outlined.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { gameReady, launch, launchProfile, letters, open, phone, slots, waitForLabel,
         widget } from './phone.mjs';

let run;
before(async () => { run = await launch(); });
after(async () => { await run.close(); });

// chromium's own setting that blocks site data: the page tells the player so, in a notice.
const blockedSiteData = { profile: { default_content_setting_values: { cookies: 2 } } };

// The game screen, entered by the keyboard (Enter taps Ойноо): at a large size the notice
// may lie over Ойноо.
async function toGame(page) {
  await page.keyboard.press('Enter');
  await gameReady(page);
}

describe('pinch zoom', () => {
  test('two fingers zoom the game and tap nothing, and the game lets go of them', async () => {
    const context = await run.browser.newContext(phone);
    const page = await open(context, run.url + '?seed=7');
    await toGame(page);
    const [first, second] = await letters(page);
    const cdp = await context.newCDPSession(page);
    const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    const y = first.top + first.height / 2;
    const x = (first.left + second.left + second.width) / 2;
    // Both fingers start on letters and move apart, as a pinch does.
    await touch('touchStart', [{ x: x - 20, y, id: 1 }]);
    await touch('touchStart', [{ x: x - 20, y, id: 1 }, { x: x + 20, y, id: 2 }]);
    for (let step = 1; step <= 12; ++step) {
      await touch('touchMove', [{ x: x - 20 - step * 8, y, id: 1 }, { x: x + 20 + step * 8, y, id: 2 }]);
    }
    await touch('touchEnd', []);
    await page.waitForFunction(() => window.visualViewport.scale > 1.5);
    assert.deepEqual((await slots(page)).map((s) => s.letter), ['', '', ''], 'no letter moved');

    // The game let go of both fingers: a press that the accessible layer makes, which takes
    // the pointer's path and would be refused while another pointer is down, places a letter.
    const target = (await letters(page))[0];
    await page.evaluate(([cx, cy]) => [...document.querySelectorAll('#a11y [role=button]')]
      .find((e) => {
        const r = e.getBoundingClientRect();
        return r.left < cx && cx < r.right && r.top < cy && cy < r.bottom;
      }).click(), [target.left + target.width / 2, target.top + target.height / 2]);
    await waitForLabel(page, target.name, '');
    assert.equal((await slots(page))[0].letter, target.letter);
    assert.deepEqual(page.errors, []);
    await context.close();
  });
});

// Each notice: where it is, whether anything of it is cut off, and whether its control is
// the topmost element at its centre.
async function noticeBoxes(page) {
  return page.evaluate(() => [...document.querySelectorAll('[data-notice]')].map((notice) => {
    const r = notice.getBoundingClientRect();
    const control = notice.querySelector('button');
    const c = control.getBoundingClientRect();
    const stack = notice.parentElement;
    const s = stack.getBoundingClientRect();
    return {
      left: r.left, right: r.right, top: r.top, bottom: r.bottom,
      fontSize: parseFloat(getComputedStyle(notice).fontSize),
      cut: notice.scrollWidth > notice.clientWidth + 1 ||
        [...notice.children].some((child) => child.scrollWidth > child.clientWidth + 1),
      // A stack taller than the screen scrolls: a notice below its edge is scrolled to.
      reachable: r.bottom <= innerHeight ||
        (stack.scrollHeight > stack.clientHeight && s.bottom <= innerHeight),
      controlOnTop: control.contains(document.elementFromPoint(c.left + c.width / 2,
                                                               c.top + c.height / 2)),
    };
  }));
}

const overlaps = (a, b) => a.left < b.left + b.width && b.left < a.right &&
  a.top < b.top + b.height && b.top < a.bottom;

const screens = [
  ['a small phone, 360 x 740', { viewport: { width: 360, height: 740 }, deviceScaleFactor: 2 }],
  ['a phone on its side, 844 x 390', { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3 }],
  // 200 % browser zoom on a 390 x 844 phone: half as many CSS pixels, each twice as large.
  ['200 % zoom', { viewport: { width: 195, height: 422 }, deviceScaleFactor: 6 }],
  ['a large text setting', phone, { webkit: { webprefs: { default_font_size: 32 } } }],
];

describe('the notices', () => {
  for (const [name, device, settings] of screens) {
    test(`${name}: on screen, nothing cut off, clear of the top bar's controls`, async () => {
      const profile = await launchProfile({ ...blockedSiteData, ...settings },
                                          { ...phone, ...device });
      const page = await open(profile.context, run.url);
      await page.waitForSelector('[data-notice="storage"]');
      await toGame(page);
      const top = [await widget(page, 'arrowBack'), await widget(page, 'openPauseCanvas')];
      // The notices follow the controls as the accessible layer places them.
      await page.waitForFunction(() => document.querySelector('#a11y [role=button]'));
      const [notice] = await noticeBoxes(page);
      const width = device.viewport.width;
      assert.ok(notice.left >= 0 && notice.right <= width, `within the screen's width: ${notice.left}..${notice.right}`);
      assert.ok(notice.top >= 0 && notice.reachable, 'on screen, or scrolled to');
      assert.ok(!notice.cut, 'no line cut off');
      assert.ok(notice.controlOnTop, 'its control takes the tap');
      for (const control of top) assert.ok(!overlaps(notice, control), `clear of ${control.name}`);
      if (settings) assert.equal(notice.fontSize, 32, 'in the text size the player set');
      assert.deepEqual(page.errors, []);
      await profile.close();
    });
  }
});

describe('forced colours', () => {
  test('the accessible layer stays transparent over the game; the notice control is outlined',
       async () => {
    const profile = await launchProfile(blockedSiteData);
    const page = await open(profile.context, run.url);
    await toGame(page);
    await page.waitForFunction(() => document.querySelector('#a11y .a11y-text'));
    const clue = await widget(page, 'clue1');
    const clip = { x: clue.left, y: clue.top, width: clue.width, height: clue.height };
    // The notice may lie over the clue: out of sight for the pictures of the game.
    await page.evaluate(() => { document.querySelector('[data-notice]').style.visibility = 'hidden'; });
    const drawn = await page.screenshot({ clip });
    await page.emulateMedia({ forcedColors: 'active' });
    const forced = await page.evaluate(() => {
      const text = getComputedStyle(document.querySelector('#a11y .a11y-text'));
      const control = getComputedStyle(document.querySelector('[data-notice] button'));
      return { forced: matchMedia('(forced-colors: active)').matches, text: text.color,
               background: text.backgroundColor, border: control.borderTopWidth,
               borderColor: control.borderTopColor, borderStyle: control.borderTopStyle };
    });
    assert.ok(forced.forced, 'the page is in forced colours');
    assert.equal(forced.text, 'rgba(0, 0, 0, 0)', 'the layer\'s text stays invisible');
    assert.equal(forced.background, 'rgba(0, 0, 0, 0)');
    assert.deepEqual(await page.screenshot({ clip }), drawn, 'the game looks as it is drawn');
    assert.equal(forced.borderStyle, 'solid');
    assert.ok(parseFloat(forced.border) >= 1, 'the notice control has a border');
    assert.notEqual(forced.borderColor, 'rgba(0, 0, 0, 0)', 'drawn in a system colour');
    assert.deepEqual(page.errors, []);
    await profile.close();
  });
});
