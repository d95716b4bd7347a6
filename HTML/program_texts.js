// What each status and message text that the program hands to the page means, as catalog keys. The
// program's texts are its contract with the page and stay English; the page explains them in its own
// language and never shows them as the only explanation.
(function(root) {
'use strict';

// The statuses that are not plain success, per answer. "join" is the first answer of
// CB_ResultAddCameraToWifi (the join request), "write" its second (the deferred write).
var kStatusKeys = {
  CB_ResultSetAuthorInfo : {
    '0' : 'login.refused',
    '-1' : 'login.noAnswer',
    '-3' : 'login.tooLong',
    '-4' : 'login.notTaken',
    '-5' : 'login.busy',
  },
  CB_ResultGetWirelessInfoList : {'0' : 'wifi.loginRefused', '-1' : 'wifi.listUnread', '-5' : 'wifi.busy'},
  join : {'-2' : 'wifi.notListed', '-3' : 'wifi.keyRefused'},
  write : {
    '0' : 'apply.outcome.loginRefused',
    '-1' : 'apply.outcome.notFound',
    '-3' : 'apply.outcome.keyRule',
    '-4' : 'apply.outcome.writeRefused',
  },
};

// The message texts of CB_ResultAddCameraToWifi, byte for byte as the program sends them.
var kMessageKeys = {
  'Success' : 'program.success',
  'SSID Not Exit' : 'program.ssidNotListed',
  'Password Length Error ' : 'program.keyLength',
  'Device Not Found' : 'program.deviceNotFound',
  'Device Password Error' : 'program.devicePassword',
  'Set wifi info error.' : 'program.wifiWriteFailed',
};

// The discovery library's error codes that the catalogs explain (CB_ResultSendIPLastError).
var kDiscoveryCodes = [ '1', '2', '3', '4', '5', '6', '7', '8', '9', '10' ];
// The code for "no camera with this MAC address answered": nothing refused the change, the camera is gone.
var kDiscoveryNotFound = '4';

// The security modes of a wireless list entry that the camera names: 0 open, 1 WEP, 2 WPA-PSK,
// 3 WPA-Enterprise, 4 WPA2-PSK.
var kSecurityModes = [ '0', '1', '2', '3', '4' ];

function own(table, key) { return Object.prototype.hasOwnProperty.call(table, key); }

// The catalog key for a status of one answer, or null for success or a status the page does not know.
function statusKey(answer, status) {
  var table = kStatusKeys[answer];
  return table && own(table, String(status)) ? table[String(status)] : null;
}

// The catalog key for a message text of the program, or null for one it does not know.
function messageKey(text) { return own(kMessageKeys, String(text)) ? kMessageKeys[String(text)] : null; }

// The key and placeholders that explain a discovery error code.
function discoveryError(code) {
  code = String(code);
  if (kDiscoveryCodes.indexOf(code) >= 0)
    return {key : 'discovery.code', reasonKey : 'discovery.' + code, code : code};
  return {key : 'discovery.other', reasonKey : null, code : code};
}

// True when a discovery error code means that the camera was not found, not that it refused.
function discoveryNotFound(code) { return String(code) === kDiscoveryNotFound; }

// The key and placeholders that name a security mode: its name, or its number for one the camera does not
// name.
function securityMode(mode) {
  mode = String(mode);
  if (kSecurityModes.indexOf(mode) >= 0)
    return {key : 'wifi.security.' + mode, params : {}};
  return {key : 'wifi.security.other', params : {mode : mode}};
}

// Every key this file can hand out, for the catalog tests.
function allKeys() {
  var keys = [ 'discovery.code', 'discovery.other' ];
  Object.keys(kStatusKeys).forEach(function(answer) {
    Object.keys(kStatusKeys[answer]).forEach(function(s) { keys.push(kStatusKeys[answer][s]); });
  });
  Object.keys(kMessageKeys).forEach(function(m) { keys.push(kMessageKeys[m]); });
  kDiscoveryCodes.forEach(function(c) { keys.push('discovery.' + c); });
  kSecurityModes.forEach(function(m) { keys.push('wifi.security.' + m); });
  keys.push('wifi.security.other');
  return keys;
}

var api = {
  statusKey : statusKey,
  messageKey : messageKey,
  discoveryError : discoveryError,
  discoveryNotFound : discoveryNotFound,
  securityMode : securityMode,
  allKeys : allKeys,
};
if (typeof module !== 'undefined' && module.exports)
  module.exports = api;
else
  root.LaunaraProgramTexts = api;
})(this);
