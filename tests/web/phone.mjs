// The fixture of the browser tests: the tests' build of the site (build-web/test/dist/, whose
// game also describes its widgets: window.sozWidgets()) served on localhost with the headers
// the build writes for hosts, Debian's chromium driven by
// playwright-core at a phone's portrait viewport with touch, and taps on widgets by name as a
// player's finger would land on them.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { startServer } from '../../platform/web/page/serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const root = resolve(here, '../..');
export const dist = process.env.SOZ_WEB_DIST || join(root, 'build-web/test/dist');
// The headers a host should send, which the build writes beside the site.
export const siteHeaders = (site) => join(dirname(site), '_headers');
export const cli = process.env.SOZ_CLI || join(root, 'build/bin/soz-cli');

// A phone held upright: 390 x 844 CSS pixels at three device pixels each.
export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
                       isMobile: true, hasTouch: true };

export function chromiumOnPath() {
  return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
}

// `site`: the build to serve (the tests' build by default).
export async function launch(site = dist) {
  if (!existsSync(join(site, 'index.html'))) throw new Error(`no web build in ${site}`);
  const server = await startServer(site, 0, '127.0.0.1', { headers: siteHeaders(site) });
  const url = `http://localhost:${server.address().port}/`;
  const browser = await chromium.launch({ executablePath: chromiumOnPath(),
                                          args: ['--no-sandbox'] });
  return {
    url,
    browser,
    server,
    async close() {
      await browser.close();
      await new Promise((done) => server.close(done));
    },
  };
}

// A phone's browser with a profile on disk, as a player's is: a page can be installed there,
// not in the private contexts of launch(). `settings`, when given, are the profile's settings
// as chromium finds them at launch (its Default/Preferences file); `device` the screen.
export async function launchProfile(settings, device = phone) {
  const dir = mkdtempSync(join(tmpdir(), 'soz-web-profile-'));
  if (settings) {
    mkdirSync(join(dir, 'Default'));
    writeFileSync(join(dir, 'Default', 'Preferences'), JSON.stringify(settings));
  }
  const context = await chromium.launchPersistentContext(dir, {
    executablePath: chromiumOnPath(), args: ['--no-sandbox'], ...device });
  return {
    context,
    async close() {
      await context.close();
      rmSync(dir, { recursive: true, force: true });
    },
  };
}

// Opens the game in `context` and waits for its first frame. Page errors fail the test that
// reads `page.errors`.
export async function open(context, url) {
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  await page.goto(url);
  await firstFrame(page);
  return page;
}

export async function firstFrame(page) {
  await page.waitForFunction(() => window.sozStats && window.sozStats.frames > 0);
}

export async function widgets(page) {
  return (await page.evaluate(() => window.sozWidgets())).widgets;
}

export async function widget(page, name) {
  return (await widgets(page)).find((w) => w.name === name);
}

// The text of a widget's label: its own, or its "Text" child's.
function labelIn(all, at) {
  if (all[at].text) return all[at].text;
  const child = all.find((w) => w.parent === at && w.name === 'Text');
  return child ? child.text : '';
}

export async function labelOf(page, name) {
  const all = await widgets(page);
  const at = all.findIndex((w) => w.name === name);
  return at < 0 ? undefined : labelIn(all, at);
}

export async function tapAt(page, w) {
  await page.touchscreen.tap(w.left + w.width / 2, w.top + w.height / 2);
}

// Taps the widget of that name once it is on screen.
export async function tap(page, name) {
  await page.waitForFunction((n) => window.sozWidgets().widgets.some((w) => w.name === n), name);
  await tapAt(page, await widget(page, name));
}

// The letter buttons btn1..btn14 with their letters, in order.
export async function letters(page) {
  const all = await widgets(page);
  const result = [];
  for (let k = 1; k <= 14; ++k) {
    const at = all.findIndex((w) => w.name === `btn${k}`);
    result.push({ ...all[at], letter: labelIn(all, at) });
  }
  return result;
}

// The answer slots as they show on screen, left to right, with their letters.
export async function slots(page) {
  const all = await widgets(page);
  const panel = all.findIndex((w) => w.name === 'newTextPanel');
  return all.map((w, at) => ({ ...w, at }))
    .filter((w) => w.parent === panel)
    .map((w) => ({ ...w, letter: labelIn(all, w.at) }));
}

// Waits until the game screen shows its fourteen letters.
export async function gameReady(page) {
  await page.waitForFunction(() => {
    const all = window.sozWidgets().widgets;
    return all.some((w) => w.name === 'btn14') && all.filter((w) => w.name === 'Text' && w.text).length > 14;
  });
}

// From the title screen into the game.
export async function startGame(page) {
  await tap(page, 'play');
  await gameReady(page);
}

