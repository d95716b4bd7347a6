// The setup wizard: drives the program through window.external and takes its answers in the CB_Result
// functions below. The program calls those by name while one of its methods runs, so they are globals
// and only record what arrived; the code after each call decides what comes next.
'use strict';

var P = LaunaraParse;
var I = LaunaraI18n;
var PT = LaunaraProgramTexts;
var PageText = LaunaraPageText;
var M = I.message;
var kSteps = [ 'search', 'login', 'wifi', 'address', 'apply', 'done' ];
// The deferred write comes on the program's next idle moment; a message box it shows may hold it.
var kOutcomeTimeoutMs = 30000;
// The search's two waits.
var kSearchSeconds = 6;

var state = {
  step : 'search',
  busy : false,
  searched : false,
  cameras : [],
  camText : '',
  localAddresses : [], // the computer's own, which no camera may take
  camera : null,       // the camera being set up: {label, ip, mac, mask, gateway}
  passwordChanged : false,
  networks : [],
  wifiRead : false,
  chosen : null,       // index into networks
  wifiThisWalk : null, // name accepted for this camera
  settings : null,
  result : null, // the answer of the operation running now
  apply : null,
  channels : {},      // by MAC: {onvif, encrypted}, as the program last told them
  deviceError : null, // the device library's reason for the last failure: {code, rules}
};

// ---- small helpers ----

function $(id) { return document.getElementById(id); }

// Shows a message of the catalogs (or a plain text) in el, marked as kind.
function setText(el, text, kind) {
  PageText.show(el, text || '');
  el.classList.toggle('error', kind === 'error');
  el.classList.toggle('busy', kind === 'busy');
  el.classList.toggle('ok', kind === 'ok');
}

// The message that explains one status of one of the program's answers.
function statusText(answer, status, params) { return M(PT.statusKey(answer, status), params); }

function labelOf(cam) { return cam.label.trim() === '' ? M('camera.noName') : cam.label; }

// Several messages one after the other, as sentences of the language.
function sentences(list) {
  return list.reduce(
      function(all, m) { return all === '' ? m : M('common.sentences', {first : all, second : m}); }, '');
}

function fieldError(id, text) {
  var input = $(id);
  setText($(id + '-error'), text, 'error');
  if (input)
    input.setAttribute('aria-invalid', text ? 'true' : 'false');
}

// Remembers across reloads what the program itself keeps until it ends: the last accepted network.
function lastAcceptedWifi(name) {
  try {
    if (name !== undefined)
      window.sessionStorage.setItem('launara.lastWifi', name);
    return window.sessionStorage.getItem('launara.lastWifi');
  } catch (e) {
    if (name !== undefined)
      state.lastWifiFallback = name;
    return state.lastWifiFallback === undefined ? null : state.lastWifiFallback;
  }
}

function bridge() {
  var ext = window.external;
  if (!ext || typeof ext.CB_SearchIPCam !== 'function')
    throw new Error('no-bridge');
  return ext;
}

function describeFailure(e) {
  if (e && e.message === 'no-bridge')
    return M('error.noBridge');
  return M('error.failed', {detail : e && e.message ? e.message : String(e)});
}

// The program blocks the page while a camera operation runs and paints nothing meanwhile, so the
// waiting text must reach the screen first: two animation frames, then a short pause in which the program
// shows the drawn frame before it takes the call (a hidden page draws no frames: the timer covers it).
var kPresentMs = 80;

function afterPaint(fn) {
  var done = false;
  function once() {
    if (done)
      return;
    done = true;
    fn();
  }
  requestAnimationFrame(function() { requestAnimationFrame(function() { setTimeout(once, kPresentMs); }); });
  setTimeout(once, 250 + kPresentMs);
}

function setBusy(busy) {
  state.busy = busy;
  document.body.classList.toggle('busy', busy);
  Array.prototype.forEach.call(document.querySelectorAll('main button, main input'), function(el) {
    if (busy) {
      el.dataset.wasDisabled = el.disabled ? '1' : '';
      el.disabled = true;
    } else if (el.dataset.wasDisabled !== undefined) {
      el.disabled = el.dataset.wasDisabled === '1';
      delete el.dataset.wasDisabled;
    }
  });
}

