// Runs the web build under Node: node --no-experimental-fetch web/node-run.cjs DIR ARGS...
// The program's options are its own, and name host paths (the build's pre.js mounts them).
'use strict';
const fs = require('fs');
const path = require('path');
const vm = require('vm');
const dir = path.resolve(process.argv[2]);
process.argv.splice(2, 1);
const script = path.join(dir, 'bigbump.js');
// The program reads its .wasm and .data from its own folder, whatever the working folder: it is
// run as a script of its own (not a module), so it takes this Module, as a page's script would.
globalThis.Module = {locateFile: (name) => path.join(dir, name)};
globalThis.require = require;
globalThis.__dirname = dir;
vm.runInThisContext(fs.readFileSync(script, 'utf8'), {filename: script});