export async function waitForLabel(page, name, text) {
  await page.waitForFunction(([n, t]) => {
    const all = window.sozWidgets().widgets;
    const at = all.findIndex((w) => w.name === n);
    if (at < 0) return false;
    const label = all[at].text || (all.find((w) => w.parent === at && w.name === 'Text') || {}).text;
    return label === t;
  }, [name, text]);
}

// Taps, for each letter, the first letter button that still offers it.
export async function tapLetters(page, word) {
  for (const letter of word) {
    const button = (await letters(page)).find((b) => b.letter === letter && b.interactable);
    if (!button) throw new Error(`no letter button shows ${letter}`);
    await tapAt(page, button);
    await waitForLabel(page, button.name, '');
  }
}

// Where the page keeps the game's files (web/storage_files.js): an IndexedDB database named
// after the app and the page's folder (the site's root here), its store 'files' (path ->
// bytes) and 'meta' (the claim count); where IndexedDB is refused, localStorage items named
// `item` in base64. `legacyItem` names the items of builds before names carried the folder.
export const store = { database: 'soz@/', files: 'files', meta: 'meta', claim: 'claim',
                       path: (name) => `/persistent/${name}`,
                       item: (name) => `soz@/:/persistent/${name}`,
                       legacyItem: (name) => `soz:/persistent/${name}` };

// Gets a value from a store of the page's database (or the one named `database`), or puts
// one there, inside the page. Gives null where the page has not made the database: opening it
// must not make an empty one.
function inDatabase(page, request, database = store.database) {
  return page.evaluate(([database, { op, name, key, value }]) => new Promise((resolve) => {
    const open = indexedDB.open(database);
    open.onupgradeneeded = () => open.transaction.abort();
    open.onerror = () => resolve(null);
    open.onsuccess = () => {
      const db = open.result;
      const tx = db.transaction(name, op === 'put' ? 'readwrite' : 'readonly');
      const done = tx.objectStore(name)[op](...(op === 'put' ? [value, key] : [key]));
      tx.oncomplete = () => {
        db.close();
        const value = done.result;
        resolve(op !== 'get' || value === undefined ? null
          : value instanceof Uint8Array ? Array.from(value) : value);
      };
      tx.onabort = () => resolve(null);
    };
  }), [database, request]);
}

// The bytes of a file of the game as the page keeps them, or null; what an item that was no
// base64 held, as it was. `database`: another folder's.
export async function storedFile(page, name, database) {
  const bytes = await inDatabase(page, { op: 'get', name: store.files, key: store.path(name) },
                                 database);
  return Array.isArray(bytes) ? Buffer.from(bytes) : bytes;
}

export const savedBytes = (page) => storedFile(page, 'player.data');

// Sets the stored claim count, as another tab's claim would.
export async function setStoredClaim(page, count) {
  await inDatabase(page, { op: 'put', name: store.meta, key: store.claim, value: count });
}

// Types one character as a keyboard of any layout would: a real key press through the
// browser's input pipeline (playwright's own keyboard knows only the US layout's keys).
export async function typeKey(page, character) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key: character, text: character });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: character });
  await cdp.detach();
}

// soz-cli run once with `seed` from a fresh data directory, as the page plays from fresh
// storage: what it printed and the save file it left.
function runCli(seed, input) {
  const dir = mkdtempSync(join(tmpdir(), 'soz-web-cli-'));
  try {
    const result = spawnSync(cli, ['--data-dir', dir, '--seed', String(seed)],
                             { input, encoding: 'utf8' });
    assert.equal(result.status, 0, result.stderr);
    return { stdout: result.stdout, save: readFileSync(join(dir, 'player.data')) };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// The letter buttons of soz-cli's first deal for `seed`.
export function cliDeal(seed) {
  return JSON.parse(runCli(seed, 'state\n').stdout.trim().split('\n')[0]).letters;
}

// The save file soz-cli writes for the same seed and the same taps. `script` gets the first
// deal.
export function cliSave(seed, script) {
  return runCli(seed, script(cliDeal(seed)).map((line) => line + '\n').join('')).save;
}

// soz-cli's taps that spell `word` from the deal `board`.
export function cliTaps(board, word) {
  const used = new Set();
  return word.map((letter) => {
    const k = board.findIndex((b, i) => b.text === letter && !used.has(i));
    used.add(k);
    return `tap letter ${k + 1}`;
  });
}

// A page clock that is the test's: installed before the page opens (`context.clock.install()`),
// it keeps time with this process's clock until stopClock(), then moves only by pass().
export async function stopClock(page) {
  // A moment ahead of this process's clock, which the page's has kept up with: a clock cannot
  // be stopped in its past.
  await page.clock.pauseAt(Date.now() + 100);
}

// Moves the page's stopped clock on by `ms`, running every animation frame and timer due.
export async function pass(page, ms) {
  await page.clock.runFor(ms);
}

// Moves the page's stopped clock on a frame at a time until `condition` holds in the page.
export async function passUntil(page, condition, arg) {
  while (!(await page.evaluate(condition, arg))) await pass(page, 16);
}
