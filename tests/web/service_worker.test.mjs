// The offline copy across builds: a new build reaches the player on a host that lets the
// browser cache files (max-age), a site half uploaded is not taken for a build and the complete
// one after it is, and two builds in two folders of one site both play offline.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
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

// The integrity hash of a file's bytes, as the service worker names it.
const integrity = (bytes) => `sha256-${createHash('sha256').update(bytes).digest('base64')}`;

// A wasm module with a custom section named `name` holding `text` appended: other bytes, the
// same game.
function withSection(wasm, name, text) {
  const payload = Buffer.concat([Buffer.from([name.length]), Buffer.from(name), Buffer.from(text)]);
  assert.ok(payload.length < 128, 'a one-byte section size');
  return Buffer.concat([wasm, Buffer.from([0, payload.length]), payload]);
}

// A copy of dist/ as a rebuild with a change would leave it, in `dir`: its page carries `mark`
// (data-build on its root element), its wasm carries the mark too, and its service worker names
// another build and the new files' hashes.
function build(dir, mark) {
  cpSync(dist, dir, { recursive: true });
  let worker = readFileSync(join(dir, 'sw.js'), 'utf8');
  const change = (file, bytes) => {
    const before = integrity(readFileSync(join(dir, file)));
    writeFileSync(join(dir, file), bytes);
    assert.ok(worker.includes(before), `the service worker has the hash of ${file}`);
    worker = worker.replace(before, integrity(bytes));
  };
  const page = readFileSync(join(dir, 'index.html'), 'utf8');
  assert.ok(page.includes('<html lang="ky">'));
  change('index.html', page.replace('<html lang="ky">', `<html lang="ky" data-build="${mark}">`));
  change('soz.wasm', withSection(readFileSync(join(dir, 'soz.wasm')), 'soz-build', mark));
  const renamed = worker.replace(/(const CACHE = PREFIX \+ ')([^']+)'/, `$1$2-${mark}'`);
  assert.notEqual(renamed, worker, 'the service worker names its build');
  writeFileSync(join(dir, 'sw.js'), renamed);
  return dir;
}

const mark = (page) => page.evaluate(() => document.documentElement.dataset.build);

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

// Asks the page's registration to look for a new service worker, and waits for the one it
// finds to be installed ('installed' or on to 'activated') or thrown away ('redundant').
async function installOutcome(page) {
  return page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update();
    const worker = registration.installing;
    if (!worker) return 'none';
    return new Promise((done) => {
      const settled = () => worker.state !== 'installing' && done(worker.state);
      worker.addEventListener('statechange', settled);
      settled();
    });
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

  test('a site half uploaded is not installed; the complete upload after it is', async () => {
    const oldBuild = build(join(scratch, 'half-old'), 'old');
    const newBuild = build(join(scratch, 'half-new'), 'new');
    // The new service worker and page beside the old wasm, as an upload cut short leaves them.
    const half = join(scratch, 'half');
    cpSync(newBuild, half, { recursive: true });
    cpSync(join(oldBuild, 'soz.wasm'), join(half, 'soz.wasm'));
    let server = await startServer(oldBuild, 0);
    const { port } = server.address();
    const url = `http://localhost:${port}/`;
    const serve = async (dir) => {
      await closeServer(server);
      server = await startServer(dir, port);
    };
    const context = await run.browser.newContext(phone);
    try {
      const page = await open(context, url);
      await controlled(page);
      const oldCache = await page.evaluate(() => caches.keys());

      await serve(half);
      for (const visit of [2, 3]) {
        await page.reload();
        await firstFrame(page);
        assert.equal(await mark(page), 'old', `visit ${visit}, half uploaded, runs the old build`);
        assert.equal(await installOutcome(page), 'redundant', 'the half upload fails the install');
        assert.deepEqual(await page.evaluate(() => caches.keys()), oldCache);
      }

      await serve(newBuild);
      await page.reload();
      await firstFrame(page);
      await controlled(page, { replacing: true });
      await page.reload();
      await firstFrame(page);
      assert.equal(await mark(page), 'new', 'the visit after the complete upload runs the new build');
      assert.equal(await page.evaluate(() => fetch('soz.wasm').then((r) => r.arrayBuffer())
        .then((b) => new TextDecoder().decode(b).endsWith('soz-buildnew'))), true,
                   'with the new build\'s wasm');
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
