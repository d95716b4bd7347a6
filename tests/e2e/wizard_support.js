// What the wizard walk needs around the real window: a virtual display, WebKit's WebDriver, the program
// under automation, and screenshots. Every process started here is ended by stopAll().
'use strict';
const {execFileSync, spawn} = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');

const children = [];
const cleanups = [];

// Runs fn after every process has ended.
function atStop(fn) { cleanups.push(fn); }

function start(command, args, options = {}) {
  const child = spawn(command, args, {stdio : [ 'ignore', 'pipe', 'pipe' ], ...options});
  child.output = '';
  const keep = (chunk) => { child.output = (child.output + chunk).slice(-20000); };
  if (child.stdout)
    child.stdout.on('data', keep);
  if (child.stderr)
    child.stderr.on('data', keep);
  children.push(child);
  return child;
}

async function stopAll() {
  for (const child of children.splice(0).reverse()) {
    if (child.exitCode !== null || child.signalCode !== null)
      continue;
    const gone = new Promise((resolve) => child.once('exit', resolve));
    child.kill('SIGTERM');
    const timer = setTimeout(() => child.kill('SIGKILL'), 3000);
    await gone;
    clearTimeout(timer);
  }
  for (const fn of cleanups.splice(0).reverse())
    fn();
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.unref();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function waitFor(what, check, timeoutMs = 10000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value)
      return value;
    if (Date.now() > end)
      throw new Error('timed out waiting for ' + what);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// A display of our own. Its number is named and taken without -displayfd: a server that picks its own
// number, or is told one with -displayfd, makes its socket file before it checks the display's lock, so
// that from another network namespace (where the other server's abstract socket is not seen) it replaces
// that file, and takes it away when it gives up; the file is all that a client in yet another namespace
// (the engine's sandboxed web process) can reach. A named display alone is claimed by its lock file first,
// and a taken one fails at once; then the next is tried.
async function startXvfb() {
  let output = '';
  for (let number = 1; number < 400; ++number) {
    const child = start('Xvfb', [ ':' + number, '-screen', '0', '1024x768x24', '-nolisten', 'tcp' ]);
    let closed = false; // its whole output read
    child.once('close', () => (closed = true));
    const ours = () => {
      try {
        return Number(fs.readFileSync(`/tmp/.X${number}-lock`, 'utf8')) === child.pid &&
               fs.existsSync(`/tmp/.X11-unix/X${number}`);
      } catch {
        return false;
      }
    };
    await waitFor('Xvfb to take a display', () => closed || ours());
    if (!closed)
      return ':' + number;
    output = child.output;
  }
  throw new Error('Xvfb did not start: ' + output);
}

function portOpen(port) {
  return new Promise((resolve) => {
    const s = net.connect(port, '127.0.0.1', () => {
      s.destroy();
      resolve(true);
    });
    s.on('error', () => resolve(false));
  });
}

// The programs it starts keep their settings (the page's language) in a folder of their own, unless env
// names one: no walk sees another's choice, nor the user's.
async function startDriver(env) {
  if (!env.XDG_CONFIG_HOME) {
    env.XDG_CONFIG_HOME = fs.mkdtempSync(path.join(os.tmpdir(), 'wizard-config-'));
    atStop(() => fs.rmSync(env.XDG_CONFIG_HOME, {recursive : true, force : true}));
  }
  const port = await freePort();
  const child = start('WebKitWebDriver', [ '--host=127.0.0.1', '--port=' + port ], {env});
  await waitFor('WebKitWebDriver', async () => child.exitCode !== null || (await portOpen(port)));
  if (child.exitCode !== null)
    throw new Error('WebKitWebDriver did not start: ' + child.output);
  return 'http://127.0.0.1:' + port;
}

// Opens the program's window under WebDriver; the application name is the one the program announces.
async function openWizard(serverUrl, binDir, appName = 'launara') {
  const {Builder} = require('selenium-webdriver');
  const caps = {
    browserName : appName,
    'webkitgtk:browserOptions' : {binary : path.join(binDir, 'launara'), args : [ '--automation' ]},
  };
  const driver = await new Builder().usingServer(serverUrl).withCapabilities(caps).build();
  // A camera operation blocks the page for up to a search and a login, so script calls may wait long.
  await driver.manage().setTimeouts({script : 60000, pageLoad : 30000, implicit : 0});
  return driver;
}

// The program's top-level window on the display: the biggest window of its class.
function programWindow(env) {
  const tree = execFileSync('xwininfo', [ '-root', '-tree' ], {env}).toString();
  let best = null;
  for (const m of tree.matchAll(/^\s*(0x[0-9a-f]+) .*\("launara" "Launara"\)\s+(\d+)x(\d+)/gm)) {
    const area = Number(m[2]) * Number(m[3]);
    if (!best || area > best.area)
      best = {id : m[1], area};
  }
  if (!best)
    throw new Error('the program has no window on ' + env.DISPLAY);
  return best.id;
}

// Saves what the window shows as dir/NN-name.png and returns its path. The pixels come from the X server
// (WebDriver's own screenshot does not answer for the program's view).
function screenshotter(env, dir) {
  fs.mkdirSync(dir, {recursive : true});
  for (const old of fs.readdirSync(dir)) // a run's folder shows that run only
    if (old.endsWith('.png'))
      fs.rmSync(path.join(dir, old));
  let n = 0;
  return async (name) => {
    const file = path.join(dir, String(++n).padStart(2, '0') + '-' + name + '.png');
    await new Promise((r) => setTimeout(r, 400)); // let the last change reach the screen
    execFileSync('import', [ '-window', programWindow(env), file ], {env});
    console.log('# screenshot ' + file);
    return file;
  };
}

// The page as a user reaches it: clicks, typing, and what is shown.
function pageOf(driver) {
  const {By, until} = require('selenium-webdriver');
  const byId = (id) => driver.findElement(By.id(id));
  const idle = () => driver.executeScript('return !document.body.classList.contains("busy")');
  return {
    async waitShown(id, timeout = 10000) {
      await driver.wait(idle, timeout); // a camera operation may be about to rebuild what is shown
      const el = await driver.wait(until.elementLocated(By.id(id)), timeout);
      await driver.wait(until.elementIsVisible(el), timeout);
      await driver.wait(idle, timeout);
      return el;
    },
    async click(id) {
      const el = await this.waitShown(id);
      // One at the edge of a scrolling part of the page is scrolled to, as a person would, before the click.
      await driver.executeScript('arguments[0].scrollIntoView({block: "nearest"})', el);
      await el.click();
    },
    async type(id, text) {
      const el = await this.waitShown(id);
      await el.clear();
      await el.sendKeys(text);
    },
    async clickRow(listSelector, title) {
      const rows = await driver.findElements(By.css(listSelector + ' label.choice'));
      for (const row of rows) {
        if ((await row.findElement(By.css('.title')).getText()) === title) {
          // A row below the list's visible part is scrolled to first, as a person would.
          await driver.executeScript('arguments[0].scrollIntoView({block: "nearest"})', row);
          return row.click();
        }
      }
      throw new Error('no row titled ' + title + ' in ' + listSelector);
    },
    async textOf(id) { return byId(id).getText(); },
    async focusedId() { return driver.executeScript('return document.activeElement.id'); },
    async keys(...keys) { await driver.actions().sendKeys(...keys).perform(); },
    async texts(selector) {
      const els = await driver.findElements(By.css(selector));
      return Promise.all(els.map((e) => e.getText()));
    },
    async waitText(id, pattern, timeout = 30000) {
      await driver.wait(async () => pattern.test(await byId(id).getText()), timeout,
                        id + ' never matched ' + pattern);
    },
    async step() { return driver.executeScript('return state.step'); },
    async waitStep(name, timeout = 30000) {
      await driver.wait(async () => (await this.step()) === name && (await idle()), timeout, 'step ' + name);
    },
  };
}

// What axe-core finds wrong in what the window shows now, one line per rule with the elements it names.
// The page's Content Security Policy does not hold for WebDriver's scripts.
async function accessibilityProblems(driver) {
  const source = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
  await driver.executeScript(source);
  return driver.executeAsyncScript(`const done = arguments[arguments.length - 1];
      axe.run(document, {resultTypes: ['violations']}).then((r) => done(r.violations.map(
          (v) => v.id + ': ' + v.nodes.map((n) => n.target.join(' ')).join(', '))), (e) => done(['axe: ' + e]));`);
}

// Every shown element whose content does not fit its box, or that lies outside the window's client area
// (the page does not scroll; only its lists do, inside their own box), as "selector: what".
async function layoutProblems(driver) {
  return driver.executeScript(`
    const problems = [];
    const name = (el) => el.tagName.toLowerCase() + (el.id ? '#' + el.id : '') +
        (el.className && typeof el.className === 'string' ? '.' + el.className.trim().split(/\\s+/).join('.') : '');
    const scrolls = (el, axis) => /auto|scroll/.test(getComputedStyle(el)['overflow' + axis]);
    const inScroller = (el) => {
      for (let p = el.parentElement; p && p !== document.body; p = p.parentElement)
        if (scrolls(p, 'Y'))
          return true;
      return false;
    };
    for (const el of document.body.querySelectorAll('*')) {
      if (el.getClientRects().length === 0 || /^(SCRIPT|INPUT|TEXTAREA|OPTION)$/.test(el.tagName))
        continue;
      if (getComputedStyle(el).display !== 'inline') {
        if (el.scrollWidth > el.clientWidth + 1)
          problems.push(name(el) + ': ' + el.scrollWidth + ' wide in ' + el.clientWidth);
        if (!scrolls(el, 'Y') && el.scrollHeight > el.clientHeight + 1)
          problems.push(name(el) + ': ' + el.scrollHeight + ' high in ' + el.clientHeight);
      }
      const r = el.getBoundingClientRect();
      if (!inScroller(el) && (r.left < -0.5 || r.top < -0.5 || r.right > innerWidth + 0.5 || r.bottom > innerHeight + 0.5))
        problems.push(name(el) + ': at ' + [r.left, r.top, r.right, r.bottom].map(Math.round) + ' outside ' +
                      innerWidth + 'x' + innerHeight);
    }
    // No word of a label or a name is broken across lines (nothing overflows then, so the checks above
    // cannot see it): a run of Latin letters and digits, with the hyphens and dots inside it ("LQ-5810A-2"),
    // or of katakana ("ゲートウェイ"), whose pieces lie on more than one line.
    const words = /[\\p{Script=Latin}\\p{Nd}](?:[\\p{Script=Latin}\\p{Nd}'\\u2019.\\-]*[\\p{Script=Latin}\\p{Nd}])?|[\\u30a0-\\u30ff]{2,}/gu;
    // Sentences (a table's messages) wrap as their language wraps text.
    const labels = 'th, td:not(.wrap), label, dt, dd, legend, caption, button, h1, h2, h3, .title';
    for (const el of document.body.querySelectorAll(labels)) {
      if (el.getClientRects().length === 0)
        continue;
      const walker = document.createTreeWalker(el, NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        for (const m of node.data.matchAll(words)) {
          const range = document.createRange();
          range.setStart(node, m.index);
          range.setEnd(node, m.index + m[0].length);
          const lines = new Set([...range.getClientRects()].filter((rect) => rect.width > 0)
                                    .map((rect) => Math.round(rect.top)));
          if (lines.size > 1)
            problems.push(name(el) + ': \u201c' + m[0] + '\u201d broken across ' + lines.size + ' lines');
        }
      }
    }
    return problems;`);
}

module.exports = {
  pageOf,
  accessibilityProblems,
  layoutProblems,
  start,
  stopAll,
  atStop,
  freePort,
  waitFor,
  startXvfb,
  startDriver,
  openWizard,
  screenshotter
};
