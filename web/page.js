'use strict';
// The page: the job (the lathe, the thread, Run) in a short form, read by
// the module's C++ into the program's command line and answered as the
// program's typed rows, on a Web Worker. The commands, which field each takes,
// the fields' labels and defaults, the lathes and their keys all come from
// the module (pageForm); the answer is laid out by web/page_view.js.

// The shipped gear lists, by file name.
const GEAR_LISTS = {
/*@GEAR_LISTS@*/
};
const $ = id => document.getElementById(id);
const form = $('job');
let page = null;  // the module's form: {commands, fields, lathes, profile, series}

// ---- The worker that runs the module -------------------------------------

const workerScript = $('module-source').textContent + `
const runner = moduleRunner(ToothsetModule,
                            {onProgress: share => postMessage({kind: 'progress', share})});
runner.ready().then(m => postMessage({kind: 'ready', form: JSON.parse(m.pageForm())}),
                    e => postMessage({kind: 'failed', error: String(e)}));
onmessage = async e => {
  const answer = await runner.answer(e.data.fragment, e.data.bundle, e.data.today);
  postMessage({kind: 'done', id: e.data.id, answer});
};
`;
const workerUrl = URL.createObjectURL(new Blob([workerScript], {type: 'text/javascript'}));

let worker = null;
let pending = null;  // {id, resolve, reject} of the job being answered
let nextId = 1;
let whenReady = null;

function startWorker() {
  worker = new Worker(workerUrl);
  whenReady = new Promise((resolve, reject) => {
    worker.onmessage = e => {
      const m = e.data;
      if (m.kind === 'ready') { page = m.form; resolve(); }
      else if (m.kind === 'failed') reject(new Error(m.error));
      else if (m.kind === 'progress') showProgress(m.share);
      else if (m.kind === 'done' && pending && pending.id === m.id) {
        const p = pending; pending = null; p.resolve(m.answer);
      }
    };
    worker.onerror = e => {
      const why = new Error(e.message || 'the worker failed');
      reject(why);
      if (pending) { const p = pending; pending = null; p.reject(why); }
      e.preventDefault();
    };
  });
}

function today() {
  const d = new Date();
  const two = n => String(n).padStart(2, '0');
  return `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}`;
}

// The answer to the setup `s` (with `extra` keys), as the module gives it.
async function answerOf(s, extra = {}) {
  await whenReady;
  const fragment = fragmentOf(Object.assign(newSetup(), s, extra));
  busy(true);
  const started = performance.now();
  try {
    const answer = await new Promise((resolve, reject) => {
      pending = {id: nextId++, resolve, reject};
      worker.postMessage({id: pending.id, fragment, bundle: GEAR_LISTS, today: today()});
    });
    document.body.dataset.lastSeconds = ((performance.now() - started) / 1000).toFixed(3);
    return answer;
  } finally {
    busy(false);
  }
}

// Stop: the worker is ended where it stands, and a fresh one started.
function stop() {
  if (!pending) return;
  worker.terminate();
  const p = pending; pending = null;
  p.reject(new Error('stopped'));
  startWorker();
}

function showProgress(share) {
  $('progress').hidden = false;
  $('progress').value = share;
}

function busy(on) {
  $('run').disabled = on;
  $('stop').hidden = !on;
  $('progress').hidden = !on;
  $('progress').removeAttribute('value');
  $('state').textContent = on ? 'working…' : 'ready';
}

// ---- The setup: the form, the address, local storage ---------------------

// A setup: key -> text, with no keys but its own.
function newSetup() { return Object.create(null); }

// The keys the address may hold; any other is passed over.
function setupKeys() {
  return ['command', 'lathe', 'gears', 'teeth', 'file', 'unit', 'train', 'tap',
          ...page.fields.map(f => f.key), ...page.profile.map(([key]) => 'p.' + key)];
}

function fragmentOf(s) {
  const p = new URLSearchParams();
  for (const key of Object.keys(s).sort()) if (s[key] !== '' && s[key] !== undefined) p.set(key, s[key]);
  return p.toString();
}

