// Runs the page's WebAssembly module, one call at a time: the page's
// worker answers its jobs through this, and the tests' Node runner runs its
// command lines. A call that fails inside the module (an abort, a trap, an
// exception no C++ code caught) may leave the module unusable, so the next
// call gets a fresh one: one failure does not fail every call after it
// until the page is reloaded.
'use strict';

// makeModule(options): the module's factory (ToothsetModule); `options`
// go to each module made (onProgress). run(args, files, today) resolves
// with {out, err, status, files} as runCommand gives it; answer(fragment,
// bundle, today) with the page's answer, parsed (pageAnswer).
function moduleRunner(makeModule, options) {
  let module = null;
  const fresh = () => { module = makeModule(Object.assign({}, options)).ready; };
  fresh();
  const why = e => e instanceof Error ? e.message : 'an error of its own';
  return {
    ready: () => module,
    async run(args, files, today) {
      const m = await module;
      try {
        return m.runCommand(args, files, today);
      } catch (e) {
        fresh();
        return {out: '', err: `toothset: the page could not finish (${why(e)}); it starts afresh\n`,
                status: 1, files: {}};
      }
    },
    async answer(fragment, bundle, today) {
      const m = await module;
      try {
        return JSON.parse(m.pageAnswer(fragment, bundle, today));
      } catch (e) {
        fresh();
        return {status: 1, message: `The page could not finish (${why(e)}); it starts afresh.\n`};
      }
    },
  };
}

if (typeof module !== 'undefined' && module.exports) module.exports = {moduleRunner};
