// The answer laid out from the program's rows (frontend/render/json_report.cc):
// a view for each command the page offers (runJob's table of them), the
// train tapped shown with its checks and its picture.

// ---- The answer, laid out from the program's rows ------------------------

let shownTap = '';    // the train tapped, kept in the address
let shownSetup = null;  // the setup of the answer shown

function showMessage(text, ask) {
  const box = $('message');
  box.replaceChildren(element('span', text.trim()));
  box.className = ask ? 'message ask' : 'message';
  box.hidden = false;
  box.scrollIntoView({block: 'nearest'});
  return box;
}

// "13": mm or TPI? Two buttons, each of which runs the job with its unit.
function askUnit(number) {
  const box = showMessage(`Is ${number} a pitch in millimetres or threads per inch?`, true);
  box.appendChild(element('br'));
  for (const [unit, text] of [['mm', `${number} mm`], ['tpi', `${number} TPI`]]) {
    const b = element('button', text);
    b.type = 'button';
    b.dataset.unit = unit;
    b.addEventListener('click', () => {
      for (const r of document.querySelectorAll('#unit-box input')) r.checked = r.value === unit;
      runCounted(false);
    });
    box.appendChild(b);
  }
}

function verdict(fits) {
  return element('span', fits ? 'fits' : 'does not fit', 'verdict ' + (fits ? 'yes' : 'no'));
}

// A train large: as the gears go on, its error, its room, its turn.
function trainCard(row, checks) {
  const card = element('div', undefined, 'card');
  card.id = 'card';
  card.appendChild(element('div', row.train, 'train'));
  const placed = (checks && checks.gears) || row.gears;
  if (placed) {
    const gears = element('ul', undefined, 'gears');
    for (const [place, teeth, shaft] of placed) {
      const li = element('li');
      li.append(place + ' ', element('b', teeth));
      li.title = shaft;
      gears.appendChild(li);
    }
    card.appendChild(gears);
  }
  const facts = element('div', undefined, 'facts');
  // Without the banjo in the profile nothing was checked: no verdict.
  const fits = checks ? (checks.banjo === false ? undefined : checks.fits) : row.fits;
  if (fits !== undefined) facts.appendChild(verdict(fits));
  if (row.box) facts.appendChild(element('span', 'levers ' + row.box));
  if (row.error !== undefined)
    facts.appendChild(element('span', row.error === 'exact' ? 'exact' : 'error ' + row.error));
  else if (checks && checks.ratio)
    facts.appendChild(element('span', 'ratio ' + checks.ratio));
  const cuts = checks ? checks.cuts : row.pitch || row.cuts;
  if (cuts) facts.appendChild(element('span', 'cuts ' + cuts));
  const room = checks ? checks.room : row.room;
  if (room && fits) facts.appendChild(element('span', room + ' of room'));
  const turns = checks ? checks.turns : row.turns;
  if (turns) facts.appendChild(element('span', 'leadscrew turns ' + turns));
  const hand = checks && checks.hand !== undefined ? checks.hand : row.hand;
  if (hand) facts.appendChild(element('span', hand));
  card.appendChild(facts);
  if (checks && checks.why) card.appendChild(element('p', checks.why, 'note'));
  return card;
}

// A table of `rows` under `heads`, each row's cells from `cells(row)`
// (text, or [text, small text]); `onPick(row, tr)` for a tapped row.
function table(heads, rows, cells, onPick) {
  const t = element('table');
  const head = t.createTHead().insertRow();
  for (const h of heads) head.appendChild(element('th', h));
  const body = t.createTBody();
  if (onPick) body.className = 'pick';
  for (const row of rows) {
    const tr = body.insertRow();
    for (const c of cells(row)) {
      const td = tr.insertCell();
      if (Array.isArray(c)) td.append(c[0], element('small', c[1]));
      else if (c instanceof Node) td.appendChild(c);
      else td.textContent = c;
    }
    if (onPick) {
      tr.tabIndex = 0;
      tr.addEventListener('click', () => onPick(row, tr));
      tr.addEventListener('keydown', e => { if (e.key === 'Enter') onPick(row, tr); });
    }
  }
  const box = element('div', undefined, 'scroll');
  box.appendChild(t);
  return box;
}

