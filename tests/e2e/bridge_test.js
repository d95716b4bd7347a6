// The page bridge in the real engine: a test page drives the program's external methods through WebDriver,
// and the window is checked from outside (its caption through xprop, a screenshot). The program runs from
// a folder of its own, beside stand-in libraries that record their calls.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const {execFileSync, spawnSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const support = require('./wizard_support.js');

const binDir = process.env.LAUNARA_BIN_DIR;
const libDir = process.env.BRIDGE_LIB_DIR;
const closeWindow = process.env.BRIDGE_CLOSE_WINDOW;
const aboutKey = process.env.BRIDGE_ABOUT_KEY;
const dragSource = process.env.BRIDGE_DRAG_SOURCE;
const outDir = process.env.BRIDGE_OUT_DIR || fs.mkdtempSync(path.join(os.tmpdir(), 'bridge-out-'));
const caption = 'Kestrova LQ-5810A';
const DISP_E_BADPARAMCOUNT = -2147352562;
// Generous: ctest runs the end-to-end tests beside everything else.
const slow = 30000;

let env;
let windowManager = false;

// A program folder: the program (or another build of it), its extension, the recording libraries, and
// index.html in HTML/ (none when indexHtml is null).
function programFolder(indexHtml, program = path.join(binDir, 'launara')) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'bridge-e2e-'));
  fs.copyFileSync(program, path.join(dir, 'launara'));
  fs.chmodSync(path.join(dir, 'launara'), 0o755);
  for (const shared of ['webext', 'res'])
    if (fs.existsSync(path.join(binDir, shared)))
      fs.symlinkSync(path.join(binDir, shared), path.join(dir, shared));
  for (const library of ['libSadp.so', 'libHCNetSDK.so'])
    fs.copyFileSync(path.join(libDir, library), path.join(dir, library));
  fs.mkdirSync(path.join(dir, 'HTML'));
  if (indexHtml !== null)
    fs.writeFileSync(path.join(dir, 'HTML', 'index.html'), indexHtml);
  fs.copyFileSync(path.join(__dirname, 'bridge_inner.html'), path.join(dir, 'HTML', 'bridge_inner.html'));
  fs.copyFileSync(path.join(__dirname, 'bridge_foreign.html'), path.join(dir, 'bridge_foreign.html'));
  support.atStop(() => fs.rmSync(dir, {recursive : true, force : true}));
  return dir;
}

function calls(dir) {
  const file = path.join(dir, 'calls.log');
  return fs.existsSync(file) ? fs.readFileSync(file, 'utf8').split('\n').filter(Boolean) : [];
}

// The windows of the display that have a name (below a window manager's frames too): id, name, size.
function windows() {
  // A window that goes away while the tree is read fails the whole read: read again.
  let out = '';
  for (let attempt = 0; attempt < 5 && !out; ++attempt) {
    try {
      out = execFileSync('xwininfo', [ '-root', '-tree' ], {env, stdio : [ 'ignore', 'pipe', 'ignore' ]})
                .toString();
    } catch {
      out = '';
    }
  }
  const found = [];
  for (const line of out.split('\n')) {
    const m = /^\s*(0x[0-9a-f]+) "(.*)": .*?\s(\d+)x(\d+)[+-]/.exec(line);
    if (m)
      found.push({id : m[1], name : m[2], width : Number(m[3]), height : Number(m[4])});
  }
  return found;
}

function windowNamed(name) { return windows().find((w) => w.name === name); }

// Types keys into the window as X delivers them (WebDriver's keys go to the page).
function typeInto(window, keys) {
  const id = String(parseInt(window.id, 16));
  // A window manager takes keys as a user types them, to the active window; without one they go straight
  // to the window.
  const typing =
      windowManager ? [ 'windowactivate', '--sync', id, 'key', keys ] : [ 'key', '--window', id, keys ];
  execFileSync('xdotool', typing, {env});
}
// What neither the toolkit nor a sanitizer may say on the way out.
const complaint = /CRITICAL|ERROR: AddressSanitizer|runtime error:|WARNING: ThreadSanitizer/;

// The caption as the window manager reads it.
function captionOf(id) {
  const out = execFileSync('xprop', [ '-id', id, '_NET_WM_NAME' ], {env}).toString();
  // An empty caption shows as nothing after the "=".
  const m = /= ?(".*")?\s*$/.exec(out);
  return m ? (m[1] ? JSON.parse(m[1]) : '') : null;
}

