// Frame times of the browser build over the win animation of level 1, in Debian's headless
// chromium at a phone's viewport, with the main thread at full speed and slowed four times
// (CDP's CPU throttling, as a mid-range phone). It builds nothing: it serves build-web/dist
// (or SOZ_WEB_DIST) on localhost.
//
// A frame's time is the gap between two animation-frame callbacks in a row in both of which
// the game drew (the page's requestAnimationFrame timestamps); gaps while the game sleeps
// between two parts of the animation are not frames. Per run it prints p50 and p95 of those
// gaps, the frames per second over them, and what a frame costs in the game's own code (its
// Canvas 2D calls included) and on the page's main thread in all (CDP's TaskDuration: the
// canvas is painted in software on that thread). Then, for a first visit, the first frame and
// the long tasks after it until the title has settled.
//
//   bench/web-frames            (RUNS=3 runs at each rate; RATES=1,4)
import { gameReady, launch, letters, open, phone, tap, tapAt } from '../tests/web/phone.mjs';

const RUNS = Number(process.env.RUNS || 3);
const RATES = (process.env.RATES || '1,4').split(',').map(Number);
const ANSWER = ['К', 'Ү', 'Н'];  // level 1

const quantile = (sorted, q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Installed before the last tap: records the timestamp of every animation frame in which the
// game drew, until the loop has slept for half a second with the win panel's next button up.
function recordFrames() {
  window.sozBench = { stamps: [], done: false };
  let drawn = window.sozStats.frames;
  let quietSince = null;
  const tick = (t) => {
    const bench = window.sozBench;
    if (window.sozStats.frames !== drawn) {
      drawn = window.sozStats.frames;
      bench.stamps.push({ t, drew: true });
      quietSince = null;
    } else {
      bench.stamps.push({ t, drew: false });
      if (window.sozStats.paused && bench.stamps.some((s) => s.drew)) {
        quietSince = quietSince ?? t;
        const next = window.sozWidgets().widgets.some((w) => w.name === 'NextButton');
        if (next && t - quietSince > 500) {
          bench.done = true;
          return;
        }
      }
    }
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

async function oneRun(run, rate) {
  const context = await run.browser.newContext(phone);
  const page = await open(context, run.url + '?seed=7');
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const metrics = async () => Object.fromEntries(
    (await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  await tap(page, 'play');
  await gameReady(page);
  await page.evaluate(() => document.fonts.ready);
  await page.waitForFunction(() => window.sozStats.paused === true);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });

  let before;
  for (const [i, letter] of ANSWER.entries()) {
    const button = (await letters(page)).find((b) => b.letter === letter && b.interactable);
    if (i === ANSWER.length - 1) {
      await page.evaluate(recordFrames);
      await page.evaluate(() => Object.assign(window.sozStats, { frames: 0, totalMs: 0, maxMs: 0 }));
      before = await metrics();
    }
    await tapAt(page, button);
    if (i < ANSWER.length - 1) {
      await page.waitForFunction(() => window.sozStats.paused === true, null, { polling: 200 });
    }
  }
  await page.waitForFunction(() => window.sozBench.done, null, { timeout: 60000, polling: 250 });
  const after = await metrics();
  const { stamps, frames, gameMs } = await page.evaluate(() => ({
    stamps: window.sozBench.stamps, frames: window.sozStats.frames,
    gameMs: window.sozStats.totalMs }));
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  await context.close();

  const gaps = [];
  for (let i = 1; i < stamps.length; ++i) {
    if (stamps[i].drew && stamps[i - 1].drew) gaps.push(stamps[i].t - stamps[i - 1].t);
  }
  gaps.sort((a, b) => a - b);
  const total = gaps.reduce((a, b) => a + b, 0);
  return { frames, p50: quantile(gaps, 0.5), p95: quantile(gaps, 0.95), max: gaps[gaps.length - 1],
           fps: (1000 * gaps.length) / total, game: gameMs / frames,
           thread: ((after.TaskDuration - before.TaskDuration) * 1000) / frames };
}

// A first visit with the main thread slowed from the start, until the title has settled
// with every sprite drawn: when the first frame came, and the tasks of 50 ms or more on the
// main thread after it (the browser's long tasks; sprites rasterised inside a frame as their
// images arrive made one).
async function startRun(run, rate) {
  const context = await run.browser.newContext(phone);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
  await page.goto(run.url + '?seed=7');
  await page.waitForFunction(() => window.sozStats && window.sozStats.frames > 0);
  await page.evaluate(() => document.fonts.ready);
  await page.waitForFunction(() => window.sozStats.paused === true);
  await page.waitForTimeout(1000);  // sprites still loading wake the loop again
  await page.waitForFunction(() => window.sozStats.paused === true);
  const result = await page.evaluate(() => new Promise((done) => {
    const first = window.sozStats.firstFrameAt;
    new PerformanceObserver((list, observer) => {
      observer.disconnect();
      done({ first, long: list.getEntries().filter((e) => e.startTime > first).map((e) => e.duration) });
    }).observe({ type: 'longtask', buffered: true });
    setTimeout(() => done({ first, long: [] }), 1000);
  }));
  await context.close();
  return { first: result.first, longest: Math.max(0, ...result.long), count: result.long.length };
}

const run = await launch();
try {
  const { width, height } = phone.viewport;
  console.log(`win animation of level 1 at ${width} x ${height} CSS pixels of ` +
              `${phone.deviceScaleFactor} device pixels, ${RUNS} runs at each CPU rate`);
  for (const rate of RATES) {
    const results = [];
    for (let i = 0; i < RUNS; ++i) results.push(await oneRun(run, rate));
    for (const r of results) {
      console.log(`  CPU x${rate}: ${r.frames} frames, p50 ${r.p50.toFixed(1)} ms, ` +
                  `p95 ${r.p95.toFixed(1)} ms, max ${r.max.toFixed(1)} ms, ${r.fps.toFixed(1)} fps; ` +
                  `a frame costs ${r.game.toFixed(2)} ms in the game's code, ` +
                  `${r.thread.toFixed(2)} ms of main thread`);
    }
    const m = (key) => median(results.map((r) => r[key]));
    const starts = [];
    for (let i = 0; i < RUNS; ++i) starts.push(await startRun(run, rate));
    const sm = (key) => median(starts.map((r) => r[key]));
    console.log(`  CPU x${rate} start-up (${RUNS} runs): first frame at ${sm('first').toFixed(0)} ms; ` +
                `long tasks after it ${starts.map((r) => r.count).join(', ')}, the longest ` +
                `${starts.map((r) => r.longest.toFixed(0)).join(', ')} ms`);
    console.log(`CPU x${rate} median: p50 ${m('p50').toFixed(1)} ms, p95 ${m('p95').toFixed(1)} ms, ` +
                `${m('fps').toFixed(1)} fps, game ${m('game').toFixed(2)} ms, ` +
                `main thread ${m('thread').toFixed(2)} ms a frame`);
  }
} finally {
  await run.close();
}
