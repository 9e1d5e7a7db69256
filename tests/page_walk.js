// Uses the web page as a person does, in Chromium through puppeteer-core:
// clicks, typing, a lathe picked from the list, a row tapped, a download,
// a print. Each walk writes what the page showed as JSON on standard
// output, for tests/web_page_test.cc to hold against the program, a line
// "name: value" each (a list's items each on a line of the list's name; a
// row's cells joined by " | "; an object's members as "name.member").
//   node page_walk.js PUPPETEER_DIR CHROMIUM PAGE WALK WIDTH HEIGHT OUT_DIR [FRAGMENT]
// PUPPETEER_DIR holds node_modules/puppeteer-core; PAGE is the built
// toothset.html; OUT_DIR gets the screenshots, downloads and PDFs. WIDTH
// below 600 is a phone: touch, a mobile viewport.
'use strict';
const fs = require('fs');
const path = require('path');

const [puppeteerDir, chromium, pageFile, walk, width, height, outDir, fragment = ''] =
    process.argv.slice(2);
const puppeteer = require(path.resolve(puppeteerDir, 'node_modules', 'puppeteer-core'));
const phone = Number(width) < 600;
const url = 'file://' + path.resolve(pageFile);
const seen = {requests: [], errors: []};

async function open(browser, hash = '') {
  const page = await browser.newPage();
  await page.setViewport({width: Number(width), height: Number(height), isMobile: phone, hasTouch: phone});
  page.on('request', r => seen.requests.push(r.url()));
  page.on('pageerror', e => seen.errors.push(e.message));
  page.on('console', m => { if (m.type() === 'error') seen.errors.push(m.text()); });
  await page.goto(url + (hash ? '#' + hash : ''));
  await page.waitForFunction(() => document.body.dataset.done === '1', {timeout: 60000});
  return page;
}

const runs = page => page.evaluate(() => Number(document.body.dataset.runs || 0));
async function until(page, test, ...args) {
  await page.waitForFunction(test, {timeout: 120000, polling: 20}, ...args);
}
// Presses Run (a tap on a phone) and waits for the answer, whole.
async function run(page) {
  const before = await runs(page);
  if (phone) await page.tap('#run'); else await page.click('#run');
  await until(page, n => Number(document.body.dataset.runs || 0) > n, before);
}
async function typeInto(page, selector, text) {
  await page.focus(selector);
  await page.evaluate(s => document.querySelector(s).select(), selector);
  await page.keyboard.press('Backspace');
  await page.type(selector, text);
}

// What the page shows: the card, the rows, the message, its width.
function shown(page) {
  return page.evaluate(() => {
    const text = id => { const e = document.getElementById(id); return e && !e.hidden ? e.innerText.trim() : ''; };
    const card = document.getElementById('card');
    const rows = [...document.querySelectorAll('#others tbody tr, #answer tbody tr')].map(
        tr => [...tr.cells].map(c => c.firstChild ? c.firstChild.textContent.trim() : ''));
    const wide = [...document.querySelectorAll('body *')]
        .filter(e => e.getBoundingClientRect().right > innerWidth + 0.5 && !e.closest('.scroll'))
        .map(e => e.tagName + (e.id ? '#' + e.id : '') + ' ' + Math.round(e.getBoundingClientRect().right));
    return {
      card: card ? card.querySelector('.train').textContent : '',
      verdict: card && card.querySelector('.verdict') ? card.querySelector('.verdict').textContent : '',
      checks: [...document.querySelectorAll('#detail tbody tr, #answer .card ~ .scroll tbody tr')]
                  .map(tr => tr.cells[0].textContent),
      rows, message: text('message') && document.querySelector('#message span').textContent,
      notice: [...document.querySelectorAll('#answer .message, #answer .note')].map(e => e.textContent), 
      setting: [...document.querySelectorAll('.setting li')].map(li => li.textContent),
      buttons: [...document.querySelectorAll('#message button')].map(b => b.textContent),
      hash: decodeURIComponent(location.hash), state: document.getElementById('state').textContent,
      scrollWidth: document.documentElement.scrollWidth, innerWidth, wide: wide.slice(0, 5),
      labelPx: Math.min(...[...document.querySelectorAll('.picture svg text')].map(
          t => t.getBoundingClientRect().height)),
      answerTop: Math.round(document.getElementById('results').getBoundingClientRect().top),
      blocked: document.body.dataset.blocked || '', seconds: Number(document.body.dataset.lastSeconds),
    };
  });
}

async function shot(page, name) {
  await page.screenshot({path: path.join(outDir, name)});
}

