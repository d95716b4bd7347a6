// The page's parsers of the program's texts, and its checks before anything is sent.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const P = require('../../HTML/parse.js');
const I = require('../../HTML/i18n.js');
const en = require('../../HTML/catalog_en.js');
I.addCatalog(en.tag, en);
const inEnglish = (message) => I.render('en', message);

test('camera text is read from the right, so labels may hold separators', () => {
  const cases = [
    {text : '', want : []},
    {
      text : ';Hall,192.168.1.64,02-00-00-00-00-01;Yard,192.168.1.65,02-00-00-00-00-02',
      want : [
        {label : 'Hall', ip : '192.168.1.64', mac : '02-00-00-00-00-01'},
        {label : 'Yard', ip : '192.168.1.65', mac : '02-00-00-00-00-02'},
      ],
    },
    {
      text : ';Hall, east door,10.0.0.5,02-00-00-00-00-01',
      want : [ {label : 'Hall, east door', ip : '10.0.0.5', mac : '02-00-00-00-00-01'} ]
    },
    {
      text : ';a;b,10.0.0.5,m1;x,y;z,10.0.0.6,m2',
      want : [
        {label : 'a;b', ip : '10.0.0.5', mac : 'm1'},
        {label : 'x,y;z', ip : '10.0.0.6', mac : 'm2'},
      ],
    },
    {text : ';,10.0.0.5,m1', want : [ {label : '', ip : '10.0.0.5', mac : 'm1'} ]},
    {
      text : ';<img src=x onerror=alert(1)>,1.2.3.4,m',
      want : [ {label : '<img src=x onerror=alert(1)>', ip : '1.2.3.4', mac : 'm'} ]
    },
    {text : ';Hall,,', want : [ {label : 'Hall', ip : '', mac : ''} ]},
    {text : 'no separators at all', want : []},
  ];
  for (const c of cases)
    assert.deepEqual(P.parseCameraList(c.text), c.want, c.text);
});

test('network text gives the mask and the gateway of each camera', () => {
  assert.deepEqual(P.parseNetworkList(';192.168.1.64,255.255.255.0,192.168.1.1;192.168.1.65,A2,B2'), [
    {ip : '192.168.1.64', mask : '255.255.255.0', gateway : '192.168.1.1'},
    {ip : '192.168.1.65', mask : 'A2', gateway : 'B2'},
  ]);
  assert.deepEqual(P.parseNetworkList(''), []);
  assert.deepEqual(P.parseNetworkList(';10.0.0.1'), [ {ip : '10.0.0.1', mask : '', gateway : ''} ]);
});

test('cameras are joined with their network entries by position and address', () => {
  const cams = ';Hall,10.0.0.5,m1;Yard,10.0.0.6,m2;Hall,10.0.0.5,m1';
  const joined = P.joinCameras(cams, ';10.0.0.5,255.0.0.0,10.0.0.1;10.0.0.9,255.0.0.0,10.0.0.1');
  assert.equal(joined.length, 2, 'an exact duplicate is listed once');
  assert.equal(joined[0].mask, '255.0.0.0');
  assert.equal(joined[1].mask, '', 'an entry whose address disagrees is not used');
  assert.equal(P.joinCameras(cams, '')[0].gateway, '');
});

test('cameras sharing an address: only the first listed is reachable by it', () => {
  const joined = P.joinCameras(';A,192.168.1.64,m1;B,192.168.1.64,m2;C,192.168.1.70,m3', '');
  assert.deepEqual(joined.map((c) => [c.sharesAddress, c.reachedInstead && c.reachedInstead.label]),
                   [ [ true, null ], [ true, 'A' ], [ false, null ] ]);
});

test('channel text gives each camera its protocol and encryption by MAC, by position and address', () => {
  const cams =
      ';Door,192.168.1.64,02-00-00-00-00-01;Yard,192.168.1.70,02-00-00-00-00-02;Gate,192.168.1.71,02-00-00-00-00-03';
  assert.deepEqual(P.channelsByMac(cams, ';192.168.1.64,native,1;192.168.1.70,onvif,0;192.168.1.99,onvif,1'),
                   {
                     '02-00-00-00-00-01' : {onvif : false, encrypted : true},
                     '02-00-00-00-00-02' : {onvif : true, encrypted : false},
                   });
  assert.deepEqual(P.channelsByMac(cams, ''), {});
  assert.deepEqual(P.channelsByMac(cams, ';192.168.1.64,native'), {}, 'an entry short of a field');
});

