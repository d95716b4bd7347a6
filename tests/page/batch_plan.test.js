// The batch plan: the address file, the address range and its skips, the plan's checks, the results file.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const B = require('../../HTML/batch_plan.js');
const P = require('../../HTML/parse.js');

// Three cameras share the factory address; one more is listed but not chosen.
const listed = [
  {label : 'Door', ip : '192.168.1.64', mac : '02-4C-51-00-00-01', mask : '255.255.255.0', gateway : ''},
  {label : 'Yard', ip : '192.168.1.64', mac : '02-4C-51-00-00-02', mask : '255.255.255.0', gateway : ''},
  {label : 'Hall', ip : '192.168.1.64', mac : '02-4C-51-00-00-03', mask : '255.255.255.0', gateway : ''},
  {label : 'Old', ip : '192.168.1.102', mac : '02-4C-51-00-00-04', mask : '255.255.255.0', gateway : ''},
];
const chosen = listed.slice(0, 3).map((c) => c.mac);
const defaults = {
  mask : '255.255.255.0',
  gateway : '192.168.1.1',
  dns1 : '',
  dns2 : ''
};

test('an address file gives one row per camera, with the form filling what a line leaves out', () => {
  const text = '\ufeffMAC,address,mask,gateway,DNS 1,DNS 2\r\n' +
               '02:4c:51:00:00:01, 192.168.1.201\r\n' +
               '# the yard camera asks the network\r\n' +
               '\r\n' +
               '024C51000002,dhcp\r\n' +
               '"02-4C-51-00-00-03";10.0.0.9;255.0.0.0;10.0.0.1;10.0.0.53;\r\n';
  const r = B.parseAddressFile(text, listed, chosen, defaults);
  assert.deepEqual(r.errors, []);
  assert.deepEqual(r.rows, [
    {
      line : 2,
      mac : '02-4C-51-00-00-01',
      dhcp : false,
      ip : '192.168.1.201',
      mask : '255.255.255.0',
      gateway : '192.168.1.1',
      dns1 : '',
      dns2 : ''
    },
    {
      line : 5,
      mac : '02-4C-51-00-00-02',
      dhcp : true,
      ip : 'dhcp',
      mask : '255.255.255.0',
      gateway : '192.168.1.1',
      dns1 : '',
      dns2 : ''
    },
    {
      line : 6,
      mac : '02-4C-51-00-00-03',
      dhcp : false,
      ip : '10.0.0.9',
      mask : '255.0.0.0',
      gateway : '10.0.0.1',
      dns1 : '10.0.0.53',
      dns2 : ''
    },
  ]);
});

test('every bad line of an address file is reported by its number before anything starts', () => {
  const good = '02-4C-51-00-00-01,192.168.1.201\n02-4C-51-00-00-02,192.168.1.202\n' +
               '02-4C-51-00-00-03,192.168.1.203\n';
  const cases = [
    {text : '02-4C-51-00-00-09,192.168.1.210\n', want : {code : 'csv-not-listed', line : 1}},
    {text : '02-4C-51-00-00-04,192.168.1.210\n', want : {code : 'csv-not-chosen', line : 1}},
    {text : 'not a mac,192.168.1.210\n', want : {code : 'csv-mac', line : 1}},
    {text : '02-4C-51-00-00-01\n', want : {code : 'csv-columns', line : 1}},
    {text : '02-4C-51-00-00-01,1,2,3,4,5,6\n', want : {code : 'csv-columns', line : 1}},
    {text : '"02-4C-51-00-00-01,192.168.1.210\n', want : {code : 'csv-quote', line : 1}},
    {text : '02-4C-51-00-00-01,192.168.1.300\n', want : {code : 'csv-bad-ip', line : 1}},
    {text : '02-4C-51-00-00-01,192.168.1.210,255.0.255.0\n', want : {code : 'csv-bad-mask', line : 1}},
    {text : '02-4C-51-00-00-01,192.168.1.210,,gw\n', want : {code : 'csv-bad-gateway', line : 1}},
    {text : '02-4C-51-00-00-01,192.168.1.210,,,,8.8.8\n', want : {code : 'csv-bad-dns2', line : 1}},
    {text : '02-4C-51-00-00-01,192.168.1.255\n', want : {code : 'csv-bad-ip', line : 1}},
    {text : '02-4C-51-00-00-01,192.168.1.102\n', want : {code : 'csv-address-in-use', line : 1}},
    // A camera that keeps the address it shares would leave the login to the first camera listed there.
    {text : '02-4C-51-00-00-02,192.168.1.64\n', want : {code : 'csv-address-in-use', line : 1}},
    {text : good + '02-4C-51-00-00-01,192.168.1.204\n', want : {code : 'csv-duplicate-mac', line : 4}},
    {
      text : '02-4C-51-00-00-01,192.168.1.201\n02-4C-51-00-00-02,192.168.1.201\n',
      want : {code : 'csv-duplicate-address', line : 2}
    },
    {text : '02-4C-51-00-00-01,192.168.1.201\n', want : {code : 'csv-missing', line : 0}},
  ];
  for (const c of cases) {
    const r = B.parseAddressFile(c.text, listed, chosen, defaults);
    assert.ok(r.errors.length >= 1, c.text);
    assert.deepEqual({code : r.errors[0].code, line : r.errors[0].line}, c.want, c.text);
  }
  // All the bad lines at once, not only the first: line 3 names line 2's camera again.
  const many = B.parseAddressFile('x,1\n02-4C-51-00-00-01,1.2.3\n' + good, listed, chosen, defaults);
  assert.deepEqual(many.errors.map((e) => e.code + '@' + e.line),
                   [ 'csv-mac@1', 'csv-bad-ip@2', 'csv-duplicate-mac@3' ]);
  // The single camera without an address of its own is fine when its line is unique.
  assert.deepEqual(B.parseAddressFile(good, listed, chosen, defaults).errors, []);
});

