// The page as a screen reader and a keyboard meet it, read through the browser's own
// accessibility interface: the roles and names on the title and game screens, an answer
// slot's name after a letter is placed, the live region after a win, activation of the
// accessible controls, keyboard play with Tab and Enter, the clues' group, used-up letters
// left out, the focus taken into a dialog and given back, and the full-screen ad's dialog.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { gameReady, launch, letters, open, pass, passUntil, phone, stopClock, tapAt } from './phone.mjs';

let run;
before(async () => { run = await launch(); });
after(async () => { await run.close(); });

async function phonePage() {
  const context = await run.browser.newContext(phone);
  const page = await open(context, run.url);
  return { context, page };
}

// The nodes a screen reader is given, as "role name", in tree order; nodes the browser leaves
// out of the accessible tree and nameless structure are skipped.
async function readOut(page) {
  const cdp = await page.context().newCDPSession(page);
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  return nodes
    .filter((n) => !n.ignored && n.name && n.name.value)
    .map((n) => `${n.role.value} ${n.name.value}`);
}

// Reads the page until `line` is among what it reads, however long that takes: the test's
// timeout stops a page that never gets there.
async function waitForRead(page, line) {
  for (;;) {
    const lines = await readOut(page);
    if (lines.includes(line)) return lines;
    await page.waitForTimeout(50);
  }
}

// A screen reader's activation of a control: a click on its element, which the pointer never
// reaches (the canvas under it takes the pointer).
async function activate(page, name) {
  await page.locator(`#a11y [role=button][aria-label="${name}"]`).first().dispatchEvent('click');
}

async function play(page) {
  await waitForRead(page, 'button Ойноо');
  await activate(page, 'Ойноо');
  await gameReady(page);
  await waitForRead(page, 'button 1-орун: бош');
}

// Presses Tab from the first control until the focus reaches the control named `label`.
// Steps are told apart by the focused element, not its name: two letter buttons in a row may
// show one letter.
async function tabTo(page, label) {
  await page.keyboard.press('Tab');
  // The page's focus follows the game's, at the next frame.
  await page.waitForFunction(() => document.activeElement.getAttribute('aria-label') === 'Артка');
  for (let i = 0; i < 30; ++i) {
    const focused = await page.evaluate(() => document.activeElement.getAttribute('aria-label'));
    if (focused === label) return;
    await page.evaluate(() => { window.focusedBefore = document.activeElement; });
    await page.keyboard.press('Tab');
    await page.waitForFunction(() => document.activeElement !== window.focusedBefore);
  }
}

function liveText(page) {
  return page.evaluate(() => document.getElementById('sozLive').textContent.trim());
}

