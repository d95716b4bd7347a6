// The setup walk in one of the page's languages, in the real window under a virtual display, against two
// simulated cameras. Usage: wizard_languages.js LANGUAGE WAY [SHOT-DIR]; WAY "locale" starts the program with
// LANGUAGE set, "menu" starts it in English and switches through the page's language menu once the cameras
// are listed. The batch set-up's screens are looked at up to its plan, one camera is set up, then a batch of
// both runs to its results. At every step no element overflows its box or the window, axe-core finds
// nothing, and a screenshot goes to SHOT-DIR (default: the working directory's wizard-LANGUAGE-WAY/).
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const support = require('./wizard_support.js');
const cameras = require('./wizard_cameras.js');
const {By} = require('selenium-webdriver');

const binDir = process.env.LAUNARA_BIN_DIR || path.resolve(__dirname, '../../build/bin');
const [language, way] = process.argv.slice(2, 4);
const shotDir = path.resolve(process.argv[4] || 'wizard-' + language + '-' + way);

// What each walked language must show, so that a fallback to English cannot pass for a translation.
const kExpected = {
  en : {title : 'Find the camera', cameraDetail : /^Address /, done : 'Camera set up'},
  de : {title : 'Kamera suchen', cameraDetail : /^Adresse /, done : 'Kamera eingerichtet'},
  ja : {title : 'カメラの検索', cameraDetail : /^アドレス /, done : 'カメラのセットアップ完了'},
  fr : {title : 'Rechercher la caméra', cameraDetail : /^Adresse /, done : 'Caméra configurée'},
  es : {title : 'Buscar la cámara', cameraDetail : /^Dirección /, done : 'Cámara configurada'},
  'zh-CN' : {title : '查找摄像机', cameraDetail : /^地址 /, done : '摄像机设置完成'},
};

