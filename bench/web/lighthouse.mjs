// Lighthouse's mobile audit of the built page (its default phone: slow 4G and a CPU four times
// slower, simulated) against dist/ on a local server, in Debian's chromium, RUNS times (3),
// each in a fresh browser. Prints the four category scores and the timings of every run and
// their medians, and the audits that cost points; the reports go to build-web/lighthouse/.
// The server sends the headers the build writes for hosts and compresses; with HOST=plain it
// is a plain static host instead, the site in a folder of it (/soz/), sent as it is.
//
//   node bench/web/lighthouse.mjs   (after ./web --build; bench/web/run does both)
import { cpSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch } from 'chrome-launcher';
import lighthouse from 'lighthouse';
import { startServer } from '../../platform/web/page/serve.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const dist = process.env.SOZ_WEB_DIST || join(root, 'build-web/dist');
const reports = join(root, 'build-web/lighthouse');
const runs = Number(process.env.RUNS || 3);
const categories = ['performance', 'accessibility', 'best-practices', 'seo'];
const timings = [
  ['first-contentful-paint', 'FCP'], ['largest-contentful-paint', 'LCP'],
  ['speed-index', 'SI'], ['total-blocking-time', 'TBT'], ['cumulative-layout-shift', 'CLS'],
];
const median = (values) => (values.some(Number.isNaN) ? NaN
  : [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]);

const plain = process.env.HOST === 'plain';
mkdirSync(reports, { recursive: true });
const folder = plain ? mkdtempSync(join(tmpdir(), 'soz-lighthouse-')) : null;
if (plain) cpSync(dist, join(folder, 'soz'), { recursive: true });
const server = plain ? await startServer(folder, 0, '127.0.0.1', { compress: false })
  : await startServer(dist, 0, '127.0.0.1', { headers: join(dirname(dist), '_headers') });
const url = `http://localhost:${server.address().port}/${plain ? 'soz/' : ''}`;
const results = [];
try {
  for (let i = 0; i < runs; ++i) {
    const chrome = await launch({ chromePath: process.env.CHROME_PATH || '/usr/bin/chromium',
                                  chromeFlags: ['--headless=new', '--no-sandbox'] });
    try {
      const { lhr, report } = await lighthouse(url, { port: chrome.port, output: 'json',
                                                      logLevel: 'error' });
      writeFileSync(join(reports, `run-${i + 1}.json`), report);
      results.push(lhr);
    } finally {
      await chrome.kill();
    }
  }
} finally {
  await new Promise((done) => server.close(done));
  if (folder) rmSync(folder, { recursive: true, force: true });
}

// A score or timing Lighthouse could not compute (NaN) shows as "error".
const score = (lhr, id) => (lhr.categories[id].score === null ? NaN
                                                              : Math.round(lhr.categories[id].score * 100));
const timing = (lhr, id) => lhr.audits[id].numericValue ?? NaN;
const shown = (id, value) => (Number.isNaN(value) ? 'error'
  : id === 'cumulative-layout-shift' ? value.toFixed(3) : `${value.toFixed(0)} ms`);
const scoreShown = (value) => (Number.isNaN(value) ? 'error' : value);
console.log(`Lighthouse ${results[0].lighthouseVersion}, ${results[0].configSettings.formFactor}, ` +
            `${runs} runs of ${url}`);
results.forEach((lhr, i) => {
  console.log(`  run ${i + 1}: ` + categories.map((c) => `${c} ${scoreShown(score(lhr, c))}`).join(', ') +
              '; ' + timings.map(([id, name]) => `${name} ${shown(id, timing(lhr, id))}`).join(', '));
});
console.log('  median: ' + categories.map((c) =>
  `${c} ${scoreShown(median(results.map((lhr) => score(lhr, c))))}`).join(', ') +
            '; ' + timings.map(([id, name]) =>
              `${name} ${shown(id, median(results.map((lhr) => timing(lhr, id))))}`).join(', '));

// What cost points in any run: the audits of the four categories that did not pass.
const failed = new Map();
for (const lhr of results) {
  for (const c of categories) {
    for (const ref of lhr.categories[c].auditRefs) {
      const audit = lhr.audits[ref.id];
      if (ref.weight > 0 && audit.score !== null && audit.score < 1) {
        failed.set(ref.id, `${c}: ${ref.id} (${audit.displayValue || audit.score})`);
      }
    }
  }
}
if (failed.size) console.log(`  not passed:\n    ${[...failed.values()].join('\n    ')}`);