function screenshot(name) {
  fs.mkdirSync(outDir, {recursive : true});
  const file = path.join(outDir, name + '.png');
  execFileSync('import', [ '-window', 'root', file ], {env});
  return file;
}

function exitOf(child, timeoutMs = 20000) {
  return new Promise((resolve, reject) => {
    if (child.exitCode !== null)
      return resolve(child.exitCode);
    const timer = setTimeout(() => reject(new Error('the program did not end: ' + child.output)), timeoutMs);
    child.once('exit', (code) => {
      clearTimeout(timer);
      resolve(code);
    });
  });
}

test.before(async () => {
  const display = await support.startXvfb();
  env = {...process.env, DISPLAY : display};
  delete env.WAYLAND_DISPLAY;
  // A window manager draws the caption bar for the screenshots; the checks hold without one too.
  windowManager = spawnSync('sh', [ '-c', 'command -v openbox' ]).status === 0;
  if (windowManager)
    support.start('openbox', [ '--sm-disable' ], {env});
});
test.after(() => support.stopAll());

test('the page drives the program through window.external', {timeout : 120000}, async () => {
  const dir = programFolder(fs.readFileSync(path.join(__dirname, 'bridge_page.html')));
  const driver = await support.openWizard(await support.startDriver(env), dir);
  try {
    const run = (script) => driver.executeScript(script);
    await support.waitFor('the test page', () => run('return document.readyState === "complete"'), slow);

    // The window, from outside: caption, client area, and a picture for the eye.
    const window = await support.waitFor('the window', () => windowNamed(caption), slow);
    assert.deepEqual([ window.width, window.height ], [ 704, 511 ]);
    assert.equal(captionOf(window.id), caption);
    if (windowManager) {
      // Fixed size: the window manager offers neither resizing nor maximising, but minimise and close.
      const actions = await support.waitFor('the window manager', () => {
        const out = execFileSync('xprop', [ '-id', window.id, '_NET_WM_ALLOWED_ACTIONS' ], {env}).toString();
        return out.includes('_NET_WM_ACTION_CLOSE') ? out : null;
      }, slow);
      assert.ok(actions.includes('_NET_WM_ACTION_MINIMIZE'), actions);
      assert.ok(!/_NET_WM_ACTION_(MAXIMIZE|RESIZE)/.test(actions), actions);
    }
    assert.equal(await run('return document.getElementById("status").textContent'),
                 'window.external: object, CB_SetTitle: function');
    screenshot('bridge-window');

    // Names in any letter case; each argument as the method's text.
    const titles = [
      [ 'call("cb_settitle", "lower case")', {ok : true}, 'lower case' ],
      [
        'call("CB_SetTitle", "surplus", "argument")', {ok : false, number : DISP_E_BADPARAMCOUNT},
        'lower case'
      ],
      [ 'call("CB_SETTITLE", 42)', {ok : true}, '42' ],
      [ 'call("CB_SetTitle", "")', {ok : true}, '' ],
      [ 'call("CB_SetTitle", null)', {ok : true}, '(null)' ],
      [ 'call("CB_SetTitle", undefined)', {ok : true}, '' ],
      [ 'call("CB_SetTitle")', {ok : true}, '(null)' ],
      [ 'call("CB_SetTitle", "Kestrova LQ-5810A")', {ok : true}, caption ],
    ];
    for (const [script, outcome, expected] of titles) {
      const result = await run('return ' + script);
      assert.equal(result.ok, outcome.ok, script);
      if (!outcome.ok)
        assert.equal(result.number, outcome.number, script);
      assert.equal(captionOf(window.id), expected, script);
    }

    // A page function that calls an external method, whose own page call runs inside it; the empty list
    // text arrives as an empty string.
    const nested = await run(`
      behaviour.CB_ResultSearchIPCam = () => {
        if (open === 1) note({ name: 'inner call', outcome: call('CB_GetIPCamList') });
      };
      journal.length = 0;
      const outer = call('cb_getipcamlist');
      delete behaviour.CB_ResultSearchIPCam;
      return { outer, journal };`);
    assert.deepEqual(nested.outer, {ok : true});
    assert.deepEqual(nested.journal, [
      {name : 'CB_ResultSearchIPCam', args : [ '1', '' ], types : [ 'string', 'string' ], open : 1},
      {name : 'CB_ResultSearchIPCam', args : [ '1', '' ], types : [ 'string', 'string' ], open : 2},
      {name : 'CB_ResultSearchIPCam', left : true, open : 2},
      {name : 'inner call', outcome : {ok : true}},
      {name : 'CB_ResultSearchIPCam', left : true, open : 1},
    ]);

    // A missing page function: the method completes silently.
    assert.deepEqual(await run(`
      const saved = window.CB_ResultSearchIPCam;
      delete window.CB_ResultSearchIPCam;
      const outcome = call('CB_GetIPCamList');
      window.CB_ResultSearchIPCam = saved;
      return outcome;`),
                     {ok : true});

    // A page function that throws: the method goes on to its next page call. The accepted address change
    // then arms the timer, whose page call comes when no external call is open.
    const change = await run(`
      behaviour.CB_ResultSearchIPCam = () => { throw new Error('page function fails'); };
      journal.length = 0;
      const outcome = call('CB_SetNetworkAddressInfo', '192.168.1.64', '255.255.255.0', '192.168.1.1',
                           '8.8.8.8', '8.8.4.4', 'aa:bb:cc:dd:ee:ff', '0');
      delete behaviour.CB_ResultSearchIPCam;
      return { outcome, entered: journal.filter((e) => !e.left) };`);
    assert.deepEqual(change.outcome, {ok : true});
    assert.deepEqual(change.entered.map((e) => e.name),
                     [ 'CB_ResultSearchIPCam', 'CB_ResultNetworkCardInfo', 'CB_ResultSendIPAddress' ]);
    assert.deepEqual(change.entered[2].args, [ '1' ]);
    assert.ok(change.entered.every((e) => e.open === 1));
    const tick = await support.waitFor('the timer\'s page call', async () => {
      const entries =
          await run('return journal.filter((e) => e.name === "CB_ResultAddCameraToWifi" && !e.left)');
      return entries.length ? entries : null;
    }, slow);
    assert.equal(tick.length, 1);
    assert.equal(tick[0].open, 0);
    assert.equal(tick[0].args.length, 2);

    // Frames: the page folder's own gets window.external; a foreign one does not even load.
    const frames = await run('return frames');
    assert.equal(frames.own.external, 'function');
    assert.equal(frames.foreign, undefined);

    // The window's accelerator keys reach the program: Ctrl+N is the framework's New, whose initial update
    // shows the page anew.
    if (spawnSync('sh', [ '-c', 'command -v xdotool' ]).status === 0) {
      await run('window.marker = "before"');
      typeInto(window, 'ctrl+n');
      await support.waitFor(
          'the page shown anew',
          () => run('return window.marker === undefined && document.readyState === "complete"'), slow);
    }

    // Closing the window stops both libraries, the device library first.
    const before = calls(dir);
    assert.deepEqual(before.slice(0, 2), [ 'NET_DVR_Init', 'SADP_Start_V30' ]);
    assert.ok(!before.includes('NET_DVR_Cleanup') && !before.includes('SADP_Stop'));
    execFileSync(closeWindow, [ caption ], {env});
    await support.waitFor('both libraries to stop', () => calls(dir).includes('SADP_Stop'), slow);
    assert.deepEqual(calls(dir).slice(-2), [ 'NET_DVR_Cleanup', 'SADP_Stop' ]);
    await support.waitFor('the window to go', () => !windowNamed(caption), slow);
  } finally {
    await driver.quit().catch(() => {});
  }
});