test('wireless list text: names, and hexadecimal values read as unsigned', () => {
  const {networks, unread} = P.parseWirelessList('home,0,2,6,46,36;lab,1,4,b,23,0;');
  assert.equal(unread, '');
  assert.deepEqual(networks, [
    {name : 'home', first : 0, mode : 2, third : 6, fourth : 70, fifth : 54},
    {name : 'lab', first : 1, mode : 4, third : 11, fourth : 35, fifth : 0},
  ]);
  assert.equal(P.parseWirelessList('x,ffffffff,1,0,0,0;').networks[0].first, 4294967295);
  assert.deepEqual(P.parseWirelessList(''), {networks : [], unread : ''});
});

test('wireless names may hold commas, semicolons and any script', () => {
  const names = [ 'a,b', 'c;d', 'x,1,2;', 'Café ☕', '', '<b>bold</b>' ];
  const text = names.map((n) => n + ',0,2,0,0,0;').join('');
  assert.deepEqual(P.parseWirelessList(text).networks.map((n) => n.name), names);
});

test('names that spell more rows show as the one row the program sends for each', () => {
  // The camera label and the access point's name of a neighbour, as the program's texts carry them.
  const ghost = 'Ghost?127.0.0.9?02-4C-51-00-00-09?LQ-5810A 2';
  const cameras =
      P.joinCameras(';LQ-5810A 1,192.168.1.64,02-4C-51-00-00-01;' + ghost + ',192.168.1.65,02-4C-51-00-00-02',
                    ';192.168.1.64,255.255.255.0,192.168.1.1;192.168.1.65,255.255.255.0,');
  assert.deepEqual(cameras.map((c) => [c.label, c.ip, c.mac]), [
    [ 'LQ-5810A 1', '192.168.1.64', '02-4C-51-00-00-01' ],
    [ ghost, '192.168.1.65', '02-4C-51-00-00-02' ],
  ]);

  const free = 'Free?0?0?1?99?36?Kestrova-Guest';
  const {networks, unread} = P.parseWirelessList(free + ',0,2,6,46,36;Kestrova-Guest,0,4,b,23,0;');
  assert.equal(unread, '');
  assert.deepEqual(networks.map((n) => [n.name, n.mode]), [ [ free, 2 ], [ 'Kestrova-Guest', 4 ] ]);
  // The name the page chooses is the one it shows, and its key rule is that network's alone.
  assert.deepEqual(P.keyRuleForName(networks, free), {min : 8, max : 63});
});

test('a wireless list that stops short is read up to the damage', () => {
  const {networks, unread} = P.parseWirelessList('home,0,2,6,46,36;broken,zz;');
  assert.deepEqual(networks.map((n) => n.name), [ 'home' ]);
  assert.equal(unread, 'broken,zz;');
});

test('key rules by security mode, and several networks of one name', () => {
  const cases = [
    {modes : [ 1 ], rule : {min : 0, max : 33}},
    {modes : [ 2 ], rule : {min : 8, max : 63}},
    {modes : [ 4 ], rule : {min : 8, max : 63}},
    {modes : [ 0 ], rule : {min : 0, max : Infinity}},
    {modes : [ 3 ], rule : {min : 0, max : Infinity}},
    {modes : [ 1, 2 ], rule : {min : 8, max : 33}},
  ];
  for (const c of cases) {
    const nets = c.modes.map((mode) => ({name : 'n', mode})).concat([ {name : 'other', mode : 2} ]);
    assert.deepEqual(P.keyRuleForName(nets, 'n'), c.rule, 'modes ' + c.modes);
  }
  assert.deepEqual(P.keyRuleForName([ {name : 'N', mode : 2} ], 'n'), {min : 0, max : Infinity},
                   'letter case counts');
});

