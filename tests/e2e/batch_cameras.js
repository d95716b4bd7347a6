// Simulated cameras for the batch walk, each in a network namespace of its own, joined by one bridge in the
// walk's own namespace (scripts/camera-net), where the program runs: cameras that share an address then
// behave as on a real LAN. Each camera is a launara-camsim process with a state file of its own; its state
// is looked at from outside as in the single-camera walk. Needs root, as ip netns does.
'use strict';
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const support = require('./wizard_support.js');
const single = require('./wizard_cameras.js');

const kUser = 'admin';
const kProgramAddress = '192.168.1.10/24';
let runs = 0;

function ip(...args) { execFileSync('ip', args, {stdio : [ 'ignore', 'ignore', 'pipe' ]}); }
// Asks ip(8), since /sys shows the interfaces of the namespace it was mounted in.
function hasLink(name) {
  try {
    ip('link', 'show', name);
    return true;
  } catch {
    return false;
  }
}

function run(command, args, input, env) {
  return new Promise((resolve) => {
    const child =
        require('node:child_process')
            .execFile(command, args, {env, timeout : 20000}, (error, stdout, stderr) => {
              resolve(
                  {code : error ? (typeof error.code === 'number' ? error.code : -1) : 0, stdout, stderr});
            });
    child.stdin.on('error', () => {});
    child.stdin.end(input === undefined ? '' : input + '\n');
  });
}

// Makes cameras in state files: one simulator run per password, taking camera i of the run whose password
// it has. Their MAC addresses follow their number, so one run gives them all apart.
async function makeCameras(camsim, dir, count, passwords, env) {
  const made = {};
  for (const password of new Set(passwords)) {
    const sub = fs.mkdtempSync(path.join(dir, 'make-'));
    fs.writeFileSync(path.join(sub, 'password'), password + '\n', {mode : 0o600});
    const state = path.join(sub, 'cameras.json');
    // Loopback addresses of the walk's own namespace: free, and gone with it.
    const child = support.start(camsim,
                                [
                                  'run', '--state', state, '--fresh', '--cameras', String(count), '--address',
                                  '127.0.0.2', '--password-file', path.join(sub, 'password')
                                ],
                                {env});
    await support.waitFor('the simulator to save new cameras',
                          () => /^ready;/m.test(child.output) || child.exitCode !== null, 15000);
    child.kill('SIGTERM');
    await new Promise((r) => (child.exitCode !== null ? r() : child.once('exit', r)));
    made[password] = JSON.parse(fs.readFileSync(state, 'utf8'));
  }
  return passwords.map((pw, i) => {
    const doc = made[pw];
    return {version : doc.version, camera : doc.cameras[i]};
  });
}

// specs: [{address, password?, label?}], password: the others'; resolves once every camera listens.
async function start(binDir, env, specs, password) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'batch-cameras-'));
  support.atStop(() => fs.rmSync(dir, {recursive : true, force : true}));
  const camsim = path.join(binDir, 'launara-camsim');
  const made = await makeCameras(camsim, dir, specs.length, specs.map((s) => s.password || password), env);

  ip('link', 'add', 'br0', 'type', 'bridge');
  support.atStop(() => ip('link', 'delete', 'br0'));
  // Inside scripts/camera-net the computer's eth0 is on the LAN already, its cable ending in lan0: the
  // bridge takes that cable, so the program keeps one interface on the segment. Elsewhere the bridge itself
  // is the computer's side.
  if (hasLink('lan0'))
    ip('link', 'set', 'lan0', 'master', 'br0');
  else
    ip('addr', 'add', kProgramAddress, 'dev', 'br0');
  ip('link', 'set', 'br0', 'up');
  const tag = 'lb' + process.pid + '-' + ++runs;
  const cameras = [];
  for (let i = 0; i < specs.length; i++) {
    const ns = tag + '-' + i;
    ip('netns', 'add', ns);
    support.atStop(() => {
      try {
        ip('netns', 'delete', ns);
      } catch (e) {
        // gone already
      }
    });
    ip('link', 'add', tag + 'p' + i, 'type', 'veth', 'peer', 'name', 'eth0', 'netns', ns);
    ip('link', 'set', tag + 'p' + i, 'master', 'br0', 'up');
    ip('-n', ns, 'link', 'set', 'lo', 'up');
    ip('-n', ns, 'link', 'set', 'eth0', 'up');
    ip('-n', ns, 'addr', 'add', specs[i].address + '/24', 'dev', 'eth0');
    const camera = made[i].camera;
    camera.ipv4 =
        Object.assign(camera.ipv4, {address : specs[i].address, mask : '255.255.255.0', gateway : ''});
    if (specs[i].label)
      camera.label = specs[i].label;
    const state = path.join(dir, 'camera-' + i + '.json');
    fs.writeFileSync(state, JSON.stringify({version : made[i].version, cameras : [ camera ]}),
                     {mode : 0o600});
    // Each camera's stand-in DHCP server hands out an address of its own, as one server on the LAN would.
    const lease = '192.168.1.' + (150 + i);
    const child =
        support.start('ip', [ 'netns', 'exec', ns, camsim, 'run', '--state', state, '--fail-delay', '0' ], {
          env : {...env, LAUNARA_CAMSIM_DHCP_POOL : lease + '-' + lease + '/24,192.168.1.1'},
        });
    cameras.push({ns, state, child, mac : camera.mac, label : camera.label, address : specs[i].address});
  }
  for (const c of cameras)
    await support.waitFor('camera ' + c.label, () => {
      if (c.child.exitCode !== null)
        throw new Error('launara-camsim ended: ' + c.child.output);
      return /^ready;/m.test(c.child.output);
    }, 15000);

  const loginCheck = process.env.LAUNARA_LOGIN_CHECK;
  return {
    user : kUser,
    cameras,
    async status(camera) {
      const r = await run(camsim, [ 'status', '--state', camera.state ], undefined, env);
      return single.parseStatus(r.stdout)[0];
    },
    async networks(camera) {
      const r = await run(camsim, [ 'status', '--state', camera.state ], undefined, env);
      return single.parseNetworks(r.stdout);
    },
    async login(camera, pw) {
      const now = await this.status(camera);
      const r = await run(loginCheck,
                          [ path.join(binDir, 'libHCNetSDK.so'), now.ip, String(now.port), kUser ], pw, env);
      if (r.code === 2)
        throw new Error('wizard-login-check: ' + r.stderr);
      return r.code === 0;
    },
    async wifiKeyMatches(camera, key) {
      const r = await run(camsim, [ 'check-wifi-key', '--camera', '1', '--state', camera.state ], key, env);
      if (r.code > 1)
        throw new Error('check-wifi-key: ' + r.stderr);
      return r.code === 0;
    },
  };
}

module.exports = {start};