test('CB_Exit ends the program at once with status 0', {timeout : 60000}, async () => {
  const dir = programFolder('<!doctype html><script>window.external.CB_Exit();</script>');
  const program = support.start(path.join(dir, 'launara'), [], {env});
  assert.equal(await exitOf(program), 0);
  const made = calls(dir);
  assert.deepEqual(made, [ 'NET_DVR_Init', 'SADP_Start_V30' ], 'no teardown runs');
});

test('a close during a message box waits for the call to return', {timeout : 60000}, async () => {
  const dir = programFolder(`<!doctype html><body><h1>Box test</h1><script>
    setTimeout(() => window.external.CB_PopupTextOut('Box caption', 'Box text'), 0);</script></body>`);
  const program = support.start(path.join(dir, 'launara'), [], {env});
  await support.waitFor('the message box', () => windowNamed('Box caption'), slow);
  execFileSync(closeWindow, [ caption ], {env});
  // The close has been asked for; the box's call is still open, so the window and both libraries stay.
  await new Promise((r) => setTimeout(r, 500));
  assert.ok(windowNamed(caption), 'the window must wait for the call');
  assert.equal(program.exitCode, null);
  assert.ok(!calls(dir).includes('SADP_Stop'));
  screenshot('bridge-message-box');
  // The box's own close button answers it as OK does.
  execFileSync(closeWindow, [ 'Box caption' ], {env});
  assert.equal(await exitOf(program), 0);
  assert.deepEqual(calls(dir).slice(-2), [ 'NET_DVR_Cleanup', 'SADP_Stop' ]);
  assert.doesNotMatch(program.output, complaint);
});