// Runs one camera operation: waiting text, paint, the blocking call, then after(failure).
function runOperation(statusEl, waitingText, call, after) {
  if (state.busy)
    return;
  state.result = null;
  setText(statusEl, waitingText, 'busy');
  setBusy(true);
  afterPaint(function() {
    var failure = null;
    try {
      call(bridge());
    } catch (e) {
      failure = e;
    }
    setBusy(false);
    after(failure);
  });
}

function unexpected(statusEl, status) {
  setText(statusEl, M('error.unexpected', {status : status}), 'error');
}

function noAnswer(statusEl) { setText(statusEl, M('error.noAnswer'), 'error'); }

// Reports a call that failed or brought no answer in statusEl; true when there is an answer to read.
function hasAnswer(statusEl, failure) {
  if (failure)
    setText(statusEl, describeFailure(failure), 'error');
  else if (!state.result)
    noAnswer(statusEl);
  return !failure && !!state.result;
}

// ---- steps ----

function goTo(step) {
  state.step = step;
  kSteps.forEach(function(s) { $('step-' + s).hidden = s !== step; });
  var at = kSteps.indexOf(step);
  Array.prototype.forEach.call($('steps').children, function(li, i) {
    li.classList.toggle('done', i < at);
    if (i === at)
      li.setAttribute('aria-current', 'step');
    else
      li.removeAttribute('aria-current');
  });
  setPageParams();
  if (step === 'login')
    enterLogin();
  if (step === 'wifi')
    enterWifi();
  if (step === 'address')
    enterAddress();
  if (step === 'done')
    renderSummary();
  focusStep(step);
}

function focusStep(step) {
  var form = $('step-' + step);
  var target = form.querySelector('input:not([disabled]):not([type=radio]), input[type=radio]:checked');
  if (!target || step === 'apply' || step === 'done')
    target = form.querySelector('.actions .primary:not([hidden])') ||
             form.querySelector('.actions button:not([hidden])');
  if (step === 'search')
    target = form.querySelector('#camera-list input:checked') || form.querySelector('#camera-list input');
  if (!target)
    target = form.querySelector('.actions button:not([hidden])');
  if (target)
    target.focus();
}

// The placeholders of the page's fixed texts.
function setPageParams() {
  PageText.setParams({
    camera : state.camera ? cameraName(state.camera) : '',
    duration : I.duration(kSearchSeconds),
    max : P.kPasswordBytes,
  });
}

function cameraName(cam) {
  return cam.label.trim() === '' ? M('camera.unnamed', {ip : cam.ip})
                                 : M('camera.named', {label : cam.label, ip : cam.ip});
}

// ---- 1: search ----

function startSearch() {
  $('search-empty').hidden = true;
  setText($('camera-error'), '');
  runOperation($('search-status'), M('search.searching', {duration : I.duration(kSearchSeconds)}), callSearch,
               searchAnswered);
}

function callSearch(ext) {
  ext.CB_SearchIPCam();
  askLocalAddresses(ext);
  askChannels(ext);
}

// Which protocol each camera speaks and whether its channel is encrypted; a program without the method
// has only cameras of our own protocol.
function askChannels(ext) { callBeyond(ext, 'CB_GetCameraChannels'); }

function CB_ResultCameraChannels(text) {
  var byMac = P.channelsByMac(state.camText, String(text));
  Object.keys(byMac).forEach(function(mac) { state.channels[mac] = byMac[mac]; });
  setCameras(state.cameras);
}

// The camera's channel: our own protocol, always encrypted, unless the program said otherwise.
function channelOf(cam) { return (cam && state.channels[cam.mac]) || {onvif : false, encrypted : true}; }
function isPlain(cam) { return !channelOf(cam).encrypted; }

// The device library's reason for the failure the last operation had, asked right after it; a program
// without the method gives none.
function askDeviceError(ext) {
  state.deviceError = null;
  callBeyond(ext, 'CB_GetLastDeviceError');
}

function CB_ResultLastDeviceError(code, rules) {
  state.deviceError = {code : String(code), rules : String(rules == null ? '' : rules)};
}

// The text for the last failure's reason, or '' when the page has none better than the status's.
function deviceErrorText() {
  var d = PT.deviceError(state.deviceError);
  return d ? M(d.key, d.params) : '';
}

