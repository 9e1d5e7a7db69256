// Runs the page's WebAssembly module as the command line runs the program:
//   node run_module.js [--memory-cap MB] toothset_module.js DIR [ARGUMENT...]
//                      [--then DIR [ARGUMENT...]]...
// The files of DIR are the module's disk; what the command writes to
// standard output and error goes to Node's, the files it writes go into
// DIR, and its exit status is Node's. The tests compare this with the
// program run in a directory of the same files. Each --then runs one more
// command line on the files of its own DIR in the same module, one after
// the other, as the page runs its commands (through web/module_runner.js);
// the exit status is the last one's. --memory-cap holds the module's
// memory to MB megabytes, as a small device would.
'use strict';
const fs = require('fs');
const path = require('path');
const {moduleRunner} = require(path.join(__dirname, '..', 'web', 'module_runner.js'));

const given = process.argv.slice(2);
let capBytes = Infinity;
if (given[0] === '--memory-cap') {
  capBytes = Number(given[1]) * 1024 * 1024;
  given.splice(0, 2);
}
const [modulePath, ...rest] = given;
// [{dir, args}, ...]: the command lines, split at --then.
const commands = [];
for (const word of ['--then', ...rest]) {
  if (word === '--then') commands.push(null);
  else if (commands[commands.length - 1] === null) commands[commands.length - 1] = {dir: word, args: []};
  else commands[commands.length - 1].args.push(word);
}

if (capBytes !== Infinity) {
  const grow = WebAssembly.Memory.prototype.grow;
  WebAssembly.Memory.prototype.grow = function(pages) {
    if (this.buffer.byteLength + pages * 65536 > capBytes) throw new RangeError('over the cap');
    return grow.call(this, pages);
  };
}

function today() {
  const d = new Date();
  const two = n => String(n).padStart(2, '0');
  return `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}`;
}

function filesOf(dir) {
  const files = {};
  for (const name of fs.readdirSync(dir)) {
    const full = path.join(dir, name);
    if (fs.statSync(full).isFile()) files[name] = fs.readFileSync(full, 'utf8');
  }
  return files;
}

async function main() {
  const runner = moduleRunner(require(path.resolve(modulePath)), {});
  for (const {dir, args} of commands) {
    const r = await runner.run(args, filesOf(dir), today());
    for (const [name, text] of Object.entries(r.files)) fs.writeFileSync(path.join(dir, name), text);
    process.stdout.write(r.out);
    process.stderr.write(r.err);
    process.exitCode = r.status;
  }
}
main();