test('a termination request closes the window as its close button does', {timeout : 60000}, async () => {
  const dir = programFolder('<!doctype html><body><h1>Termination</h1></body>');
  // A temporary folder of its own, so that the bridge's folder is this program's alone.
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'bridge-tmp-'));
  const bridgeFolders = () => fs.readdirSync(tmp).filter((name) => name.startsWith('launara-'));
  const program = support.start(path.join(dir, 'launara'), [], {env : {...env, TMPDIR : tmp}});
  await support.waitFor('the window', () => windowNamed(caption), slow);
  assert.equal(bridgeFolders().length, 1);
  program.kill('SIGTERM');
  assert.equal(await exitOf(program), 0);
  assert.deepEqual(calls(dir).slice(-2), [ 'NET_DVR_Cleanup', 'SADP_Stop' ]);
  assert.deepEqual(bridgeFolders(), []);
});

test('a missing page shows what the engine shows, and nothing of the program\'s own', {timeout : 60000},
     async () => {
       const dir = programFolder(null);
       const program = support.start(path.join(dir, 'launara'), [], {env});
       await support.waitFor('the window', () => windowNamed(caption), slow);
       // The engine's error page loads; no message box follows it.
       await new Promise((r) => setTimeout(r, 1000));
       assert.equal(program.exitCode, null);
       const named = windows()
                         .map((w) => w.name)
                         .filter((name) => ![caption, 'launara', 'WebKitWebProcess'].includes(name));
       assert.deepEqual(named.filter((name) => !/^openbox/i.test(name)), []);
       screenshot('bridge-missing-page');
       execFileSync(closeWindow, [ caption ], {env});
       assert.equal(await exitOf(program), 0);
       assert.deepEqual(calls(dir).slice(-2), [ 'NET_DVR_Cleanup', 'SADP_Stop' ]);
     });

test('a page that sends the window to a foreign document stays', {timeout : 60000}, async () => {
  const dir = programFolder(`<!doctype html><script>
    location.replace("../bridge_foreign.html");
    setTimeout(() => window.external.CB_SetTitle("stayed"), 300);</script>`);
  const program = support.start(path.join(dir, 'launara'), [], {env});
  const window =
      await support.waitFor('the window', () => windowNamed(caption) || windowNamed('stayed'), slow);
  await support.waitFor('the page to stay', () => captionOf(window.id) === 'stayed', slow);
  execFileSync(closeWindow, [ 'stayed' ], {env});
  assert.equal(await exitOf(program), 0);
});

test('a document on the command line that cannot be opened is named, then the program ends as a close does',
     {timeout : 60000}, async () => {
       const dir = programFolder('<!doctype html><body><h1>Document test</h1></body>');
       const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'bridge-tmp-'));
       support.atStop(() => fs.rmSync(tmp, {recursive : true, force : true}));
       const program = support.start(path.join(dir, 'launara'), [ path.join(dir, 'missing.lnr') ],
                                     {env : {...env, TMPDIR : tmp}});
       await support.waitFor('the box', () => windowNamed('Launara'), slow);
       // Closed by its title bar, as a person may.
       execFileSync(closeWindow, [ 'Launara' ], {env});
       assert.equal(await exitOf(program), 1);
       assert.deepEqual(calls(dir).slice(-2), [ 'NET_DVR_Cleanup', 'SADP_Stop' ]);
       assert.deepEqual(fs.readdirSync(tmp), []);
       assert.doesNotMatch(program.output, complaint);
     });

// Termination requests while a modal loop is open: the box ends as if OK were pressed, a chooser as if
// cancelled, and the close runs as the close button's does.
const boxPage = `<!doctype html><body><h1>Box test</h1><script>
  setTimeout(() => window.external.CB_PopupTextOut('Box caption', 'Box text'), 0);</script></body>`;
// The address change finds the recording library's camera again (after the search's 6 s) and logs in; the
// timer's write is refused, so its error box opens, and the timer's logout follows it.
const addressChangePage = `<!doctype html><body><h1>Timer test</h1><script>
  setTimeout(() => window.external.CB_SetNetworkAddressInfo('192.168.1.70', '255.255.255.0',
      '192.168.1.1', '', '', '02-00-00-00-00-01', '0'), 0);</script></body>`;
