// Names chosen to look like more rows, in the real window against the simulator: a camera label that
// spells a second camera, and an access point whose name spells an open network and a second one. The
// wizard lists only the rows that exist, and the network with such a name is chosen and joined.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const support = require('./wizard_support.js');
const cameras = require('./wizard_cameras.js');

const binDir = process.env.LAUNARA_BIN_DIR || path.resolve(__dirname, '../../build/bin');

const kGhost = 'Ghost,127.0.0.9,02-4C-51-00-00-09;LQ-5810A 2';
const kFree = 'Free,0,0,1,99,36;Kestrova-Guest';
// The program shows a ',' or ';' of a name as '?'.
const shown = (name) => name.replace(/[,;]/g, '?');

test('names that spell more rows show as one row each, and such a network is joined', {timeout : 240000},
     async (t) => {
       t.after(support.stopAll);
       const display = process.env.LAUNARA_DISPLAY || (await support.startXvfb());
       const env = {...process.env, DISPLAY : display};
       const sim = await cameras.start(binDir, env, [
         '--label', kGhost, '--wifi', kFree + ',0,2,6,70,54', '--wifi', 'Kestrova-Office,0,4,11,64,300'
       ]);
       const driver = await support.openWizard(await support.startDriver(env), binDir);
       t.after(() => driver.quit().catch(() => {}));
       const page = support.pageOf(driver);
       const camera = sim.cameras[0];
       assert.equal(camera.label, kGhost);

       await page.click('search-button');
       await page.waitShown('camera-0', 30000);
       assert.deepEqual((await page.texts('#camera-list .title')).sort(),
                        [ shown(kGhost), 'LQ-5810A 2', 'LQ-5810A 3' ].sort());

       await page.clickRow('#camera-list', shown(kGhost));
       await page.click('search-next');
       await page.waitStep('login');
       await page.type('user', sim.user);
       await page.type('password', sim.password);
       await page.type('new-password', 'Names-2026!');
       await page.type('new-password-2', 'Names-2026!');
       await page.click('login-next');

       await page.waitStep('wifi');
       await page.waitShown('network-0', 30000);
       assert.deepEqual(await page.texts('#wifi-list .title'), [ shown(kFree), 'Kestrova-Office' ]);
       await page.clickRow('#wifi-list', shown(kFree));
       await page.type('wifi-key', 'a key of the names');
       await page.click('wifi-next');

       await page.waitStep('address');
       await page.click('mode-dhcp');
       await page.click('address-next');
       await page.waitStep('done', 90000);

       // The camera joins the network by the name its access point sends.
       const state = await sim.status(camera);
       assert.equal(state.wifi, kFree);
       assert.equal(await sim.wifiKeyMatches(camera, 'a key of the names'), true);
     });