test('an address range passes over used addresses and stops at the end of the subnet', () => {
  const cases = [
    {
      first : '192.168.1.101',
      count : 3,
      skip : [],
      want : [ '192.168.1.101', '192.168.1.102', '192.168.1.103' ]
    },
    {
      first : '192.168.1.101',
      count : 3,
      skip : [ '192.168.1.102', '192.168.1.64', '', '192.168.1.103' ],
      want : [ '192.168.1.101', '192.168.1.104', '192.168.1.105' ]
    },
    {first : '192.168.1.253', count : 3, skip : [], want : null},
    {first : '192.168.1.253', count : 2, skip : [ '192.168.1.254' ], want : null},
    {first : '10.0.0.255', count : 2, skip : [], want : [ '10.0.0.255', '10.0.1.0' ], mask : '255.0.0.0'},
    // Loopback, link-local, multicast and reserved addresses inside a wide subnet are passed over too.
    {
      first : '126.255.255.254',
      count : 2,
      skip : [],
      want : [ '126.255.255.254', '126.255.255.255' ],
      mask : '128.0.0.0'
    },
    {first : '126.255.255.255', count : 2, skip : [], want : null, mask : '128.0.0.0'},
    {
      first : '169.253.255.255',
      count : 2,
      skip : [],
      want : [ '169.253.255.255', '169.255.0.0' ],
      mask : '255.0.0.0'
    },
    {
      first : '223.255.255.254',
      count : 2,
      skip : [],
      want : [ '223.255.255.254', '223.255.255.255' ],
      mask : '192.0.0.0'
    },
    {first : '223.255.255.254', count : 3, skip : [], want : null, mask : '192.0.0.0'},
  ];
  for (const c of cases) {
    const r = B.addressRange(c.first, c.mask || '255.255.255.0', c.count, c.skip);
    if (c.want === null)
      assert.equal(r.error.code, 'range-exhausted', c.first);
    else
      assert.deepEqual(r.addresses, c.want, c.first);
  }
});

function plan(over) {
  return Object.assign({
    cameras : listed.slice(0, 3),
    listed,
    user : 'admin',
    password : 'old',
    newPassword : 'Batch-2026!',
    newPassword2 : 'Batch-2026!',
    wifi : null,
    mode : 'range',
    range : {ip : '192.168.1.101', mask : '255.255.255.0', gateway : '192.168.1.1', dns1 : '', dns2 : ''},
    file : null,
  },
                       over);
}

