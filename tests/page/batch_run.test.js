// The batch's order of calls against a stand-in of the program that keeps the state the page relies on:
// the stored login, the listed cameras found by their first address, the address change by MAC with its
// search and its open login, the timer's write of the last accepted network, and one login at a time.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const P = require('../../HTML/parse.js');
const B = require('../../HTML/batch_plan.js');
const R = require('../../HTML/batch_run.js');

const kOld = 'factory-1';
const kNew = 'Batch-2026!';

function fakeProgram(cameras) {
  const program = {
    cameras : cameras.map((c) => Object.assign({password : kOld, wifi : null, reachable : true}, c)),
    listed : [],
    user : '',
    password : '',
    apList : [],
    ssid : '',
    key : '',
    timer : null, // the login the address change left open for the timer
    log : [],
    faults : [],
    page : null,
    nextLease : 150,
    timerWrite : () => true,
  };
  // As the page's own search left it.
  program.listed = program.cameras.map((c) => Object.assign({}, c));
  const search = () => {
    program.listed = program.cameras.filter((c) => c.reachable).map((c) => Object.assign({}, c));
    program.page('CB_ResultSearchIPCam', '1',
                 program.listed.map((c) => ';' + c.label + ',' + c.ip + ',' + c.mac).join(''));
    program.page('CB_ResultNetworkCardInfo',
                 program.listed.map((c) => ';' + c.ip + ',255.255.255.0,').join(''));
  };
  const byAddress = (ip) => {
    const rec = program.listed.find((c) => c.ip === ip);
    return rec ? program.cameras.find((c) => c.mac === rec.mac) : null;
  };
  const login = (cam) => cam && cam.reachable && cam.password === program.password;
  const called = (name, first) => {
    program.log.push(name + ' ' + first);
    if (program.timer)
      program.faults.push(name + ' called before the timer wrote ' + program.timer.mac);
  };
  program.external = {
    CB_SetAuthorInfo(ip, user, pw, unused, newPw) {
      called('CB_SetAuthorInfo', ip);
      program.user = user;
      program.password = pw;
      const cam = byAddress(ip);
      if (!cam)
        return program.page('CB_ResultSetAuthorInfo', '-1');
      if (!login(cam))
        return program.page('CB_ResultSetAuthorInfo', cam.reachable ? '0' : '-1');
      cam.password = newPw;
      program.password = newPw;
      program.page('CB_ResultSetAuthorInfo', '1');
    },
    CB_GetWirelessInfoList(ip) {
      called('CB_GetWirelessInfoList', ip);
      const cam = byAddress(ip);
      if (!cam || !login(cam))
        return program.page('CB_ResultGetWirelessInfoList', cam && cam.reachable ? '0' : '-1', '');
      program.apList = [ 'home', 'lab' ];
      program.page('CB_ResultGetWirelessInfoList', '1', 'home,0,4,6,46,36;lab,0,2,b,23,0;');
    },
    CB_AddCameraToWifi(ip, name, key) {
      called('CB_AddCameraToWifi', ip);
      if (!program.apList.includes(name))
        return program.page('CB_ResultAddCameraToWifi', '-2', 'SSID Not Exit');
      program.ssid = name;
      program.key = key;
      program.page('CB_ResultAddCameraToWifi', '1', 'Success');
    },
    CB_AllowUnencryptedSecrets(ip) {
      called('CB_AllowUnencryptedSecrets', ip);
      program.page('CB_ResultAllowUnencryptedSecrets', '1');
    },
    CB_GetLastDeviceError() {
      called('CB_GetLastDeviceError', '');
      program.page('CB_ResultLastDeviceError', program.deviceError || '0', '');
    },
    CB_SetNetworkAddressInfo(ip, mask, gateway, dns1, dns2, mac, dhcp) {
      called('CB_SetNetworkAddressInfo', mac);
      const cam = program.cameras.find((c) => c.mac === mac);
      if (!cam || cam.password !== program.password) {
        program.page('CB_ResultSendIPLastError', cam ? '6' : '4');
        return program.page('CB_ResultSendIPAddress', '0');
      }
      cam.ip = dhcp === '1' ? '192.168.1.' + program.nextLease++ : ip;
      search();
      const open = login(program.cameras.find((c) => c.mac === mac)) ? cam : null;
      program.page('CB_ResultSendIPAddress', '1');
      program.timer = {mac, open};
      setImmediate(() => {
        const t = program.timer;
        program.timer = null;
        if (!t.open)
          return program.page('CB_ResultAddCameraToWifi', '0', 'Device Password Error');
        if (!program.timerWrite(t.open))
          return program.page('CB_ResultAddCameraToWifi', '-4', 'Set wifi info error.');
        t.open.wifi = program.apList.includes(program.ssid) ? {ssid : program.ssid, key : program.key} : null;
        program.page('CB_ResultAddCameraToWifi', '1', 'Success');
      });
    },
  };
  return program;
}

