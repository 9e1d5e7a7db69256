// Runs command lines in the page's WebAssembly module, one at a time: the
// page's worker runs its commands through this, and so does the tests'
// Node runner. A command that fails inside the module (an abort, a trap,
// an exception no C++ code caught) may leave the module unusable, so the
// next command gets a fresh one: one failure does not fail every command
// after it until the page is reloaded.
'use strict';

// makeModule(options): the module's factory (ToothsetModule); `options`
// go to each module made (onProgress). run(args, files, today, table)
// resolves with {out, err, status, files} as runCommand gives it, and with
// `table`, the table of `out` (reportTable), when asked for.
function moduleRunner(makeModule, options) {
  let module = null;
  const fresh = () => { module = makeModule(Object.assign({}, options)).ready; };
  fresh();
  return {
    ready: () => module,
    async run(args, files, today, table = false) {
      const m = await module;
      try {
        const result = m.runCommand(args, files, today);
        if (table) result.table = m.reportTable(result.out);
        return result;
      } catch (e) {
        fresh();
        const why = e instanceof Error ? e.message : 'an error of its own';
        return {out: '', err: `toothset: the page could not finish (${why}); it starts afresh\n`,
                status: 1, files: {}};
      }
    },
  };
}

if (typeof module !== 'undefined' && module.exports) module.exports = {moduleRunner};