// Calls a method beyond the program's fixed set, with at most one argument; a program without it refuses
// the call, and the page goes on without what it would have told. False then.
function callBeyond(ext, name, argument) {
  try {
    if (argument === undefined)
      ext[name]();
    else
      ext[name](argument);
    return true;
  } catch (e) {
    return false;
  }
}

// The computer's own addresses; without them the other checks still hold.
function askLocalAddresses(ext) {
  if (!callBeyond(ext, 'CB_GetLocalAddresses'))
    state.localAddresses = [];
}

function CB_ResultLocalAddresses(text) { state.localAddresses = P.parseLocalAddresses(String(text)); }

function searchAnswered(failure) {
  var status = $('search-status');
  if (!hasAnswer(status, failure))
    return;
  if (state.result.status !== '1')
    return setText(status, M('search.failed', {status : state.result.status}), 'error');
  state.searched = true;
  var n = state.cameras.length;
  setText(status, n === 0 ? '' : M('search.found', {count : n}));
  renderCameras();
  focusStep('search');
}

function CB_ResultSearchIPCam(status, cameraText) {
  state.result = {status : String(status)};
  state.camText = String(cameraText);
  setCameras(P.joinCameras(state.camText, ''));
}

function CB_ResultNetworkCardInfo(networkText) {
  setCameras(P.joinCameras(state.camText, String(networkText)));
}

// A search also runs inside the address change: the list changes under the walk, which goes on.
function setCameras(list) {
  state.cameras = list;
  if (state.apply)
    state.apply.found = findByMac(state.camera && state.camera.mac);
  if (state.step === 'search')
    renderCameras();
}

function findByMac(mac) {
  for (var i = 0; i < state.cameras.length; i++)
    if (state.cameras[i].mac === mac)
      return state.cameras[i];
  return null;
}

function renderCameras() {
  var list = $('camera-list');
  list.textContent = '';
  var selectedMac = state.camera ? state.camera.mac : null;
  var anyChecked = false;
  state.cameras.forEach(function(cam, i) {
    var checked = cam.mac === selectedMac || state.cameras.length === 1;
    anyChecked = anyChecked || checked;
    var text = addChoice(list, 'choice', 'camera', i, checked);
    addSpan(text, 'title', labelOf(cam));
    addSpan(text, 'detail', M('camera.detail', {ip : cam.ip, mac : cam.mac}));
    addSpan(text, isPlain(cam) ? 'warning' : 'detail', M(PT.channelKey(channelOf(cam))));
    if (cam.mask || cam.gateway)
      addSpan(text, 'detail',
              M('camera.network', {mask : cam.mask || '\u2013', gateway : cam.gateway || '\u2013'}));
    if (cam.sharesAddress)
      addSpan(text, 'warning',
              M(channelOf(cam).onvif ? 'camera.onvifSharesAddress' : 'camera.sharesAddress'));
  });
  if (!anyChecked && list.querySelector('input'))
    list.querySelector('input').tabIndex = 0;
  $('camera-box').hidden = state.cameras.length === 0;
  $('search-empty').hidden = !state.searched || state.cameras.length !== 0;
  $('search-intro').hidden = state.searched;
  $('search-next').hidden = state.cameras.length === 0;
  $('batch-start').hidden = state.cameras.length === 0;
  setText($('search-button'), M(state.searched ? 'search.again' : 'search.button'));
  $('search-button').className = state.cameras.length ? 'secondary' : 'primary';
}

// One radio choice of a list, labelled by the texts that the caller adds to the returned span.
function addChoice(list, cls, name, index, checked) {
  var row = document.createElement('label');
  row.className = cls;
  var radio = document.createElement('input');
  radio.type = 'radio';
  radio.name = name;
  radio.value = String(index);
  radio.id = name + '-' + index;
  radio.checked = checked;
  row.appendChild(radio);
  var text = document.createElement('span');
  text.className = 'choice-text';
  row.appendChild(text);
  list.appendChild(row);
  return text;
}

// A network of the camera's list as the list shows it: its security mode by name, and its key's rule.
function networkDetail(net, rule) {
  var mode = PT.securityMode(net.mode);
  return M('wifi.detail', {security : M(mode.key, mode.params), rule : P.describeKeyRule(rule)});
}

function addSpan(parent, cls, text) {
  var span = document.createElement('span');
  span.className = cls;
  PageText.show(span, text);
  parent.appendChild(span);
  return span;
}

