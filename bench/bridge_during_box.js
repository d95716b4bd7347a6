// Whether the page goes on while an external call waits in a message box: for boxes opened from a timer,
// from an animation frame and from a key, how many rounds saw the page's interval tick, its frames drawn
// and typed input arrive while the box was open. Uses the bridge tests' recording libraries and window
// helper. Usage: node bench/bridge_during_box.js BUILD-DIR [ROUNDS]
'use strict';
const {execFileSync, spawnSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const support = require('../tests/e2e/wizard_support.js');

const build = path.resolve(process.argv[2] || 'build');
const rounds = Number(process.argv[3] || 30);
const libDir = path.join(build, 'tests/e2e/bridge-libs');
const closeWindow = path.join(build, 'tests/e2e/bridge-close-window');
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function windows(env) {
  let out = '';
  try {
    out = execFileSync('xwininfo', [ '-root', '-tree' ], {env, stdio : [ 'ignore', 'pipe', 'ignore' ]}).toString();
  } catch {}
  return out.split('\n')
      .map((line) => /^\s*(0x[0-9a-f]+) "(.*)": /.exec(line))
      .filter(Boolean)
      .map((m) => ({id : m[1], name : m[2]}));
}
const counters = (window) => {
  const m = /r(\d+) t(\d+) f(\d+) i(\d+) n(\d+) d(\d+) e(\d+)/.exec(window ? window.name : '');
  return m && {ticks : +m[2], frames : +m[3], inputs : +m[4], nested : +m[5], deepest : +m[6], errors : +m[7]};
};
const pageWindow = (env) => windows(env).find((w) => /^r\d+ t/.test(w.name));
const key = (env, window, keys) =>
    spawnSync('xdotool', [ 'key', '--window', String(parseInt(window.id, 16)), ...keys ], {env});

async function measure(env, origin) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'bridge-box-'));
  fs.copyFileSync(path.join(build, 'bin/launara'), path.join(dir, 'launara'));
  fs.chmodSync(path.join(dir, 'launara'), 0o755);
  for (const shared of [ 'webext', 'res' ])
    fs.symlinkSync(path.join(build, 'bin', shared), path.join(dir, shared));
  for (const library of [ 'libSadp.so', 'libHCNetSDK.so' ])
    fs.copyFileSync(path.join(libDir, library), path.join(dir, library));
  fs.mkdirSync(path.join(dir, 'HTML'));
  const page = fs.readFileSync(path.join(__dirname, 'bridge_during_box.html'), 'utf8');
  fs.writeFileSync(path.join(dir, 'HTML/index.html'), page.replace("ORIGIN = 'timer'", `ORIGIN = '${origin}'`));
  const program = support.start(path.join(dir, 'launara'), [], {env});
  const seen = {ticks : 0, frames : 0, inputs : 0};
  let last = null;
  try {
    for (let round = 1; round <= rounds; ++round) {
      await support.waitFor('box ' + round, () => {
        const box = windows(env).find((w) => w.name === 'Box ' + round);
        if (!box && origin === 'key' && pageWindow(env))
          key(env, pageWindow(env), [ 'x' ]);
        return box;
      }, 20000);
      await sleep(30);
      const before = counters(pageWindow(env));
      if (pageWindow(env))
        key(env, pageWindow(env), [ 'a', 'b' ]);
      await sleep(150);
      last = counters(pageWindow(env));
      for (const what of Object.keys(seen))
        if (before && last && last[what] > before[what])
          seen[what]++;
      execFileSync(closeWindow, [ 'Box ' + round ], {env});
    }
  } finally {
    program.kill('SIGTERM');
    await new Promise((resolve) => program.exitCode !== null ? resolve() : program.once('exit', resolve));
    fs.rmSync(dir, {recursive : true, force : true});
  }
  const ended = program.exitCode === 0 ? 'ended with 0' : `ended with ${program.exitCode} ${program.signalCode}`;
  console.log(`page during a box opened from a ${origin}: interval ticked in ${seen.ticks}/${rounds} rounds, ` +
              `frames drawn in ${seen.frames}/${rounds}, input arrived in ${seen.inputs}/${rounds}; ` +
              `${last ? last.nested : 0} nested page calls, deepest nesting ${last ? last.deepest : 0}, ` +
              `${last ? last.errors : 0} script errors, ${ended}`);
}

(async () => {
  const display = await support.startXvfb();
  const env = {...process.env, DISPLAY : display};
  delete env.WAYLAND_DISPLAY;
  try {
    for (const origin of [ 'timer', 'frame', 'key' ])
      await measure(env, origin);
  } finally {
    await support.stopAll();
  }
})();