const emptyPage = '<!doctype html><body><h1>Modal test</h1></body>';
const modalLoops = {
  box : {what : 'a CB_PopupTextOut box', window : 'Box caption', page : boxPage},
  timerBox : {
    what : 'the timer\'s error box',
    window : 'Launara',
    page : addressChangePage,
    env : {LAUNARA_RECORDING_CAMERA : '1', LAUNARA_RECORDING_LOGIN : '1'},
    lastCalls : [ 'NET_DVR_Logout_V30', 'NET_DVR_Cleanup', 'SADP_Stop' ],
  },
  chooser : {what : 'the Open chooser', window : 'Open', page : emptyPage, key : 'ctrl+o'},
  about :
      {what : 'the About box', window : 'About Launara', page : emptyPage, key : 'F1', program : aboutKey},
};
const terminations = [
  [ 'SIGTERM', 'box' ],
  [ 'SIGINT', 'box' ],
  [ 'SIGHUP', 'box' ],
  [ 'SIGTERM', 'timerBox' ],
  [ 'SIGTERM', 'chooser' ],
  [ 'SIGTERM', 'about' ],
];
for (const [signal, name] of terminations) {
  const loop = modalLoops[name];
  test(`${signal} during ${loop.what} ends the program within 2 s`, {timeout : 90000}, async (t) => {
    if (loop.key && spawnSync('sh', [ '-c', 'command -v xdotool' ]).status !== 0)
      return t.skip('no xdotool');
    const dir = programFolder(loop.page, loop.program);
    const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'bridge-tmp-'));
    support.atStop(() => fs.rmSync(tmp, {recursive : true, force : true}));
    const bridgeFolders = () => fs.readdirSync(tmp).filter((entry) => entry.startsWith('launara-'));
    const program = support.start(path.join(dir, 'launara'), [], {env : {...env, ...loop.env, TMPDIR : tmp}});
    const window = await support.waitFor('the window', () => windowNamed(caption), slow);
    if (loop.key) {
      await support.waitFor('the page', () => calls(dir).includes('SADP_Start_V30'), slow);
      typeInto(window, loop.key);
    }
    await support.waitFor(loop.window, () => windowNamed(loop.window), slow);
    const asked = Date.now();
    program.kill(signal);
    assert.equal(await exitOf(program, 10000), 0, program.output);
    assert.ok(Date.now() - asked <= 2000, `ended ${Date.now() - asked} ms after ${signal}`);
    const made = calls(dir);
    const last = loop.lastCalls || [ 'NET_DVR_Cleanup', 'SADP_Stop' ];
    assert.deepEqual(made.slice(-last.length), last);
    assert.equal(made.filter((call) => call === 'NET_DVR_Cleanup').length, 1);
    assert.deepEqual(bridgeFolders(), []);
    assert.doesNotMatch(program.output, complaint);
  });
}

// Termination requests while the program blocks without dispatching: the search's wait (the second one,
// after the inquiry), and a login that waits for a camera that went away. Each ends at once, and the close
// stops both libraries in order, the device network library once.
const blockingWaits = [
  {
    what : 'the search\'s wait',
    page : `<!doctype html><body><h1>Search test</h1><script>
      setTimeout(() => window.external.CB_SearchIPCam(), 0);</script></body>`,
    after : 'SADP_SendInquiry',
  },
  {
    what : 'a login to a camera that went away',
    page : `<!doctype html><body><h1>Login test</h1><script>
      setTimeout(() => {
        window.external.CB_SearchIPCam();
        window.external.CB_SetAuthorInfo('192.168.1.64', 'admin', 'old', '', 'new');
      }, 0);</script></body>`,
    env : {LAUNARA_RECORDING_CAMERA : '1', LAUNARA_RECORDING_LOGIN_WAITS : '1'},
    after : 'NET_DVR_Login_V30',
  },
];
for (const wait of blockingWaits) {
  test(`SIGTERM during ${wait.what} ends the program within 2 s`, {timeout : 90000}, async () => {
    const dir = programFolder(wait.page);
    const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'bridge-tmp-'));
    support.atStop(() => fs.rmSync(tmp, {recursive : true, force : true}));
    const program = support.start(path.join(dir, 'launara'), [], {env : {...env, ...wait.env, TMPDIR : tmp}});
    await support.waitFor(wait.after, () => calls(dir).includes(wait.after), slow);
    const asked = Date.now();
    program.kill('SIGTERM');
    assert.equal(await exitOf(program, 10000), 0, program.output);
    assert.ok(Date.now() - asked <= 2000, `ended ${Date.now() - asked} ms after SIGTERM`);
    const made = calls(dir);
    assert.deepEqual(made.slice(-2), [ 'NET_DVR_Cleanup', 'SADP_Stop' ]);
    assert.equal(made.filter((call) => call === 'NET_DVR_Cleanup').length, 1);
    assert.deepEqual(made.slice(made.indexOf(wait.after) + 1).filter((c) => c.startsWith('NET_DVR_')),
                     [ 'NET_DVR_Cleanup' ], 'nothing more is asked of the stopped library');
    assert.deepEqual(fs.readdirSync(tmp).filter((entry) => entry.startsWith('launara-')), []);
    assert.doesNotMatch(program.output, complaint);
  });
}

