// The batch set-up as an installer does it, in the real window under a virtual display: six simulated
// cameras, three of them on the factory address 192.168.1.64, each in a network namespace of its own on one
// bridge. The first run gives fixed addresses from 192.168.1.101 and one Wi-Fi network; the second takes
// the addresses from a CSV file, with DHCP for some, and one camera refuses the password. Each run saves the
// results through the save chooser, and every camera's state is checked from outside. Screenshots go to
// the folder given as the first argument (default: the working directory's batch-walk/).
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const support = require('./wizard_support.js');
const cameras = require('./batch_cameras.js');

const binDir = process.env.LAUNARA_BIN_DIR || path.resolve(__dirname, '../../build/bin');
const shotDir = path.resolve(process.argv[2] || 'batch-walk');
const kNewPassword = 'Batch-2026!';
const kWifiKey = 'a key for all cameras';
const kLong = {
  timeout : 300000
};

// Names as installers give them: long, with the model in them, one that a spreadsheet would take for a
// formula. The tables must still fit the window without breaking a word.
const kSixCameras = [
  {address : '192.168.1.64', label : 'Gate north LQ-5810A-2'},
  {address : '192.168.1.64', label : '=Yard south fence'},
  {address : '192.168.1.64', label : 'Hall LQ-5810A-3'},
  {address : '192.168.1.65', label : 'Dock loading bay east'},
  // Inside the range: the plan passes over it.
  {address : '192.168.1.103', label : 'Office'},
  {address : '192.168.1.70', label : 'Store room back door'},
];

async function open(t, name, specs, password) {
  t.after(support.stopAll);
  const display = process.env.LAUNARA_DISPLAY || (await support.startXvfb());
  const env = {...process.env, DISPLAY : display};
  const sim = await cameras.start(binDir, env, specs, password);
  const driver = await support.openWizard(await support.startDriver(env), binDir);
  t.after(() => driver.quit().catch(() => {}));
  return {
    env,
    sim,
    driver,
    page : {...support.pageOf(driver), driver},
    shot : support.screenshotter(env, path.join(shotDir, name))
  };
}

// Searches until every simulated camera is listed (a first search may miss an answer), then opens the
// batch and chooses them all.
async function chooseAll(page, count, shot) {
  await page.waitShown('search-button');
  for (let round = 0; round < 3; round++) {
    await page.click('search-button');
    await page.waitShown('camera-0', 30000);
    if ((await page.texts('#camera-list .title')).length >= count)
      break;
  }
  assert.equal((await page.texts('#camera-list .title')).length, count, 'every camera is listed');
  await page.click('batch-start');
  await page.waitShown('batch-cam-0');
  await page.click('batch-all');
  await shot('choose');
  assert.deepEqual(await support.accessibilityProblems(page.driver), [],
                   'the choice of cameras is accessible');
  await page.click('batch-choose-next');
  await page.waitShown('batch-user');
}

async function typeLogin(page, user, password) {
  await page.type('batch-user', user);
  await page.type('batch-password', password);
  await page.type('batch-new-password', kNewPassword);
  await page.type('batch-new-password-2', kNewPassword);
}

// The rows of the run's table as {camera, mac, address, step, wifi, message}.
async function runRows(driver) {
  return driver.executeScript(`return Array.from(document.querySelectorAll('#batch-run-table tbody tr')).map(
      (tr) => { const c = Array.from(tr.children).map((td) => td.textContent);
                return {camera: c[0], mac: c[1], address: c[2], step: c[3], wifi: c[4], message: c[5]}; });`);
}

// Saves the results through the program's save chooser, typing the file's path as a person would.
async function saveResults(env, page, file) {
  await page.click('batch-save');
  const chooser = await support.waitFor('the save chooser', () => {
    try {
      return execFileSync('xdotool', [ 'search', '--name', '^launara-batch-' ], {env})
          .toString()
          .trim()
          .split('\n')[0];
    } catch (e) {
      return null;
    }
  }, 15000);
  execFileSync('xdotool', [ 'windowfocus', '--sync', chooser ], {env});
  execFileSync('xdotool', [ 'key', '--window', chooser, 'ctrl+a' ], {env});
  execFileSync('xdotool', [ 'type', '--window', chooser, '--delay', '15', file ], {env});
  execFileSync('xdotool', [ 'key', '--window', chooser, 'Return' ], {env});
  await support.waitFor('the saved results', () => fs.existsSync(file) && fs.statSync(file).size > 0, 15000);
  return fs.readFileSync(file, 'utf8');
}

