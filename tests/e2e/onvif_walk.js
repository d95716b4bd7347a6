// ONVIF cameras through the real window, beside one of our own protocol: an HTTPS-only camera (first with a
// password its rules refuse), an HTTP-only one (first without the consent, then with it), one whose clock
// runs two hours ahead, each walked through the wizard; then two more ONVIF cameras in one batch on DHCP,
// one of them HTTP-only. Every camera's state is checked from outside, and a packet capture of the whole
// walk shows which secrets crossed the wire readable: only the HTTP-only cameras', and only after the
// consent. Screenshots go to
// the folder given as the first argument (default: the working directory's onvif-walk/).
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const support = require('./wizard_support.js');
const cameras = require('./wizard_cameras.js');

const binDir = process.env.LAUNARA_BIN_DIR || path.resolve(__dirname, '../../build/bin');
const shotDir = path.resolve(process.argv[2] || 'onvif-walk');

// The LAN: our own protocol's camera at its factory address, the ONVIF ones on DHCP as they come out of the
// box. Each camera's options follow its --camera-address; an ONVIF option holds until given again.
const kLan = [
  [ '--camera-address', '192.168.1.64', '--label', 'Door', '--protocol', 'native' ],
  [ '--camera-address', 'dhcp', '--label', 'Hall clock', '--protocol', 'onvif', '--clock-offset', '7200' ],
  [
    '--camera-address', 'dhcp', '--label', 'Gate HTTP', '--protocol', 'onvif', '--clock-offset', '0',
    '--no-https'
  ],
  [ '--camera-address', 'dhcp', '--label', 'Yard HTTPS', '--protocol', 'onvif', '--no-http' ],
  [ '--camera-address', 'dhcp', '--label', 'Dock east', '--protocol', 'onvif' ],
  [ '--camera-address', 'dhcp', '--label', 'Dock west', '--protocol', 'onvif', '--no-https' ],
].flat();
const kLanOptions = [ '--mask', '255.255.255.0', '--gateway', '192.168.1.1' ];

// Secrets without characters that XML would escape, so that a readable one is found byte for byte.
function secret(name) { return name + '-' + Math.random().toString(36).slice(2, 9); }

// A capture of every interface of the walk's namespace into file, until stopped: the cameras' traffic,
// on their LAN addresses. WebDriver's, which carries what the walk types, stays on 127.0.0.1 and out.
// Each packet is written as it comes: one still in the kernel's buffer when the capture stops would be lost,
// and could hide a secret.
async function capture(file) {
  const child = support.start('tcpdump', [
    '-i', 'any', '-U', '--immediate-mode', '-s', '0', '-B', '32768', '-Z', 'root', '-w', file, 'not', 'net',
    '127.0.0.0/8'
  ]);
  await support.waitFor('tcpdump', () => {
    if (child.exitCode !== null)
      throw new Error('tcpdump ended: ' + child.output);
    return /listening on/.test(child.output);
  });
  return {
    file,
    async stop() {
      const gone = new Promise((resolve) => child.once('exit', resolve));
      child.kill('SIGINT');
      await gone;
      // A packet the kernel dropped could hide a secret: such a capture proves nothing.
      const dropped = /(\d+) packets? dropped by kernel/.exec(child.output);
      assert.ok(dropped && dropped[1] === '0', 'tcpdump: ' + child.output);
      // Kept beside the screenshots, for a look with tcpdump -r.
      fs.copyFileSync(file, path.join(shotDir, path.basename(file)));
      return fs.readFileSync(file);
    }
  };
}

