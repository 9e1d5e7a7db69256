// Opens the page in headless Chromium as a person would, waits until it has
// run the setup in its address, does what a list of steps says (when
// given), and writes down what it showed:
//   node page_driver.js [--steps FILE] URL WIDTH HEIGHT OUT_DIR CHROMIUM [FLAG...]
// CHROMIUM and its flags are the browser's command line; this adds the
// DevTools pipe it is driven through. In OUT_DIR: results.txt (the text of
// the results as the page shows it), state.txt (the page's state line),
// seconds.txt (the page's own timer of its last command), requests.txt
// (every URL the page or its worker asked for, one a line), log.txt (the
// console, errors and policy violations), screenshot.png (the window).
//
// The steps, a JSON array, run in turn once the page has finished its
// setup; each is one of:
//   {"do": EXPR}                    evaluates EXPR in the page (awaited), as
//                                   a person's act: a click may open a window
//   {"until": EXPR, "seconds": S}   waits until EXPR is true (S: 60)
//   {"save": NAME, "value": EXPR}   writes EXPR's text to OUT_DIR/NAME
//   {"append": NAME, "value": EXPR} adds EXPR's text and a newline to it
//   {"popup": NAME}                 the text of the next window the page
//                                   opens, once loaded, to OUT_DIR/NAME
// Exit status 0 when the page finished and every step was done within its
// time, 1 otherwise (step.txt says which step did not finish).
'use strict';
const {spawn} = require('child_process');
const fs = require('fs');
const path = require('path');

const given = process.argv.slice(2);
const steps = given[0] === '--steps' ? JSON.parse(fs.readFileSync(given[1], 'utf8')) : [];
if (given[0] === '--steps') given.splice(0, 2);
const [url, width, height, outDir, chromium, ...flags] = given;
const kSeconds = 120;