function settingList(setting) {
  const list = element('ul', undefined, 'setting');
  for (const [label, value] of setting || []) list.appendChild(element('li', `${label}: ${value}`));
  return list;
}

// The program's SVG in the page, scaled to its width: what it writes
// about the drawing (its title, its legend) as text under it, and the
// labels in the drawing at least 11 CSS px high, those stacked moved apart.
function picture(svgText, where) {
  const doc = new DOMParser().parseFromString(svgText, 'image/svg+xml');
  const box = element('figure', undefined, 'picture');
  if (doc.documentElement.nodeName !== 'svg') return box;
  const svg = document.importNode(doc.documentElement, true);
  const area = svg.querySelector('clipPath rect');
  const legend = element('figcaption');
  if (area) {
    const [top, bottom] = [area.y.baseVal.value, area.y.baseVal.value + area.height.baseVal.value];
    let swatch = null;
    for (const e of [...svg.children]) {
      const y = e.y && e.y.baseVal && (e.y.baseVal.value ?? (e.y.baseVal[0] || {}).value);
      if (!['text', 'rect'].includes(e.localName) || y === undefined || (y >= top && y <= bottom)) continue;
      if (e.localName === 'rect' && e.width.baseVal.value < 20) { swatch = e; e.remove(); continue; }
      if (e.localName !== 'text') continue;
      const line = element('span');
      if (swatch) {
        const mark = element('i');
        mark.style.background = swatch.getAttribute('fill');
        mark.style.borderColor = swatch.getAttribute('stroke') || swatch.getAttribute('fill');
        line.appendChild(mark);
        swatch = null;
      }
      line.append(e.textContent);
      if (e.getAttribute('font-weight') === 'bold') line.className = 'title';
      legend.appendChild(line);
      e.remove();
    }
    svg.setAttribute('viewBox', `${area.x.baseVal.value} ${top} ${area.width.baseVal.value} ${bottom - top}`);
  }
  svg.removeAttribute('width');
  svg.removeAttribute('height');
  box.append(svg, legend);
  where.appendChild(box);
  const scale = svg.getBoundingClientRect().width / (svg.viewBox.baseVal.width || 1);
  if (scale > 0) largeLabels(svg, scale);
  return box;
}

// Each label at least 11 CSS px; of labels stacked at one place, each
// moved below the one above it as far as its new size needs.
function largeLabels(svg, scale) {
  const stacks = new Map();
  for (const text of svg.querySelectorAll('text')) {
    const size = Number(text.getAttribute('font-size')) || 3;
    // A little over 11, so that the rounding of the size and of the scale
    // cannot bring it below.
    const wanted = Math.ceil(Math.max(size, 11.25 / scale) * 100) / 100;
    text.setAttribute('font-size', String(wanted));
    text.setAttribute('stroke-width', (wanted * 0.22).toFixed(2));
    const at = text.getAttribute('x') + ' ' + text.getAttribute('text-anchor');
    if (!stacks.has(at)) stacks.set(at, []);
    stacks.get(at).push(text);
  }
  for (const stack of stacks.values()) {
    stack.sort((a, b) => Number(a.getAttribute('y')) - Number(b.getAttribute('y')));
    for (let i = 1; i < stack.length; ++i) {
      const above = Number(stack[i - 1].getAttribute('y'));
      const size = Number(stack[i].getAttribute('font-size'));
      if (Number(stack[i].getAttribute('y')) - above < size * 1.1)
        stack[i].setAttribute('y', (above + size * 1.1).toFixed(2));
    }
  }
}

function checksTable(report) {
  return table(['result', 'check', 'subject', 'value', 'limit'], report.checks,
               c => [c.ok ? 'ok' : c.fault, c.check, c.subject, c.value, `${c.limit} ${c.unit}`]);
}