test('no mode of the plan hands out the computer\'s address, the gateway or an address that breaks a link',
     () => {
       const own = [ {ip : '192.168.1.10', mask : '255.255.255.0'} ];
       const targets = (over) => {
         const r = B.checkPlan(plan(Object.assign({own}, over)));
         return r.errors.length ? r.errors.map((e) => e.field + ':' + e.code) : r.targets.map((t) => t.ip);
       };
       const range = (ip, gateway) => ({range : {ip, mask : '255.255.255.0', gateway, dns1 : '', dns2 : ''}});
       // A range that starts at .9 passes over .10, the computer's own; one at the gateway passes over it.
       assert.deepEqual(targets(range('192.168.1.9', '192.168.1.1')),
                        [ '192.168.1.9', '192.168.1.11', '192.168.1.12' ]);
       assert.deepEqual(targets(range('192.168.1.10', '192.168.1.1')),
                        [ '192.168.1.11', '192.168.1.12', '192.168.1.13' ]);
       assert.deepEqual(targets(range('192.168.1.1', '192.168.1.1')),
                        [ '192.168.1.2', '192.168.1.3', '192.168.1.4' ]);
       assert.deepEqual(targets(range('192.168.1.0', '')), [ '192.168.1.1', '192.168.1.2', '192.168.1.3' ]);
       assert.deepEqual(targets(range('127.0.0.1', '')), [ 'ip:address' ]);
       assert.deepEqual(targets(range('224.0.0.1', '')), [ 'ip:address' ]);
       assert.deepEqual(targets(range('240.0.0.1', '')), [ 'ip:address' ]);
       assert.deepEqual(targets(range('10.1.2.3', '192.168.1.1')), [ 'gateway:address' ]);

       const file = (text) => B.parseAddressFile(text, listed, chosen, defaults, own);
       const codes = (text) => file(text).errors.map((e) => e.line + ':' + e.code);
       assert.deepEqual(codes('02-4C-51-00-00-01,192.168.1.10\n'), [ '1:csv-bad-ip' ]);
       assert.deepEqual(codes('02-4C-51-00-00-01,192.168.1.1\n'), [ '1:csv-bad-ip' ]);
       assert.deepEqual(codes('02-4C-51-00-00-01,127.0.0.1,255.0.0.0,\n'), [ '1:csv-bad-ip' ]);
       assert.deepEqual(codes('02-4C-51-00-00-01,10.1.2.3\n'), [ '1:csv-bad-gateway' ]);
       assert.deepEqual(codes('02-4C-51-00-00-01,192.168.1.70,255.255.255.0,192.168.1.70\n'),
                        [ '1:csv-bad-ip' ]);
       // The reason goes with the line, for the page to say why.
       assert.deepEqual(
           file('02-4C-51-00-00-01,192.168.1.10\n').errors[0].reason,
           P.checkAddressSettings(
                {ip : '192.168.1.10', mask : '255.255.255.0', gateway : '192.168.1.1', dns1 : '', dns2 : ''},
                own)
               .ip);
     });

test('a plan gives every camera its settings, or says what is missing', () => {
  const range = B.checkPlan(plan());
  assert.deepEqual(range.errors, []);
  assert.deepEqual(range.targets.map((t) => t.ip), [ '192.168.1.101', '192.168.1.103', '192.168.1.104' ]);
  const dhcp = B.checkPlan(plan({mode : 'dhcp'}));
  assert.deepEqual(dhcp.targets.map((t) => [t.dhcp, t.ip]),
                   [ true, true, true ].map((d) => [d, '192.168.1.64']));
  const file = B.parseAddressFile('02-4C-51-00-00-03,10.0.0.9,255.0.0.0,10.0.0.1\n02-4C-51-00-00-01,dhcp\n' +
                                      '02-4C-51-00-00-02,192.168.1.201\n',
                                  listed, chosen, defaults);
  const fromFile = B.checkPlan(plan({mode : 'file', file}));
  assert.deepEqual(fromFile.targets.map((t) => t.dhcp ? 'dhcp' : t.ip),
                   [ 'dhcp', '192.168.1.201', '10.0.0.9' ]);

  const rule = {min : 8, max : 63};
  const cases = [
    {over : {cameras : []}, want : [ 'cameras:no-camera' ]},
    {over : {user : ''}, want : [ 'user:no-user' ]},
    {over : {newPassword : ''}, want : [ 'new-password:password', 'new-password-2:password' ]},
    {over : {newPassword2 : 'other'}, want : [ 'new-password-2:password' ]},
    {
      over : {newPassword : 'x'.repeat(17), newPassword2 : 'x'.repeat(17)},
      want : [ 'new-password:password' ]
    },
    {over : {wifi : {name : null, key : '', rule}}, want : [ 'wifi:no-network' ]},
    {over : {wifi : {name : 'home', key : 'short', rule}}, want : [ 'wifi-key:key' ]},
    {over : {wifi : {name : 'home', key : 'long enough', rule}}, want : []},
    {
      over : {range : {ip : '192.168.1', mask : '255.255.255.0', gateway : '', dns1 : '', dns2 : ''}},
      want : [ 'ip:address' ]
    },
    {
      over : {range : {ip : '192.168.1.253', mask : '255.255.255.0', gateway : '', dns1 : '', dns2 : ''}},
      want : [ 'ip:range-exhausted' ]
    },
    {over : {mode : 'file'}, want : [ 'file:no-file' ]},
    {
      over : {mode : 'file', file : {rows : [], errors : [ {code : 'csv-mac', line : 1} ]}},
      want : [ 'file:file-errors' ]
    },
    {over : {mode : ''}, want : [ 'mode:no-mode' ]},
  ];
  for (const c of cases) {
    const r = B.checkPlan(plan(c.over));
    assert.deepEqual(r.errors.map((e) => e.field + ':' + e.code), c.want, JSON.stringify(c.over));
    if (c.want.length)
      assert.deepEqual(r.targets, [], 'no targets from a plan with errors');
  }
});

