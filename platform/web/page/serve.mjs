// A small static server for dist/ on localhost: the right MIME types (application/wasm lets
// the browser compile while it downloads), gzip or brotli as the browser asks, and no-cache
// with an ETag, so the browser revalidates (a 304 when nothing changed) and the service worker
// alone decides what is kept offline. Every response carries the headers the build wrote for
// static hosts in dist/_headers (its "/*" block: the content security policy and the others),
// so that the page runs here under the policy it gets on a host. The files are read once at
// start; restart it after a rebuild. startServer's `maxAge` (seconds) sends max-age instead of
// no-cache, as a caching host does, for the tests of an update.
//
// node platform/web/page/serve.mjs DIR [PORT]   (PORT 0 or missing: any free port)
// Prints the address.
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { readdir, readFile } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';
import { brotliCompressSync, gzipSync, constants } from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
  '.woff2': 'font/woff2',
  '.wav': 'audio/wav',
  '.opus': 'audio/ogg',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
};
const compressible = new Set(['.html', '.js', '.mjs', '.wasm', '.svg', '.wav', '.webmanifest', '.json']);

// Every file compressed once, before the server listens: compressing on the first request
// would put seconds of brotli into the first visit's load time.
async function compressAll(base, cache) {
  for (const entry of await readdir(base, { recursive: true, withFileTypes: true })) {
    if (!entry.isFile()) continue;
    const file = join(entry.parentPath || entry.path, entry.name);
    const raw = await readFile(file);
    cache.set(file + ':null', raw);
    if (!compressible.has(extname(file))) continue;
    cache.set(file + ':br',
              brotliCompressSync(raw, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }));
    cache.set(file + ':gzip', gzipSync(raw, { level: 9 }));
  }
}

// The headers of the "/*" block of a _headers file: its indented "Name: value" lines.
function siteHeaders(text) {
  const headers = [];
  let everywhere = false;
  for (const line of text.split('\n')) {
    if (!/^\s/.test(line)) {
      everywhere = line.trim() === '/*';
    } else if (everywhere && line.includes(':')) {
      const at = line.indexOf(':');
      headers.push([line.slice(0, at).trim(), line.slice(at + 1).trim()]);
    }
  }
  return headers;
}

export async function startServer(root, port = 0, host = '127.0.0.1', { maxAge } = {}) {
  const base = normalize(root);
  const cache = new Map();  // path + encoding -> body; dist/ does not change while serving
  await compressAll(base, cache);
  const rules = join(base, '_headers');
  const headers = siteHeaders(String(cache.get(rules + ':null') || ''));
  for (const key of [...cache.keys()]) if (key.startsWith(rules + ':')) cache.delete(key);
  // A validator per body, so a revalidation (the service worker's download of the offline
  // copy right after the first load, say) costs a 304 instead of the file again.
  const etags = new Map([...cache].map(([key, body]) =>
    [key, `"${createHash('sha256').update(body).digest('base64url').slice(0, 22)}"`]));
  const server = createServer(async (request, response) => {
    for (const [name, value] of headers) response.setHeader(name, value);
    try {
      let path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
      if (path.endsWith('/')) path += 'index.html';
      const file = normalize(join(base, path));
      if (file !== base && !file.startsWith(base + sep)) throw new Error('outside the root');
      const ext = extname(file);
      const accepts = String(request.headers['accept-encoding'] || '');
      const encoding = !compressible.has(ext) ? null
        : /\bbr\b/.test(accepts) ? 'br' : /\bgzip\b/.test(accepts) ? 'gzip' : null;
      const key = file + ':' + encoding;
      const body = cache.get(key);
      if (!body) throw new Error('no such file');
      const tag = etags.get(key);
      response.setHeader('Content-Type', types[ext] || 'application/octet-stream');
      response.setHeader('Cache-Control', maxAge === undefined ? 'no-cache' : `max-age=${maxAge}`);
      response.setHeader('ETag', tag);
      response.setHeader('Vary', 'Accept-Encoding');
      if (encoding) response.setHeader('Content-Encoding', encoding);
      if (String(request.headers['if-none-match'] || '').split(/\s*,\s*/).includes(tag)) {
        response.writeHead(304);
        response.end();
        return;
      }
      response.setHeader('Content-Length', body.length);
      response.writeHead(200);
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found\n');
    }
  });
  return new Promise((resolve) => {
    server.listen(port, host, () => resolve(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [root, port] = process.argv.slice(2);
  if (!root) {
    console.error('usage: node platform/web/page/serve.mjs DIR [PORT]');
    process.exit(2);
  }
  const server = await startServer(root, Number(port || 0));
  console.log(`Serving ${root} at http://localhost:${server.address().port}/`);
}
