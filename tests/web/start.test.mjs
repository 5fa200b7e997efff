// How the page starts and what it is allowed to do: the title splash before the game's first
// frame, sound that waits for the first gesture and falls back from Opus to WAV, and the
// content security policy and other headers the page is served with, under which a level is
// played with no violation.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { firstFrame, gameReady, launch, open, phone, tap, tapLetters, widgets } from './phone.mjs';

let run;
before(async () => { run = await launch(); });
after(async () => { await run.close(); });

describe('the title splash', () => {
  test('is painted before the game has loaded and goes just after its first frame', async () => {
    const context = await run.browser.newContext(phone);
    const page = await context.newPage();
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    await page.route('**/soz.wasm', async (route) => { await held; await route.continue(); });
    await page.goto(run.url);
    await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length);
    const splash = await page.evaluate(() => {
      const box = document.getElementById('splash').getBoundingClientRect();
      return { text: document.getElementById('splash').innerText.replace(/\s+/g, ' ').trim(),
               width: box.width, height: box.height, frames: window.sozStats?.frames ?? 0 };
    });
    assert.deepEqual(splash, { text: 'С Ө З Т А П 4 сөз — 1 жооп', width: 390, height: 844,
                               frames: 0 });
    release();
    await firstFrame(page);
    await page.waitForFunction(() => !document.getElementById('splash'));
    assert.ok((await widgets(page)).some((w) => w.name === 'play'), 'the game shows its title');
    await context.close();
  });
});

