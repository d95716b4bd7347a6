// Parsers of the texts the program hands the page, and the checks made before anything is sent.
// A classic script (the page's functions must be globals), also loadable by node for the unit tests.
(function(root) {
'use strict';

var I = root.LaunaraI18n || (typeof require === 'function' ? require('./i18n.js') : null);
var M = I.message;

// The camera's fixed password field; the program sends the text in its code page, UTF-8 here.
var kPasswordBytes = 16;

function utf8Length(text) {
  var n = 0;
  for (var i = 0; i < text.length; i++) {
    var c = text.charCodeAt(i);
    if (c < 0x80)
      n += 1;
    else if (c < 0x800)
      n += 2;
    else if (c >= 0xd800 && c <= 0xdbff && i + 1 < text.length) {
      var d = text.charCodeAt(i + 1);
      if (d >= 0xdc00 && d <= 0xdfff) {
        n += 4;
        i++;
      } else
        n += 3;
    } else
      n += 3;
  }
  return n;
}

// True when the text before a ';' ends as a whole entry does: ",field,field" with no separator inside.
var kEntryTail = /,[^,;]*,[^,;]*$/;

// Camera text: ";label,address,mac" per camera. The program sends '?' for a ',' or ';' inside a field,
// so its entries split exactly. A text that still carries them inside a label (an older program's) is
// taken from the right: the MAC after the last comma, the address before it, and the label back to the
// ';' that ends the previous entry.
function parseCameraList(text) {
  var cameras = [];
  var rest = String(text == null ? '' : text);
  while (rest.length > 0) {
    var macAt = rest.lastIndexOf(',');
    if (macAt < 0)
      break;
    var ipAt = rest.lastIndexOf(',', macAt - 1);
    if (ipAt < 0)
      break;
    var mac = rest.slice(macAt + 1);
    var ip = rest.slice(ipAt + 1, macAt);
    if (/;/.test(mac) || /;/.test(ip))
      break;
    var head = rest.slice(0, ipAt);
    var start = -1;
    for (var p = head.lastIndexOf(';'); p >= 0; p = p > 0 ? head.lastIndexOf(';', p - 1) : -1) {
      if (p === 0 || kEntryTail.test(head.slice(0, p))) {
        start = p;
        break;
      }
    }
    cameras.unshift({label : head.slice(start + 1), ip : ip, mac : mac});
    rest = start < 0 ? '' : head.slice(0, start);
  }
  return cameras;
}

// Network text: ";address,mask,gateway" per camera, in the camera text's order.
function parseNetworkList(text) {
  var s = String(text == null ? '' : text);
  if (s === '')
    return [];
  var entries = s.split(';');
  if (entries[0] === '')
    entries.shift();
  return entries.map(function(entry) {
    var a = entry.indexOf(',');
    var b = a < 0 ? -1 : entry.indexOf(',', a + 1);
    return {
      ip : a < 0 ? entry : entry.slice(0, a),
      mask : a < 0   ? ''
             : b < 0 ? entry.slice(a + 1)
                     : entry.slice(a + 1, b),
      gateway : b < 0 ? '' : entry.slice(b + 1),
    };
  });
}

// Pairs each camera with its network entry; an entry whose address disagrees is not used.
function joinCameras(cameraText, networkText) {
  var cameras = parseCameraList(cameraText);
  var nets = parseNetworkList(networkText);
  var seen = {};
  var out = [];
  cameras.forEach(function(cam, i) {
    var net = nets[i] && nets[i].ip === cam.ip ? nets[i] : null;
    var key = cam.label + '\n' + cam.ip + '\n' + cam.mac;
    if (seen[key])
      return; // the program lists a camera twice when its announcement came twice
    seen[key] = true;
    out.push({
      label : cam.label,
      ip : cam.ip,
      mac : cam.mac,
      mask : net ? net.mask : '',
      gateway : net ? net.gateway : ''
    });
  });
  // Login and Wi-Fi reach a camera by its address, and the program takes the first camera listed with it.
  out.forEach(function(cam) {
    var same = out.filter(function(o) { return o.ip === cam.ip; });
    cam.sharesAddress = same.length > 1;
    cam.reachedInstead = same[0] === cam ? null : same[0];
  });
  return out;
}

// Channel text: ";address,protocol,encrypted" per camera, in the camera text's order ("native" or "onvif",
// "1" or "0"). The channels by MAC address; an entry whose address is not its camera's is left out.
function channelsByMac(cameraText, channelText) {
  var cameras = parseCameraList(cameraText);
  var byMac = {};
  String(channelText == null ? '' : channelText).split(';').slice(1).forEach(function(entry, i) {
    var f = entry.split(',');
    if (f.length !== 3 || !cameras[i] || cameras[i].ip !== f[0])
      return;
    byMac[cameras[i].mac] = {onvif : f[1] === 'onvif', encrypted : f[2] !== '0'};
  });
  return byMac;
}

var kHex = '([0-9a-f]{1,8})';
var kWirelessItem = new RegExp('([\\s\\S]*?),' + [ kHex, kHex, kHex, kHex, kHex ].join(',') + ';', 'y');

// Wireless list text: "name,first,mode,third,fourth,fifth;" per network, values in lower-case hex.
// The program sends '?' for a ',' or ';' in a name and takes the name back as shown. An
// older program's name may still hold them, so an item ends only where five hex values and ';' close it.
function parseWirelessList(text) {
  var s = String(text == null ? '' : text);
  var networks = [];
  var at = 0;
  for (;;) {
    kWirelessItem.lastIndex = at;
    var m = at < s.length ? kWirelessItem.exec(s) : null;
    if (m === null)
      break;
    networks.push({
      name : m[1],
      first : parseInt(m[2], 16),
      mode : parseInt(m[3], 16),
      third : parseInt(m[4], 16),
      fourth : parseInt(m[5], 16),
      fifth : parseInt(m[6], 16),
    });
    at = kWirelessItem.lastIndex;
  }
  return {networks : networks, unread : s.slice(at)};
}

// The key lengths in bytes that the camera accepts for one security mode.
function keyRuleForMode(mode) {
  if (mode === 1)
    return {min : 0, max : 33};
  if (mode === 2 || mode === 4)
    return {min : 8, max : 63};
  return {min : 0, max : Infinity};
}

// The program checks the key against every listed network of that name, so the rules add up.
function keyRuleForName(networks, name) {
  var rule = {min : 0, max : Infinity};
  networks.forEach(function(n) {
    if (n.name !== name)
      return;
    var r = keyRuleForMode(n.mode);
    rule = {min : Math.max(rule.min, r.min), max : Math.min(rule.max, r.max)};
  });
  return rule;
}

// The rule as a message of the catalogs.
function describeKeyRule(rule) {
  if (rule.max === Infinity)
    return M('key.any');
  if (rule.min === 0)
    return M('key.upTo', {max : rule.max});
  return M('key.range', {min : rule.min, max : rule.max});
}

// Returns '' when the key fits, else a message that says what is wrong, in the user's words.
function checkKey(rule, key) {
  var n = utf8Length(key);
  if (n >= rule.min && n <= rule.max)
    return '';
  var chars = n === key.length;
  if (n < rule.min)
    return M(chars ? 'key.tooShortChars' : 'key.tooShortBytes', {count : n, min : rule.min});
  return M(chars ? 'key.tooLongChars' : 'key.tooLongBytes', {count : n, max : rule.max});
}

// The new password twice: errors per field ('' when fine).
function checkNewPassword(password, repeat) {
  var result = {password : '', repeat : ''};
  var n = utf8Length(password);
  if (n === 0)
    result.password = M('password.empty');
  else if (n > kPasswordBytes)
    result.password = M(n === password.length ? 'password.tooLongChars' : 'password.tooLongBytes',
                        {count : n, max : kPasswordBytes});
  if (repeat !== password)
    result.repeat = M('password.mismatch');
  return result;
}

function parseIPv4(text) {
  var m = /^(\d{1,3})\.(\d{1,3})\.(\d{1,3})\.(\d{1,3})$/.exec(text);
  if (!m)
    return null;
  var parts = m.slice(1).map(Number);
  for (var i = 0; i < 4; i++) {
    if (parts[i] > 255 || (m[i + 1].length > 1 && m[i + 1][0] === '0'))
      return null;
  }
  return ((parts[0] << 24) | (parts[1] << 16) | (parts[2] << 8) | parts[3]) >>> 0;
}

var kNotDotted = M('address.notDotted');

// The computer's own addresses text: ";address,mask" per address (CB_ResultLocalAddresses).
function parseLocalAddresses(text) {
  return parseNetworkList(text)
      .map(function(e) { return {ip : e.ip, mask : e.mask}; })
      .filter(function(e) { return parseIPv4(e.ip) !== null; });
}

// What kind of address no camera and no gateway may be, or null for an ordinary unicast address:
// "this network" (0/8), loopback (127/8), link-local (169.254/16), multicast (224/4), reserved (240/4,
// with the limited broadcast).
function specialKind(n) {
  var first = n >>> 24;
  if (first === 0)
    return 'reserved';
  if (first === 127)
    return 'loopback';
  if (n >>> 16 === 0xa9fe)
    return 'linkLocal';
  if (first >= 224 && first < 240)
    return 'multicast';
  if (first >= 240)
    return 'reserved';
  return null;
}

var kSpecialKeys = {
  reserved : 'address.reserved',
  loopback : 'address.loopback',
  linkLocal : 'address.linkLocal',
  multicast : 'address.multicast'
};

function isSubnetMask(mask) {
  return mask !== 0 && mask !== 0xffffffff && ((~mask >>> 0) & ((~mask >>> 0) + 1)) === 0;
}

// Whether n is the subnet's own (network) or broadcast address.
function namesSubnet(n, mask) {
  var host = (n & ~mask) >>> 0;
  return host === 0 || (host | mask) >>> 0 === 0xffffffff;
}

// Fixed-address settings: error messages per field ('' when fine). Gateway and DNS servers may stay empty.
// own: the computer's own addresses ([{ip}], from parseLocalAddresses), which no camera may take. Every
// check on an address that a camera is given lives here, for every mode of the page. rangeStart: s.ip is
// the first address of a range, which passes over the subnet's own, the gateway and the computer's.
function checkAddressSettings(s, own, rangeStart) {
  var e = {ip : '', mask : '', gateway : '', dns1 : '', dns2 : ''};
  var ip = parseIPv4(s.ip);
  var mask = parseIPv4(s.mask);
  var gateway = parseIPv4(s.gateway);
  if (ip === null)
    e.ip = s.ip === '' ? M('address.noIp') : kNotDotted;
  else if (specialKind(ip))
    e.ip = M(kSpecialKeys[specialKind(ip)]);
  if (mask === null)
    e.mask = s.mask === '' ? M('address.noMask') : kNotDotted;
  else if (!isSubnetMask(mask))
    e.mask = M('address.badMask');
  if (s.gateway !== '' && gateway === null)
    e.gateway = kNotDotted;
  else if (gateway !== null && specialKind(gateway))
    e.gateway = M(kSpecialKeys[specialKind(gateway)]);
  if (!e.ip && !e.mask && !rangeStart) {
    if (namesSubnet(ip, mask))
      e.ip = M('address.wholeSubnet');
    else if (gateway !== null && ip === gateway)
      e.ip = M('address.isGateway');
    else if ((own || []).some(function(o) { return parseIPv4(o.ip) === ip; }))
      e.ip = M('address.isComputer');
  }
  if (!e.ip && !e.mask && !e.gateway && gateway !== null && ip !== gateway) {
    if (((gateway & mask) >>> 0) !== ((ip & mask) >>> 0))
      e.gateway = M('address.gatewayOutside');
    else if (namesSubnet(gateway, mask))
      e.gateway = M('address.wholeSubnet');
  }
  ['dns1', 'dns2'].forEach(function(f) {
    if (s[f] !== '' && parseIPv4(s[f]) === null)
      e[f] = kNotDotted;
  });
  return e;
}

var api = {
  kPasswordBytes : kPasswordBytes,
  utf8Length : utf8Length,
  parseCameraList : parseCameraList,
  parseNetworkList : parseNetworkList,
  joinCameras : joinCameras,
  channelsByMac : channelsByMac,
  parseWirelessList : parseWirelessList,
  keyRuleForMode : keyRuleForMode,
  keyRuleForName : keyRuleForName,
  describeKeyRule : describeKeyRule,
  checkKey : checkKey,
  checkNewPassword : checkNewPassword,
  parseIPv4 : parseIPv4,
  parseLocalAddresses : parseLocalAddresses,
  specialKind : specialKind,
  namesSubnet : namesSubnet,
  checkAddressSettings : checkAddressSettings,
};
if (typeof module !== 'undefined' && module.exports)
  module.exports = api;
else
  root.LaunaraParse = api;
})(this);