function chooseCamera() {
  var checked = document.querySelector('#camera-list input:checked');
  if (!checked)
    return setText($('camera-error'), M('search.chooseFirst'), 'error');
  var cam = state.cameras[Number(checked.value)];
  if (cam.reachedInstead) {
    return setText($('camera-error'), M('search.reachedInstead', {camera : cameraName(cam.reachedInstead)}),
                   'error');
  }
  // ONVIF reaches a camera only by its address: of two with the same one, either could answer.
  if (cam.sharesAddress && channelOf(cam).onvif)
    return setText($('camera-error'), M('search.onvifSharesAddress', {camera : cameraName(cam)}), 'error');
  setText($('camera-error'), '');
  if (!state.camera || state.camera.mac !== cam.mac)
    resetCamera();
  state.camera = cam;
  goTo('login');
}

function resetCamera() {
  // A consent is for one camera, and only while the person sets it up.
  $('login-consent').checked = false;
  withdrawConsent();
  state.passwordChanged = false;
  state.networks = [];
  state.wifiRead = false;
  state.chosen = null;
  state.wifiThisWalk = null;
  state.settings = null;
  state.apply = null;
}

// ---- 2: login and new password ----

function enterLogin() {
  setText($('login-status'), state.passwordChanged ? M('login.changedBefore') : '',
          state.passwordChanged ? 'ok' : '');
  ['user', 'password', 'new-password', 'new-password-2'].forEach(function(id) { fieldError(id, ''); });
  $('login-keep').hidden = !state.passwordChanged;
  $('login-plain').hidden = !isPlain(state.camera);
  fieldError('login-consent', '');
}

function withdrawConsent() {
  try {
    callBeyond(bridge(), 'CB_AllowUnencryptedSecrets', '');
  } catch (e) {
    return; // no program at all
  }
}

// The consent's answer needs nothing: a camera that did not get it refuses the secret with a code of its own,
// which the page explains.
function CB_ResultAllowUnencryptedSecrets() {}

function checkPasswordFields(final) {
  var pw = $('new-password').value;
  var again = $('new-password-2').value;
  var e = P.checkNewPassword(pw, again);
  fieldError('new-password', final || pw !== '' ? e.password : '');
  fieldError('new-password-2', final || again !== '' ? e.repeat : '');
  return !e.password && !e.repeat;
}

function submitLogin() {
  var ok = checkPasswordFields(true);
  fieldError('user', $('user').value === '' ? M('login.noUser') : '');
  fieldError('password', '');
  var consentMissing = isPlain(state.camera) && !$('login-consent').checked;
  fieldError('login-consent', consentMissing ? M('login.consentNeeded') : '');
  if ($('user').value === '' || !ok || consentMissing)
    return focusFirstError('step-login');
  runOperation($('login-status'), M('login.working'), callSetAuthorInfo, loginAnswered);
}

function callSetAuthorInfo(ext) {
  // The consent goes first, so that the login the password change makes carries it; without it the
  // library sends no secret unencrypted.
  if (isPlain(state.camera))
    ext.CB_AllowUnencryptedSecrets(state.camera.ip);
  // The fourth argument is not used by the program.
  ext.CB_SetAuthorInfo(state.camera.ip, $('user').value, $('password').value, '', $('new-password').value);
  if (state.result && state.result.status !== '1')
    askDeviceError(ext);
}

function loginAnswered(failure) {
  var status = $('login-status');
  if (!hasAnswer(status, failure))
    return;
  var answer = 'CB_ResultSetAuthorInfo';
  switch (state.result.status) {
  case '1':
    state.passwordChanged = true;
    $('password').value = '';
    $('new-password').value = '';
    $('new-password-2').value = '';
    setText(status, '');
    return goTo('wifi');
  case '0':
    setText(status, '');
    fieldError('password', statusText(answer, '0'));
    return $('password').focus();
  case '-1':
    return setText(status, deviceErrorText() || statusText(answer, '-1', {ip : state.camera.ip}), 'error');
  case '-3':
    fieldError('new-password', statusText(answer, '-3', {max : P.kPasswordBytes}));
    return $('new-password').focus();
  case '-4':
    if (PT.weakPassword(state.deviceError)) {
      setText(status, '');
      fieldError('new-password', deviceErrorText());
      return $('new-password').focus();
    }
    return setText(status, deviceErrorText() || statusText(answer, '-4'), 'error');
  case '-5':
    return setText(status, statusText(answer, state.result.status), 'error');
  default:
    return unexpected(status, state.result.status);
  }
}