describe('the page read aloud', () => {
  test('the title screen reads as the game\'s name and its two controls', async () => {
    const { context, page } = await phonePage();
    const lines = await waitForRead(page, 'button Ойноо');
    for (const line of ['StaticText СӨЗ ТАП', 'StaticText 4 сөз — 1 жооп', 'button Бөлүшүү']) {
      assert.ok(lines.includes(line), `${line} in ${lines.join(' | ')}`);
    }
    assert.equal(lines.filter((l) => l.endsWith('Сөз тап')).length, 1, 'only the page title');
    await context.close();
  });

  test('activating the play control plays; the game screen names every control', async () => {
    const { context, page } = await phonePage();
    await play(page);
    const lines = await readOut(page);
    const buttons = lines.filter((l) => l.startsWith('button '));
    const deal = (await letters(page)).map((b) => `button ${b.letter}`);
    assert.deepEqual(buttons, ['button Артка', 'button Тыныгуу', 'button 1-орун: бош',
                               'button 2-орун: бош', 'button 3-орун: бош',
                               'button Аралаштыруу', 'button Тазалоо', ...deal,
                               'button Жардам', 'button Акысыз', 'button Instagram']);
    assert.ok(lines.includes('StaticText Деңгээл'));
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('a slot says its letter once a tap on the canvas places it', async () => {
    const { context, page } = await phonePage();
    await play(page);
    const button = (await letters(page)).find((b) => b.letter === 'К');
    await tapAt(page, button);
    await waitForRead(page, 'button 1-орун: К');
    await context.close();
  });

  test('the live region tells the level, the right answer and the coins gained', async () => {
    const { context, page } = await phonePage();
    await play(page);
    assert.ok((await liveText(page)).startsWith('Деңгээл 1. Төрт сөздү'), 'and a first game\'s lesson');
    const live = await page.evaluate(() => document.getElementById('sozLive').getAttribute('aria-live'));
    assert.equal(live, 'polite');
    for (const [at, letter] of ['К', 'Ү', 'Н'].entries()) {
      await activate(page, letter);
      if (at < 2) await waitForRead(page, `button ${at + 1}-орун: ${letter}`);
    }
    await page.waitForFunction(() => document.getElementById('sozLive').textContent.trim() === 'Туура! КҮН');
    await waitForRead(page, 'dialog Туура!');
    await waitForRead(page, 'button Кийинки');
    await activate(page, 'Кийинки');
    await page.waitForFunction(() =>
      document.getElementById('sozLive').textContent.trim() === '+5 тыйын. Деңгээл 2');
    await context.close();
  });

  test('the live region tells what a tap changed: a letter and its slot, a wrong row, a hint\'s price and the letter it opened', async () => {
    const { context, page } = await phonePage();
    await play(page);
    const waitForLive = (text) => page.waitForFunction(
      (t) => document.getElementById('sozLive').textContent.trim() === t, text);
    await activate(page, 'Н');
    await waitForLive('Н, 1-орун');
    await activate(page, 'К');
    await waitForRead(page, 'button 2-орун: К');
    await activate(page, 'Ү');
    await waitForLive('Ү, 3-орун. Туура эмес');
    await activate(page, 'Тазалоо');
    await waitForRead(page, 'button 1-орун: бош');
    await waitForRead(page, 'button 3-орун: бош');
    await activate(page, 'Жардам');
    await waitForRead(page, 'button Ооба');
    await activate(page, 'Ооба');
    await page.waitForFunction(() =>
      /^−50 тыйын\. [КҮН], [123]-орун ачылды$/.test(document.getElementById('sozLive').textContent.trim()));
    await context.close();
  });

  test('the board tools are read, take the keyboard focus and act', async () => {
    const { context, page } = await phonePage();
    await play(page);
    const lines = await readOut(page);
    assert.ok(lines.some((l) => l.startsWith('StaticText Төрт сөздү бириктирген сөздү табыңыз.')),
              'the first game\'s lesson is read');
    const dealt = (await letters(page)).map((b) => b.letter);
    await activate(page, 'Аралаштыруу');
    await page.waitForFunction((before) => {
      const all = window.sozWidgets().widgets;
      const now = [];
      for (let k = 1; k <= 14; ++k) {
        const at = all.findIndex((w) => w.name === `btn${k}`);
        now.push((all.find((w) => w.parent === at && w.name === 'Text') || {}).text);
      }
      return now.join('') !== before.join('');
    }, dealt);
    await activate(page, 'К');
    await waitForRead(page, 'button 1-орун: К');
    await tabTo(page, 'Тазалоо');
    assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), 'Тазалоо');
    await page.keyboard.press('Enter');
    await waitForRead(page, 'button 1-орун: бош');
    await context.close();
  });

  test('Tab moves the focus to a letter and Enter plays it', async () => {
    const { context, page } = await phonePage();
    await play(page);
    await tabTo(page, 'К');
    await page.keyboard.press('Enter');
    await waitForRead(page, 'button 1-орун: К');

    // Focusing an element (as a screen reader's cursor does) focuses its control: Enter taps it.
    await page.locator('#a11y [role=button][aria-label="1-орун: К"]').focus();
    await page.keyboard.press('Enter');
    await waitForRead(page, 'button 1-орун: бош');
    await context.close();
  });

  test('the clues are one group, and a letter button leaves the tree while its letter is out', async () => {
    const { context, page } = await phonePage();
    await play(page);
    await waitForRead(page, 'group Табышмактар');
    const inGroup = await page.evaluate(() =>
      [...document.querySelectorAll('#a11y [role=group][aria-label="Табышмактар"] .a11y-text')]
        .map((e) => e.textContent));
    assert.equal(inGroup.length, 4, inGroup.join(' | '));
    const buttons = async () => (await readOut(page)).filter((l) => l.startsWith('button '));
    const before = await buttons();
    await activate(page, 'К');
    await waitForRead(page, 'button 1-орун: К');
    const after = await buttons();
    assert.equal(after.length, before.length - 1, after.join(' | '));
    assert.ok(!after.includes('button бош'));
    await activate(page, '1-орун: К');
    await waitForRead(page, 'button 1-орун: бош');
    assert.deepEqual(await buttons(), before);
    await context.close();
  });

  test('a dialog takes the focus to its first control and gives it back when it closes', async () => {
    const { context, page } = await phonePage();
    await play(page);
    // A screen reader's cursor on the control, then its activation.
    const help = page.locator('#a11y [role=button][aria-label="Жардам"]');
    await help.focus();
    await help.dispatchEvent('click');
    await page.waitForFunction(() => document.activeElement.getAttribute('aria-label') === 'Ооба');
    await activate(page, 'Жок');
    await page.waitForFunction(() => document.activeElement.getAttribute('aria-label') === 'Жардам');

    // The keys: Enter on the focused control opens its dialog with the focus inside.
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.activeElement.getAttribute('aria-label') === 'Ооба');
    await page.keyboard.press('Tab');
    await page.waitForFunction(() => document.activeElement.getAttribute('aria-label') === 'Жок');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.activeElement.getAttribute('aria-label') === 'Жардам');
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('a full-screen ad reads as a dialog with its countdown, has the focus, and Escape closes it', async () => {
    // The page's clock is the test's once the game is up, so the countdown waits for the test.
    const context = await run.browser.newContext(phone);
    await context.clock.install();
    const page = await open(context, run.url);
    await play(page);
    await stopClock(page);
    const readAfterFrames = async (holds) => {
      for (;;) {
        const lines = await readOut(page);
        if (holds(lines)) return lines;
        await pass(page, 50);
      }
    };
    await activate(page, 'Акысыз');
    await readAfterFrames((lines) => lines.includes('button Көрүү'));
    // Until the ad has loaded, the watch control shows nothing.
    let lines = [];
    while (!lines.includes('dialog Жарнама')) {
      await activate(page, 'Көрүү');
      await pass(page, 100);
      lines = await readOut(page);
    }
    assert.ok(lines.includes('button Жабуу'), lines.join(' | '));
    assert.ok(lines.includes('StaticText Сыйлыкка чейин 5'), lines.join(' | '));
    assert.ok(!lines.includes('button Артка'), 'the game lies beneath the ad');
    await passUntil(page, () => document.activeElement.getAttribute('aria-label') === 'Жабуу');
    await pass(page, 1000);
    assert.ok((await readOut(page)).includes('StaticText Сыйлыкка чейин 4'), 'the countdown as text');
    await page.keyboard.press('Escape');  // closed early: the offer tells what that costs
    lines = await readAfterFrames((read) =>
      read.includes('StaticText Тамга ачуу үчүн жарнаманы аягына чейин көрүңүз'));
    assert.ok(!lines.includes('dialog Жарнама'), 'Escape closed the ad');
    assert.deepEqual(page.errors, []);
    await context.close();
  });
});
