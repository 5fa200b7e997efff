// A cold first visit on a slow phone, throttled through the browser's own devtools protocol:
// slow 4G (150 ms round trip, 1.6 Mbit/s down, 750 kbit/s up) and the CPU four times slower.
// Each run is a fresh profile (nothing cached, no service worker); RUNS runs (5), medians
// printed:
// - splash: the page's first contentful paint (the title splash), from navigation start and
//   from the page's last byte;
// - first frame: the game's first drawn frame, from navigation start;
// - blocking: the main thread's tasks over 50 ms until the page is quiet, the part of each
//   beyond 50 ms summed, as Lighthouse sums its Total Blocking Time;
// - first visit: the bytes the server sent until the game's first frame and the service
//   worker's offline copy are both in.
//
//   node bench/web/first-visit.mjs   (after ./web --build; bench/web/run does both)
import { firstFrame, launch, phone } from '../../tests/web/phone.mjs';

const runs = Number(process.env.RUNS || 5);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const network = { offline: false, latency: 150, downloadThroughput: (1.6 * 1024 * 1024) / 8,
                  uploadThroughput: (750 * 1024) / 8 };

const run = await launch();
let bytes = 0;
run.server.on('request', (request, response) => {
  response.on('finish', () => { bytes += Number(response.getHeader('Content-Length') || 0); });
});

async function visit() {
  const context = await run.browser.newContext(phone);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', network);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  // Long tasks from the very start, before any of the page's scripts run.
  await page.addInitScript(() => {
    window.sozLongTasks = [];
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) window.sozLongTasks.push(entry.duration);
    }).observe({ type: 'longtask', buffered: true });
  });
  bytes = 0;
  await page.goto(run.url);
  await firstFrame(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => window.sozStats.paused === true);
  await page.waitForTimeout(1000);  // the service worker's downloads and any late task
  const figures = await page.evaluate(() => {
    const paint = performance.getEntriesByName('first-contentful-paint')[0];
    const html = performance.getEntriesByType('navigation')[0];
    return { splash: paint.startTime, afterHtml: paint.startTime - html.responseEnd,
             first: window.sozStats.firstFrameAt,
             blocking: window.sozLongTasks.reduce((sum, d) => sum + Math.max(0, d - 50), 0),
             longest: Math.max(0, ...window.sozLongTasks) };
  });
  await context.close();
  return { ...figures, bytes };
}

try {
  const all = [];
  for (let i = 0; i < runs; ++i) all.push(await visit());
  const line = (key, unit = 'ms') => {
    const values = all.map((r) => r[key]);
    return `median ${median(values).toFixed(0)} ${unit} ` +
           `(${Math.min(...values).toFixed(0)}..${Math.max(...values).toFixed(0)})`;
  };
  console.log(`a cold first visit at slow 4G and CPU x4, ${runs} runs:`);
  console.log(`  splash painted        ${line('splash')} after navigation, ` +
              `${line('afterHtml')} after the page's last byte`);
  console.log(`  first game frame      ${line('first')} after navigation`);
  console.log(`  blocking time         ${line('blocking')}; longest task ${line('longest')}`);
  const kib = all.map((r) => r.bytes / 1024);
  console.log(`  first visit           median ${median(kib).toFixed(1)} KiB sent ` +
              `(with the service worker's offline copy)`);
} finally {
  await run.close();
}