const browser = spawn(chromium, [...flags, '--remote-debugging-pipe', 'about:blank'],
                      {stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe']});
browser.stderr.on('data', () => {});
const toBrowser = browser.stdio[3];
const fromBrowser = browser.stdio[4];

let nextId = 1;
const waiting = new Map();
const requests = [];
const log = [];
const listeners = [];

function send(method, params = {}, sessionId) {
  const id = nextId++;
  const message = {id, method, params};
  if (sessionId) message.sessionId = sessionId;
  toBrowser.write(JSON.stringify(message) + '\0');
  return new Promise((resolve, reject) => waiting.set(id, {resolve, reject, method}));
}

let buffered = '';
fromBrowser.on('data', chunk => {
  buffered += chunk.toString('utf8');
  let end;
  while ((end = buffered.indexOf('\0')) >= 0) {
    const message = JSON.parse(buffered.slice(0, end));
    buffered = buffered.slice(end + 1);
    if (message.id && waiting.has(message.id)) {
      const w = waiting.get(message.id);
      waiting.delete(message.id);
      if (message.error) w.reject(new Error(w.method + ': ' + message.error.message));
      else w.resolve(message.result);
    } else if (message.method) {
      for (const l of listeners) l(message);
    }
  }
});

// What a page or its worker asked for, and what it said.
listeners.push(m => {
  const p = m.params;
  if (m.method === 'Network.requestWillBeSent') requests.push(p.request.url.slice(0, 200));
  else if (m.method === 'Log.entryAdded') log.push(`${p.entry.level}: ${p.entry.text}`);
  else if (m.method === 'Runtime.consoleAPICalled')
    log.push(`console.${p.type}: ${p.args.map(a => a.value).join(' ')}`);
  else if (m.method === 'Runtime.exceptionThrown')
    log.push(`exception: ${p.exceptionDetails.exception ? p.exceptionDetails.exception.description : p.exceptionDetails.text}`);
});

// Each worker the page starts is watched as the page is.
async function watch(sessionId) {
  await send('Network.enable', {}, sessionId);
  await send('Log.enable', {}, sessionId);
  await send('Runtime.enable', {}, sessionId);
}
listeners.push(m => {
  if (m.method === 'Target.attachedToTarget') {
    const session = m.params.sessionId;
    watch(session)
        .then(() => send('Runtime.runIfWaitingForDebugger', {}, session))
        .catch(() => {});
  }
});

const sleep = ms => new Promise(r => setTimeout(r, ms));

// What `expression` comes to in the page; as a person's own act (a click
// that may open a window) when `gesture`.
async function evaluate(expression, sessionId, gesture = false) {
  const r = await send('Runtime.evaluate',
                       {expression, returnByValue: true, awaitPromise: true, userGesture: gesture},
                       sessionId);
  if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.text}`);
  return r.result.value;
}

// Waits until `expression` is true in the page, for `seconds` at most.
async function until(expression, sessionId, seconds) {
  const deadline = Date.now() + seconds * 1000;
  while (Date.now() < deadline) {
    try {
      if (await evaluate(expression, sessionId)) return true;
    } catch (e) { /* the page is still loading */ }
    await sleep(20);
  }
  return false;
}

// The windows the page opens, by target id, with their addresses.
const popups = new Map();
listeners.push(m => {
  const info = m.params && m.params.targetInfo;
  if (!info || info.type !== 'page' || !info.openerId) return;
  if (m.method === 'Target.targetCreated' || m.method === 'Target.targetInfoChanged')
    popups.set(info.targetId, info.url);
});

// The text of a window the page opened, once it shows a document of its
// own (not the blank one it starts with).
async function popupText(seconds) {
  const deadline = Date.now() + seconds * 1000;
  while (Date.now() < deadline) {
    for (const [targetId, address] of popups) {
      if (!address || address === 'about:blank') continue;
      const {sessionId} = await send('Target.attachToTarget', {targetId, flatten: true});
      if (await until(`document.readyState === 'complete'`, sessionId, seconds))
        return address + '\n' + await evaluate('document.body.innerText', sessionId);
    }
    await sleep(50);
  }
  return null;
}

async function doStep(step, sessionId) {
  const seconds = step.seconds || 60;
  const file = name => path.join(outDir, name);
  if ('do' in step) {
    await evaluate(step.do, sessionId, true);
    return true;
  }
  if ('until' in step) return until(step.until, sessionId, seconds);
  if ('save' in step) {
    fs.writeFileSync(file(step.save), String(await evaluate(step.value, sessionId)));
    return true;
  }
  if ('append' in step) {
    fs.appendFileSync(file(step.append), String(await evaluate(step.value, sessionId)) + '\n');
    return true;
  }
  if ('popup' in step) {
    const text = await popupText(seconds);
    if (text === null) return false;
    fs.writeFileSync(file(step.popup), text);
    return true;
  }
  throw new Error('no such step: ' + JSON.stringify(step));
}

async function main() {
  fs.mkdirSync(outDir, {recursive: true});
  await send('Target.setDiscoverTargets', {discover: true});
  const {targetId} = await send('Target.createTarget', {url: 'about:blank'});
  const {sessionId} = await send('Target.attachToTarget', {targetId, flatten: true});
  await watch(sessionId);
  await send('Page.enable', {}, sessionId);
  await send('Target.setAutoAttach',
             {autoAttach: true, waitForDebuggerOnStart: true, flatten: true}, sessionId);
  const w = Number(width), h = Number(height);
  await send('Emulation.setDeviceMetricsOverride',
             {width: w, height: h, deviceScaleFactor: 1, mobile: w < 600}, sessionId);
  await send('Page.navigate', {url}, sessionId);
  let done = await until(`document.body && document.body.dataset.done === '1'`, sessionId,
                         kSeconds);
  for (let i = 0; done && i < steps.length; ++i) {
    done = await doStep(steps[i], sessionId);
    if (!done) fs.writeFileSync(path.join(outDir, 'step.txt'), `step ${i + 1}: ${JSON.stringify(steps[i])}\n`);
  }
  const shown = await evaluate(`JSON.stringify({
      results: document.getElementById('results').innerText,
      state: document.getElementById('state').textContent,
      seconds: document.body.dataset.lastSeconds || ''})`, sessionId);
  const page = JSON.parse(shown);
  fs.writeFileSync(path.join(outDir, 'results.txt'), page.results);
  fs.writeFileSync(path.join(outDir, 'state.txt'), page.state);
  fs.writeFileSync(path.join(outDir, 'seconds.txt'), page.seconds);
  const shot = await send('Page.captureScreenshot', {format: 'png'}, sessionId);
  fs.writeFileSync(path.join(outDir, 'screenshot.png'), Buffer.from(shot.data, 'base64'));
  // Requests and messages that come with the last of the page's work.
  await sleep(200);
  fs.writeFileSync(path.join(outDir, 'requests.txt'), requests.map(r => r + '\n').join(''));
  fs.writeFileSync(path.join(outDir, 'log.txt'), log.map(l => l + '\n').join(''));
  await send('Browser.close').catch(() => {});
  return done;
}

main().then(done => {
  browser.kill('SIGKILL');
  process.exit(done ? 0 : 1);
}, e => {
  console.error(String(e));
  browser.kill('SIGKILL');
  process.exit(2);
});
