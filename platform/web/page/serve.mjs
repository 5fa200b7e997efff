// A small static server for dist/ on localhost: the right MIME types (application/wasm lets
// the browser compile while it downloads), gzip or brotli as the browser asks, and no-cache
// with an ETag, so the browser revalidates (a 304 when nothing changed) and the service worker
// alone decides what is kept offline. Each response carries the headers that a _headers file
// (the build writes build-web/_headers) gives its path, so that the page runs here as on a host
// that reads it. The files are read once at start; restart it after a rebuild.
// startServer's options: `headers`, the _headers file (none: no such headers); `maxAge`
// (seconds) sends max-age instead of no-cache, as a caching host does, for the tests of an
// update; `compress: false` sends every file as it is, as a plain static host does.
//
// node platform/web/page/serve.mjs DIR [PORT [HEADERS]]   (PORT 0 or missing: any free port)
// Prints the address.
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { readdir, readFile } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';
import { brotli, compressible, gzip } from './precompress.mjs';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
  '.woff2': 'font/woff2',
  '.woff': 'font/woff',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.wav': 'audio/wav',
  '.opus': 'audio/ogg',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
};

// Every file compressed once, before the server listens: compressing on the first request
// would put seconds of brotli into the first visit's load time.
async function readAll(base, cache, compress) {
  for (const entry of await readdir(base, { recursive: true, withFileTypes: true })) {
    if (!entry.isFile()) continue;
    const file = join(entry.parentPath || entry.path, entry.name);
    const raw = await readFile(file);
    cache.set(file + ':null', raw);
    if (!compress || !compressible.has(extname(file))) continue;
    cache.set(file + ':br', brotli(raw));
    cache.set(file + ':gzip', gzip(raw));
  }
}

// The rules of a _headers file: a path pattern at the start of a line ("*" stands for anything),
// then its indented "Name: value" lines. A path takes the headers of every rule it matches.
function headerRules(text) {
  const rules = [];
  for (const line of text.split('\n')) {
    if (!line.trim()) continue;
    if (!/^\s/.test(line)) {
      const pattern = line.trim().split('*').map((part) => part.replace(/[.+?^${}()|[\]\\]/g, '\\$&'));
      rules.push({ path: new RegExp(`^${pattern.join('.*')}$`), headers: [] });
    } else if (rules.length && line.includes(':')) {
      const at = line.indexOf(':');
      rules.at(-1).headers.push([line.slice(0, at).trim(), line.slice(at + 1).trim()]);
    }
  }
  return rules;
}

export async function startServer(root, port = 0, host = '127.0.0.1',
                                  { maxAge, headers, compress = true } = {}) {
  const base = normalize(root);
  const cache = new Map();  // path + encoding -> body; dist/ does not change while serving
  await readAll(base, cache, compress);
  const rules = headers ? headerRules(await readFile(headers, 'utf8')) : [];
  // A validator per body, so a revalidation (the service worker's download of the offline
  // copy right after the first load, say) costs a 304 instead of the file again.
  const etags = new Map([...cache].map(([key, body]) =>
    [key, `"${createHash('sha256').update(body).digest('base64url').slice(0, 22)}"`]));
  const server = createServer(async (request, response) => {
    try {
      const address = new URL(request.url, 'http://localhost').pathname;
      for (const rule of rules) {
        if (rule.path.test(address)) for (const [name, value] of rule.headers) response.setHeader(name, value);
      }
      let path = decodeURIComponent(address);
      if (path.endsWith('/')) path += 'index.html';
      const file = normalize(join(base, path));
      if (file !== base && !file.startsWith(base + sep)) throw new Error('outside the root');
      const ext = extname(file);
      const accepts = String(request.headers['accept-encoding'] || '');
      const encoding = !compress || !compressible.has(ext) ? null
        : /\bbr\b/.test(accepts) ? 'br' : /\bgzip\b/.test(accepts) ? 'gzip' : null;
      const key = file + ':' + encoding;
      const body = cache.get(key);
      if (!body) throw new Error('no such file');
      const tag = etags.get(key);
      response.setHeader('Content-Type', types[ext] || 'application/octet-stream');
      response.setHeader('Cache-Control', maxAge === undefined ? 'no-cache' : `max-age=${maxAge}`);
      response.setHeader('ETag', tag);
      if (compress) response.setHeader('Vary', 'Accept-Encoding');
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
  const [root, port, headers] = process.argv.slice(2);
  if (!root) {
    console.error('usage: node platform/web/page/serve.mjs DIR [PORT [HEADERS]]');
    process.exit(2);
  }
  const server = await startServer(root, Number(port || 0), '127.0.0.1', { headers });
  console.log(`Serving ${root} at http://localhost:${server.address().port}/`);
}
