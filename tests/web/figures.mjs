// Figures and screenshots of the browser build; it prints and saves, it checks nothing:
// - transfer: what the server sends on a first visit (as the browser asks for it, brotli),
//   by kind of file, with the service worker's download of the offline copy;
// - first frame: milliseconds from navigation to the game's first drawn frame, cold (nothing
//   cached) and warm (from the service worker's cache);
// - the win animation: its frames, what one costs in the game's code (the Canvas 2D calls
//   included) and on the page's main thread in all (headless chromium paints the canvas in
//   software, on that thread);
// - screenshots of the title, level 1 and the win panel at two phone sizes, in landscape, and
//   with a notch's safe-area insets.
//
//   node tests/web/figures.mjs [SHOTDIR]   (after ./web --test, on build-web/test/dist; SHOTDIR:
//                                          build-web/figures)
import { mkdirSync, readdirSync, readFileSync } from 'node:fs';
import { extname, join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { dist, firstFrame, gameReady, launch, letters, open, phone, root, tap, tapAt } from './phone.mjs';

const shotDir = process.argv[2] || join(root, 'build-web/figures');
const RUNS = 7;
mkdirSync(shotDir, { recursive: true });
const run = await launch();

// Every response body the server sends, by path, for the figures below.
const sent = [];
run.server.on('request', (request, response) => {
  response.on('finish', () => {
    sent.push({ path: new URL(request.url, run.url).pathname, status: response.statusCode,
                bytes: Number(response.getHeader('Content-Length') || 0),
                encoding: response.getHeader('Content-Encoding') || 'none' });
  });
});

const kinds = [
  ['wasm', /\.wasm$/], ['JS', /\.m?js$/], ['font', /\.woff2$/], ['sounds', /\.(opus|wav)$/],
  ['sprites', /^\/Sprites\//], ['page', /./],
];
const kindOf = (path) => kinds.find(([, pattern]) => pattern.test(path))[0];
const kb = (bytes) => `${(bytes / 1024).toFixed(1).padStart(7)} KiB`;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function settled(page) {
  await page.evaluate(() => document.fonts.ready);
  await page.waitForFunction(() => window.sozStats.paused === true);
}

// A first visit in a fresh profile, until the service worker holds the offline copy.
async function firstVisit() {
  sent.length = 0;
  const context = await run.browser.newContext(phone);
  const page = await open(context, run.url + '?seed=7');
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  await tap(page, 'play');
  await gameReady(page);
  await settled(page);
  await context.close();
  return [...sent];
}

function printTransfer(responses) {
  const byKind = new Map(kinds.map(([kind]) => [kind, { once: 0, all: 0, files: new Set() }]));
  const once = new Set();
  for (const r of responses) {
    const entry = byKind.get(kindOf(r.path));
    entry.all += r.bytes;
    if (r.status === 200 && !once.has(r.path)) {
      once.add(r.path);
      entry.once += r.bytes;
      entry.files.add(r.path);
    }
  }
  const encodings = [...new Set(responses.map((r) => r.encoding))].join(', ');
  console.log(`transfer of a first visit (as sent, encodings: ${encodings})`);
  console.log('  kind      each file once    sent in all    files');
  let totalOnce = 0;
  let totalAll = 0;
  for (const [kind, { once: o, all, files }] of byKind) {
    totalOnce += o;
    totalAll += all;
    console.log(`  ${kind.padEnd(8)} ${kb(o)}    ${kb(all)}    ${[...files].join(' ')}`);
  }
  const revalidated = responses.filter((r) => r.status === 304).length;
  console.log(`  ${'in all'.padEnd(8)} ${kb(totalOnce)}    ${kb(totalAll)}    ` +
              `(${responses.length} responses, ${revalidated} of them 304)`);
  // For a server without brotli: every file of dist/ once (not the precompressed copies),
  // gzip -9 but the WOFF2 fonts (compressed already).
  let raw = 0;
  let gzip = 0;
  for (const entry of readdirSync(dist, { recursive: true, withFileTypes: true })) {
    if (!entry.isFile() || /\.(br|gz)$/.test(entry.name)) continue;
    const bytes = readFileSync(join(entry.parentPath || entry.path, entry.name));
    raw += bytes.length;
    gzip += extname(entry.name) === '.woff2' ? bytes.length : gzipSync(bytes, { level: 9 }).length;
  }
  console.log(`  all of dist/ once: ${kb(raw).trim()} uncompressed, ${kb(gzip).trim()} with gzip`);
}

// Navigation to first frame, and where the time went, in a fresh profile each run; then the
// same page again once the service worker has it.
async function firstFrames() {
  const cold = [];
  const warm = [];
  let parts;
  for (let i = 0; i < RUNS; ++i) {
    const context = await run.browser.newContext(phone);
    const page = await open(context, run.url + '?seed=7');
    const times = await page.evaluate(() => {
      const entry = (name) => performance.getEntriesByName(new URL(name, location.href).href)[0];
      return { first: window.sozStats.firstFrameAt,
               html: performance.getEntriesByType('navigation')[0].responseEnd,
               wasm: entry('soz.wasm').responseEnd,
               font: Math.max(entry('fonts/DejaVuSans.woff2').responseEnd,
                              entry('fonts/DejaVuSans-Bold.woff2').responseEnd) };
    });
    cold.push(times.first);
    parts = times;
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    await page.reload();
    await firstFrame(page);
    warm.push(await page.evaluate(() => window.sozStats.firstFrameAt));
    await context.close();
  }
  const line = (values) => `median ${median(values).toFixed(0)} ms ` +
    `(${Math.min(...values).toFixed(0)}..${Math.max(...values).toFixed(0)} in ${values.length} runs)`;
  console.log(`first frame after navigation, cold: ${line(cold)}`);
  console.log(`  last cold run: page (with its script) ${parts.html.toFixed(0)} ms, ` +
              `soz.wasm ${parts.wasm.toFixed(0)} ms, both fonts ${parts.font.toFixed(0)} ms received; ` +
              `first frame ${parts.first.toFixed(0)} ms`);
  console.log(`first frame after navigation, warm (service worker): ${line(warm)}`);
}

// Taps the answer of level 1; the page is polled only now and then, so that the test's own
// work stays out of the frames measured.
async function solveLevel(page, beforeLast) {
  const answer = ['К', 'Ү', 'Н'];
  for (const [i, letter] of answer.entries()) {
    const button = (await letters(page)).find((b) => b.letter === letter && b.interactable);
    if (i === answer.length - 1) await beforeLast();
    await tapAt(page, button);
    await page.waitForFunction((n) => {
      const all = window.sozWidgets().widgets;
      const at = all.findIndex((w) => w.name === n);
      return !(all.find((w) => w.parent === at && w.name === 'Text') || {}).text;
    }, button.name, { polling: 200 });
  }
  await page.waitForFunction(() => window.sozWidgets().widgets.some((w) => w.name === 'NextButton'),
                             null, { polling: 200 });
}

// The frames from the last letter's tap until the loop sleeps again with the win panel up.
async function winFrames() {
  const context = await run.browser.newContext(phone);
  const page = await open(context, run.url + '?seed=7');
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const busy = async () => Object.fromEntries(
    (await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  await tap(page, 'play');
  await gameReady(page);
  await settled(page);
  let before;
  await solveLevel(page, async () => {
    await page.evaluate(() => Object.assign(window.sozStats, { frames: 0, totalMs: 0, maxMs: 0,
                                                               since: performance.now() }));
    before = await busy();
  });
  await page.waitForFunction(() => window.sozStats.paused === true, null,
                             { timeout: 15000, polling: 200 });
  const afterMetrics = await busy();
  const stats = await page.evaluate(() => ({ ...window.sozStats,
                                             lasted: performance.now() - window.sozStats.since }));
  await context.close();
  const perFrame = (metric) => (afterMetrics[metric] - before[metric]) * 1000 / stats.frames;
  return { frames: stats.frames, seconds: stats.lasted / 1000, game: stats.totalMs / stats.frames,
           gameMax: stats.maxMs, thread: perFrame('TaskDuration'), script: perFrame('ScriptDuration'),
           layout: perFrame('RecalcStyleDuration') + perFrame('LayoutDuration') };
}

// The win animation a few times over: the machine's other work shows in any one run.
async function printWinFrames() {
  const runs = [];
  for (let i = 0; i < 3; ++i) runs.push(await winFrames());
  const at = runs.indexOf([...runs].sort((a, b) => a.thread - b.thread)[1]);
  const { width, height } = phone.viewport;
  console.log(`win animation at ${width} x ${height} CSS pixels of ${phone.deviceScaleFactor} device ` +
              `pixels, from the last tap until the loop sleeps again (3 runs, the median first):`);
  for (const r of [runs[at], ...runs.filter((_, i) => i !== at)]) {
    console.log(`  ${r.frames} frames in ${r.seconds.toFixed(2)} s; a frame costs ` +
                `${r.game.toFixed(2)} ms in the game's code (at most ${r.gameMax.toFixed(2)}), ` +
                `${r.thread.toFixed(2)} ms of the ` +
                `page's main thread in all (script ${r.script.toFixed(2)}, style and layout ` +
                `${r.layout.toFixed(2)}, the rest painting the canvas and compositing)`);
  }
}

// The title, level 1 and the win panel, as a player sees them once everything is drawn.
async function screenshots() {
  const shots = [
    ['360x740', { ...phone, viewport: { width: 360, height: 740 }, deviceScaleFactor: 3 }],
    ['412x915', { ...phone, viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625 }],
    ['landscape-844x390', { ...phone, viewport: { width: 844, height: 390 } }],
    ['notch-390x844', phone, { top: 47, bottom: 34, left: 0, right: 0 }],
  ];
  const names = [];
  for (const [size, options, insets] of shots) {
    const context = await run.browser.newContext(options);
    const page = await context.newPage();
    if (insets) {
      const cdp = await context.newCDPSession(page);
      await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
    }
    await page.goto(run.url + '?seed=7');
    await firstFrame(page);
    await settled(page);
    const shot = async (what) => {
      const path = join(shotDir, `web-${size}-${what}.png`);
      await page.screenshot({ path });
      names.push(path);
    };
    await shot('title');
    await tap(page, 'play');
    await gameReady(page);
    await settled(page);
    await shot('level1');
    await solveLevel(page, async () => {});
    await settled(page);
    await shot('win');
    await context.close();
  }
  console.log(`screenshots:\n  ${names.join('\n  ')}`);
}

try {
  printTransfer(await firstVisit());
  await firstFrames();
  await printWinFrames();
  await screenshots();
} finally {
  await run.close();
}