const walks = {
  // A fresh open: the thread typed, Run, the first train.
  async first(browser) {
    const page = await open(browser);
    const opened = Date.now();
    // The job within the first screen: the lathe, the thread, Run.
    const firstScreen = await page.evaluate(() => ['lathe', 'thread', 'run'].map(
        id => Math.round(document.getElementById(id).getBoundingClientRect().bottom)));
    await typeInto(page, '#thread', '1.5mm');
    await run(page);
    const ms = Date.now() - opened;
    const s = await shown(page);
    await shot(page, 'first.png');
    return Object.assign(s, {openToAnswerMs: ms, firstScreen});
  },
  // The bench lathe picked from the list after the mini lathe.
  async lathe(browser) {
    const page = await open(browser);
    const lathes = await page.evaluate(() => [...document.getElementById('lathe').options].map(o => o.value));
    await page.select('#lathe', 'bench-lathe');
    await typeInto(page, '#thread', '13 tpi');
    await run(page);
    const s = await shown(page);
    s.stored = await page.evaluate(() => localStorage.getItem('toothset.setup'));
    s.details = await page.evaluate(() => [...document.querySelectorAll('#profile input')]
                                               .filter(i => i.value).map(i => `${i.name}: ${i.value}`));
    // A key of the lathe changed: it becomes my lathe, with the others kept.
    await page.click('#lathe-details summary');
    await typeInto(page, '#profile-centres', '116 mm');
    await run(page);
    s.mine = await shown(page);
    s.mine.lathe = await page.evaluate(() => document.getElementById('lathe').value);
    s.lathes = lathes;
    return s;
  },
  // A bare number: asked about, answered by a button.
  async bare(browser) {
    const page = await open(browser);
    await typeInto(page, '#thread', '13');
    await run(page);
    const asked = await shown(page);
    const before = await runs(page);
    await page.click('#message button[data-unit="tpi"]');
    await until(page, n => Number(document.body.dataset.runs || 0) > n, before);
    return {asked, answered: await shown(page)};
  },
  // Each row with an idler tapped in turn, its checks read.
  async tap(browser) {
    const page = await open(browser, fragment);
    const taps = [];
    const count = await page.evaluate(() => document.querySelectorAll('#others tbody tr').length);
    for (let i = 0; i < count; ++i) {
      const row = await page.evaluate(n => [...document.querySelectorAll('#others tbody tr')[n].cells]
                                               .map(c => c.innerText).join(' | '), i);
      if (!/idler/.test(row.split(' | ')[0])) continue;
      const before = await page.evaluate(() => Number(document.body.dataset.taps || 0));
      const tr = (await page.$$('#others tbody tr'))[i];
      if (phone) await tr.tap(); else await tr.click();
      await until(page, n => Number(document.body.dataset.taps || 0) > n, before);
      const s = await shown(page);
      if (s.verdict === 'fits' && !taps.some(t => t.verdict === 'fits')) await shot(page, 'tap.png');
      taps.push({row, card: s.card, verdict: s.verdict, checks: s.checks, hash: s.hash, labelPx: s.labelPx});
    }
    return {taps};
  },
  // The fourth row of a chart tapped.
  async charttap(browser) {
    const page = await open(browser, fragment);
    const tr = (await page.$$('#answer tbody tr'))[3];
    if (phone) await tr.tap(); else await tr.click();
    await until(page, () => document.body.dataset.taps === '1');
    const s = await shown(page);
    s.row = await page.evaluate(() => document.querySelectorAll('#answer tbody tr')[3].innerText);
    // Its address opened afresh, as a bookmark: the same thread's train.
    const again = await (await browser.createBrowserContext()).newPage();
    await again.setViewport({width: Number(width), height: Number(height), isMobile: phone, hasTouch: phone});
    await again.goto(url + await page.evaluate(() => location.hash));
    await until(again, () => document.body.dataset.done === '1' && document.body.dataset.taps === '1');
    s.again = await shown(again);
    return s;
  },
  // The page at `fragment`, answered: its width.
  async look(browser) {
    const page = await open(browser, fragment);
    await new Promise(resolve => setTimeout(resolve, 100));
    await shot(page, 'look.png');
    const s = await shown(page);
    // The lathe's details and the other options opened: no wider either.
    await page.evaluate(() => document.querySelectorAll('details').forEach(d => { d.open = true; }));
    s.openWidth = await page.evaluate(() => document.documentElement.scrollWidth);
    return s;
  },
  // A tapped train's address opened afresh.
  async bookmark(browser) {
    const first = await open(browser, fragment);
    const tr = (await first.$$('#others tbody tr'))[2];
    const before = await first.evaluate(() => Number(document.body.dataset.taps || 0));
    await tr.click();
    await until(first, n => Number(document.body.dataset.taps || 0) > n, before);
    await first.click('#link');
    await until(first, () => document.body.dataset.link);
    const link = await first.evaluate(() => document.body.dataset.link);
    const was = await shown(first);
    const context = await browser.createBrowserContext();
    const again = await context.newPage();
    await again.setViewport({width: Number(width), height: Number(height), isMobile: phone, hasTouch: phone});
    await again.goto(link);
    await until(again, () => document.body.dataset.done === '1');
    return {link, was, again: await shown(again)};
  },
  // The table downloaded.
  async csv(browser) {
    const page = await open(browser, fragment);
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: path.resolve(outDir)});
    await page.click('#csv');
    const deadline = Date.now() + 60000;
    let files = [];
    while (Date.now() < deadline) {
      files = fs.readdirSync(outDir).filter(f => f.endsWith('.csv'));
      if (files.length) break;
      await new Promise(resolve => setTimeout(resolve, 50));
    }
    return {files};
  },
  // Printed to PDF, by the page's print stylesheet.
  async print(browser) {
    const page = await open(browser, fragment);
    await page.emulateMediaType('print');
    const hidden = await page.evaluate(() => ['job', 'tools', 'card'].map(
        id => getComputedStyle(document.getElementById(id)).display === 'none'));
    await page.pdf({path: path.join(outDir, 'page.pdf'), format: 'A4', printBackground: true});
    return {hidden};
  },
  // Markup put into the page from outside: its handler and its script do
  // not run, the page's own script does.
  async inject(browser) {
    const page = await open(browser, fragment);
    await page.evaluate(() => {
      const box = document.createElement('div');
      box.innerHTML = '<img src="data:," onerror="document.body.dataset.injected = \'handler\'">' +
                      '<button id="evil" onclick="document.body.dataset.injected = \'click\'">x</button>';
      document.body.appendChild(box);
      const script = document.createElement('script');
      script.textContent = "document.body.dataset.injected = 'script'";
      document.body.appendChild(script);
    });
    await page.click('#evil');
    await new Promise(resolve => setTimeout(resolve, 300));
    const s = await shown(page);
    s.injected = await page.evaluate(() => document.body.dataset.injected || '');
    s.policy = await page.evaluate(() => document.querySelector('meta[http-equiv]').content);
    return s;
  },
  // Stop during a long search; the next job runs.
  async stop(browser) {
    const page = await open(browser, fragment);
    await page.click('#more summary');
    await typeInto(page, '#pairs', '9');
    await page.click('#run');
    await until(page, () => !document.getElementById('progress').hidden &&
                            document.getElementById('progress').value > 0);
    const before = await runs(page);
    await page.click('#stop');
    await until(page, n => Number(document.body.dataset.runs || 0) > n, before);
    const stopped = await shown(page);
    await typeInto(page, '#pairs', '3');
    await run(page);
    return {stopped, next: await shown(page)};
  },
  // The printable chart, in a window of its own.
  async chart(browser) {
    const page = await open(browser, fragment);
    const popup = new Promise(resolve => browser.once('targetcreated', t => resolve(t.page())));
    await page.click('#print-chart');
    const opened = await popup;
    await opened.waitForFunction(() => location.href.startsWith('blob:') && document.readyState === 'complete',
                                 {timeout: 60000});
    return {url: opened.url(), text: await opened.evaluate(() => document.body.innerText)};
  },
};

// `value` as lines "name: text".
function flat(value, name) {
  const one = v => String(v).replace(/\n/g, ' / ');
  if (Array.isArray(value))
    return value.flatMap(v => Array.isArray(v) ? [`${name}: ${v.map(one).join(' | ')}\n`]
                                               : v !== null && typeof v === 'object' ? flat(v, name) : [`${name}: ${one(v)}\n`]);
  if (value !== null && typeof value === 'object')
    return Object.entries(value).flatMap(([k, v]) => flat(v, name ? `${name}.${k}` : k));
  return [`${name}: ${one(value)}\n`];
}

(async () => {
  const args = ['--disable-gpu', '--no-first-run'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: chromium, args, headless: true});
  let result;
  try {
    result = await walks[walk](browser);
  } finally {
    await browser.close();
  }
  result.requests = seen.requests.filter(u => u.split('#')[0] !== url && !u.startsWith('blob:') &&
                                              !u.startsWith('data:'));
  result.errors = seen.errors;
  process.stdout.write(flat(result, '').join(''));
})().catch(e => { process.stderr.write(String(e && e.stack || e) + '\n'); process.exit(1); });