test('the set-up walk in ' + language + ', chosen through the ' + way, {timeout : 240000}, async (t) => {
  const expected = kExpected[language];
  assert.ok(expected && (way === 'locale' || way === 'menu'),
            'usage: wizard_languages.js LANGUAGE locale|menu');
  t.after(support.stopAll);
  const display = process.env.LAUNARA_DISPLAY || (await support.startXvfb());
  const env = {...process.env, DISPLAY : display, LANG : 'C.UTF-8'};
  delete env.LC_ALL;
  delete env.LC_MESSAGES;
  if (way === 'locale')
    env.LANGUAGE = language;
  else
    delete env.LANGUAGE;
  const sim = await cameras.start(binDir, env);
  const driver = await support.openWizard(await support.startDriver(env), binDir);
  t.after(() => driver.quit().catch(() => {}));
  const page = support.pageOf(driver);
  const shot = support.screenshotter(env, shotDir);
  const lang = () => driver.executeScript('return document.documentElement.lang');

  // A step as it stands: a screenshot, then the layout and accessibility checks.
  async function step(name) {
    await shot(name);
    assert.deepEqual(await support.layoutProblems(driver), [], name + ': everything fits the window');
    assert.deepEqual(await support.accessibilityProblems(driver), [], name + ': axe-core');
  }

  const camera = sim.cameras[0];
  const network = sim.networks.find((n) => n.mode === 2 || n.mode === 4);
  const newAddress = sim.freeAddress;
  const newPassword = 'Sprache-2026!';

  await page.waitShown('search-button');
  assert.equal(await lang(), way === 'locale' ? language : 'en');
  await step('start');
  await page.click('search-button');
  await page.waitShown('camera-0', 30000);

  if (way === 'menu') {
    // The texts already on screen change where they stand, and the choice outlives a reload of the page.
    const menu = await driver.findElement(By.id('language'));
    await menu.findElement(By.css('option[value="' + language + '"]')).click();
    assert.equal(await lang(), language);
    assert.match((await page.texts('#camera-list .detail'))[0], expected.cameraDetail);
    await step('menu');
    await driver.navigate().refresh();
    await page.waitShown('search-button');
    assert.equal(await lang(), language, 'the chosen language is remembered');
    // In the program's own settings, where the next start finds it.
    const settings =
        path.join(env.XDG_CONFIG_HOME, 'Local AppWizard-Generated Applications', 'Launara', 'settings.ini');
    assert.match(fs.readFileSync(settings, 'utf8'), new RegExp('^Language=' + language + '$', 'm'));
    await page.click('search-button');
    await page.waitShown('camera-0', 30000);
  }
  assert.deepEqual(await page.texts('#step-search h2'), [ expected.title ]);
  assert.match((await page.texts('#camera-list .detail'))[0], expected.cameraDetail);
  await step('cameras');

  // The batch set-up's screens up to its plan as a table, then back to the search; no camera changes.
  await page.click('batch-start');
  await page.waitShown('batch-cam-0');
  await page.click('batch-all');
  await step('batch-choose');
  await page.click('batch-choose-next');
  await page.type('batch-user', sim.user);
  await page.type('batch-password', sim.password);
  await page.type('batch-new-password', newPassword);
  await page.type('batch-new-password-2', newPassword + 'x');
  await step('batch-plan');
  await page.click('batch-mode-file');
  await page.click('batch-plan-next');
  await page.waitText('batch-new-password-2-error', /./);
  await step('batch-plan-errors');
  await page.type('batch-new-password-2', newPassword);
  await page.click('batch-mode-dhcp');
  await page.click('batch-plan-next');
  await page.waitShown('batch-go');
  await step('batch-review');
  await page.click('batch-review-back');
  await page.click('batch-plan-back');
  await page.click('batch-choose-back');
  await page.waitShown('search-next');

  // Login: the refusal, then the right password.
  await page.clickRow('#camera-list', camera.label);
  await page.click('search-next');
  await page.waitStep('login');
  await page.type('user', sim.user);
  await page.type('password', sim.password + 'x');
  await page.type('new-password', newPassword);
  await page.type('new-password-2', newPassword);
  await page.click('login-next');
  await page.waitText('password-error', /./);
  await step('wrong-password');
  await page.type('password', sim.password);
  await page.click('login-next');

  // Wi-Fi: a key that is too short, then a good one.
  await page.waitStep('wifi');
  await page.waitShown('network-0', 30000);
  await step('wifi-networks');
  await page.clickRow('#wifi-list', network.name);
  await page.type('wifi-key', 'short');
  await page.waitText('wifi-key-error', /./);
  await step('key-too-short');
  await page.type('wifi-key', 'a key of the walk');
  await page.click('wifi-next');

  // Address: a wrong mask first, then a fixed address.
  await page.waitStep('address');
  await page.click('mode-fixed');
  await page.type('ip', newAddress.ip);
  await page.type('mask', '255.0.255.0');
  await page.type('gateway', newAddress.gateway);
  await page.type('dns1', newAddress.dns1);
  await page.click('address-next');
  await page.waitText('mask-error', /./);
  await step('address-error');
  await page.type('mask', newAddress.mask);
  await page.click('mode-dhcp');
  await step('address-dhcp');
  await page.click('mode-fixed');
  await page.click('address-next');

  await page.waitStep('done', 90000);
  assert.deepEqual(await page.texts('#step-done h2'), [ expected.done ]);
  await step('done');
  const state = await sim.status(camera);
  assert.equal(state.ip, newAddress.ip);
  assert.equal(state.wifi, network.name);

  // A batch of every camera by DHCP with the old password, which only the second and the ONVIF camera still
  // take: the results hold two cameras set up and one refusal.
  await page.click('another');
  await page.waitShown('camera-1', 30000);
  await page.click('batch-start');
  await page.waitShown('batch-cam-0');
  if (!(await (await page.waitShown('batch-all')).isSelected())) // the earlier choice is kept
    await page.click('batch-all');
  await page.click('batch-choose-next');
  await page.type('batch-password', sim.password);
  await page.type('batch-new-password', newPassword);
  await page.type('batch-new-password-2', newPassword);
  await page.click('batch-mode-dhcp');
  await page.click('batch-plan-next');
  await page.click('batch-go');
  await page.waitShown('batch-finish', 120000);
  await step('batch-finished');
  const steps = await driver.executeScript(
      `return Array.from(document.querySelectorAll('#batch-run-table tbody tr'), (tr) => tr.className)`);
  assert.deepEqual(steps.sort(), [ 'step-done', 'step-done', 'step-failed' ]);
});