function csvLines(text) {
  return text.trim().split(/\r\n/).map((line) => {
    const fields = [];
    line.replace(/("(?:[^"]|"")*"|[^,]*)(,|$)/g, (m, f, sep) => {
      if (m !== '' || sep !== '')
        fields.push(f.startsWith('"') ? f.slice(1, -1).replace(/""/g, '"') : f);
    });
    return fields;
  });
}

test('six cameras, three on one address: fixed addresses, a new password, Wi-Fi', kLong, async (t) => {
  const password = 'Batch-old-' + Math.random().toString(36).slice(2, 10);
  const {env, sim, driver, page, shot} = await open(t, 'fixed', kSixCameras, password);
  await shot('start');
  await chooseAll(page, kSixCameras.length, shot);

  await typeLogin(page, sim.user, password);
  await page.click('batch-wifi-join');
  await page.click('batch-wifi-read');
  await page.waitShown('batch-network-0', 30000);
  const network = (await sim.networks(sim.cameras[0])).find((n) => n.mode === 2 || n.mode === 4);
  await page.clickRow('#batch-wifi-list', network.name);
  await page.type('batch-wifi-key', kWifiKey);
  await page.click('batch-mode-range');
  await page.type('batch-ip', '192.168.1.101');
  await page.type('batch-mask', '255.255.255.0');
  await page.type('batch-gateway', '192.168.1.1');
  await shot('plan');
  assert.deepEqual(await support.accessibilityProblems(driver), [], 'the plan form is accessible');
  await page.click('batch-plan-next');

  await page.waitShown('batch-go');
  const planned = await driver.executeScript(`return Array.from(document.querySelectorAll(
      '#batch-plan-table tbody tr')).map((tr) => [tr.children[1].textContent, tr.children[3].textContent]);`);
  const range = [ '101', '102', '104', '105', '106', '107' ].map((n) => '192.168.1.' + n);
  assert.deepEqual(planned.map((p) => p[1]), range, 'the range passes over the address in use');
  const planFor = (camera) => planned.find((p) => p[0] === camera.mac)[1];
  await shot('review');
  assert.deepEqual(await support.layoutProblems(driver), [], 'the plan fits the window');
  assert.deepEqual(await support.accessibilityProblems(driver), [], 'the plan is accessible');
  const started = Date.now();
  await page.click('batch-go');
  await page.waitShown('batch-progress');
  await shot('running');
  await driver.wait(async () => /^2 of 6/.test(await page.textOf('batch-progress-text')), 60000);
  await shot('two-done');
  await page.waitShown('batch-finish', 240000);
  const took = Date.now() - started;
  // What the window adds to the program's own figure (bench/batch_setup_bench): paints and page calls.
  console.log('# batch of 6 cameras through the window: %d ms, %d ms per camera beyond its 6 s of search',
              took, Math.round(took / 6 - 6000));
  await shot('finished');
  assert.deepEqual(await support.layoutProblems(driver), [], 'the results fit the window');
  assert.deepEqual(await support.accessibilityProblems(driver), [], 'the results are accessible');

  const rows = await runRows(driver);
  assert.deepEqual(rows.map((r) => r.step), Array(6).fill('done'), JSON.stringify(rows));
  assert.match(await page.textOf('batch-progress-text'), /^6 set up, 0 failed/);
  const csv = await saveResults(env, page,
                                path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'batch-')), 'results.csv'));
  assert.ok(!csv.includes(kNewPassword) && !csv.includes(password) && !csv.includes(kWifiKey),
            'no secret saved');
  const lines = csvLines(csv);
  assert.deepEqual(lines[0], [ 'MAC', 'label', 'address', 'password changed', 'Wi-Fi', 'message' ]);
  assert.equal(lines.length, 7);

  for (const camera of sim.cameras) {
    const state = await sim.status(camera);
    const line = lines.find((l) => l[0] === camera.mac);
    assert.deepEqual(line.slice(2, 5), [ planFor(camera), 'yes', 'joined' ], camera.label);
    assert.equal(state.ip, planFor(camera), camera.label);
    assert.equal(state.dhcp, false);
    assert.equal(state.wifi, network.name, camera.label);
    assert.equal(await sim.login(camera, kNewPassword), true, camera.label + ': the new password logs in');
    assert.equal(await sim.login(camera, password), false, camera.label + ': the old one no longer does');
    assert.equal(await sim.wifiKeyMatches(camera, kWifiKey), true, camera.label + ' holds the key');
  }
});