function CB_ResultSetAuthorInfo(status) { state.result = {status : String(status)}; }

function focusFirstError(formId) {
  var bad = $(formId).querySelector('[aria-invalid=true]');
  if (bad)
    bad.focus();
}

// ---- 3: wireless network ----

function enterWifi() {
  if (!state.wifiRead)
    readWifiList();
  else
    renderWifi();
}

function readWifiList() {
  state.networks = [];
  state.chosen = null;
  renderWifi();
  runOperation($('wifi-status'), M('wifi.reading'), callWifiList, wifiListAnswered);
}

function callWifiList(ext) {
  ext.CB_GetWirelessInfoList(state.camera.ip);
  if (state.result && state.result.status !== '1')
    askDeviceError(ext);
}

function wifiListAnswered(failure) {
  var status = $('wifi-status');
  var r = state.result;
  if (failure) {
    setText(status, describeFailure(failure), 'error');
  } else if (!r) {
    noAnswer(status);
  } else if (r.status === '1') {
    var parsed = P.parseWirelessList(r.list);
    state.networks = parsed.networks;
    state.wifiRead = true;
    var none = state.networks.length === 0 ? M('wifi.none') : '';
    var unread = parsed.unread ? M('wifi.partUnread') : '';
    setText(status, sentences([ none, unread ].filter(Boolean)), parsed.unread ? 'error' : '');
  } else if (r.status === '-1' && deviceErrorText()) {
    setText(status, deviceErrorText(), 'error');
  } else if (r.status === '0' || r.status === '-1' || r.status === '-5') {
    setText(status, statusText('CB_ResultGetWirelessInfoList', r.status, {ip : state.camera.ip}), 'error');
  } else {
    unexpected(status, r.status);
  }
  renderWifi();
  focusStep('wifi');
}

function CB_ResultGetWirelessInfoList(status, list) {
  state.result = {status : String(status), list : String(list)};
}

function ruleFor(index) { return P.keyRuleForName(state.networks, state.networks[index].name); }

function renderWifi() {
  var list = $('wifi-list');
  list.textContent = '';
  state.networks.forEach(function(net, i) {
    var text = addChoice(list, 'choice compact', 'network', i, state.chosen === i);
    addSpan(text, 'title', net.name === '' ? M('wifi.noName') : net.name);
    addSpan(text, 'detail', networkDetail(net, ruleFor(i)));
  });
  $('wifi-box').hidden = state.networks.length === 0;
  $('wifi-next').hidden = state.networks.length === 0;
  renderKeyField();
}

// Kept apart from the list so that choosing a network leaves the focus on its radio button.
function renderKeyField() {
  var chosen = state.chosen !== null;
  $('key-field').hidden = !chosen;
  if (chosen) {
    var net = state.networks[state.chosen];
    setText($('key-label'), net.name === '' ? M('wifi.keyOfUnnamed') : M('wifi.keyOf', {name : net.name}));
    setText($('key-rule'), P.describeKeyRule(ruleFor(state.chosen)));
  }
  $('key-plain').hidden = !chosen || !isPlain(state.camera);
  setText($('wifi-choice-error'), '');
}

function chooseNetwork(index) {
  state.chosen = index;
  $('wifi-key').value = '';
  fieldError('wifi-key', '');
  renderKeyField();
}

function checkKeyField(final) {
  if (state.chosen === null)
    return false;
  var key = $('wifi-key').value;
  var error = P.checkKey(ruleFor(state.chosen), key);
  fieldError('wifi-key', final || key !== '' ? error : '');
  return !error;
}

function submitWifi() {
  if (state.chosen === null) {
    setText($('wifi-choice-error'), M('wifi.chooseOrSkip'), 'error');
    var first = $('wifi-list').querySelector('input');
    if (first)
      first.focus();
    return;
  }
  if (!checkKeyField(true))
    return $('wifi-key').focus();
  runOperation($('wifi-status'), M('wifi.checking'), callJoin, joinAnswered);
}

function callJoin(ext) {
  ext.CB_AddCameraToWifi(state.camera.ip, state.networks[state.chosen].name, $('wifi-key').value);
}

