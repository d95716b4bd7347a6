// The setup walk as a user does it, in the real window under a virtual display, against two simulated
// cameras: search, a wrong password then the right one, a Wi-Fi key that is too short then a good one, a
// fixed address, and the outcome; then the camera's own state is checked. A screenshot of every step goes
// to the folder given as the first argument (default: the working directory's wizard-walk/).
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const support = require('./wizard_support.js');
const cameras = require('./wizard_cameras.js');
const {Key} = require('selenium-webdriver');

const binDir = process.env.LAUNARA_BIN_DIR || path.resolve(__dirname, '../../build/bin');
const shotDir = path.resolve(process.argv[2] || 'wizard-walk');

test('two simulated cameras are set up from search to Wi-Fi', {timeout : 240000}, async (t) => {
  t.after(support.stopAll);
  const display = process.env.LAUNARA_DISPLAY || (await support.startXvfb());
  const env = {...process.env, DISPLAY : display};
  const sim = await cameras.start(binDir, env);
  const driver = await support.openWizard(await support.startDriver(env), binDir);
  t.after(() => driver.quit().catch(() => {}));
  const page = support.pageOf(driver);
  const shot = support.screenshotter(env, shotDir);

  const camera = sim.cameras[0];
  const network = sim.networks.find((n) => n.mode === 2 || n.mode === 4);
  const newAddress = sim.freeAddress;
  const newPassword = 'Walk-2026!';
  const wifiKey = 'a key of the walk';

  // 1: search
  await page.waitShown('search-button');
  await shot('start');
  await page.click('search-button');
  await shot('searching');
  await page.waitShown('camera-0', 30000);
  await shot('cameras');
  const listed = await page.texts('#camera-list .title');
  for (const c of sim.cameras)
    assert.ok(listed.includes(c.label), c.label + ' is listed: ' + listed);

  // 2: a wrong password first, then the right one
  await page.clickRow('#camera-list', camera.label);
  await page.click('search-next');
  await page.waitStep('login');
  await page.type('user', sim.user);
  await page.type('password', sim.password + 'x');
  await page.type('new-password', newPassword);
  await page.type('new-password-2', newPassword);
  await page.click('login-next');
  await page.waitText('password-error', /refused/);
  await shot('wrong-password');
  await page.type('password', sim.password);
  await page.click('login-next');

  // 3: Wi-Fi, with a key too short for the network's rule first
  await page.waitStep('wifi');
  await page.waitShown('network-0', 30000);
  await shot('wifi-networks');
  await page.clickRow('#wifi-list', network.name);
  await page.type('wifi-key', 'short');
  await page.waitText('wifi-key-error', /too short/);
  await page.click('wifi-next');
  assert.equal(await page.step(), 'wifi', 'a key that breaks the rule is not sent');
  await shot('key-too-short');
  await page.type('wifi-key', wifiKey);
  await page.click('wifi-next');

  // 4: a fixed address
  await page.waitStep('address');
  await page.click('mode-fixed');
  await page.type('ip', newAddress.ip);
  await page.type('mask', newAddress.mask);
  await page.type('gateway', newAddress.gateway);
  await page.type('dns1', newAddress.dns1);
  await shot('address');
  await page.click('address-next');
  await shot('applying');

  // 5 and 6: the outcome
  await page.waitStep('done', 90000);
  await shot('done');
  const summary = await page.texts('#summary dd');
  assert.ok(summary.includes(newAddress.ip), 'summary names the new address: ' + summary);
  assert.ok(summary.includes(network.name), 'summary names the network: ' + summary);
  assert.ok(!summary.join(' ').includes(newPassword) && !summary.join(' ').includes(wifiKey),
            'no secret shown');

  // The camera's own state.
  const state = await sim.status(camera);
  assert.equal(state.ip, newAddress.ip);
  assert.equal(state.wifi, network.name);
  assert.equal(await sim.login(camera, sim.user, newPassword), true, 'the new password logs in');
  assert.equal(await sim.login(camera, sim.user, sim.password), false, 'the old password no longer does');
  assert.equal(await sim.wifiKeyMatches(camera, wifiKey), true, 'the camera holds the key typed');

  // The next camera starts with a fresh search that shows the first at its new address.
  await page.click('another');
  await page.waitShown('camera-0', 30000);
  await shot('another-camera');
  const details = (await page.texts('#camera-list .detail')).join(' ');
  assert.match(details, new RegExp(newAddress.ip.replace(/\./g, '\\.')));

  // The second camera: cable only and DHCP. The program still sends the network accepted for the first
  // one, and the summary says so.
  const second = sim.cameras[1];
  await page.clickRow('#camera-list', second.label);
  await page.click('search-next');
  await page.waitStep('login');
  // This login by keyboard alone: the user name stays from the first camera, Tab moves on, Enter sends.
  assert.equal(await page.focusedId(), 'user');
  await page.keys(Key.TAB, sim.password, Key.TAB, newPassword, Key.TAB, newPassword, Key.ENTER);
  await page.waitStep('wifi');
  await page.click('wifi-skip');
  await page.waitStep('address');
  await page.click('mode-dhcp');
  await shot('second-dhcp');
  await page.click('address-next');
  await page.waitStep('done', 90000);
  await shot('second-done');
  assert.match(await page.textOf('wifi-note'), new RegExp('\u201c' + network.name + '\u201d'));
  const secondState = await sim.status(second);
  assert.equal(secondState.dhcp, true);
  assert.equal(secondState.wifi, network.name, 'the earlier network went with the address change');
});