test('a CSV file with DHCP for some, and a camera that refuses the password', kLong, async (t) => {
  const password = 'Batch-old-' + Math.random().toString(36).slice(2, 10);
  const specs = kSixCameras.map((s, i) => (i === 1 ? {...s, password : 'someone-else-' + password} : s));
  const {env, sim, driver, page, shot} = await open(t, 'file', specs, password);
  await chooseAll(page, specs.length, shot);
  await typeLogin(page, sim.user, password);

  // Fixed addresses for four cameras, DHCP for two; the column names and a comment line are skipped.
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'batch-'));
  const file = path.join(dir, 'addresses.csv');
  const fixed = {0 : '192.168.1.121', 1 : '192.168.1.122', 3 : '192.168.1.124', 5 : '192.168.1.126'};
  const lines = [ 'MAC,address,mask,gateway,DNS 1,DNS 2', '# the hall and the office ask the network' ];
  sim.cameras.forEach((c, i) => lines.push(c.mac + ',' + (fixed[i] || 'DHCP') + ',,,192.168.1.1'));
  fs.writeFileSync(file, lines.join('\n') + '\n');
  await page.click('batch-mode-file');
  await (await page.waitShown('batch-file')).sendKeys(file);
  await page.type('batch-gateway', '192.168.1.1');
  await page.click('batch-plan-next');
  await page.waitShown('batch-go');
  await shot('review');
  assert.deepEqual(await support.layoutProblems(driver), [], 'the plan fits the window');
  await page.click('batch-go');
  await page.waitShown('batch-finish', 240000);
  await shot('finished');
  assert.deepEqual(await support.layoutProblems(driver), [], 'the results fit the window');

  const rows = await runRows(driver);
  const refusing = sim.cameras[1];
  assert.deepEqual(rows.map((r) => r.step === (r.mac === refusing.mac ? 'failed' : 'done')),
                   Array(6).fill(true), JSON.stringify(rows));
  assert.match(rows.find((r) => r.mac === refusing.mac).message, /refused the password/);
  assert.match(await page.textOf('batch-progress-text'), /^5 set up, 1 failed/);
  const saved = csvLines(await saveResults(env, page, path.join(dir, 'results.csv')));
  assert.ok(!saved.flat().join(' ').includes(password), 'no secret saved');
  assert.equal(saved.length, 7);

  for (const [i, camera] of sim.cameras.entries()) {
    const state = await sim.status(camera);
    const line = saved.find((l) => l[0] === camera.mac);
    if (i === 1) {
      assert.deepEqual(line.slice(2, 4), [ '192.168.1.64', 'no' ]);
      assert.match(line[5], /refused the password/);
      assert.equal(state.ip, '192.168.1.64', 'the refusing camera is unchanged');
      assert.equal(await sim.login(camera, kNewPassword), false);
      continue;
    }
    const address = fixed[i] || '192.168.1.' + (150 + i);
    assert.equal(state.ip, address, camera.label);
    assert.equal(state.dhcp, !fixed[i], camera.label);
    assert.deepEqual(line.slice(2, 5), [ address, 'yes', 'none' ], camera.label);
    assert.equal(await sim.login(camera, kNewPassword), true, camera.label + ': the new password logs in');
    assert.equal(await sim.login(camera, password), false, camera.label + ': the old one no longer does');
  }
});