function joinAnswered(failure) {
  var status = $('wifi-status');
  if (!hasAnswer(status, failure))
    return;
  switch (state.result.status) {
  case '1':
    state.wifiThisWalk = state.networks[state.chosen].name;
    lastAcceptedWifi(state.wifiThisWalk);
    $('wifi-key').value = '';
    setText(status, '');
    return goTo('address');
  case '-2':
    return setText(status, statusText('join', '-2'), 'error');
  case '-3':
    fieldError('wifi-key', statusText('join', '-3', {rule : P.describeKeyRule(ruleFor(state.chosen))}));
    return $('wifi-key').focus();
  default:
    return unexpected(status, state.result.status);
  }
}

function skipWifi() {
  state.wifiThisWalk = null;
  goTo('address');
}

// Both the join request and the deferred write answer here; the operation waiting tells them apart.
function CB_ResultAddCameraToWifi(status, message) {
  var answer = {status : String(status), message : String(message)};
  if (state.apply && state.apply.waitingWifi)
    return wifiOutcome(answer);
  state.result = answer;
}

// ---- 4: address settings ----

function enterAddress() {
  var cam = state.camera;
  if (!state.settings) {
    state
        .settings = {dhcp : false, ip : cam.ip, mask : cam.mask, gateway : cam.gateway, dns1 : '', dns2 : ''};
  }
  var s = state.settings;
  $('mode-dhcp').checked = s.dhcp;
  $('mode-fixed').checked = !s.dhcp;
  ['ip', 'mask', 'gateway', 'dns1', 'dns2'].forEach(function(f) {
    $(f).value = s[f];
    fieldError(f, '');
  });
  renderMode();
}

function renderMode() {
  var dhcp = $('mode-dhcp').checked;
  ['ip', 'mask', 'gateway', 'dns1', 'dns2'].forEach(function(f) {
    $(f).disabled = dhcp;
    if (dhcp)
      fieldError(f, '');
  });
  $('dhcp-note').hidden = !dhcp;
}

function readSettings() {
  return {
    dhcp : $('mode-dhcp').checked,
    ip : $('ip').value.trim(),
    mask : $('mask').value.trim(),
    gateway : $('gateway').value.trim(),
    dns1 : $('dns1').value.trim(),
    dns2 : $('dns2').value.trim(),
  };
}

function checkAddressFields(only) {
  var s = readSettings();
  if (s.dhcp)
    return true;
  var e = P.checkAddressSettings(s, state.localAddresses);
  var ok = true;
  Object.keys(e).forEach(function(f) {
    if (!only || only === f || !e[f])
      fieldError(f, e[f]);
    if (e[f])
      ok = false;
  });
  return ok;
}

function submitAddress() {
  if (!checkAddressFields())
    return focusFirstError('step-address');
  state.settings = readSettings();
  startApply();
}

// ---- 5: apply ----

function startApply() {
  var s = state.settings;
  var cam = state.camera;
  // In DHCP mode the camera asks the network; the program still carries the texts, so send what it has now.
  var sent = s.dhcp ? {ip : cam.ip, mask : cam.mask, gateway : cam.gateway, dns1 : '', dns2 : ''} : s;
  state.apply = {
    sent : sent,
    mac : cam.mac,
    mode : s.dhcp ? '1' : '0',
    sendStatus : null,
    lastError : null,
    found : null,
    waitingWifi : true,
    outcome : null,
    timer : null
  };
  goTo('apply');
  renderApply();
  runOperation($('apply-status'), M('apply.changing', {duration : I.duration(kSearchSeconds)}),
               callSetAddress, applyAnswered);
}

function callSetAddress(ext) {
  var a = state.apply;
  ext.CB_SetNetworkAddressInfo(a.sent.ip, a.sent.mask, a.sent.gateway, a.sent.dns1, a.sent.dns2, a.mac,
                               a.mode);
}

function applyAnswered(failure) {
  var a = state.apply;
  // Later steps reach the camera by the address it announced after the change.
  if (a.found)
    state.camera = a.found;
  if (failure) {
    a.waitingWifi = false;
    setText($('apply-status'), describeFailure(failure), 'error');
  } else if (a.sendStatus === null) {
    a.waitingWifi = false;
    noAnswer($('apply-status'));
  } else if (a.sendStatus !== '1') {
    a.waitingWifi = false;
    setText($('apply-status'), '');
  } else if (a.waitingWifi) {
    setText($('apply-status'), M('apply.writing'), 'busy');
    a.timer = setTimeout(outcomeTimedOut, kOutcomeTimeoutMs);
  }
  if (a.outcome && a.outcome.status === '1')
    return goTo('done');
  renderApply();
}