test('the page\'s language choice outlasts the program, and only a language of the page is kept',
     {timeout : 60000}, async () => {
       // Each start shows what it found stored, then stores the next text: "de", then one that is no
       // language.
       const dir = programFolder(`<!doctype html><body><h1>Language test</h1><script>
         var found = null;
         window.CB_ResultGetLanguage = (tag) => { found = tag; };
         setTimeout(() => {
           window.external.CB_GetLanguage();
           window.external.CB_SetLanguage(found === '' ? 'de' : 'de\\n[Settings]\\nLanguage=xx');
           window.external.CB_SetTitle('found ' + found);
         }, 0);</script></body>`);
       const config = fs.mkdtempSync(path.join(os.tmpdir(), 'bridge-config-'));
       support.atStop(() => fs.rmSync(config, {recursive : true, force : true}));
       for (const want of ['found ', 'found de', 'found de']) {
         const program =
             support.start(path.join(dir, 'launara'), [], {env : {...env, XDG_CONFIG_HOME : config}});
         await support.waitFor(want, () => windowNamed(want), slow);
         execFileSync(closeWindow, [ want ], {env});
         assert.equal(await exitOf(program), 0);
       }
       const settings =
           path.join(config, 'Local AppWizard-Generated Applications', 'Launara', 'settings.ini');
       assert.match(fs.readFileSync(settings, 'utf8'), /^\[Settings\]\nLanguage=de$/m);
     });

// The engine's web process of the program that runs from dir: a descendant of it, found through /proc.
function findWebProcess(dir) {
  const program = path.join(dir, 'launara');
  const parents = new Map();
  for (const entry of fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      // The command name may hold spaces and brackets; the parent follows the last ")".
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      parents.set(entry, stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
    } catch {
      // gone meanwhile
    }
  }
  const isProgram = (pid) => {
    try {
      return fs.readlinkSync(`/proc/${pid}/exe`) === program;
    } catch {
      return false;
    }
  };
  const under = (pid) => {
    for (let p = parents.get(pid); p && p !== '0'; p = parents.get(p))
      if (isProgram(p))
        return true;
    return false;
  };
  return [...parents.keys() ].find((pid) => {
    try {
      return fs.readFileSync(`/proc/${pid}/comm`, 'utf8').startsWith('WebKitWebProces') && under(pid);
    } catch {
      return false;
    }
  });
}

function webProcessOf(dir) { return support.waitFor('the web process', () => findWebProcess(dir), slow); }

