// The offline copy across builds: a new build reaches the player on a host that lets the
// browser cache files (max-age), and two builds in two folders of one site both play offline.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { startServer } from '../../platform/web/page/serve.mjs';
import { dist, firstFrame, launch, open, phone, startGame } from './phone.mjs';

let run;
let scratch;
before(async () => {
  run = await launch();
  scratch = mkdtempSync(join(tmpdir(), 'soz-web-builds-'));
});
after(async () => {
  await run.close();
  rmSync(scratch, { recursive: true, force: true });
});

// A copy of dist/ as a rebuild with a change would leave it, in `dir`: its page script sets
// window.sozBuildMark to `mark`, and its service worker names another build.
function build(dir, mark) {
  cpSync(dist, dir, { recursive: true });
  writeFileSync(join(dir, 'page.js'),
                readFileSync(join(dir, 'page.js'), 'utf8') + `\nwindow.sozBuildMark = '${mark}';\n`);
  const worker = readFileSync(join(dir, 'sw.js'), 'utf8');
  const renamed = worker.replace(/(const CACHE = PREFIX \+ ')([^']+)'/, `$1$2-${mark}'`);
  assert.notEqual(renamed, worker, 'the service worker names its build');
  writeFileSync(join(dir, 'sw.js'), renamed);
  return dir;
}

const mark = (page) => page.evaluate(() => window.sozBuildMark);

// Until an activated service worker controls the page, and, when `replacing`, one other than
// the worker that controlled it when this was called.
async function controlled(page, { replacing = false } = {}) {
  await page.evaluate((r) => { window.sozFormerWorker = r ? navigator.serviceWorker.controller : null; },
                      replacing);
  await page.waitForFunction(() => {
    const worker = navigator.serviceWorker.controller;
    return worker !== null && worker !== window.sozFormerWorker && worker.state === 'activated';
  });
}

// Runs `script` in a page of the site at `address` that is not the game.
async function onSite(context, address, script, arg) {
  const page = await context.newPage();
  await page.goto(address);
  const result = await page.evaluate(script, arg);
  await page.close();
  return result;
}

const cacheNames = (context, address) => onSite(context, address, () => caches.keys());

async function closeServer(server) {
  server.closeAllConnections();
  await new Promise((done) => server.close(done));
}

describe('builds and the offline copy', () => {
  test('on a host that sends max-age the visits after an update run the new build', async () => {
    const oldBuild = build(join(scratch, 'old'), 'old');
    const newBuild = build(join(scratch, 'new'), 'new');
    const options = { maxAge: 3600 };
    let server = await startServer(oldBuild, 0, '127.0.0.1', options);
    const { port } = server.address();
    const url = `http://localhost:${port}/`;
    const context = await run.browser.newContext(phone);
    try {
      const page = await open(context, url);
      await controlled(page);
      assert.equal(await mark(page), 'old');

      // The new build on the same address; the browser's HTTP cache still holds the old files.
      await closeServer(server);
      server = await startServer(newBuild, port, '127.0.0.1', options);
      await page.reload();
      await firstFrame(page);
      assert.equal(await mark(page), 'old', 'the visit that finds the update runs the old build');
      await controlled(page, { replacing: true });

      for (const visit of [3, 4]) {
        await page.reload();
        await firstFrame(page);
        assert.equal(await mark(page), 'new', `visit ${visit} runs the new build`);
      }
      await startGame(page);
      assert.equal((await page.evaluate(() => caches.keys())).length, 1,
                   'the old build\'s cache is gone');
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
      await closeServer(server);
    }
  });

  test('two builds in two folders of one site both play offline', async () => {
    const site = join(scratch, 'site');
    build(join(site, 'one'), 'one');
    build(join(site, 'two'), 'two');
    const server = await startServer(site, 0);
    const url = `http://localhost:${server.address().port}/`;
    const context = await run.browser.newContext(phone);
    try {
      // Caches of builds that did not name their scope yet: the one holding a folder's page
      // is that folder's to drop.
      await onSite(context, url + 'one/icon.svg', (site) => Promise.all(['one', 'three'].map(
        async (folder) => (await caches.open(`soz-0.0.1-${folder}`))
          .put(`${site}${folder}/`, new Response('an earlier build')))), url);

      // One tab at a time: the two builds share the site's stored progress.
      for (const folder of ['one', 'two']) {
        const page = await open(context, `${url}${folder}/`);
        await controlled(page);
        await page.close();
      }
      const names = (await cacheNames(context, url + 'one/icon.svg')).sort();
      assert.equal(names.length, 3, names.join(', '));
      assert.match(names[0], /^soz-\/one\/-.+-one$/);
      assert.match(names[1], /^soz-\/two\/-.+-two$/);
      assert.equal(names[2], 'soz-0.0.1-three', 'another folder\'s earlier cache stays');

      await context.setOffline(true);
      for (const folder of ['one', 'two']) {
        const page = await open(context, `${url}${folder}/`);
        assert.equal(await mark(page), folder);
        await startGame(page);
        assert.deepEqual(page.errors, []);
        await page.close();
      }
    } finally {
      await context.close();
      await closeServer(server);
    }
  });
});