// What the train cuts through each of the gearbox's lever positions.
function positionsTable(report) {
  const box = element('div', undefined, 'positions');
  const errors = report.positions.some(p => p.error);
  box.append(element('h2', 'Through the gearbox'),
             table(errors ? ['levers', 'cuts', 'error'] : ['levers', 'cuts'], report.positions,
                   p => errors ? [p.levers, p.cuts, p.error || '-'] : [p.levers, p.cuts]));
  return box;
}

// A train's checks and picture under its card, from fit and draw.
async function showTrain(s, row, where) {
  const one = Object.assign(newSetup(), s, {command: 'fit', train: row.train});
  const checks = await answerOf(one);
  const fit = checks.report && checks.report.report === 'fit' ? checks.report : null;
  where.replaceChildren(trainCard(row, fit));
  if (!fit) { if (checks.message) where.appendChild(element('p', checks.message, 'message')); return; }
  const drawn = await answerOf(Object.assign(one, {command: 'draw'}));
  if (drawn.svg) picture(drawn.svg, where);
  where.appendChild(element('h2', 'Checks'));
  where.appendChild(checksTable(fit));
}

function showFind(s, a, answer) {
  const r = a.report;
  $('others').appendChild(settingList(r.setting));
  if (!r.rows.length) {
    if (r.none_fits) {
      const b = r.none_fits.best;
      let text = `None of the ${r.none_fits.trains} fits this lathe. The best of them, ${b.train} ` +
                 `(${b.error}), does not: ${b.why}.`;
      if (r.none_fits.helps) text += ` What helps: ${r.none_fits.helps}.`;
      answer.appendChild(element('p', text, 'message'));
    } else {
      answer.appendChild(element('p', 'No train can be made from these gears.', 'message'));
    }
    return;
  }
  if (r.none_within) answer.appendChild(element('p', `No train is within ${r.none_within}; the nearest:`, 'note'));
  const chosen = r.rows.find(row => row.train === shownTap) || r.rows[0];
  const detail = $('detail');
  detail.replaceChildren(trainCard(chosen));
  if (r.near_miss)
    answer.appendChild(element('p', `${r.near_miss.train} (${r.near_miss.error}) would come first, but does not fit: ${r.near_miss.why}.`, 'note'));
  const others = $('others');
  others.appendChild(element('h2', 'The trains'));
  const heads = r.placed ? ['train', 'error', 'fits'] : ['train', 'error', 'ratio'];
  others.appendChild(table(heads, r.rows, row => {
    const idlers = (row.gears || []).filter(g => g[0].startsWith('idler')).map(g => `${g[0]} ${g[1]}`);
    const under = [...(row.box ? ['levers ' + row.box] : []), ...idlers];
    const train = under.length ? [row.train, under.join(', ')] : row.train;
    const fits = row.fits ? (row.room ? ['yes', row.room] : 'yes') : 'no';
    return [train, row.pitch ? [row.error, row.pitch] : row.error, r.placed ? fits : row.ratio];
  }, (row, tr) => tapTrain(s, row, tr)));
  others.appendChild(element('p', 'Tap a train for its checks and its picture.', 'hint'));
  const rows = others.querySelectorAll('tbody tr');
  rows[r.rows.indexOf(chosen)].classList.add('chosen');
  return r.placed || s.tap ? showTrain(s, chosen, detail) : null;
}

// A row tapped: its train large, with its checks and picture; the row
// kept in the address by `kept` (a find's train, a chart's pitch).
async function tapTrain(s, row, tr, kept = row.train) {
  for (const other of tr.parentNode.rows) other.classList.remove('chosen');
  tr.classList.add('chosen');
  shownTap = kept;
  saveSetup();
  const detail = $('detail');
  detail.replaceChildren(trainCard(row));
  detail.scrollIntoView({block: 'start'});
  await showTrain(s, row, detail);
  document.body.dataset.taps = String(Number(document.body.dataset.taps || 0) + 1);
}