// Root here reads any file it can see, so the confinement shows as what the web process cannot see at all
// and cannot write, looked at through its own root.
test('the page\'s web process sees only the page folder, its extension and the bridge\'s socket',
     {timeout : 60000}, async () => {
       const dir = programFolder(`<!doctype html><script>
         window.external.CB_SetTitle('confined, with ' + typeof window.external);</script>`);
       const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'bridge-tmp-'));
       const secret = path.join(tmp, 'secret.txt');
       fs.writeFileSync(secret, 'not for the page');
       support.atStop(() => fs.rmSync(tmp, {recursive : true, force : true}));
       const program = support.start(path.join(dir, 'launara'), [],
                                     {env : {...env, TMPDIR : tmp, SECRET_API_TOKEN : 'not for the engine'}});
       await support.waitFor('the window', () => windowNamed('confined, with object'), slow);
       const web = await webProcessOf(dir);
       const root = `/proc/${web}/root`;
       // The engine's processes get the session and the settings, not what was set for the program.
       const environ = fs.readFileSync(`/proc/${web}/environ`, 'utf8').split('\0');
       assert.ok(environ.some((v) => v.startsWith('DISPLAY=')));
       assert.ok(!environ.some((v) => v.startsWith('SECRET_API_TOKEN=')));
       assert.notEqual(fs.readlinkSync(`/proc/${web}/ns/mnt`), fs.readlinkSync('/proc/self/ns/mnt'));
       // A normal user's sandbox has a user namespace of its own and no capabilities (root's keeps them).
       if (process.getuid() !== 0) {
         assert.notEqual(fs.readlinkSync(`/proc/${web}/ns/user`), fs.readlinkSync('/proc/self/ns/user'));
         assert.match(fs.readFileSync(`/proc/${web}/status`, 'utf8'), /^CapEff:\s+0+$/m);
       }

       const inside = (file) => fs.existsSync(path.join(root, file));
       assert.ok(inside(path.join(dir, 'HTML', 'index.html')));
       assert.ok(inside(path.join(dir, 'webext', 'liblaunara_webext.so')));
       for (const file of [secret, path.join(dir, 'launara'), path.join(dir, 'libSadp.so'),
                           path.join(dir, 'calls.log'), path.join(dir, 'bridge_foreign.html')])
         assert.ok(fs.existsSync(file) && !inside(file), file);

       // The page folder and the socket's folder are there read-only.
       const [socketFolder] = fs.readdirSync(tmp).filter((name) => name.startsWith('launara-'));
       for (const folder of [path.join(dir, 'HTML'), path.join(tmp, socketFolder)])
         assert.throws(() => fs.writeFileSync(path.join(root, folder, 'written.txt'), 'x'), {code : 'EROFS'},
                       folder);

       execFileSync(closeWindow, [ 'confined, with object' ], {env});
       assert.equal(await exitOf(program), 0);
     });