function setupOf(fragment) {
  const given = new URLSearchParams(fragment.replace(/^#/, ''));
  const s = newSetup();
  for (const key of setupKeys()) if (given.has(key)) s[key] = given.get(key);
  // A link of the page before it asked for the job first: its target, its
  // shipped lathe as a gear list, its profile keys as my lathe.
  const target = given.get('target');
  if (target && !s.thread && !s.ratio) s[/^[0-9.]+(\/[0-9.]+)?$/.test(target) ? 'ratio' : 'thread'] = target;
  const old = given.get('gears');
  if (old && latheNamed(old) && !s.lathe) { s.lathe = old; delete s.gears; }
  if (!s.lathe && (given.has('target') || Object.keys(s).some(k => k.startsWith('p.')))) s.lathe = 'mine';
  if (s.fit === undefined && given.has('target') && given.get('fit') !== '1') s.fit = '0';
  return s;
}

function latheNamed(name) { return page.lathes.find(l => l.name === name) || null; }
function currentCommand() { return (form.querySelector('#commands input:checked') || {}).value || 'find'; }
function field(key) { return form.elements[key]; }

// The setup as the form holds it.
function readSetup() {
  const s = newSetup();
  const command = currentCommand();
  if (command !== 'find') s.command = command;
  s.lathe = $('lathe').value;
  for (const f of page.fields) {
    if (f.key === 'fit' || f.key === 'series') continue;
    const value = field(f.key).value.trim();
    if (value !== '') s[f.key] = value;
  }
  if (!$('fit').checked) s.fit = '0';
  const series = [...document.querySelectorAll('#series input:checked')].map(e => e.value);
  if (series.length) s.series = series.join(',');
  if (!$('unit-box').hidden) {
    const unit = form.querySelector('#unit-box input:checked');
    if (unit) s.unit = unit.value;
  }
  if ($('gears').value !== 'lathe') s.gears = $('gears').value;
  if (s.gears === 'file') s.file = $('file').value;
  if (s.gears !== 'teeth') delete s.teeth;
  if (s.lathe === 'mine') {
    for (const input of document.querySelectorAll('#profile input'))
      if (input.value.trim() !== '') s['p.' + input.name] = input.value.trim();
  } else {
    delete s.leadscrew;  // a shipped lathe's own, or its gear list's
  }
  if (shownTap) s.tap = shownTap;
  return s;
}

function writeSetup(s) {
  const command = s.command || 'find';
  for (const box of document.querySelectorAll('#commands input')) box.checked = box.value === command;
  $('lathe').value = s.lathe === 'mine' || latheNamed(s.lathe) ? s.lathe : 'mini-lathe';
  for (const f of page.fields) {
    if (f.key === 'fit' || f.key === 'series') continue;
    const el = field(f.key);
    el.value = s[f.key] || (el.tagName === 'SELECT' ? el.options[0].value : '');
  }
  $('fit').checked = s.fit !== '0';
  const series = (s.series || '').split(',');
  for (const box of document.querySelectorAll('#series input')) box.checked = series.includes(box.value);
  for (const box of document.querySelectorAll('#unit-box input')) box.checked = box.value === s.unit;
  const lathe = latheNamed($('lathe').value);
  $('gears').value = s.gears || (lathe && !lathe.gears ? 'teeth' : 'lathe');
  $('file').value = s.file || '';
  fillDetails(s);
  shownTap = s.tap || '';
  showFields();
}

// The lathe's details: a shipped lathe's own keys, or my lathe's.
function fillDetails(s) {
  const lathe = latheNamed($('lathe').value);
  const keys = new Map(lathe ? lathe.keys : []);
  for (const input of document.querySelectorAll('#profile input'))
    input.value = lathe ? (keys.get(input.name) || '') : (s['p.' + input.name] || '');
  const leadscrew = field('leadscrew');
  if (lathe) leadscrew.value = '';
  leadscrew.placeholder = keys.get('leadscrew') || 'from the gear list (8tpi, 1.5mm)';
  const own = lathe && lathe.gears;
  $('gears').options[0].disabled = !own;
  if (!own && $('gears').value === 'lathe') $('gears').value = 'teeth';
}

// Picking a lathe sets every key to that lathe's: its profile, its gear
// list, its leadscrew; my lathe comes back as it was kept.
function pickLathe() {
  const s = readSetup();
  for (const key of Object.keys(s))
    if (key.startsWith('p.') || ['gears', 'teeth', 'file', 'leadscrew', 'fixed', 'fit', 'tap'].includes(key))
      delete s[key];
  if (s.lathe === 'mine') Object.assign(s, setupOf(storedText(MY_LATHE_KEY) || ''), {lathe: 'mine'});
  shownTap = '';
  writeSetup(s);
  saveSetup();
}

// A key of a shipped lathe changed: the lathe becomes mine, with the
// shipped one's keys and the change.
function detailChanged() {
  if ($('lathe').value === 'mine') return;
  const lathe = latheNamed($('lathe').value);
  $('lathe').value = 'mine';
  if (lathe) {
    const lead = lathe.keys.find(([key]) => key === 'leadscrew');
    if (lead && !field('leadscrew').value) field('leadscrew').value = lead[1];
    // Its gear list goes with it, as a file of the same lines.
    if ($('gears').value === 'lathe' && GEAR_LISTS[lathe.gears] !== undefined) {
      $('gears').value = 'file';
      $('file').value = GEAR_LISTS[lathe.gears];
    }
  }
  $('gears').options[0].disabled = true;
  field('leadscrew').placeholder = 'from the gear list (8tpi, 1.5mm)';
}

const STORAGE_KEY = 'toothset.setup';
const MY_LATHE_KEY = 'toothset.my-lathe';
function storedText(key) {
  try { return localStorage.getItem(key); } catch (e) { return null; }
}
function store(key, text) {
  try { localStorage.setItem(key, text); } catch (e) { /* storage refused: no matter */ }
}

// The setup into the address and local storage; my lathe's keys kept.
function saveSetup() {
  const s = readSetup();
  const fragment = '#' + fragmentOf(s);
  // An address too long for the browser (a large gear list typed) is not
  // kept; the job runs all the same.
  try { history.replaceState(null, '', fragment); } catch (e) { /* too long: no matter */ }
  store(STORAGE_KEY, fragment);
  if (s.lathe === 'mine') {
    const mine = newSetup();
    for (const key of Object.keys(s))
      if (key.startsWith('p.') || ['gears', 'teeth', 'file', 'leadscrew', 'fixed'].includes(key)) mine[key] = s[key];
    store(MY_LATHE_KEY, fragmentOf(mine));
  }
}

// Each field shown for the commands that take it (by the command table).
function showFields() {
  const command = currentCommand();
  for (const f of page.fields) $('slot-' + f.key).hidden = !f.commands.includes(command);
  $('slot-fit').hidden = !page.fields.find(f => f.key === 'fit').commands.includes(command);
  const source = $('gears').value;
  $('slot-teeth').hidden = source !== 'teeth';
  $('file-box').hidden = source !== 'file';
  $('unit-box').hidden = !/^[0-9]*[.,]?[0-9]+$/.test(field('thread').value.trim());
}

// ---- The form, from the module's tables ----------------------------------

function element(tag, text, className) {
  const e = document.createElement(tag);
  if (text !== undefined) e.textContent = text;
  if (className) e.className = className;
  return e;
}

function choice(name, value, text, type = 'radio') {
  const label = element('label');
  const input = element('input');
  input.type = type;
  input.name = name;
  input.value = value;
  label.append(input, element('span', text));
  return label;
}

function textField(f) {
  const slot = $('slot-' + f.key);
  const label = element('label', f.label);
  label.htmlFor = f.key;
  const input = element('input');
  input.type = 'text';
  input.id = input.name = f.key;
  input.placeholder = f.default || '';
  input.setAttribute('aria-describedby', 'hint-' + f.key);
  const hint = element('p', f.hint, 'hint');
  hint.id = 'hint-' + f.key;
  slot.append(label, input, hint);
  return input;
}

function buildForm() {
  const lathes = $('lathe');
  for (const l of page.lathes) {
    // By its title and the name the command line's --profile takes.
    const title = l.title.replace(/[:.].*$/, '');
    const option = element('option', title ? `${title} (${l.name})` : l.name);
    option.value = l.name;
    lathes.appendChild(option);
  }
  const mine = element('option', 'My lathe');
  mine.value = 'mine';
  lathes.appendChild(mine);
  for (const c of page.commands) {
    const box = choice('command', c.name, c.name);
    box.title = c.summary;
    $('commands').appendChild(box);
  }
  for (const f of page.fields) {
    if (f.key === 'fit') {
      const label = element('label', undefined, 'check');
      const box = element('input');
      box.type = 'checkbox';
      box.id = box.name = 'fit';
      label.append(box, ' ' + f.label.toLowerCase() + ' on the lathe');
      $('slot-fit').appendChild(label);
    } else if (f.key === 'series') {
      const boxes = element('div', undefined, 'series');
      boxes.id = 'series';
      for (const name of page.series) {
        const label = element('label', undefined, 'check');
        const box = element('input');
        box.type = 'checkbox';
        box.value = name;
        label.append(box, ' ' + name);
        boxes.appendChild(label);
      }
      $('slot-series').append(element('label', f.label), boxes, element('p', f.hint, 'hint'));
    } else if (f.key === 'thread') {
      const input = textField(f);
      input.placeholder = 'M6, 1.5mm, 20tpi, 1/4-20';
      input.setAttribute('inputmode', 'text');
      const line = element('div', undefined, 'thread');
      input.replaceWith(line);
      const units = element('div', undefined, 'choices');
      units.id = 'unit-box';
      units.append(choice('unit', 'mm', 'mm'), choice('unit', 'tpi', 'TPI'));
      line.append(input, units);
    } else {
      textField(f);
    }
  }
  for (const [key, sample] of page.profile) {
    const box = element('div');
    const label = element('label', key);
    label.htmlFor = 'profile-' + key;
    const input = element('input');
    input.type = 'text';
    input.id = 'profile-' + key;
    input.name = key;
    input.placeholder = sample;
    box.append(label, input);
    $('profile').appendChild(box);
  }
}