// Counts the audio contexts made and the sound files fetched; `variant` takes Opus away the
// way a browser without it does: `canPlayType` says no, or decoding the Opus bytes fails.
function watchAudio(variant) {
  window.sozAudioFiles = [];
  window.sozContexts = 0;
  const Context = window.AudioContext;
  window.AudioContext = class extends Context {
    constructor(...args) {
      super(...args);
      window.sozContexts += 1;
    }
  };
  const fetchFile = window.fetch;
  window.fetch = (url, ...rest) => {
    if (/^sounds\//.test(String(url))) window.sozAudioFiles.push(String(url));
    return fetchFile(url, ...rest);
  };
  if (variant === 'cannot play') {
    const canPlay = HTMLMediaElement.prototype.canPlayType;
    HTMLMediaElement.prototype.canPlayType = function (type) {
      return /opus/.test(type) ? '' : canPlay.call(this, type);
    };
  } else if (variant === 'cannot decode') {
    const decode = BaseAudioContext.prototype.decodeAudioData;
    BaseAudioContext.prototype.decodeAudioData = function (data) {
      const magic = String.fromCharCode(...new Uint8Array(data, 0, 4));
      return magic === 'OggS' ? Promise.reject(new DOMException('no Opus', 'EncodingError'))
                              : decode.call(this, data);
    };
  }
}

describe('sound', () => {
  const cases = [
    ['a browser with Opus', 'opus', 'opus'],
    ['a browser that cannot play Opus', 'cannot play', 'wav'],
    ['a browser that cannot decode Opus', 'cannot decode', 'wav'],
  ];
  for (const [name, variant, kind] of cases) {
    test(`starts on the first tap, decoded from ${kind} in ${name}`, async () => {
      const context = await run.browser.newContext(phone);
      await context.addInitScript(watchAudio, variant);
      const page = await open(context, run.url);
      await page.waitForFunction(() => window.sozStats.paused === true);
      const before = await page.evaluate(() => [window.sozContexts, window.sozAudioFiles.length]);
      assert.deepEqual(before, [0, 0], 'no audio context and no sound fetched before a gesture');
      await tap(page, 'play');
      const names = await page.evaluate(() => Object.keys(window.soz.assets.sounds).sort());
      await page.waitForFunction((n) => Object.keys(window.soz.audio.buffers).length === n,
                                 names.length);
      const files = await page.evaluate(() => [window.sozContexts, window.soz.audio.context.state,
                                               window.sozAudioFiles]);
      assert.equal(files[0], 1);
      assert.equal(files[1], 'running');
      assert.deepEqual(files[2].filter((f) => f.endsWith('.' + kind)).sort(),
                       names.map((n) => `sounds/${n}.${kind}`));
      assert.deepEqual(page.errors, []);
      await context.close();
    });
  }

  test('the offline copy holds the Opus sounds, and the WAV once a browser without Opus used them',
       async () => {
    const context = await run.browser.newContext(phone);
    await context.addInitScript(watchAudio, 'cannot play');
    const page = await open(context, run.url);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    const kept = () => page.evaluate(async () => {
      const names = [];
      for (const key of await caches.keys()) {
        for (const request of await (await caches.open(key)).keys()) {
          const path = new URL(request.url).pathname;
          if (path.startsWith('/sounds/')) names.push(path.slice('/sounds/'.length));
        }
      }
      return names.sort();
    });
    const sounds = ['click.opus', 'correct.opus', 'stars.opus', 'wrong.opus'];
    assert.deepEqual(await kept(), sounds);
    await page.reload();  // now under the service worker
    await firstFrame(page);
    await tap(page, 'play');
    await page.waitForFunction((n) => Object.keys(window.soz.audio.buffers).length === n, sounds.length);
    await page.waitForFunction(async (n) => {
      const cache = await caches.open((await caches.keys())[0]);
      return (await cache.keys()).filter((r) => r.url.endsWith('.wav')).length === n;
    }, sounds.length);
    await context.setOffline(true);
    await page.reload();
    await firstFrame(page);
    await tap(page, 'play');
    await page.waitForFunction((n) => Object.keys(window.soz.audio.buffers).length === n, sounds.length);
    assert.deepEqual(page.errors, []);
    await context.close();
  });
});

// Records the page's policy violations from its very start, and what the console said of them.
async function watchPolicy(context) {
  await context.addInitScript(() => {
    window.sozViolations = [];
    document.addEventListener('securitypolicyviolation', (event) => {
      window.sozViolations.push(`${event.effectiveDirective} ${event.blockedURI}`);
    });
  });
}

describe('the content security policy', () => {
  test('each header comes with the responses it acts on; the page also carries the policy',
       async () => {
    const policyOf = (text) => {
      assert.match(text, /default-src 'none'/);
      assert.match(text, /script-src 'sha256-[A-Za-z0-9+/]+=*' 'wasm-unsafe-eval';/);
      assert.doesNotMatch(text, /unsafe-inline|'unsafe-eval'|\*/);
      return text;
    };
    for (const path of ['', 'index.html', 'sw.js', 'soz.wasm', 'sounds/click.opus']) {
      const response = await fetch(run.url + path);
      assert.equal(response.status, 200, path);
      assert.equal(response.headers.get('x-content-type-options'), 'nosniff', path);
      const policy = response.headers.get('content-security-policy');
      const page = path === '' || path === 'index.html';
      if (page) {
        assert.match(policyOf(policy), /; frame-ancestors 'none'$/, path);
        // The page's own copy, for hosts that send no headers: all a meta element can carry.
        const meta = (await response.text()).match(/http-equiv="Content-Security-Policy" content="([^"]+)"/);
        assert.ok(meta, 'the page carries its policy');
        assert.equal(policyOf(meta[1]), policy.replace(/; frame-ancestors 'none'$/, ''));
      } else if (path === 'sw.js') {
        policyOf(policy);
      } else {
        assert.equal(policy, null, `${path}: the policy acts on documents and workers only`);
      }
      assert.equal(response.headers.get('referrer-policy'), page ? 'no-referrer' : null, path);
      assert.equal(response.headers.get('cross-origin-opener-policy'), page ? 'same-origin' : null, path);
    }
    assert.equal((await fetch(run.url + '_headers')).status, 404, 'the rules are not in the site');
  });

  test('a level plays with sound and a reload from the offline copy with no violation',
       async () => {
    const context = await run.browser.newContext(phone);
    await watchPolicy(context);
    const page = await open(context, run.url + '?seed=7');
    const consoleLines = [];
    page.on('console', (message) => consoleLines.push(message.text()));
    await tap(page, 'play');
    await gameReady(page);
    await page.waitForFunction(() => Object.keys(window.soz.audio.buffers).length > 0);
    await tapLetters(page, ['К', 'Ү', 'Н']);
    await page.waitForFunction(() => window.sozWidgets().widgets.some((w) => w.name === 'NextButton'));
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    await page.reload();
    await firstFrame(page);
    await page.waitForFunction(() => window.sozStats.paused === true);
    assert.deepEqual(await page.evaluate(() => window.sozViolations), []);
    assert.deepEqual(consoleLines.filter((line) => /Content Security Policy/i.test(line)), []);
    assert.deepEqual(page.errors, []);

    // The policy is in force on the page the service worker served: an injected inline
    // script does not run (an inline script that may runs as it is added), and is reported.
    const ran = await page.evaluate(() => {
      const script = document.createElement('script');
      script.textContent = 'window.sozInjected = true;';
      document.body.append(script);
      return window.sozInjected === true;
    });
    assert.equal(ran, false);
    await page.waitForFunction(() => window.sozViolations.length > 0);
    // Reported by the page's policy and by the header's, which both hold.
    assert.deepEqual([...new Set(await page.evaluate(() => window.sozViolations))], ['script-src-elem inline']);
    await context.close();
  });
});
