// Writes NAME.br and NAME.gz beside each file of the site that compresses, for hosts that send
// a precompressed copy when the browser takes one (nginx's brotli_static and gzip_static, and
// others): the same bytes the local server sends. Fonts, sounds but the WAV, and anything
// already compressed are left as they are.
//
// node platform/web/page/precompress.mjs DIR
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { extname, join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

export const compressible = new Set(['.html', '.css', '.js', '.mjs', '.wasm', '.svg', '.wav', '.webmanifest',
                                     '.json']);

export function brotli(bytes) {
  return brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11,
                                               [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } });
}

// gzip's header carries no time or name here, so a rebuild writes the same bytes.
export function gzip(bytes) {
  return gzipSync(bytes, { level: 9 });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [dir] = process.argv.slice(2);
  if (!dir) {
    console.error('usage: node platform/web/page/precompress.mjs DIR');
    process.exit(2);
  }
  for (const entry of readdirSync(dir, { recursive: true, withFileTypes: true })) {
    const file = join(entry.parentPath || entry.path, entry.name);
    if (!entry.isFile() || !compressible.has(extname(file))) continue;
    const bytes = readFileSync(file);
    writeFileSync(`${file}.br`, brotli(bytes));
    writeFileSync(`${file}.gz`, gzip(bytes));
  }
}