const sixCameras = [
  {label : 'A', ip : '192.168.1.64', mac : '02-4C-51-00-00-01'},
  {label : 'B', ip : '192.168.1.64', mac : '02-4C-51-00-00-02'},
  {label : 'C', ip : '192.168.1.64', mac : '02-4C-51-00-00-03'},
  {label : 'D', ip : '192.168.1.65', mac : '02-4C-51-00-00-04'},
  {label : 'E', ip : '192.168.1.66', mac : '02-4C-51-00-00-05'},
  {label : 'F', ip : '192.168.1.67', mac : '02-4C-51-00-00-06'},
];

// Runs a batch to its end against the stand-in; resolves with the batch.
function runBatch(program, {
  mode = 'range',
  wifi = {
    name : 'home',
    key : 'a good key'
  },
  onChange,
  plain = [],
  consent = false
} = {}) {
  const listed = program.cameras.map(
      (c) => ({label : c.label, ip : c.ip, mac : c.mac, mask : '255.255.255.0', gateway : ''}));
  const checked = B.checkPlan({
    cameras : listed,
    listed,
    user : 'admin',
    password : kOld,
    newPassword : kNew,
    newPassword2 : kNew,
    wifi : wifi ? {name : wifi.name, key : wifi.key, rule : {min : 8, max : 63}} : null,
    mode,
    range : {ip : '192.168.1.101', mask : '255.255.255.0', gateway : '192.168.1.1', dns1 : '', dns2 : ''},
  });
  assert.deepEqual(checked.errors, []);
  return new Promise((resolve) => {
    let clock = 0;
    const batch = R.createBatch({
      ext : () => program.external,
      cameras : listed,
      targets : checked.targets,
      login : {user : 'admin', password : kOld, newPassword : kNew},
      wifi,
      plain,
      consent,
      paint : (fn) => setImmediate(fn),
      defer : (fn) => setImmediate(fn),
      now : () => (clock += 1000),
      onChange : (b) => {
        if (onChange)
          onChange(b);
        if (b.phase === 'done' || b.phase === 'aborted')
          resolve(b);
      },
      onWifiAccepted : () => {},
    });
    program.page = (name, ...args) => {
      if (!batch.pageCall(name, args))
        program.faults.push('page call not taken: ' + name);
    };
    batch.start();
  });
}

