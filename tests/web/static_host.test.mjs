// The site on a plain static host, in folders of a site: no compression and none of the
// headers the build writes for hosts. The page keeps its policy, installs and plays offline;
// copies in two folders keep a save and a tab each, and a folder takes over the progress that
// builds before kept for the whole site (and sets it aside when it is damaged).
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { startServer } from '../../platform/web/page/serve.mjs';
import { dist, firstFrame, labelOf, launch, open, phone, startGame, store, storedFile, tap,
         tapLetters, waitForLabel } from './phone.mjs';

const LEVEL_1 = ['К', 'Ү', 'Н'];

let run;
let scratch;
let server;
let site;
before(async () => {
  run = await launch();
  scratch = mkdtempSync(join(tmpdir(), 'soz-web-host-'));
  for (const folder of ['games/soz', 'games/copy']) cpSync(dist, join(scratch, folder), { recursive: true });
  server = await startServer(scratch, 0, '127.0.0.1', { compress: false });
  site = `http://localhost:${server.address().port}/`;
});
after(async () => {
  server.closeAllConnections();
  await new Promise((done) => server.close(done));
  await run.close();
  rmSync(scratch, { recursive: true, force: true });
});

// Keys of the site's localStorage.
// The save file of the copy in `folder`, as its page keeps it.
const folderSave = (page, folder, name = 'player.data') => storedFile(page, name, `soz@${folder}`);

async function solveLevel1(page) {
  await startGame(page);
  await tapLetters(page, LEVEL_1);
  await tap(page, 'NextButton');
  await waitForLabel(page, 'levelText', '2');
}

describe('a plain static host, the game in a folder', () => {
  test('the page keeps its policy, installs and plays offline', async () => {
    const context = await run.browser.newContext(phone);
    try {
      const page = await open(context, `${site}games/soz/`);
      const response = await context.request.get(`${site}games/soz/`);
      assert.equal(response.headers()['content-security-policy'], undefined, 'no policy header');
      // An inline script is refused: the page's own meta element holds the policy.
      const refused = await page.evaluate(() => new Promise((done) => {
        document.addEventListener('securitypolicyviolation', (event) => done(event.effectiveDirective),
                                  { once: true });
        const script = document.createElement('script');
        script.textContent = 'window.sozInjected = true;';
        document.body.append(script);
      }));
      assert.match(refused, /^script-src/);
      assert.equal(await page.evaluate(() => window.sozInjected), undefined);

      await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
      await startGame(page);
      await context.setOffline(true);
      await page.reload();
      await firstFrame(page);
      await startGame(page);
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
    }
  });

  test('copies in two folders keep a save and a tab each', async () => {
    const context = await run.browser.newContext(phone);
    try {
      const one = await open(context, `${site}games/soz/`);
      await solveLevel1(one);
      // The other folder's copy plays in a second tab while the first still plays, from its
      // own, fresh progress.
      const two = await open(context, `${site}games/copy/`);
      await startGame(two);
      assert.equal(await labelOf(two, 'levelText'), '1');
      assert.equal(await two.locator('[data-notice]').count(), 0, 'not "open elsewhere"');
      assert.equal(await one.locator('[data-notice]').count(), 0);
      const [first, second] = [await folderSave(two, '/games/soz/'),
                               await folderSave(two, '/games/copy/')];
      assert.ok(first && second, 'a save in each folder');
      assert.notDeepEqual(first, second);
      assert.deepEqual([...one.errors, ...two.errors], []);
    } finally {
      await context.close();
    }
  });

  test('a folder plays on from the progress that earlier builds kept for the whole site', async () => {
    // What a build before names carried the folder saved: level 1 solved, under "soz:".
    const earlier = await run.browser.newContext(phone);
    let stored;
    try {
      const page = await open(earlier, `${site}games/soz/`);
      await solveLevel1(page);
      await page.waitForFunction(() => performance.getEntriesByName('soz-saved').length >= 2);
      stored = [];
      for (const name of ['player.data', 'preferences']) {
        const bytes = await folderSave(page, '/games/soz/', name);
        if (bytes) stored.push([store.legacyItem(name), bytes.toString('base64')]);
      }
    } finally {
      await earlier.close();
    }
    assert.ok(stored.length >= 2, 'the save file and the preferences');

    const context = await run.browser.newContext(phone);
    try {
      const setup = await context.newPage();
      await setup.goto(`${site}games/copy/icon.svg`);
      await setup.evaluate((items) => items.forEach(([key, value]) => localStorage.setItem(key, value)),
                           stored);
      const page = await open(context, `${site}games/copy/`);
      await startGame(page);
      assert.equal(await labelOf(page, 'levelText'), '2', 'the earlier progress comes back');
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
    }
  });

  test('a damaged save that earlier builds kept is set aside once, from where they kept it',
       async () => {
    const context = await run.browser.newContext(phone);
    try {
      const setup = await context.newPage();
      await setup.goto(`${site}games/soz/icon.svg`);
      await setup.evaluate(() => localStorage.setItem('soz:/persistent/player.data', 'not base64!'));
      const page = await open(context, `${site}games/soz/`);
      await startGame(page);
      assert.equal(await labelOf(page, 'levelText'), '1', 'a fresh game');
      assert.equal(await folderSave(page, '/games/soz/', 'player.data.bad'), 'not base64!',
                   'kept as it was');
      await page.reload();
      await firstFrame(page);
      assert.equal(await folderSave(page, '/games/soz/', 'player.data.bad2'), null, 'set aside once');
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
    }
  });

  test('the precompressed copies beside the files hold their bytes', () => {
    for (const entry of readdirSync(dist, { recursive: true, withFileTypes: true })) {
      const file = join(entry.parentPath || entry.path, entry.name);
      if (!entry.isFile() || !/\.(br|gz)$/.test(file)) continue;
      const original = readFileSync(file.replace(/\.(br|gz)$/, ''));
      const copy = readFileSync(file);
      const unpacked = file.endsWith('.br') ? brotliDecompressSync(copy) : gunzipSync(copy);
      assert.ok(unpacked.equals(original), file);
    }
  });
});
