// Runs the web build under Node: node --no-experimental-fetch web/node-run.cjs DIR ARGS...
// The program's options are its own, and name host paths (the build's pre.js mounts them).
'use strict';
const path = require('path');
const dir = path.resolve(process.argv[2]);
process.argv.splice(2, 1);
// The content package is read relative to the working folder, as the program starts loading;
// the program itself then works in the caller's folder again.
const here = process.cwd();
process.chdir(dir);
require(path.join(dir, 'bigbump.js'));
process.chdir(here);
