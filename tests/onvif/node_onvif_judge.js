// npm's node-onvif logs in to a simulated ONVIF camera whose clock is an hour behind (its init reads the clock, the
// capabilities, the device information and the media profile), then sets a user's password: the new one
// logs in, the old one no longer does. Every answer it received is validated against the ONVIF schemas.
'use strict';
const assert = require('node:assert/strict');
const path = require('node:path');
const s = require('./support');

let onvif, soap;
try {
  onvif = require(path.join(__dirname, 'node_modules', 'node-onvif'));
  soap = require(path.join(__dirname, 'node_modules', 'node-onvif', 'lib', 'modules', 'soap.js'));
} catch {
  console.log("skipped: npm's node-onvif is missing in tests/onvif; run scripts/bootstrap");
  process.exit(s.SKIP);
}

const answers = new s.Answers('node-onvif');
// node-onvif sends every request through its one SOAP module: its answers are collected there.
const request = soap._request.bind(soap);
soap._request = (oxaddr, body) => request(oxaddr, body).then((xml) => {
  answers.add(xml);
  return xml;
});

const device = (user, pass) => new onvif.OnvifDevice({ xaddr: 'http://192.168.1.64/onvif/device_service', user, pass });

async function main() {
  const sim = await s.startSimulator(['--address', '192.168.1.64', '--mask', '255.255.255.0', '--protocol', 'onvif',
                                      '--clock-offset', '-3600']);
  await s.judge(sim, answers, [
    ['init, then the device information', async () => {
      const camera = device('admin', sim.password);
      const info = await camera.init();
      assert.equal(info.Manufacturer, 'Kestrova');
      assert.equal(info.SerialNumber, 'LQ-5810A-SIM00000001');
      assert.equal(camera.getCurrentProfile().token, 'main');
      assert.match(camera.getCurrentProfile().stream.rtsp, /^rtsp:\/\/192.168.1.64:554\/main/);
    }],
    ['setUser: the new password logs in, the old one no longer does', async () => {
      const camera = device('admin', sim.password);
      await camera.init();
      const users = await camera.services.device.getUsers();
      assert.deepEqual([].concat(users.data.GetUsersResponse.User).map((u) => u.Username), ['admin']);
      await camera.services.device.setUser({ User: [{ Username: 'admin', Password: 'Another-pass3', UserLevel: 'Administrator' }] });
      await assert.rejects(device('admin', sim.password).init(), /NotAuthorized|wrong user name or password/);
      const info = await device('admin', 'Another-pass3').init();
      assert.equal(info.SerialNumber, 'LQ-5810A-SIM00000001');
      assert.match(s.cameraStatus(sim.status(), 1).field('accounts'), /^admin \(Administrator, password set\)$/);
    }],
  ]);
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