test('the results file holds one line per camera, quoted where needed, and no formula', () => {
  const text = B.resultsCsv([
    {
      mac : '02-4C-51-00-00-01',
      label : 'Door, east',
      address : '192.168.1.101',
      passwordChanged : true,
      wifi : 'joined',
      message : 'done "now"'
    },
    {
      mac : '02-4C-51-00-00-02',
      label : '=cmd()',
      address : '',
      passwordChanged : false,
      wifi : 'not-reached',
      message : 'refused\nthe password'
    },
  ]);
  assert.equal(text, 'MAC,label,address,password changed,Wi-Fi,message\r\n' +
                         '02-4C-51-00-00-01,"Door, east",192.168.1.101,yes,joined,"done ""now"""\r\n' +
                         '02-4C-51-00-00-02,\'=cmd(),,no,not reached,"refused\nthe password"\r\n');
});

test('the results file\'s Wi-Fi column has the same words in every language', () => {
  const line = (wifi) =>
      B.resultsCsv([ {mac : 'm', label : 'l', address : 'a', wifi, message : 'x'} ]).split('\r\n')[1];
  const cases = [
    [ 'joined', 'm,l,a,no,joined,x' ], [ 'none', 'm,l,a,no,none,x' ], [ 'failed', 'm,l,a,no,failed,x' ],
    [ 'not-reached', 'm,l,a,no,not reached,x' ],
    [ '接続済み', 'm,l,a,no,,x' ], // a translated word is never written
  ];
  for (const [wifi, want] of cases)
    assert.equal(line(wifi), want, wifi);
});

test('a camera\'s estimate is what its steps wait for',
     () => { assert.equal(B.cameraEstimateMs(6000, 114), 6228); });

test('a field that a spreadsheet would run as a formula is escaped, also after blanks or in fullwidth',
     () => {
       const cases = [
         [ '=cmd()', '\'=cmd()' ],
         [ '+1', '\'+1' ],
         [ '-1', '\'-1' ],
         [ '@SUM(A1)', '\'@SUM(A1)' ],
         [ '\tx', '\'\tx' ],
         [ ' =cmd()', '\' =cmd()' ],
         [ '   @x', '\'   @x' ],
         [ '\u00a0=x', '\'\u00a0=x' ],
         [ '\u3000=x', '\'\u3000=x' ],
         [ '\uff1dcmd()', '\'\uff1dcmd()' ],
         [ ' \uff1dcmd()', '\' \uff1dcmd()' ],
         [ '\uff0b1', '\'\uff0b1' ],
         [ '\uff0d1', '\'\uff0d1' ],
         [ '\uff20x', '\'\uff20x' ],
         [ '\r=x', '"\'\r=x"' ],
         [ ' =a,b', '"\' =a,b"' ],
         [ 'Door east', 'Door east' ],
         [ 'a=b', 'a=b' ],
         [ '192.168.1.101', '192.168.1.101' ],
         [ '', '' ],
       ];
       for (const [value, want] of cases)
         assert.equal(B.csvField(value), want, JSON.stringify(value));
     });

test('an address file over the size limit is refused before it is read', () => {
  assert.equal(B.kMaxPlanFileBytes, 1024 * 1024);
  assert.equal(B.planFileProblem({size : 0}), null);
  assert.equal(B.planFileProblem({size : 1024 * 1024}), null);
  assert.deepEqual(B.planFileProblem({size : 1024 * 1024 + 1}),
                   {code : 'file-too-large', size : 1024 * 1024 + 1, max : 1024 * 1024});
  assert.equal(B.planFileProblem({size : 64 * 1024 * 1024}).code, 'file-too-large');
});

test('time left follows the cameras done so far', () => {
  assert.equal(B.timeLeft([], 4, 7000), 28000);
  assert.equal(B.timeLeft([ 6000, 8000 ], 3, 7000), 21000);
  assert.equal(B.timeLeft([ 6000 ], 0, 7000), 0);
});
