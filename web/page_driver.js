// Opens the page in headless Chromium as a person would, waits until it has
// run the setup in its address, and writes down what it showed:
//   node page_driver.js URL WIDTH HEIGHT OUT_DIR CHROMIUM [FLAG...]
// CHROMIUM and its flags are the browser's command line; this adds the
// DevTools pipe it is driven through. In OUT_DIR: results.txt (the text of
// the results as the page shows it), state.txt (the page's state line),
// seconds.txt (the page's own timer of its last command), requests.txt
// (every URL the page or its worker asked for, one a line), log.txt (the
// console, errors and policy violations), screenshot.png (the window).
// Exit status 0 when the page finished within the time, 1 otherwise.
'use strict';
const {spawn} = require('child_process');
const fs = require('fs');
const path = require('path');

const [url, width, height, outDir, chromium, ...flags] = process.argv.slice(2);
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

async function evaluate(expression, sessionId) {
  const r = await send('Runtime.evaluate', {expression, returnByValue: true}, sessionId);
  return r.result.value;
}

async function main() {
  fs.mkdirSync(outDir, {recursive: true});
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
  const deadline = Date.now() + kSeconds * 1000;
  let done = false;
  while (Date.now() < deadline) {
    await sleep(50);
    try {
      if (await evaluate('document.body && document.body.dataset.done', sessionId) === '1') {
        done = true;
        break;
      }
    } catch (e) { /* the page is still loading */ }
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