test('cameras sharing an address each get their own address, then the password and the network', async () => {
  const program = fakeProgram(sixCameras);
  const batch = await runBatch(program);
  assert.deepEqual(program.faults, []);
  assert.deepEqual(batch.rows.map((r) => r.step), Array(6).fill('done'));
  assert.deepEqual(program.cameras.map((c) => c.ip), [
    '192.168.1.101', '192.168.1.102', '192.168.1.103', '192.168.1.104', '192.168.1.105', '192.168.1.106'
  ]);
  for (const cam of program.cameras) {
    assert.equal(cam.password, kNew, cam.label);
    assert.deepEqual(cam.wifi, {ssid : 'home', key : 'a good key'}, cam.label);
  }
  assert.deepEqual(batch.rows.map((r) => [r.address, r.passwordChanged, r.wifi]),
                   program.cameras.map((c) => [c.ip, true, 'joined']));
  // The list and the join once; then per camera: the login kept, the change by MAC, the password by the
  // camera's own new address.
  assert.deepEqual(program.log.slice(0, 9), [
    'CB_SetAuthorInfo ',
    'CB_GetWirelessInfoList 192.168.1.64',
    'CB_AddCameraToWifi 192.168.1.64',
    'CB_SetAuthorInfo ',
    'CB_SetNetworkAddressInfo 02-4C-51-00-00-01',
    'CB_SetAuthorInfo 192.168.1.101',
    'CB_SetAuthorInfo ',
    'CB_SetNetworkAddressInfo 02-4C-51-00-00-02',
    'CB_SetAuthorInfo 192.168.1.102',
  ]);
  assert.equal(program.log.length, 3 + 6 * 3);
});

test('a camera that refuses the password fails alone, and DHCP addresses come from the search', async () => {
  const program = fakeProgram(sixCameras);
  program.cameras[1].password = 'someone else';
  const batch = await runBatch(program, {mode : 'dhcp', wifi : null});
  assert.deepEqual(program.faults, []);
  assert.deepEqual(batch.rows.map((r) => r.step), [ 'done', 'failed', 'done', 'done', 'done', 'done' ]);
  assert.deepEqual(batch.rows[1].problems, [ {code : 'address-refused', error : '6'} ]);
  assert.equal(batch.rows[1].passwordChanged, false);
  assert.equal(program.cameras[1].password, 'someone else');
  assert.equal(program.cameras[1].ip, '192.168.1.64', 'the refused camera kept its address');
  // The camera after the refused one is asked with the factory password again.
  assert.equal(program.cameras[2].password, kNew);
  assert.deepEqual(
      batch.rows.map((r) => r.address),
      [ '192.168.1.150', '', '192.168.1.151', '192.168.1.152', '192.168.1.153', '192.168.1.154' ]);
  assert.deepEqual(batch.rows.map((r) => r.wifi), [ 'none', 'not-reached', 'none', 'none', 'none', 'none' ]);
});

test('failures after the address change are told apart', async () => {
  const cases = [
    {
      name : 'refused settings write',
      set : (p) => (p.timerWrite = (cam) => cam.label !== 'A'),
      want : {
        step : 'failed',
        passwordChanged : true,
        wifi : 'failed',
        problems : [ {code : 'timer', status : '-4', message : 'Set wifi info error.'} ]
      },
    },
    {
      name : 'camera gone after the change',
      set : (p) => {
        const write = p.external.CB_SetNetworkAddressInfo;
        p.external.CB_SetNetworkAddressInfo = function(...args) {
          if (args[5] === '02-4C-51-00-00-01')
            p.cameras[0].reachable = false;
          return write.apply(this, args);
        };
      },
      want : {
        step : 'failed',
        passwordChanged : false,
        wifi : 'failed',
        problems : [ {code : 'timer', status : '0', message : 'Device Password Error'} ]
      },
    },
  ];
  for (const c of cases) {
    const program = fakeProgram(sixCameras.slice(0, 2));
    c.set(program);
    const batch = await runBatch(program);
    const row = batch.rows[0];
    assert.deepEqual(
        {step : row.step, passwordChanged : row.passwordChanged, wifi : row.wifi, problems : row.problems},
        c.want, c.name);
    assert.equal(batch.rows[1].step, 'done', c.name + ': the batch goes on');
  }
});

test('the login is stored whether the program reports a camera it did not find as "-1" or as "1"',
     async () => {
       const program = fakeProgram(sixCameras.slice(0, 2));
       const setAuthor = program.external.CB_SetAuthorInfo;
       program.external.CB_SetAuthorInfo = function(ip, ...rest) {
         const page = program.page;
         if (ip === '')
           program.page = (name, status) => page(name, status === '-1' ? '1' : status);
         try {
           return setAuthor.call(this, ip, ...rest);
         } finally {
           program.page = page;
         }
       };
       const batch = await runBatch(program);
       assert.deepEqual(batch.rows.map((r) => r.step), [ 'done', 'done' ]);
     });