test('key length is checked in bytes at the rule bounds', () => {
  const wpa = P.keyRuleForMode(2);
  const wep = P.keyRuleForMode(1);
  const cases = [
    {rule : wpa, key : 'x'.repeat(7), ok : false},
    {rule : wpa, key : 'x'.repeat(8), ok : true},
    {rule : wpa, key : 'x'.repeat(63), ok : true},
    {rule : wpa, key : 'x'.repeat(64), ok : false},
    {rule : wpa, key : 'é'.repeat(4), ok : true},         // 4 characters, 8 bytes
    {rule : wpa, key : 'x'.repeat(62) + 'é', ok : false}, // 63 characters, 64 bytes
    {rule : wep, key : '', ok : true},
    {rule : wep, key : 'x'.repeat(33), ok : true},
    {rule : wep, key : 'x'.repeat(34), ok : false},
    {rule : P.keyRuleForMode(0), key : '', ok : true},
  ];
  for (const c of cases)
    assert.equal(P.checkKey(c.rule, c.key) === '', c.ok, JSON.stringify(c.key));
  assert.match(inEnglish(P.checkKey(wpa, 'x'.repeat(62) + 'é')), /too long: 64 bytes/);
  assert.match(inEnglish(P.checkKey(wpa, 'x')), /too short: 1 character, at least 8/);
  assert.equal(inEnglish(P.describeKeyRule(wep)), 'Key of up to 33 characters, or none.');
});

test('byte counts follow UTF-8', () => {
  const cases = [ [ '', 0 ], [ 'abc', 3 ], [ 'é', 2 ], [ '€', 3 ], [ '😀', 4 ], [ '\ud800', 3 ] ];
  for (const [text, n] of cases)
    assert.equal(P.utf8Length(text), n, text);
});

test('new password: same twice, 1 to 16 bytes', () => {
  const cases = [
    {pw : 'secret12', again : 'secret12', password : false, repeat : false},
    {pw : 'x'.repeat(16), again : 'x'.repeat(16), password : false, repeat : false},
    {pw : 'x'.repeat(17), again : 'x'.repeat(17), password : true, repeat : false},
    {pw : 'ü'.repeat(8), again : 'ü'.repeat(8), password : false, repeat : false}, // 16 bytes
    {pw : 'ü'.repeat(9), again : 'ü'.repeat(9), password : true, repeat : false},  // 9 characters, 18 bytes
    {pw : '', again : '', password : true, repeat : false},
    {pw : 'secret12', again : 'secret13', password : false, repeat : true},
  ];
  for (const c of cases) {
    const e = P.checkNewPassword(c.pw, c.again);
    assert.deepEqual([ e.password !== '', e.repeat !== '' ], [ c.password, c.repeat ], JSON.stringify(c));
  }
  assert.match(inEnglish(P.checkNewPassword('ü'.repeat(9), '').password), /18 bytes/);
});

test('dotted IPv4 texts', () => {
  const good = [ '0.0.0.0', '192.168.1.64', '255.255.255.255', '10.0.0.1' ];
  const bad = [
    '', '1.2.3', '1.2.3.4.5', '256.1.1.1', '01.2.3.4', '1.2.3.4 ', ' 1.2.3.4', 'a.b.c.d', '1..2.3', '1.2.3.-4'
  ];
  for (const t of good)
    assert.notEqual(P.parseIPv4(t), null, t);
  for (const t of bad)
    assert.equal(P.parseIPv4(t), null, JSON.stringify(t));
  assert.equal(P.parseIPv4('192.168.1.64'), 0xc0a80140);
});

test('fixed address settings: each field is checked on its own', () => {
  const fine =
      {ip : '192.168.1.70', mask : '255.255.255.0', gateway : '192.168.1.1', dns1 : '', dns2 : '8.8.4.4'};
  const errorsOf = (s) => Object.keys(P.checkAddressSettings(s)).filter((f) => P.checkAddressSettings(s)[f]);
  const cases = [
    {change : {}, bad : []},
    {change : {ip : '192.168.1.256'}, bad : [ 'ip' ]},
    {change : {ip : ''}, bad : [ 'ip' ]},
    {change : {ip : '192.168.1.0'}, bad : [ 'ip' ]},
    {change : {ip : '192.168.1.255'}, bad : [ 'ip' ]},
    {change : {mask : '255.0.255.0'}, bad : [ 'mask' ]},
    {change : {mask : '0.0.0.0'}, bad : [ 'mask' ]},
    {change : {mask : '255.255.255.255'}, bad : [ 'mask' ]},
    {change : {mask : '255.255.254.0', ip : '192.168.0.255'}, bad : []},
    {change : {gateway : 'router'}, bad : [ 'gateway' ]},
    {change : {gateway : '', dns1 : '', dns2 : ''}, bad : []},
    {change : {dns1 : '1.1.1', dns2 : 'x'}, bad : [ 'dns1', 'dns2' ]},
  ];
  for (const c of cases)
    assert.deepEqual(errorsOf({...fine, ...c.change}), c.bad, JSON.stringify(c.change));
});

