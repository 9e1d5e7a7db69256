// Runs the page's WebAssembly module as the command line runs the program:
//   node run_module.js toothset_module.js DIR [ARGUMENT...]
// The files of DIR are the module's disk; what the command writes to
// standard output and error goes to Node's, the files it writes go into
// DIR, and its exit status is Node's. The tests compare this with the
// program run in a directory of the same files.
'use strict';
const fs = require('fs');
const path = require('path');

const [modulePath, dir, ...args] = process.argv.slice(2);
const ToothsetModule = require(path.resolve(modulePath));

function today() {
  const d = new Date();
  const two = n => String(n).padStart(2, '0');
  return `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}`;
}

ToothsetModule().ready.then(m => {
  const files = {};
  for (const name of fs.readdirSync(dir)) {
    const full = path.join(dir, name);
    if (fs.statSync(full).isFile()) files[name] = fs.readFileSync(full, 'utf8');
  }
  const r = m.runCommand(args, files, today());
  for (const [name, text] of Object.entries(r.files)) fs.writeFileSync(path.join(dir, name), text);
  process.stdout.write(r.out);
  process.stderr.write(r.err);
  process.exitCode = r.status;
});
