// What each status and message text that the program hands to the page means, as catalog keys. The
// program's texts are its contract with the page and stay English; the page explains them in its own
// language and never shows them as the only explanation.
(function(root) {
'use strict';

var I = root.LaunaraI18n || (typeof require === 'function' ? require('./i18n.js') : null);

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
var kDiscoveryCodes = [ '1', '2', '3', '4', '5', '6', '7', '8', '9', '10', '11', '12', '13' ];
// The code for "no camera with this MAC address answered": nothing refused the change, the camera is gone.
var kDiscoveryNotFound = '4';

// The security modes of a wireless list entry that the camera names: 0 open, 1 WEP, 2 WPA-PSK,
// 3 WPA-Enterprise, 4 WPA2-PSK.
var kSecurityModes = [ '0', '1', '2', '3', '4' ];

// The device network library's codes that the page explains better than the status it came with
// (CB_ResultLastDeviceError): what ONVIF cameras add to our own protocol's.
var kDeviceCodes = [ '30', '31', '32', '33', '34' ];
var kPasswordTooWeak = '33';

// A camera's password rules, "minLength,upperCase,digits,specialCharacters,noUserName", as the keys and
// placeholders of the rules it states (those that ask for something).
var kRuleKeys = [ 'rule.minLength', 'rule.upperCase', 'rule.digits', 'rule.special' ];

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

// The key and placeholders that explain the device library's reason for a failure ({code, rules}), or null
// for a reason the status already tells.
function deviceError(error) {
  if (!error || kDeviceCodes.indexOf(error.code) < 0)
    return null;
  if (error.code !== kPasswordTooWeak)
    return {key : 'device.' + error.code, params : {}};
  var rules = passwordRules(error.rules);
  return rules.length ? {key : 'device.33rules', params : {rules : rules}} : {key : 'device.33', params : {}};
}

// The rule texts of a rules text; none for one that is not five numbers.
function passwordRules(text) {
  var f = String(text || '').split(',');
  if (f.length !== 5 || !f.every(function(n) { return /^\d{1,4}$/.test(n); }))
    return [];
  var rules = [];
  kRuleKeys.forEach(function(key, i) {
    if (Number(f[i]) > 0)
      rules.push(I.message(key, {count : Number(f[i])}));
  });
  if (f[4] !== '0')
    rules.push(I.message('rule.noUserName'));
  return rules;
}

function weakPassword(error) { return !!error && error.code === kPasswordTooWeak; }

// The key that names a camera's channel ({onvif, encrypted}).
function channelKey(channel) {
  if (!channel.onvif)
    return 'camera.channel.native';
  return channel.encrypted ? 'camera.channel.onvifHttps' : 'camera.channel.onvifHttp';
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
  kDeviceCodes.forEach(function(c) { keys.push('device.' + c); });
  keys.push('device.33rules', 'rule.noUserName', 'camera.channel.native', 'camera.channel.onvifHttps',
            'camera.channel.onvifHttp');
  return keys.concat(kRuleKeys);
}

var api = {
  statusKey : statusKey,
  messageKey : messageKey,
  discoveryError : discoveryError,
  discoveryNotFound : discoveryNotFound,
  securityMode : securityMode,
  deviceError : deviceError,
  weakPassword : weakPassword,
  channelKey : channelKey,
  allKeys : allKeys,
};
if (typeof module !== 'undefined' && module.exports)
  module.exports = api;
else
  root.LaunaraProgramTexts = api;
})(this);