// The addresses that must never be handed out, as the message keys that refuse them: one table for every
// mode of the page (and for whatever mirrors this check).
test('fixed address settings: no address that breaks the computer\'s, the router\'s or the camera\'s link',
     () => {
       const fine =
           {ip : '192.168.1.70', mask : '255.255.255.0', gateway : '192.168.1.1', dns1 : '', dns2 : ''};
       const own = P.parseLocalAddresses(';192.168.1.10,255.255.255.0;10.0.0.5,255.0.0.0');
       const cases = [
         [ {}, {} ],
         [ {ip : '192.168.1.10'}, {ip : 'address.isComputer'} ],
         [ {ip : '10.0.0.5', mask : '255.0.0.0', gateway : ''}, {ip : 'address.isComputer'} ],
         [ {ip : '192.168.1.11'}, {} ],
         [ {ip : '192.168.1.1'}, {ip : 'address.isGateway'} ],
         [ {ip : '192.168.1.0'}, {ip : 'address.wholeSubnet'} ],
         [ {ip : '192.168.1.255'}, {ip : 'address.wholeSubnet'} ],
         [ {ip : '127.0.0.1', gateway : ''}, {ip : 'address.loopback'} ],
         [ {ip : '127.1.2.3', gateway : ''}, {ip : 'address.loopback'} ],
         [ {ip : '224.0.0.1', gateway : ''}, {ip : 'address.multicast'} ],
         [ {ip : '239.255.255.250', gateway : ''}, {ip : 'address.multicast'} ],
         [ {ip : '240.0.0.1', gateway : ''}, {ip : 'address.reserved'} ],
         [ {ip : '255.255.255.255', gateway : ''}, {ip : 'address.reserved'} ],
         [ {ip : '0.1.2.3', gateway : ''}, {ip : 'address.reserved'} ],
         [ {ip : '169.254.10.20', mask : '255.255.0.0', gateway : ''}, {ip : 'address.linkLocal'} ],
         [ {ip : '10.1.2.3'}, {gateway : 'address.gatewayOutside'} ],
         [ {ip : '10.1.2.3', mask : '255.0.0.0', gateway : '10.0.0.1'}, {} ],
         [ {gateway : '192.168.1.255'}, {gateway : 'address.wholeSubnet'} ],
         [ {gateway : '192.168.1.0'}, {gateway : 'address.wholeSubnet'} ],
         [ {gateway : '127.0.0.1'}, {gateway : 'address.loopback'} ],
         [ {gateway : '224.0.0.1'}, {gateway : 'address.multicast'} ],
         [ {gateway : ''}, {} ],
         // A /31 has no network or broadcast address to spare, and the page has never offered one.
         [ {ip : '192.168.1.70', mask : '255.255.255.254', gateway : ''}, {ip : 'address.wholeSubnet'} ],
         [ {ip : '192.168.0.255', mask : '255.255.254.0', gateway : '192.168.1.1'}, {} ],
       ];
       for (const [change, want] of cases) {
         const e = P.checkAddressSettings({...fine, ...change}, own);
         const got = {};
         for (const f of Object.keys(e))
           if (e[f])
             got[f] = e[f];
         const wanted = {};
         for (const f of Object.keys(want))
           wanted[f] = I.message(want[f]);
         assert.deepEqual(got, wanted, JSON.stringify(change));
       }
       // Without the computer's addresses (an older program), the rest still holds.
       assert.equal(P.checkAddressSettings({...fine, ip : '192.168.1.10'}).ip, '');
       assert.notEqual(P.checkAddressSettings({...fine, ip : '127.0.0.1', gateway : ''}).ip, '');
     });

test('the computer\'s own addresses: ";address,mask" each', () => {
  assert.deepEqual(P.parseLocalAddresses(''), []);
  assert.deepEqual(P.parseLocalAddresses(';192.168.1.10,255.255.255.0;10.0.0.5,255.0.0.0'),
                   [ {ip : '192.168.1.10', mask : '255.255.255.0'}, {ip : '10.0.0.5', mask : '255.0.0.0'} ]);
  assert.deepEqual(P.parseLocalAddresses(';junk,x;192.168.1.10,255.255.255.0'),
                   [ {ip : '192.168.1.10', mask : '255.255.255.0'} ]);
});
