// The table of plan files under tests/data/, which launara-setup's parser must read the same way
// (tests/unit/cli/plan_table_test.cpp): the same rows and the same English error texts.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const I = require('../../HTML/i18n.js');
const en = require('../../HTML/catalog_en.js');
const B = require('../../HTML/batch_plan.js');

I.addCatalog(en.tag, en);

const dataDir = path.join(__dirname, '..', 'data');
const table = JSON.parse(fs.readFileSync(path.join(dataDir, 'batch_plans.json'), 'utf8'));

function rowText(r) {
  if (r.dhcp)
    return r.mac + ' DHCP';
  return [ r.mac, r.ip, r.mask, r.gateway, r.dns1, r.dns2 ].map((v) => v || '-').join(' ');
}

for (const c of table.cases) {
  test('plan ' + c.file, () => {
    const text = fs.readFileSync(path.join(dataDir, 'plans', c.file), 'utf8');
    const own = table.own.map((ip) => ({ip}));
    const r =
        B.parseAddressFile(text, c.listed || table.listed, c.chosen || table.chosen, table.defaults, own);
    assert.deepEqual(r.errors.map((e) => I.render('en', B.lineError(e))), c.errors);
    if (c.rows)
      assert.deepEqual(r.rows.map(rowText), c.rows);
  });
}
