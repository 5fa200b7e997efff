// Where the bytes of the game's wasm go: its sections, and its code by origin (a namespace or
// a library's prefix), each with its brotli alone. The names come from the same game linked
// with its functions' names kept (the target soz-web-names: the same code, and a name section).
//
//   cmake --build build-web --target soz-web-names
//   node bench/web/size-map.mjs build-web/names/soz.wasm [TOP]   (TOP: functions listed, 25)
import { readFileSync } from 'node:fs';
import { brotliCompressSync, constants } from 'node:zlib';

const [file, topArg] = process.argv.slice(2);
if (!file) {
  console.error('usage: node bench/web/size-map.mjs FILE.wasm [TOP]');
  process.exit(2);
}
const top = Number(topArg || 25);
const bytes = readFileSync(file);
const brotli = (buffer) => brotliCompressSync(buffer, {
  params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: buffer.length },
}).length;

let at = 8;
function leb() {
  let result = 0;
  let shift = 0;
  for (;;) {
    const byte = bytes[at++];
    result += (byte & 0x7f) * 2 ** shift;
    shift += 7;
    if (byte < 0x80) return result;
  }
}
function name() {
  const length = leb();
  const text = bytes.toString('utf8', at, at + length);
  at += length;
  return text;
}

const sectionNames = ['custom', 'type', 'import', 'function', 'table', 'memory', 'global', 'export',
                      'start', 'element', 'code', 'data', 'datacount'];
const sections = [];
let imported = 0;
let bodies = [];
const names = new Map();
while (at < bytes.length) {
  const id = bytes[at++];
  const size = leb();
  const start = at;
  const end = at + size;
  let label = sectionNames[id] || `section ${id}`;
  if (id === 0) {
    const custom = name();
    label = `custom "${custom}"`;
    if (custom === 'name') {
      while (at < end) {
        const kind = bytes[at++];
        const length = leb();
        const next = at + length;
        if (kind === 1) {
          for (let n = leb(); n > 0; --n) {
            const index = leb();
            names.set(index, name());
          }
        }
        at = next;
      }
    }
  } else if (id === 2) {
    for (let n = leb(); n > 0; --n) {
      name();
      name();
      const kind = bytes[at++];
      if (kind === 0) { leb(); ++imported; } else if (kind === 1) { at++; const f = bytes[at++]; leb(); if (f & 1) leb(); }
      else if (kind === 2) { const f = bytes[at++]; leb(); if (f & 1) leb(); } else if (kind === 3) { at += 2; }
    }
  } else if (id === 10) {
    bodies = [];
    for (let n = leb(); n > 0; --n) {
      const length = leb();
      bodies.push(bytes.subarray(at, at + length));
      at += length;
    }
  }
  sections.push({ label, raw: bytes.subarray(start, end) });
  at = end;
}

// The origin of a function: the namespaces of its demangled name, or a library's prefix.
function origin(full) {
  const text = full.replace(/\\([0-9a-f]{2})/g, (_, hex) => String.fromCharCode(parseInt(hex, 16)));
  if (/nlohmann/.test(text)) return 'nlohmann::json';
  const cleaned = text.replace(/^[^(]*?\b(?=[A-Za-z_][\w]*::)/, '');
  const parts = cleaned.split('(')[0].split('::');
  if (/^(soz_|main$)/.test(text)) return "the page's entry points and what they inline";
  if (parts.length === 1) {
    if (/^(dlmalloc|dlfree|malloc|free|emmalloc|sbrk|memalign|realloc|calloc|internal_memalign|dispose_chunk|tmalloc|prepend_alloc|sys_alloc)/.test(text)) return 'malloc';
    if (/printf|fmt_|pop_arg|pad|out|vfprintf|fwrite|strtod|scan|__shgetc|__floatscan|strto|frexp|__towrite|__fwritex|__stdio/.test(text)) return 'libc stdio/strto';
    return 'libc and other C';
  }
  if (parts[0] === 'std') {
    const second = (parts[1] === '__2' ? parts[2] : parts[1]) || '';
    return 'std::' + second.replace(/<.*$/, '');
  }
  return parts.slice(0, Math.min(2, parts.length - 1)).join('::') || parts[0];
}

const groups = new Map();
bodies.forEach((body, i) => {
  const key = origin(names.get(imported + i) || `function ${imported + i}`);
  const group = groups.get(key) || { raw: 0, parts: [], count: 0 };
  group.raw += body.length;
  group.parts.push(body);
  group.count += 1;
  groups.set(key, group);
});

const total = brotli(bytes);
const kb = (n) => (n / 1000).toFixed(1).padStart(7);
console.log(`${file}: ${kb(bytes.length)} KB, ${kb(total)} KB brotli`);
console.log('sections (raw KB, alone brotli KB):');
for (const s of sections) console.log(`  ${s.label.padEnd(24)} ${kb(s.raw.length)} ${kb(brotli(s.raw))}`);
console.log('code by origin (functions, raw KB, alone brotli KB):');
const rows = [...groups].map(([key, g]) => ({ key, ...g, br: brotli(Buffer.concat(g.parts)) }));
rows.sort((a, b) => b.raw - a.raw);
for (const r of rows) console.log(`  ${r.key.slice(0, 40).padEnd(40)} ${String(r.count).padStart(5)} ${kb(r.raw)} ${kb(r.br)}`);
console.log(`the ${top} largest functions (raw bytes):`);
bodies.map((body, i) => ({ size: body.length, name: names.get(imported + i) || `function ${imported + i}` }))
  .sort((a, b) => b.size - a.size).slice(0, top)
  .forEach((f) => console.log(`  ${String(f.size).padStart(6)} ${f.name.slice(0, 110)}`));