test('stop lets the camera in progress finish and starts no other', async () => {
  const program = fakeProgram(sixCameras);
  const batch = await runBatch(program, {
    onChange : (b) => {
      if (b.rows[1].step === 'wifi')
        b.stop();
    },
  });
  assert.deepEqual(batch.rows.map((r) => r.step),
                   [ 'done', 'done', 'stopped', 'stopped', 'stopped', 'stopped' ]);
  assert.equal(program.cameras[2].ip, '192.168.1.64');
});

test('a network the cameras do not see stops the batch before any camera changes', async () => {
  const program = fakeProgram(sixCameras);
  const batch = await runBatch(program, {wifi : {name : 'elsewhere', key : 'a good key'}});
  assert.equal(batch.phase, 'aborted');
  assert.deepEqual(batch.abort, {code : 'wifi-not-seen', name : 'elsewhere'});
  assert.ok(!program.log.some((l) => l.startsWith('CB_SetNetworkAddressInfo')));
  assert.deepEqual(batch.rows.map((r) => r.step), Array(6).fill('waiting'));
});

test('the list is read from the next address when the first camera refuses the login', async () => {
  const program = fakeProgram(sixCameras);
  program.cameras[0].password = 'someone else';
  const batch = await runBatch(program);
  assert.deepEqual(program.log.slice(1, 4), [
    'CB_GetWirelessInfoList 192.168.1.64', 'CB_GetWirelessInfoList 192.168.1.65',
    'CB_AddCameraToWifi 192.168.1.65'
  ]);
  assert.deepEqual(batch.rows.map((r) => r.step), [ 'failed', 'done', 'done', 'done', 'done', 'done' ]);
});

test(
    'a camera that takes secrets only unencrypted gets nothing without consent, and its consent first with it',
    async () => {
      const cams = sixCameras.slice(3, 6);
      for (const consent of [false, true]) {
        const program = fakeProgram(cams);
        const batch = await runBatch(program, {plain : [ false, true, false ], consent});
        assert.deepEqual(program.faults, []);
        assert.deepEqual(batch.rows.map((r) => r.step),
                         consent ? [ 'done', 'done', 'done' ] : [ 'done', 'failed', 'done' ]);
        const toPlain = program.log.filter((l) => l.endsWith(cams[1].ip) || l.endsWith(cams[1].mac));
        if (!consent) {
          assert.deepEqual(toPlain, [], 'nothing at all goes to it');
          assert.deepEqual(batch.rows[1].problems, [ {code : 'plain-no-consent'} ]);
          assert.equal(program.cameras[1].password, kOld);
        } else {
          const i = program.log.indexOf('CB_AllowUnencryptedSecrets ' + cams[1].ip);
          assert.ok(i >= 0 && program.log[i + 2] === 'CB_SetNetworkAddressInfo ' + cams[1].mac,
                    program.log.join('\n'));
          assert.equal(program.log.filter((l) => l.startsWith('CB_AllowUnencryptedSecrets')).length, 1);
        }
      }
    });

test('a refused password change carries the device library\'s reason', async () => {
  const program = fakeProgram(sixCameras.slice(3, 4));
  program.deviceError = '33';
  const setAuthor = program.external.CB_SetAuthorInfo;
  program.external.CB_SetAuthorInfo = function(ip, ...rest) {
    if (ip === '')
      return setAuthor.call(this, ip, ...rest);
    program.log.push('CB_SetAuthorInfo ' + ip);
    program.page('CB_ResultSetAuthorInfo', '-4');
  };
  const batch = await runBatch(program, {wifi : null});
  assert.deepEqual(batch.rows[0].problems,
                   [ {code : 'password', status : '-4', device : {code : '33', rules : ''}} ]);
});