test('where bubblewrap cannot run, the page goes unsandboxed and the log says so once', {timeout : 60000},
     async () => {
       const dir = programFolder(`<!doctype html><script>
         window.external.CB_SetTitle('unconfined, with ' + typeof window.external);</script>`);
       // A private mount namespace in which bubblewrap fails as it does without user namespaces.
       const privileges = process.getuid() === 0 ? [] : [ '--user', '--map-root-user' ];
       const program =
           support.start('unshare',
                         [
                           ...privileges, '--mount', '--', 'sh', '-c',
                           'mount --bind /bin/false /usr/bin/bwrap && exec "$0"', path.join(dir, 'launara')
                         ],
                         {env});
       await support.waitFor('the window', () => windowNamed('unconfined, with object'), slow);
       const web = await webProcessOf(dir);
       assert.equal(fs.readlinkSync(`/proc/${web}/ns/mnt`), fs.readlinkSync(`/proc/${program.pid}/ns/mnt`));
       assert.equal(program.output.match(/the page runs without the engine's sandbox/g).length, 1,
                    program.output);
       execFileSync(closeWindow, [ 'unconfined, with object' ], {env});
       assert.equal(await exitOf(program), 0);
     });

// The window's centre on the screen.
function centreOf(id) {
  const out = execFileSync('xwininfo', [ '-id', id ], {env}).toString();
  const value = (name) => Number(new RegExp(name + ':\\s+(-?\\d+)').exec(out)[1]);
  return [
    value('Absolute upper-left X') + value('Width') / 2, value('Absolute upper-left Y') + value('Height') / 2
  ];
}

// A desktop of the test's own: its opener for web addresses notes each address in dir/opened.
function recordingOpener(dir) {
  const record = path.join(dir, 'record-opened');
  fs.writeFileSync(record, `#!/bin/sh\necho "$1" >> ${JSON.stringify(path.join(dir, 'opened'))}\n`,
                   {mode : 0o755});
  fs.mkdirSync(path.join(dir, 'data', 'applications'), {recursive : true});
  fs.writeFileSync(path.join(dir, 'data', 'applications', 'record-opened.desktop'),
                   `[Desktop Entry]\nType=Application\nName=Record\nExec=${record} %u\n` +
                       'MimeType=x-scheme-handler/http;x-scheme-handler/https;x-scheme-handler/smb;\n');
  fs.mkdirSync(path.join(dir, 'config'));
  fs.writeFileSync(
      path.join(dir, 'config', 'mimeapps.list'),
      '[Default Applications]\nx-scheme-handler/http=record-opened.desktop\n' +
          'x-scheme-handler/https=record-opened.desktop\nx-scheme-handler/smb=record-opened.desktop\n');
  const opened = () => {
    const file = path.join(dir, 'opened');
    return fs.existsSync(file) ? fs.readFileSync(file, 'utf8').split('\n').filter(Boolean) : [];
  };
  return {
    env : {...env, XDG_DATA_HOME : path.join(dir, 'data'), XDG_CONFIG_HOME : path.join(dir, 'config')},
    opened
  };
}

test('a drop, a foreign navigation and a new window leave the wizard in place', {timeout : 120000},
     async () => {
       const dir = programFolder(null);
       for (const file of fs.readdirSync(path.join(binDir, 'HTML')))
         fs.copyFileSync(path.join(binDir, 'HTML', file), path.join(dir, 'HTML', file));
       const wizard = 'file://' + path.join(dir, 'HTML', 'index.html');
       const foreign = 'file://' + path.join(dir, 'bridge_foreign.html');
       const opener = recordingOpener(dir);
       const driver = await support.openWizard(await support.startDriver(opener.env), dir);
       try {
         const run = (script) => driver.executeScript(script);
         await support.waitFor('the wizard', () => run('return document.readyState === "complete"'), slow);
         assert.equal(await driver.getCurrentUrl(), wizard);
         // Whatever loads in the window instead would lose this.
         await run('window.marker = "in place"');
         const inPlace = async () =>
             (await driver.getCurrentUrl()) === wizard && (await run('return window.marker')) === 'in place';
         const window = await support.waitFor('the window', () => windowNamed(caption), slow);

         // Files dropped onto the window from another program, as a user drags them from a file manager:
         // a foreign page, and the wizard's own, which would start it afresh.
         const [x, y] = centreOf(window.id);
         for (const dropped of [foreign, wizard]) {
           const source = support.start(dragSource, [ dropped ], {env});
           const at =
               await support.waitFor('the drag source', () => /ready (\d+) (\d+)/.exec(source.output), slow);
           // Pressed on the source, moved past the drag threshold, then over the window and let go there.
           const moves =
               `mousemove --sync ${at[1]} ${at[2]} mousedown 1 mousemove --sync ${at[1] - 20} ${at[2]}
                          sleep 0.2 mousemove --sync ${x} ${y} sleep 0.2 mousemove --sync ${x + 10} ${y}
                          sleep 0.2 mouseup 1`;
           execFileSync('xdotool', moves.split(/\s+/), {env});
           await support.waitFor('the drag to end', () => /^ended$/m.test(source.output), slow);
           source.kill();
           await new Promise((r) => setTimeout(r, 500)); // a load the drop started has had its turn
           assert.ok(await inPlace(), 'the drop of ' + dropped + ' loaded ' + (await driver.getCurrentUrl()));
         }

         // A navigation to a foreign document, by WebDriver and by the page's own script.
         // WebDriver waits for a load that never comes: a short wait is enough to see it refused.
         await driver.manage().setTimeouts({pageLoad : 2000});
         await driver.get(foreign).catch(() => {});
         assert.ok(await inPlace(), 'WebDriver loaded ' + (await driver.getCurrentUrl()));
         const click = (href) => run(`const a = document.createElement('a'); a.href = ${JSON.stringify(href)};
                                      document.body.append(a); a.click(); a.remove();`);
         await run(`location.href = ${JSON.stringify(foreign)}`);
         await click(foreign);
         // Links to elsewhere: a web address goes to the desktop's opener, nothing else does.
         await click('smb://server/share');
         await click('https://example.invalid/help');
         await support.waitFor('the opener', () => opener.opened().length > 0, slow);
         assert.deepEqual(opener.opened(), [ 'https://example.invalid/help' ]);
         // A file the page hands out by a link of its own is downloaded, not shown: the program asks where,
         // in a save chooser named after the file.
         await run(`const a = document.createElement('a');
                    a.href = URL.createObjectURL(new Blob(['results'], {type: 'text/plain'}));
                    a.download = 'results.txt'; document.body.append(a); a.click(); a.remove();`);
         await support.waitFor('the save chooser', () => windowNamed('results.txt'), slow);
         assert.ok(await inPlace(), 'the download loaded ' + (await driver.getCurrentUrl()));
         execFileSync(closeWindow, [ 'results.txt' ], {env});
         await support.waitFor('the chooser to go', () => !windowNamed('results.txt'), slow);
         // New windows: none opens, and the wizard stays.
         assert.equal(await run(`return window.open(${JSON.stringify(foreign)}) === null`), true);
         assert.equal(await run(`return window.open(${JSON.stringify(wizard)}) === null`), true);
         await new Promise((r) => setTimeout(r, 500)); // what the page's script started has had its turn
         assert.ok(await inPlace(), 'the page\'s script loaded ' + (await driver.getCurrentUrl()));
         assert.deepEqual(windows().filter((w) => w.name === caption).length, 1);
       } finally {
         await driver.quit().catch(() => {});
       }
     });