function showChart(s, a, answer) {
  const r = a.report;
  $('print-chart').hidden = false;
  answer.appendChild(settingList(r.setting));
  // A thread tapped: its train's checks and picture, for its pitch; the
  // pitch kept in the address, so that a bookmark shows it again.
  const pick = (row, tr) => {
    if (row.train)
      return tapTrain(Object.assign(newSetup(), s, {thread: row.pitch}), {train: row.train, error: row.error}, tr,
                      row.pitch);
  };
  const tapped = r.placed && shownTap ? r.rows.find(row => row.train && row.pitch === shownTap) : null;
  answer.appendChild(table(['thread', 'train', r.placed ? 'verdict' : 'within'], r.rows, row => {
    const within = row.within ? 'within' : 'not within';
    const fits = row.fits === undefined ? '' : row.fits ? 'fits' : 'does not fit';
    return [[row.threads.join(', '), row.pitch], row.train ? [row.train, row.error] : '-',
            r.placed ? [fits || within, fits ? within : ''] : within];
  }, r.placed ? pick : null));
  if (!r.placed) return null;
  answer.appendChild(element('p', 'Tap a thread for its train\'s checks and its picture.', 'hint'));
  if (!tapped) return null;
  return pick(tapped, answer.querySelectorAll('tbody tr')[r.rows.indexOf(tapped)]);
}

function showBuy(s, a, answer) {
  const r = a.report;
  answer.appendChild(settingList(r.setting));
  if (!r.rows.length) { answer.appendChild(element('p', r.none, 'message')); return; }
  const nth = ['', 'a second ', 'a third ', 'a fourth '];
  answer.appendChild(table(['buy', 'within', 'newly within'], r.rows, row => {
    const teeth = row.teeth.split(' ').map((t, i) => (nth[row.held[i]] ?? 'another ') + t).join(', ');
    const gains = row.gained.length ? row.gained.join(', ')
                                    : `fewer pairs: ${row.fewer_pairs}, nearer: ${row.nearer}`;
    return [teeth, [row.within, '+' + row.gain], gains];
  }));
}

function showDial(s, a, answer) {
  const r = a.report;
  answer.appendChild(settingList(r.setting));
  answer.appendChild(table(['thread', 'half nut', 'marks'], r.rows, row =>
    [[row.thread, row.pitch], row.half_nut, row.in_step ? [row.marks, row.in_step] : row.marks]));
}

function showSolve(s, a, answer) {
  const r = a.report;
  const said = [['train', r.train], ['ratio', r.ratio], ['cut', r.cut], ['levers', r.levers],
                ['leadscrew', r.leadscrew_mm && r.leadscrew_mm + ' mm'], ['box ratio', r.box_ratio],
                ['the plate\'s ratio', r.plate_ratio]];
  answer.appendChild(settingList(said.filter(([, value]) => value)));
}

async function showFitOrDraw(s, a, answer) {
  const drawn = a.command === 'draw' ? a : null;
  const checks = drawn ? await answerOf(Object.assign(newSetup(), s, {command: 'fit'})) : a;
  const fit = checks.report;
  if (fit) answer.appendChild(trainCard(fit, fit));
  if (fit && fit.positions && fit.positions.length) answer.appendChild(positionsTable(fit));
  if (drawn && drawn.svg) picture(drawn.svg, answer);
  else if (!drawn && fit) {
    const pic = await answerOf(Object.assign(newSetup(), s, {command: 'draw'}));
    if (pic.svg) picture(pic.svg, answer);
  }
  if (fit && fit.checks.length) { answer.appendChild(element('h2', 'Checks')); answer.appendChild(checksTable(fit)); }
}

