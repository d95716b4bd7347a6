// The batch set-up's plan, apart from the DOM: the address file, the address range with its skips, the
// plan's checks and the results file. Problems come back as {code, line, value} for the page to put in
// words, so that every text the person reads stays in the page's table of texts.
// A classic script (the page has no modules), also loadable by node for the unit tests.
(function(root) {
'use strict';

var P = root.LaunaraParse || (typeof require === 'function' ? require('./parse.js') : null);
var I = root.LaunaraI18n || (typeof require === 'function' ? require('./i18n.js') : null);
var M = I.message;

function ipText(n) { return [ n >>> 24, (n >>> 16) & 255, (n >>> 8) & 255, n & 255 ].join('.'); }

// The program finds a camera by its MAC text byte for byte, so the file's spelling is matched loosely and
// the listed text is what goes to the program.
function macKey(text) {
  var hex = String(text).trim().toLowerCase().replace(/[-:.]/g, '');
  return /^[0-9a-f]{12}$/.test(hex) ? hex : null;
}

// One line of a CSV file: fields split at sep, with "..." quoting and "" for a quote inside.
function splitCsvLine(line, sep) {
  var fields = [];
  var field = '';
  var quoted = false;
  for (var i = 0; i < line.length; i++) {
    var c = line[i];
    if (quoted) {
      if (c === '"' && line[i + 1] === '"') {
        field += '"';
        i++;
      } else if (c === '"')
        quoted = false;
      else
        field += c;
    } else if (c === '"' && field.trim() === '') {
      field = '';
      quoted = true;
    } else if (c === sep) {
      fields.push(field.trim());
      field = '';
    } else
      field += c;
  }
  if (quoted)
    return null;
  fields.push(field.trim());
  return fields;
}

var kCsvFields = [ 'mac', 'ip', 'mask', 'gateway', 'dns1', 'dns2' ];

// The address file: MAC, address, and optionally mask, gateway, DNS 1, DNS 2 per line; "DHCP" as the
// address lets that camera ask the network. A first line of column names, blank lines and lines that
// start with # are skipped; a spreadsheet's semicolons are taken when a line has no comma.
// cameras: the listed cameras; chosen: their MACs chosen for the batch; defaults: mask, gateway, DNS of
// the form for fields a line leaves empty; own: the computer's addresses (parseLocalAddresses).
// Returns {rows: [{line, mac, dhcp, ip, mask, ...}], errors}.
function parseAddressFile(text, cameras, chosen, defaults, own) {
  var rows = [];
  var errors = [];
  var byMac = {};
  cameras.forEach(function(c) {
    var k = macKey(c.mac);
    if (k && !byMac[k])
      byMac[k] = c;
  });
  var chosenKeys = {};
  chosen.forEach(function(m) { chosenKeys[macKey(m)] = true; });
  var seenMac = {};
  var seenIp = {};
  var lines = String(text).replace(/^\ufeff/, '').split(/\r\n|\n|\r/);
  lines.forEach(function(raw, i) {
    var line = i + 1;
    if (raw.trim() === '' || raw.trim()[0] === '#')
      return;
    var sep = raw.indexOf(',') < 0 && raw.indexOf(';') >= 0 ? ';' : ',';
    var f = splitCsvLine(raw, sep);
    if (f === null)
      return errors.push({code : 'csv-quote', line : line});
    if (rows.length === 0 && errors.length === 0 && /^mac( address)?$/i.test(f[0]))
      return; // the column names
    while (f.length > 2 && f[f.length - 1] === '')
      f.pop();
    if (f.length < 2 || f.length > kCsvFields.length)
      return errors.push({code : 'csv-columns', line : line, value : String(f.length)});
    var key = macKey(f[0]);
    if (key === null)
      return errors.push({code : 'csv-mac', line : line, value : f[0]});
    var cam = byMac[key];
    if (!cam)
      return errors.push({code : 'csv-not-listed', line : line, value : f[0]});
    if (!chosenKeys[key])
      return errors.push({code : 'csv-not-chosen', line : line, value : f[0]});
    if (seenMac[key])
      return errors.push({code : 'csv-duplicate-mac', line : line, value : f[0], other : seenMac[key]});
    seenMac[key] = line;
    var row = {line : line, mac : cam.mac, dhcp : /^dhcp$/i.test(f[1])};
    kCsvFields.slice(1).forEach(function(name, n) {
      var v = f[n + 1] === undefined ? '' : f[n + 1];
      row[name] = v === '' && name !== 'ip' ? defaults[name] || '' : v;
    });
    if (row.dhcp) {
      rows.push(row);
      return;
    }
    var bad = P.checkAddressSettings(row, own);
    var field = kCsvFields.slice(1).filter(function(k) { return bad[k]; })[0];
    if (field)
      return errors.push({code : 'csv-bad-' + field, line : line, value : row[field], reason : bad[field]});
    if (seenIp[row.ip])
      return errors.push(
          {code : 'csv-duplicate-address', line : line, value : row.ip, other : seenIp[row.ip]});
    var holder = cameras.filter(function(c) { return c.ip === row.ip && macKey(c.mac) !== key; })[0];
    if (holder)
      return errors.push({code : 'csv-address-in-use', line : line, value : row.ip, camera : holder});
    seenIp[row.ip] = line;
    rows.push(row);
  });
  chosen.forEach(function(m) {
    if (!seenMac[macKey(m)] && errors.length === 0)
      errors.push({code : 'csv-missing', line : 0, value : m});
  });
  return {rows : rows, errors : errors};
}

// The catalog's message of each problem of an address file's line.
var kCsvErrors = {
  'csv-quote' : 'batch.csv.quote',
  'csv-columns' : 'batch.csv.columns',
  'csv-mac' : 'batch.csv.mac',
  'csv-not-listed' : 'batch.csv.notListed',
  'csv-not-chosen' : 'batch.csv.notChosen',
  'csv-duplicate-mac' : 'batch.csv.duplicateMac',
  'csv-duplicate-address' : 'batch.csv.duplicateAddress',
  'csv-address-in-use' : 'batch.csv.addressInUse',
  'csv-bad-ip' : 'batch.csv.badIp',
  'csv-bad-mask' : 'batch.csv.badMask',
  'csv-bad-gateway' : 'batch.csv.badGateway',
  'csv-bad-dns1' : 'batch.csv.badDns1',
  'csv-bad-dns2' : 'batch.csv.badDns2',
  'csv-missing' : 'batch.csv.missing',
};

// A listed camera as the texts name it.
function cameraText(c) {
  return c.label.trim() === '' ? M('batch.cameraUnnamed', {mac : c.mac})
                               : M('batch.cameraNamed', {label : c.label, mac : c.mac});
}

// One problem of the address file, as a message: "Line N: ..." when it is about one line.
function lineError(e) {
  // An address the check refused says why; the code's own text says only which field.
  var m = e.reason ? M('batch.csv.refused', {value : e.value, reason : e.reason})
                   : M(kCsvErrors[e.code] || e.code, {
                       count : Number(e.value),
                       value : e.value,
                       other : e.other,
                       camera : e.camera && cameraText(e.camera)
                     });
  return e.line ? M('batch.lineError', {line : e.line, error : m}) : m;
}

// Where a run of addresses of a special kind ends, for the range to go on after it.
var kSpecialEnd = {reserved : 0x01000000, loopback : 0x80000000, linkLocal : 0xa9ff0000};

// Fixed addresses from first upward, one per camera, passing over every address in skip (those a listed
// camera uses, the gateway, the DNS servers, the computer's own), the subnet's own and broadcast
// addresses, and loopback, link-local, multicast and reserved ones. Returns {addresses} or
// {error: {code, value}} when the subnet runs out first.
function addressRange(first, mask, count, skip) {
  var start = P.parseIPv4(first);
  var m = P.parseIPv4(mask);
  var taken = {};
  skip.forEach(function(a) {
    var n = P.parseIPv4(a);
    if (n !== null)
      taken[n] = true;
  });
  var net = (start & m) >>> 0;
  var broadcast = (net | ~m) >>> 0;
  var out = [];
  for (var n = start; out.length < count;) {
    if (n >= broadcast)
      return {error : {code : 'range-exhausted', value : first, count : count, got : out.length}};
    var kind = P.specialKind(n);
    if (kind) {
      // Multicast and reserved run to the top of the address space.
      n = hasKey(kSpecialEnd, kind) && kSpecialEnd[kind] > n ? kSpecialEnd[kind] : broadcast;
      continue;
    }
    if (n !== net && !taken[n])
      out.push(ipText(n));
    n++;
  }
  return {addresses : out};
}

function hasKey(table, key) { return Object.prototype.hasOwnProperty.call(table, key); }

// The camera asks the network; the program still carries texts, so it gets what it has now.
function dhcpTarget(c) {
  return {dhcp : true, ip : c.ip, mask : c.mask, gateway : c.gateway, dns1 : '', dns2 : ''};
}

// Checks the whole plan before anything starts. plan: {cameras (chosen, in order), listed (all cameras of
// the last search), own (the computer's addresses), user, password, newPassword, newPassword2, wifi: null
// or {name, key, rule}, mode: 'dhcp' | 'range' | 'file', range: {ip, mask, gateway, dns1, dns2}, file:
// parseAddressFile's result}. Returns {errors: [{field, code, ...}], targets: per camera {dhcp, ip, mask,
// gateway, dns1, dns2}}.
function checkPlan(plan) {
  var errors = [];
  function add(field, code, extra) {
    var e = {field : field, code : code};
    Object.keys(extra || {}).forEach(function(k) { e[k] = extra[k]; });
    errors.push(e);
  }
  if (plan.cameras.length === 0)
    add('cameras', 'no-camera');
  if (plan.user === '')
    add('user', 'no-user');
  var pw = P.checkNewPassword(plan.newPassword, plan.newPassword2);
  if (pw.password)
    add('new-password', 'password', {text : pw.password});
  if (pw.repeat)
    add('new-password-2', 'password', {text : pw.repeat});
  if (plan.wifi) {
    if (plan.wifi.name === null)
      add('wifi', 'no-network');
    else {
      var keyError = P.checkKey(plan.wifi.rule, plan.wifi.key);
      if (keyError)
        add('wifi-key', 'key', {text : keyError});
    }
  }
  var targets = [];
  if (plan.mode === 'dhcp') {
    targets = plan.cameras.map(dhcpTarget);
  } else if (plan.mode === 'range') {
    var r = plan.range;
    var bad = P.checkAddressSettings(r, plan.own, true);
    var fieldErrors = Object.keys(bad).filter(function(k) { return bad[k]; });
    fieldErrors.forEach(function(k) { add(k, 'address', {text : bad[k]}); });
    if (fieldErrors.length === 0) {
      var skip = plan.listed.map(function(c) { return c.ip; })
                     .concat([ r.gateway, r.dns1, r.dns2 ])
                     .concat((plan.own || []).map(function(o) { return o.ip; }));
      var range = addressRange(r.ip, r.mask, plan.cameras.length, skip);
      if (range.error)
        add('ip', range.error.code, range.error);
      else
        targets = range.addresses.map(function(ip) {
          return {dhcp : false, ip : ip, mask : r.mask, gateway : r.gateway, dns1 : r.dns1, dns2 : r.dns2};
        });
    }
  } else if (plan.mode === 'file') {
    if (!plan.file)
      add('file', 'no-file');
    else if (plan.file.errors.length)
      add('file', 'file-errors');
    else {
      var byMac = {};
      plan.file.rows.forEach(function(row) { byMac[row.mac] = row; });
      targets = plan.cameras.map(function(c) {
        var row = byMac[c.mac];
        if (row.dhcp)
          return dhcpTarget(c);
        return {
          dhcp : false,
          ip : row.ip,
          mask : row.mask,
          gateway : row.gateway,
          dns1 : row.dns1,
          dns2 : row.dns2
        };
      });
    }
  } else
    add('mode', 'no-mode');
  return {errors : errors, targets : errors.length ? [] : targets};
}

// The address file is read whole into the page: a larger one than this (thousands of cameras' lines) is
// refused before it is read.
var kMaxPlanFileBytes = 1024 * 1024;

// A problem of the chosen address file before it is read ({code, size, max}), or null.
function planFileProblem(file) {
  return file.size > kMaxPlanFileBytes ? {code : 'file-too-large', size : file.size, max : kMaxPlanFileBytes}
                                       : null;
}

// The results file: one line per camera, never a password or key. The header and every column but the
// message have the same words in every language, for the scripts that read them.
var kResultColumns = [ 'MAC', 'label', 'address', 'password changed', 'Wi-Fi', 'message' ];
var kResultWifi = {'not-reached' : 'not reached', joined : 'joined', none : 'none', failed : 'failed'};

// A spreadsheet runs a field as a formula when it starts with = + - @ (or their fullwidth forms, which
// some take alike), also after blanks; a leading tab or carriage return starts one too.
var kFormulaStart = /^[\t\r]|^\s*[=+\-@\uff1d\uff0b\uff0d\uff20]/;

function csvField(value) {
  var s = String(value == null ? '' : value);
  if (kFormulaStart.test(s))
    s = '\'' + s;
  return /[",;\r\n]/.test(s) ? '"' + s.replace(/"/g, '""') + '"' : s;
}

function resultsCsv(rows) {
  var lines = [ kResultColumns.join(',') ];
  rows.forEach(function(r) {
    lines.push([
      r.mac, r.label, r.address, r.passwordChanged ? 'yes' : 'no', kResultWifi[r.wifi] || '', r.message
    ].map(csvField).join(','));
  });
  return lines.join('\r\n') + '\r\n';
}

// The time one camera takes, from what its steps wait for: the search inside the address change (searchMs),
// and before each of its two calls that may block, the time the page lets the window show its step
// (presentMs). The exchanges with a camera on the local network add next to nothing.
function cameraEstimateMs(searchMs, presentMs) { return searchMs + 2 * presentMs; }

// Milliseconds left for the cameras still to do: the mean of those done so far, or the estimate per camera
// before the first is done.
function timeLeft(doneDurations, remaining, estimateMs) {
  if (remaining <= 0)
    return 0;
  var per = estimateMs;
  if (doneDurations.length) {
    per = doneDurations.reduce(function(a, b) { return a + b; }, 0) / doneDurations.length;
  }
  return Math.round(per * remaining);
}

var api = {
  macKey : macKey,
  splitCsvLine : splitCsvLine,
  parseAddressFile : parseAddressFile,
  cameraText : cameraText,
  lineError : lineError,
  addressRange : addressRange,
  checkPlan : checkPlan,
  kMaxPlanFileBytes : kMaxPlanFileBytes,
  planFileProblem : planFileProblem,
  csvField : csvField,
  resultsCsv : resultsCsv,
  cameraEstimateMs : cameraEstimateMs,
  timeLeft : timeLeft,
};
if (typeof module !== 'undefined' && module.exports)
  module.exports = api;
else
  root.LaunaraBatchPlan = api;
})(this);
