// npm's onvif logs in to simulated ONVIF cameras and changes one; each change is checked from outside with
// launara-camsim status. A second camera's clock runs two hours ahead: the client reads it first, and its
// login still works. Every answer it received is validated against the ONVIF schemas.
'use strict';
const assert = require('node:assert/strict');
const path = require('node:path');
const s = require('./support');

let onvif;
try {
  onvif = require(path.join(__dirname, 'node_modules', 'onvif'));
} catch {
  console.log("skipped: npm's onvif is missing in tests/onvif; run scripts/bootstrap");
  process.exit(s.SKIP);
}

const answers = new s.Answers('npm-onvif');

// A Cam connected as admin; every raw answer it receives is collected.
async function connect(sim, hostname, warnings = []) {
  const cam = new onvif.Cam({ hostname, username: 'admin', password: sim.password, port: 80, autoconnect: false,
                              timeout: 10000 });
  cam.on('rawResponse', (xml) => answers.add(xml));
  cam.on('warning', (warning) => warnings.push(warning));
  await promise(cam, 'connect');
  return cam;
}

// A Cam method as a promise of its data.
function promise(cam, method, ...args) {
  return new Promise((resolve, reject) =>
    cam[method](...args, (error, data) => (error ? reject(new Error(`${method}: ${error.message || error}`)) : resolve(data))));
}

async function main() {
  const sim = await s.startSimulator(['--cameras', '2', '--address', '192.168.1.64', '--mask', '255.255.255.0',
                                      '--gateway', '192.168.1.1', '--protocol', 'onvif', '--no-https',
                                      '--protocol', 'onvif', '--clock-offset', '7200', '--no-https']);
  await s.judge(sim, answers, [
    ['connect; getSystemDateAndTime, getDeviceInformation, getNetworkInterfaces', async () => {
      const cam = await connect(sim, '192.168.1.64');
      const date = await promise(cam, 'getSystemDateAndTime');
      assert.ok(Math.abs(date.getTime() - Date.now()) < 10000, `the camera's date ${date}`);
      const info = await promise(cam, 'getDeviceInformation');
      assert.equal(info.serialNumber, 'LQ-5810A-SIM00000001');
      assert.equal(info.manufacturer, 'Kestrova');
      const interfaces = await promise(cam, 'getNetworkInterfaces');
      const wired = interfaces.find((i) => i.$.token === 'eth0');
      assert.equal(wired.IPv4.config.manual.address, '192.168.1.64');
      assert.equal(wired.IPv4.config.manual.prefixLength, 24);
    }],
    ['getUsers, createUsers, setUsers: the new user logs in, with its new password after setUsers', async () => {
      const cam = await connect(sim, '192.168.1.64');
      const users = await promise(cam, 'getUsers');
      assert.deepEqual(users.map((u) => [u.username, u.userLevel]), [['admin', 'Administrator']]);
      await promise(cam, 'createUsers', [{ username: 'operator', password: 'Operator-pass1', userLevel: 'Operator' }]);
      assert.match(s.cameraStatus(sim.status(), 1).field('accounts'), /operator \(Operator, password set\)/);
      await promise(cam, 'setUsers', [{ username: 'operator', password: 'Operator-pass2', userLevel: 'User' }]);
      assert.match(s.cameraStatus(sim.status(), 1).field('accounts'), /operator \(User, password set\)/);
      const asUser = new onvif.Cam({ hostname: '192.168.1.64', username: 'operator', password: 'Operator-pass2',
                                     port: 80, autoconnect: false, timeout: 10000 });
      asUser.on('rawResponse', (xml) => answers.add(xml));
      await promise(asUser, 'connect');
      await promise(asUser, 'getDeviceInformation');
      await assert.rejects(promise(asUser, 'getUsers'), /may not call this operation/);
      const weak = promise(cam, 'createUsers', [{ username: 'weak', password: 'abc', userLevel: 'User' }]);
      await assert.rejects(weak, /at least 8 characters/);
    }],
    ['a camera two hours ahead: the login works, since the client reads the camera clock first', async () => {
      assert.match(s.cameraStatus(sim.status(), 2).field('clock'), /^\+7200 s/);
      const cam = await connect(sim, '192.168.1.65');
      const date = await promise(cam, 'getSystemDateAndTime');
      assert.ok(Math.abs(date.getTime() - Date.now() - 7200e3) < 10000, `the camera's date ${date}`);
      const info = await promise(cam, 'getDeviceInformation');
      assert.equal(info.serialNumber, 'LQ-5810A-SIM00000002');
    }],
    ['setNetworkInterfaces moves the camera; status and a new connection see it', async () => {
      const cam = await connect(sim, '192.168.1.64');
      const answer = await promise(cam, 'setNetworkInterfaces', {
        interfaceToken: 'eth0',
        networkInterface: { enabled: true, IPv4: { enabled: true, DHCP: false, manual: { address: '192.168.1.80', prefixLength: 24 } } },
      });
      assert.equal(answer.rebootNeeded, false);
      await s.waitFor(() => /fixed 192.168.1.80 mask 255.255.255.0 gateway 192.168.1.1/.test(s.cameraStatus(sim.status(), 1).field('address')));
      let moved;
      await s.waitFor(async () => {
        moved = await connect(sim, '192.168.1.80').catch(() => null);
        return moved;
      });
      assert.equal((await promise(moved, 'getDeviceInformation')).serialNumber, 'LQ-5810A-SIM00000001');
    }],
  ]);
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