// Runs the job of the form and shows its answer.
async function runJob(fromAddress) {
  if (!fromAddress) shownTap = '';
  saveSetup();
  const s = readSetup();
  $('message').hidden = true;
  for (const id of ['answer', 'detail', 'others']) $(id).replaceChildren();
  $('tools').hidden = true;
  $('print-chart').hidden = true;
  let a;
  try {
    a = await answerOf(s);
  } catch (e) {
    showMessage(e.message === 'stopped' ? 'Stopped.' : e.message);
    $('state').textContent = e.message === 'stopped' ? 'stopped' : 'failed';
    return;
  }
  shownSetup = s;
  $('command-line').textContent = a.line || '';
  if (a.refusal) { showMessage(a.refusal); return; }
  if (a.ask_unit) { askUnit(a.ask_unit); return; }
  document.body.dataset.status = a.status;
  if (a.status !== 0 && a.status !== 3) { showMessage(a.message || 'It failed.'); $('state').textContent = 'failed'; return; }
  if (a.message) showMessage(a.message);
  const answer = $('answer');
  $('tools').hidden = false;
  $('csv').hidden = a.command === 'draw';
  const first = {find: showFind, chart: showChart, buy: showBuy, fit: showFitOrDraw, draw: showFitOrDraw,
                 dial: showDial, solve: showSolve}[a.command];
  const rest = first(s, a, answer);
  $('results').scrollIntoView({block: 'start'});
  document.body.dataset.answered = String(Number(document.body.dataset.answered || 0) + 1);
  await rest;
}

// runJob, counted in the page's data-runs once it has finished (for
// whoever watches the page: its tests).
async function runCounted(fromAddress) {
  try {
    await runJob(fromAddress);
  } finally {
    document.body.dataset.runs = String(Number(document.body.dataset.runs || 0) + 1);
  }
}

// ---- What people keep: a link, the CSV, a print --------------------------

async function downloadCsv() {
  const a = await answerOf(shownSetup, {as: 'csv', tap: ''});
  if (a.text === undefined) { showMessage(a.message || a.refusal || 'No CSV.'); return; }
  const link = element('a');
  link.href = URL.createObjectURL(new Blob([a.text], {type: 'text/csv'}));
  link.download = `toothset-${a.command}.csv`;
  document.body.appendChild(link);
  link.click();
  link.remove();
}

async function copyLink() {
  const url = location.href;
  try {
    await navigator.clipboard.writeText(url);
    $('link').textContent = 'Link copied';
  } catch (e) {
    showMessage('The link to this answer: ' + url, true);
  }
  document.body.dataset.link = url;
}

// The chart as a page to print, in a window of its own.
async function openChartPage() {
  const opened = window.open('', '_blank');
  const a = await answerOf(shownSetup, {as: 'html'});
  if (a.text === undefined) { if (opened) opened.close(); showMessage(a.message || 'No chart.'); return; }
  const url = URL.createObjectURL(new Blob([a.text], {type: 'text/html'}));
  if (opened) opened.location = url; else window.location = url;
}

// ---- Starting ------------------------------------------------------------

async function start() {
  document.addEventListener('securitypolicyviolation', e => {
    document.body.dataset.blocked = (document.body.dataset.blocked || '') + e.violatedDirective + ' ';
  });
  startWorker();
  try {
    await whenReady;
  } catch (e) {
    $('state').textContent = 'the module did not load: ' + e.message;
    return;
  }
  buildForm();
  const fromAddress = location.hash.length > 1;
  writeSetup(setupOf(fromAddress ? location.hash : storedText(STORAGE_KEY) || ''));
  form.addEventListener('input', e => {
    if (e.target.closest('#profile') || e.target.id === 'leadscrew' || e.target.id === 'fixed') detailChanged();
    showFields();
    if (e.target.id !== 'lathe') saveSetup();
  });
  $('lathe').addEventListener('change', pickLathe);
  form.addEventListener('change', e => { if (e.target.name === 'command') { showFields(); saveSetup(); } });
  $('gear-file').addEventListener('change', async e => {
    const file = e.target.files[0];
    if (file) { $('file').value = await file.text(); saveSetup(); }
  });
  form.addEventListener('submit', e => { e.preventDefault(); runCounted(false); });
  $('stop').addEventListener('click', stop);
  $('csv').addEventListener('click', downloadCsv);
  $('link').addEventListener('click', copyLink);
  $('print').addEventListener('click', () => window.print());
  $('print-chart').addEventListener('click', openChartPage);
  $('state').textContent = 'ready';
  document.body.dataset.ready = '1';
  if (fromAddress) await runCounted(true);
  document.body.dataset.done = '1';
}
start();