function CB_ResultSendIPLastError(code) {
  if (state.apply)
    state.apply.lastError = String(code);
}

function CB_ResultSendIPAddress(status) {
  if (state.apply)
    state.apply.sendStatus = String(status);
}

function wifiOutcome(answer) {
  var a = state.apply;
  a.waitingWifi = false;
  a.outcome = answer;
  state.deviceError = null;
  // Asked once the program's timer has returned, not from inside its call.
  if (answer.status !== '1') {
    setTimeout(function() {
      try {
        askDeviceError(bridge());
      } catch (e) {
        return;
      }
      if (state.apply === a && !state.busy)
        renderApply();
    }, 0);
  }
  if (a.timer !== null)
    clearTimeout(a.timer);
  a.timer = null;
  if (!state.busy) {
    setText($('apply-status'), '');
    renderApply();
  }
  if (answer.status === '1' && !state.busy)
    goTo('done');
}

function outcomeTimedOut() {
  var a = state.apply;
  a.timer = null;
  a.timedOut = true;
  setText($('apply-status'), '');
  renderApply();
}

var kMarks = {ok : '\u2713', fail : '\u2715', wait : '\u2026', skip : '\u2013'};

function mark(id, kind, detail) {
  var li = $(id);
  li.className = kind;
  li.querySelector('.mark').textContent = kMarks[kind];
  PageText.show(li.querySelector('.detail'), detail || '');
}

function renderApply() {
  var a = state.apply;
  var error = '';
  if (a.sendStatus === null)
    mark('out-address', 'wait', '');
  else if (a.sendStatus === '1')
    mark('out-address', 'ok', M('apply.accepted'));
  else {
    mark('out-address', 'fail',
         a.lastError === null                ? M('apply.refused')
         : PT.discoveryNotFound(a.lastError) ? M('program.deviceNotFound')
                                             : M('apply.refusedCode', {code : a.lastError}));
    error = a.lastError === null ? M('apply.refusedNoCode')
            : PT.discoveryNotFound(a.lastError)
                ? M('apply.cameraGone')
                : M('apply.refusedWhy', {reason : discoveryReason(a.lastError)});
  }
  if (a.sendStatus === '1') {
    mark('out-found', a.found ? 'ok' : 'fail',
         a.found ? M('apply.foundAt', {ip : a.found.ip}) : M('apply.notFound'));
  } else
    mark('out-found', a.sendStatus === null ? 'wait' : 'skip', '');
  if (a.outcome) {
    var ok = a.outcome.status === '1';
    var said = PT.messageKey(a.outcome.message);
    mark('out-wifi', ok ? 'ok' : 'fail', said ? M(said) : a.outcome.message);
    if (!ok) {
      error = deviceErrorText() ||
              (PT.statusKey('write', a.outcome.status)
                   ? statusText('write', a.outcome.status)
                   : M('error.unexpectedMessage', {status : a.outcome.status, message : a.outcome.message}));
    }
  } else if (a.sendStatus === '1') {
    mark('out-wifi', 'wait', '');
    if (a.timedOut)
      error = M('apply.late', {duration : I.duration(kOutcomeTimeoutMs / 1000)});
  } else
    mark('out-wifi', a.sendStatus === null ? 'wait' : 'skip', '');
  $('apply-error').hidden = error === '';
  setText($('apply-error'), error);
  var finished = !state.busy && !a.waitingWifi;
  var failed = finished && error !== '';
  var outcome = a.outcome ? a.outcome.status : null;
  $('apply-back').hidden = !(failed && (a.sendStatus !== '1' || outcome === '-4'));
  $('apply-wifi').hidden = !(failed && (outcome === '-3' || outcome === '-4'));
  $('apply-restart').hidden = !(failed || a.timedOut);
  if (failed || a.timedOut)
    focusStep('apply');
}

// The discovery library's reason for a refused address change, with its code.
function discoveryReason(code) {
  var d = PT.discoveryError(code);
  return d.reasonKey ? M(d.key, {reason : M(d.reasonKey), code : d.code}) : M(d.key, {code : d.code});
}

