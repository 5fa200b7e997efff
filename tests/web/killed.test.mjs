// A browser killed after a tap that saves: chromium's browser process gets SIGKILL at several
// moments after Кийинки, and the save found after a restart on the same profile is the one
// from before the tap or the one the tap wrote, never lost once the page counted it saved.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { chromium } from 'playwright-core';
import { startServer } from '../../platform/web/page/serve.mjs';
import { chromiumOnPath, cliSave, cliTaps, dist, firstFrame, gameReady, letters, savedBytes,
         store, waitForLabel, widget } from './phone.mjs';

const ANSWER = ['К', 'Ү', 'Н'];  // level 1
const SEED = 7;

let server;
let url;
before(async () => {
  server = await startServer(dist, 0);
  url = `http://localhost:${server.address().port}/?seed=${SEED}`;
});
after(async () => { await new Promise((done) => server.close(done)); });

// chromium started by the test itself, so that the test holds its browser process, on a
// profile on disk that outlives it.
async function startChromium(profile) {
  const child = spawn(chromiumOnPath(), [
    '--headless', '--no-sandbox', '--remote-debugging-port=0', `--user-data-dir=${profile}`,
    '--no-first-run', '--window-size=390,844', 'about:blank'], { detached: true,
                                                                  stdio: ['ignore', 'ignore', 'pipe'] });
  const endpoint = await new Promise((resolve, reject) => {
    let text = '';
    child.stderr.on('data', (data) => {
      text += data;
      const found = /DevTools listening on (ws:\/\/\S+)/.exec(text);
      if (found) resolve(found[1]);
    });
    child.on('exit', () => reject(new Error(`chromium ended before it listened: ${text}`)));
  });
  child.stderr.resume();
  const browser = await chromium.connectOverCDP(endpoint);
  const page = await browser.contexts()[0].newPage();
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  await page.setViewportSize({ width: 390, height: 844 });
  return { child, browser, page };
}

// SIGKILL to the browser process, then to what is left of its processes.
async function kill({ child }) {
  const ended = new Promise((done) => child.once('exit', done));
  child.kill('SIGKILL');
  await ended;
  try {
    process.kill(-child.pid, 'SIGKILL');
  } catch (error) {
    // none left
  }
}

// A click at the widget's centre: the test's own chromium has no touch screen.
async function click(page, w) {
  await page.mouse.click(w.left + w.width / 2, w.top + w.height / 2);
}

async function clickNamed(page, name) {
  await page.waitForFunction((n) => window.sozWidgets().widgets.some((w) => w.name === n), name);
  await click(page, await widget(page, name));
}

// How many stored writes of player.data the page has counted.
const savesCounted = (page) => page.evaluate((path) => performance.getEntriesByName('soz-saved')
  .filter((mark) => mark.detail.includes(path)).length, store.path('player.data'));

describe('a browser killed after a tap that saves', () => {
  test('keeps the old save or the new one, and the new one once it was counted saved',
       async (t) => {
    const before = cliSave(SEED, (board) => [...cliTaps(board, ANSWER), 'wait 2.5']);
    const next = cliSave(SEED, (board) => [...cliTaps(board, ANSWER), 'wait 2.5',
                                            'tap control NextButton', 'wait 1']);
    assert.notDeepEqual(before, next);
    // null: killed as soon as the page counts the save; otherwise milliseconds after the tap.
    for (const delay of [null, 0, 5, 20, 50, 100, 200, 400, 1000]) {
      const profile = mkdtempSync(join(tmpdir(), 'soz-web-killed-'));
      try {
        let chrome = await startChromium(profile);
        let { page } = chrome;
        await page.goto(url);
        await firstFrame(page);
        await clickNamed(page, 'play');
        await gameReady(page);
        for (const letter of ANSWER) {
          const button = (await letters(page)).find((b) => b.letter === letter && b.interactable);
          await click(page, button);
          await waitForLabel(page, button.name, '');
        }
        await page.waitForFunction(() => window.sozWidgets().widgets.some(
          (w) => w.name === 'NextButton' && w.interactable));
        assert.deepEqual(await savedBytes(page), before, 'the solved level as soz-cli saves it');
        const counted = await savesCounted(page);

        await clickNamed(page, 'NextButton');
        if (delay === null) {
          await page.waitForFunction(([n, path]) => performance.getEntriesByName('soz-saved')
            .filter((mark) => mark.detail.includes(path)).length > n,
          [counted, store.path('player.data')], { polling: 'raf' });
        } else {
          await new Promise((done) => setTimeout(done, delay));
        }
        const saved = (await savesCounted(page)) > counted;
        assert.deepEqual(page.errors, []);
        await kill(chrome);

        chrome = await startChromium(profile);
        ({ page } = chrome);
        await page.goto(url);
        await firstFrame(page);
        const found = await savedBytes(page);
        const which = found && found.equals(next) ? 'new' : found && found.equals(before) ? 'old' : 'other';
        assert.notEqual(which, 'other', `killed ${delay} ms after the tap: a record of neither`);
        if (saved) assert.equal(which, 'new', `killed ${delay} ms after the tap, counted saved`);
        t.diagnostic(`killed ${delay === null ? 'once counted' : `${delay} ms after the tap`}: ` +
                     `${saved ? 'counted saved' : 'not counted yet'}, the ${which} save found`);
        await kill(chrome);
      } finally {
        rmSync(profile, { recursive: true, force: true });
      }
    }
  });
});
