// Minifies the page's one script in place with Debian's terser: comments and spaces
// go, and every name that is not a property is shortened. The script is wrapped in one
// function first, so that the glue's top-level names are local to it and shortened too.
// Needs NODE_PATH=/usr/share/nodejs, where Debian's node packages live.
//
// node platform/web/page/minify.mjs FILE
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';

const { minify } = createRequire(import.meta.url)('terser');
const [file] = process.argv.slice(2);
if (!file) {
  console.error('usage: node platform/web/page/minify.mjs FILE');
  process.exit(2);
}
const source = `(function () {\n${readFileSync(file, 'utf8')}\n})();\n`;
const result = await minify(source, { compress: { passes: 2 }, format: { comments: false } });
writeFileSync(file, result.code);