// ---- 6: done ----

function renderSummary() {
  var s = state.settings;
  var a = state.apply;
  var cam = state.camera;
  var dl = $('summary');
  dl.textContent = '';
  function row(term, value) {
    var dt = document.createElement('dt');
    PageText.show(dt, M(term));
    var dd = document.createElement('dd');
    PageText.show(dd, value);
    dl.appendChild(dt);
    dl.appendChild(dd);
  }
  row('summary.camera', labelOf(cam));
  row('summary.mac', cam.mac);
  if (s.dhcp) {
    row('summary.address', a.found ? M('summary.dhcpNow', {ip : a.found.ip}) : M('summary.dhcp'));
  } else {
    row('summary.address',
        a.found && a.found.ip !== s.ip ? M('summary.reports', {ip : s.ip, found : a.found.ip}) : s.ip);
    row('summary.maskGateway', M('summary.maskGatewayValue', {mask : s.mask, gateway : s.gateway}));
    var dns = [ s.dns1, s.dns2 ].filter(Boolean);
    row('summary.dns', dns.length ? dns : M('summary.none'));
  }
  row('summary.password', M(state.passwordChanged ? 'summary.passwordChanged' : 'summary.passwordUnchanged'));
  var earlier = lastAcceptedWifi();
  var note = $('wifi-note');
  if (state.wifiThisWalk !== null) {
    row('summary.wifi', state.wifiThisWalk === '' ? M('summary.wifiUnnamed') : state.wifiThisWalk);
    setText(note, M('summary.wifiJoins'));
  } else if (earlier !== null) {
    row('summary.wifi', M('summary.wifiNotChosen'));
    setText(note, M('summary.wifiEarlier', {name : earlier}));
  } else {
    row('summary.wifi', M('summary.wifiNone'));
    setText(note, M('summary.wifiEmpty'));
  }
}

function setUpAnother() {
  state.camera = null;
  resetCamera();
  // The last list would be stale: the new search shows what is on the network now.
  state.cameras = [];
  state.searched = false;
  renderCameras();
  goTo('search');
  startSearch();
}

// ---- wiring ----

function onSubmit(formId, fn) {
  $(formId).addEventListener('submit', function(ev) {
    ev.preventDefault();
    if (!state.busy)
      fn();
  });
}

function init() {
  PageText.start();
  onSubmit('step-search', chooseCamera);
  onSubmit('step-login', submitLogin);
  onSubmit('step-wifi', submitWifi);
  onSubmit('step-address', submitAddress);
  onSubmit('step-apply', function() {});
  onSubmit('step-done', setUpAnother);
  $('search-button').addEventListener('click', startSearch);
  $('apply-restart').addEventListener('click', setUpAnother);
  $('wifi-refresh').addEventListener('click', readWifiList);
  $('wifi-skip').addEventListener('click', skipWifi);
  $('login-keep').addEventListener('click', function() { goTo('wifi'); });
  $('close-button').addEventListener('click', function() {
    try {
      bridge().CB_Exit();
    } catch (e) {
      setText($('wifi-note'), describeFailure(e), 'error');
    }
  });
  Array.prototype.forEach.call(
      document.querySelectorAll('button.back'),
      function(b) { b.addEventListener('click', function() { goTo(b.dataset.to); }); });
  $('wifi-list').addEventListener('change', function(ev) {
    if (ev.target.name === 'network')
      chooseNetwork(Number(ev.target.value));
  });
  $('camera-list').addEventListener('change', function() { setText($('camera-error'), ''); });
  $('new-password').addEventListener('input', function() { checkPasswordFields(false); });
  $('new-password-2').addEventListener('input', function() { checkPasswordFields(false); });
  $('wifi-key').addEventListener('input', function() { checkKeyField(false); });
  $('mode-dhcp').addEventListener('change', renderMode);
  $('mode-fixed').addEventListener('change', renderMode);
  ['ip', 'mask', 'gateway', 'dns1', 'dns2'].forEach(function(
      f) { $(f).addEventListener('change', function() { checkAddressFields(f); }); });
  try {
    bridge();
  } catch (e) {
    $('no-bridge').hidden = false;
  }
  renderCameras();
  goTo('search');
}

init();