test('ONVIF cameras beside our own: each through the wizard, two in a batch', {timeout : 290000}, async (t) => {
  t.after(support.stopAll);
  const display = process.env.LAUNARA_DISPLAY || (await support.startXvfb());
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'onvif-walk-'));
  support.atStop(() => fs.rmSync(work, {recursive : true, force : true}));
  // The program's certificate pins, and the login check's, in a folder of the walk's own.
  const env = {...process.env, DISPLAY : display, XDG_STATE_HOME : path.join(work, 'state')};
  const sim = await cameras.start(binDir, env, kLanOptions, kLan);
  const byLabel = (label) => sim.cameras.find((c) => c.label === label);
  const before = await capture(path.join(work, 'before-consent.pcap'));
  const driver = await support.openWizard(await support.startDriver(env), binDir);
  t.after(() => driver.quit().catch(() => {}));
  const page = support.pageOf(driver);
  const shot = support.screenshotter(env, shotDir);
  const network = sim.networks.find((n) => n.mode === 2 || n.mode === 4);

  // Searches until every camera is listed: a first search may miss an answer.
  async function searchAll() {
    for (let round = 0; round < 3; round++) {
      await page.click('search-button');
      await page.waitShown('camera-0', 30000);
      if ((await page.texts('#camera-list .title')).length >= sim.cameras.length)
        return;
    }
    assert.fail('not every camera is listed: ' + (await page.texts('#camera-list .title')));
  }

  // The list row of a camera, as shown.
  async function rowText(label) {
    return driver.executeScript(`return Array.from(document.querySelectorAll('#camera-list label.choice'))
        .find((r) => r.querySelector('.title').textContent === arguments[0]).innerText`,
                                label);
  }

  // One camera from the list to the done step; hooks.login runs with the password step filled in.
  async function walk(camera, secrets, {fixed = null, hooks = {}} = {}) {
    await page.clickRow('#camera-list', camera.label);
    await page.click('search-next');
    await page.waitStep('login');
    await page.type('user', sim.user);
    await page.type('password', sim.password);
    await page.type('new-password', secrets.password);
    await page.type('new-password-2', secrets.password);
    if (hooks.login)
      await hooks.login();
    await page.click('login-next');
    await page.waitStep('wifi', 30000);
    await page.waitShown('network-0', 30000);
    await page.clickRow('#wifi-list', network.name);
    await page.type('wifi-key', secrets.key);
    if (hooks.wifi)
      await hooks.wifi();
    await page.click('wifi-next');
    await page.waitStep('address');
    if (fixed) {
      await page.click('mode-fixed');
      await page.type('ip', fixed);
      await page.type('mask', '255.255.255.0');
      await page.type('gateway', '192.168.1.1');
    } else {
      await page.click('mode-dhcp');
    }
    await page.click('address-next');
    await page.waitStep('done', 90000).catch(async (e) => {
      await shot(camera.label.replace(/ /g, '-') + '-not-done');
      throw e;
    });
    await shot(camera.label.replace(/ /g, '-') + '-done');
    const state = await sim.status(camera);
    assert.equal(state.wifi, network.name, camera.label + ' joined the network');
    assert.equal(await sim.wifiKeyMatches(camera, secrets.key), true, camera.label + ' holds the key');
    assert.equal(await sim.login(camera, sim.user, secrets.password), true, camera.label + ': new password');
    assert.equal(await sim.login(camera, sim.user, sim.password), false, camera.label + ': old password');
    if (fixed)
      assert.equal(state.ip, fixed, camera.label);
    else
      assert.equal(state.dhcp, true, camera.label);
    await page.click('another');
    await page.waitShown('camera-0', 30000);
    return state;
  }

  await page.waitShown('search-button');
  await searchAll();
  await shot('cameras');
  assert.match(await rowText('Door'), /Our own protocol, encrypted/);
  assert.match(await rowText('Yard HTTPS'), /ONVIF over HTTPS, encrypted/);
  assert.match(await rowText('Hall clock'), /ONVIF over HTTPS, encrypted/);
  assert.match(await rowText('Gate HTTP'), /ONVIF over HTTP, not encrypted/);
  assert.deepEqual(await support.layoutProblems(driver), [], 'the list fits the window');
  assert.deepEqual(await support.accessibilityProblems(driver), [], 'the list is accessible');

  const secrets = {};
  for (const c of sim.cameras)
    secrets[c.label] = {password : secret('Pw'), key : secret('wifi-key')};

  // Our own protocol: nothing asks for a consent.
  await walk(byLabel('Door'), secrets['Door'], {
    fixed : '192.168.1.50',
    hooks :
        {login : async () => assert.equal(await driver.executeScript('return $("login-plain").hidden'), true)}
  });

  // HTTPS only: a password its rules refuse is told with the camera's rules, and the next one is taken.
  await walk(byLabel('Yard HTTPS'), secrets['Yard HTTPS'], {
    fixed : '192.168.1.51',
    hooks : {
      login : async () => {
        await page.type('new-password', 'Weak1');
        await page.type('new-password-2', 'Weak1');
        await page.click('login-next');
        await page.waitText('new-password-error', /at least 8 characters and no user name inside it/);
        await shot('weak-password');
        await page.type('new-password', secrets['Yard HTTPS'].password);
        await page.type('new-password-2', secrets['Yard HTTPS'].password);
      }
    }
  });

  // Two hours ahead: the login takes the camera's clock.
  await walk(byLabel('Hall clock'), secrets['Hall clock']);

  // HTTP only: without the consent nothing goes; the capture before it is kept apart.
  let after = null;
  await walk(byLabel('Gate HTTP'), secrets['Gate HTTP'], {
    hooks : {
      login : async () => {
        assert.equal(await driver.executeScript('return $("login-plain").hidden'), false);
        await shot('plain-warning');
        await page.click('login-next');
        await page.waitText('login-consent-error', /Tick the box/);
        assert.equal(await page.step(), 'login', 'nothing is sent without the consent');
        await shot('plain-no-consent');
        assert.deepEqual(await support.accessibilityProblems(driver), [], 'the warning is accessible');
        before.bytes = await before.stop();
        after = await capture(path.join(work, 'after-consent.pcap'));
        await page.click('login-consent');
      },
      wifi : async () => {
        assert.equal(await driver.executeScript('return $("key-plain").hidden'), false);
        await shot('plain-key');
      },
    }
  });

  // The batch: the two cameras left, on DHCP, with one network; one of them HTTP-only, agreed to.
  const batchSecrets = {password : secret('Batch'), key : secret('batch-key')};
  await page.click('batch-start');
  await page.waitShown('batch-cam-0');
  for (const label of ['Dock east', 'Dock west'])
    await driver.executeScript(
        `document.querySelector('#batch-cameras input[value="' + arguments[0] + '"]').click()`,
        byLabel(label).mac);
  await shot('batch-choose');
  await page.click('batch-choose-next');
  await page.waitShown('batch-user');
  await page.type('batch-user', sim.user);
  await page.type('batch-password', sim.password);
  await page.type('batch-new-password', batchSecrets.password);
  await page.type('batch-new-password-2', batchSecrets.password);
  await page.click('batch-wifi-join');
  await page.click('batch-wifi-read');
  await page.waitShown('batch-network-0', 30000);
  await page.clickRow('#batch-wifi-list', network.name);
  await page.type('batch-wifi-key', batchSecrets.key);
  await page.click('batch-mode-dhcp');
  await page.click('batch-plan-next');
  await page.waitShown('batch-go');
  assert.equal(await driver.executeScript('return $("batch-plain").hidden'), false, 'one is HTTP-only');
  assert.match(await page.textOf('batch-plain-warning'), /Dock west/);
  await shot('batch-review');
  assert.deepEqual(await support.layoutProblems(driver), [], 'the plan fits the window');
  assert.deepEqual(await support.accessibilityProblems(driver), [],
                   'the plan and its consent are accessible');
  await page.click('batch-consent');
  await page.click('batch-go');
  await page.waitShown('batch-finish', 120000);
  await shot('batch-finished');
  const steps = await driver.executeScript(
      `return Array.from(document.querySelectorAll('#batch-run-table tbody tr')).map((tr) => tr.children[3].textContent)`);
  assert.deepEqual(steps, [ 'done', 'done' ]);
  for (const label of ['Dock east', 'Dock west']) {
    const camera = byLabel(label);
    const state = await sim.status(camera);
    assert.equal(state.dhcp, true, label);
    assert.equal(state.wifi, network.name, label);
    assert.equal(await sim.wifiKeyMatches(camera, batchSecrets.key), true, label + ' holds the key');
    assert.equal(await sim.login(camera, sim.user, batchSecrets.password), true, label + ': new password');
  }

  // What crossed the wire readable. The capture after the consent holds the HTTP-only cameras' secrets
  // (so it does see the device service's requests), and nobody else's.
  const afterBytes = await after.stop();
  const readable = (bytes, text) => bytes.includes(Buffer.from(text));
  assert.ok(before.bytes.length > 0 && afterBytes.length > 0);
  for (const [label, s] of Object.entries(secrets).concat([ [ 'batch', batchSecrets ] ])) {
    const plain = label === 'Gate HTTP' || label === 'batch';
    for (const value of [s.password, s.key]) {
      assert.equal(readable(before.bytes, value), false, label + ': nothing readable before the consent');
      assert.equal(readable(afterBytes, value), plain,
                   label + (plain ? ': sent as agreed' : ': encrypted') +
                       (value === s.key ? ' (key)' : ' (password)'));
    }
  }
  assert.equal(readable(before.bytes, sim.password) || readable(afterBytes, sim.password), false,
               'the old password never goes readable: only digests of it');
});
