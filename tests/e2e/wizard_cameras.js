// Simulated cameras for the wizard walks (two by default), and the ways to look at their state from outside
// the program: launara-camsim status, a login through the device network library, and the simulator's key
// compare.
'use strict';
const {execFile} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const support = require('./wizard_support.js');

const kUser = 'admin';

function run(command, args, input, env) {
  return new Promise((resolve) => {
    const child = execFile(command, args, {env, timeout : 20000}, (error, stdout, stderr) => {
      resolve({code : error ? (typeof error.code === 'number' ? error.code : -1) : 0, stdout, stderr});
    });
    child.stdin.on('error', () => {}); // a command that reads no input may end before it is written
    child.stdin.end(input === undefined ? '' : input + '\n');
  });
}

// "camera N" blocks of launara-camsim status, as {label, ip, mac, wifi, ...}.
function parseStatus(text) {
  return text.split(/^camera \d+\n/m).slice(1).map((block) => {
    const field = (name) => {
      const m = new RegExp('^  ' + name + ' +(.*)$', 'm').exec(block);
      return m ? m[1] : '';
    };
    const address = /(?:fixed |now )(\S+) mask (\S+) gateway (\S+)/.exec(field('address')) || [];
    const wifi = field('Wi-Fi');
    const servicePort = (name) => {
      const m = /^port (\d+)/.exec(field(name));
      return m ? Number(m[1]) : 0;
    };
    const onvif = field('protocol') === 'onvif';
    return {
      onvif,
      https : servicePort('HTTPS'),
      http : servicePort('HTTP'),
      label : field('label'),
      mac : field('MAC'),
      ip : address[1] || '',
      mask : address[2] || '',
      gateway : address[3] || '',
      dhcp : field('address').startsWith('automatic'),
      // The port a login goes to: an ONVIF camera's device service, over HTTPS when it offers it.
      port : onvif ? servicePort('HTTPS') || servicePort('HTTP') : Number(field('login port')),
      wifi : wifi === 'not configured' ? null : wifi.replace(/, mode .*$/, ''),
    };
  });
}

function parseNetworks(text) {
  const block = /^  networks *(?:none)?\n((?:    .*\n)*)/m.exec(text);
  if (!block)
    return [];
  return block[1].split('\n').filter(Boolean).map((line) => {
    const m = /^    (.*): mode (\d+), security (\d+),/.exec(line);
    return {name : m[1], mode : Number(m[3])};
  });
}

// The LAN of scripts/camera-net as new cameras find it: one at the factory address, one from the DHCP pool,
// and an ONVIF camera that took its address from DHCP too, as ONVIF cameras come.
const kLanCameras = [
  '--camera-address', '192.168.1.64', '--mask', '255.255.255.0', '--gateway', '192.168.1.1', '--protocol',
  'native', '--camera-address', 'dhcp', '--protocol', 'native', '--camera-address', 'dhcp', '--protocol',
  'onvif'
];
const kDhcpPool = '192.168.1.100-192.168.1.199/24,192.168.1.1';

// Starts the simulator with new cameras in a state folder of its own; resolves once all listen.
// options: more of the simulator's options for the new cameras (--label, --wifi); lan: the options that
// make the cameras, one --camera-address each (default: the two of kLanCameras).
async function start(binDir, env, options = [], lan = kLanCameras) {
  const count = lan.filter((o) => o === '--camera-address').length;
  env = {...env, LAUNARA_CAMSIM_DHCP_POOL : kDhcpPool};
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'wizard-cameras-'));
  support.atStop(() => fs.rmSync(dir, {recursive : true, force : true}));
  const state = path.join(dir, 'cameras.json');
  const camsim = path.join(binDir, 'launara-camsim');
  const password = 'Walk-old-' + Math.random().toString(36).slice(2, 10);
  const passwordFile = path.join(dir, 'password');
  fs.writeFileSync(passwordFile, password + '\n', {mode : 0o600});
  const child = support.start(
      camsim, [ 'run', '--state', state, '--fresh', ...lan, '--password-file', passwordFile, ...options ],
      {env});
  const status = async () => run(camsim, [ 'status', '--state', state ], undefined, env);
  const listed = await support.waitFor('the simulated cameras', async () => {
    if (child.exitCode !== null)
      throw new Error('launara-camsim ended: ' + child.output);
    const r = await status();
    const cams = r.code === 0 ? parseStatus(r.stdout) : [];
    return cams.length === count && /^ready;/m.test(child.output) ? r.stdout : null;
  }, 15000);
  const cameras = parseStatus(listed);
  const loginCheck = process.env.LAUNARA_LOGIN_CHECK;
  return {
    user : kUser,
    password,
    cameras,
    networks : parseNetworks(listed),
    // The walk runs in a network namespace of its own, where a camera may take any address.
    freeAddress :
        {ip : '192.168.1.50', mask : '255.255.255.0', gateway : '192.168.1.1', dns1 : '192.168.1.1'},
    output : () => child.output,
    async status(camera) {
      const r = await status();
      return parseStatus(r.stdout).find((c) => c.mac === camera.mac);
    },
    async login(camera, user, pw) {
      const now = await this.status(camera);
      const r = await run(loginCheck, [ path.join(binDir, 'libHCNetSDK.so'), now.ip, String(now.port), user ],
                          pw, env);
      if (r.code === 2)
        throw new Error('wizard-login-check: ' + r.stderr);
      return r.code === 0;
    },
    async wifiKeyMatches(camera, key) {
      const number = cameras.findIndex((c) => c.mac === camera.mac) + 1;
      const r =
          await run(camsim, [ 'check-wifi-key', '--camera', String(number), '--state', state ], key, env);
      if (r.code > 1)
        throw new Error('check-wifi-key: ' + r.stderr);
      return r.code === 0;
    },
  };
}

module.exports = {
  start,
  parseStatus,
  parseNetworks
};
