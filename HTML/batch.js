// The batch set-up's screens: choose several cameras, one plan for all, the plan as a table, the progress
// and the results. The order of calls is batch_run.js's; the plan's checks are batch_plan.js's. Uses the
// wizard's helpers ($, setText, fieldError, afterPaint, lastAcceptedWifi, setUpAnother).
(function() {
'use strict';

var BP = LaunaraBatchPlan;
var BR = LaunaraBatchRun;

// ---- every text that the batch screens show ----

var kSadpErrors = {
  '1' : 'the discovery library is not running',
  '2' : 'the request was not valid',
  '3' : 'the network could not be used',
  '4' : 'no camera with this MAC address answered',
  '5' : 'the camera did not answer in time',
  '6' : 'the camera refused the password',
  '7' : 'the camera refused these address settings',
  '8' : 'the camera could not save the change',
  '9' : 'the camera\u2019s answer was not understood',
  '10' : 'the camera could not prove that it is genuine',
};

var kText = {
  batchStart : 'Set up several\u2026',
  back : 'Back',
  next : 'Next',
  optional : '(optional)',
  noName : '(no name)',
  chooseTitle : 'Choose the cameras',
  chooseLead :
      'Every camera chosen here gets the same login, new password and Wi-Fi network, and an address ' +
          'of its own. Cameras that share an address are told apart by their MAC address and name.',
  chooseLegend : 'Cameras found',
  chooseAll : 'All cameras',
  cameraDetail : function(c) { return 'Address ' + c.ip + '  \u00b7  MAC ' + c.mac; },
  sharesAddress : function(n) {
    return n === 1 ? 'Shares its address with one other camera listed.'
                   : 'Shares its address with ' + n + ' other cameras listed.';
  },
  chooseNone : 'Choose at least one camera.',
  planTitle : 'One plan for all',
  planLead : function(n) {
    return 'For the ' + n + ' chosen camera' + (n === 1 ? '' : 's') +
           '. No camera is changed before you have seen the plan as a table and started it.';
  },
  loginLegend : 'Login, the same for all cameras',
  user : 'User name',
  password : 'Current password',
  newPassword : 'New password',
  newPassword2 : 'New password again',
  newPasswordHint : 'At most 16 characters; letters beyond A\u2013Z count 2 or more.',
  noUser : 'Enter the user name.',
  wifiLegend : 'Wi-Fi',
  wifiNone : 'No Wi-Fi (cable only)',
  wifiJoin : 'Join one network',
  wifiRead : 'Read the networks the cameras see',
  wifiReadAgain : 'Read the list again',
  wifiReading : 'Asking a camera which networks it sees\u2026',
  wifiReadFirst : 'Read the networks first, then choose one.',
  wifiNoNetworks : 'The camera sees no Wi-Fi network.',
  wifiReadFailed : function(status) {
    return status === '0' ? 'The cameras refused this user name or password.'
                          : 'No chosen camera answered with its list of networks.';
  },
  wifiChooseOne : 'Choose a network, or no Wi-Fi.',
  networks : 'Networks',
  networkNoName : '(network without a name)',
  networkDetail : function(mode, rule) { return 'Security mode ' + mode + '  \u00b7  ' + rule; },
  keyOf : function(
      name) { return name === '' ? 'Key of the network without a name' : 'Key of \u201c' + name + '\u201d'; },
  wifiEarlier : function(name) {
    return 'The program still holds the network \u201c' + name +
           '\u201d accepted earlier and sends it with ' +
           'every address change, so these cameras get it too. To leave them cable only, start the program anew.';
  },
  addressLegend : 'Addresses',
  modeRange : 'Fixed addresses, from a first address upward',
  modeFile : 'Fixed addresses from a CSV file',
  modeDhcp : 'Automatically, from the network (DHCP)',
  firstAddress : 'First address',
  mask : 'Subnet mask',
  gateway : 'Default gateway',
  dns1 : 'DNS server 1',
  dns2 : 'DNS server 2',
  dhcpNote : 'Each camera asks the network for its address, mask, gateway and DNS servers.',
  file : 'Address file (CSV)',
  fileHint :
      'One line per camera: MAC, address, and optionally mask, gateway, DNS 1, DNS 2. An empty field ' +
          'takes the value of the form; DHCP as the address lets that camera ask the network.',
  noFile : 'Choose the address file.',
  fileErrors : 'The file has errors; correct them and choose it again.',
  fileUnreadable : 'The file could not be read.',
  lineError : function(e) { return (e.line ? 'Line ' + e.line + ': ' : '') + kCsvText[e.code](e); },
  rangeExhausted : function(e) {
    return 'From ' + e.value + ' the subnet has only ' + e.got + ' free addresses for ' + e.count +
           ' cameras.';
  },
  review : 'Show the plan',
  reviewTitle : 'Check the plan',
  reviewLead : function(n, user, wifi) {
    return n + ' camera' + (n === 1 ? '' : 's') + ', one after the other: log in as \u201c' + user +
           '\u201d, give a new password (not shown), ' +
           (wifi === null ? 'no Wi-Fi' : 'join \u201c' + wifi + '\u201d (key not shown)') + '.';
  },
  reviewCaption : 'What each camera gets',
  reviewTime : function(seconds) {
    return 'Each camera takes about 6 seconds of searching; the whole batch about ' + duration(seconds) + '.';
  },
  go : function(n) { return 'Set up ' + n + ' camera' + (n === 1 ? '' : 's'); },
  columns : {
    camera : 'Camera',
    mac : 'MAC',
    now : 'Address now',
    address : 'New address',
    current : 'Address',
    mask : 'Mask',
    gateway : 'Gateway',
    dns : 'DNS',
    wifi : 'Wi-Fi',
    step : 'Step',
    message : 'Message',
  },
  dhcp : 'automatic (DHCP)',
  none : 'none',
  runTitle : 'Setting up the cameras',
  doneTitle : 'Batch finished',
  stoppedTitle : 'Batch stopped',
  abortedTitle : 'The batch did not start',
  runCaption : 'Each camera\u2019s step',
  progress : function(done, n, failed, leftMs) {
    return done + ' of ' + n + ' cameras done' + (failed ? ', ' + failed + ' failed' : '') +
           (leftMs > 0 ? '  \u00b7  about ' + duration(leftMs / 1000) + ' left' : '');
  },
  stopping : 'Stopping after this camera\u2026',
  summary : function(done, failed, stopped) {
    return done + ' set up, ' + failed + ' failed' + (stopped ? ', ' + stopped + ' not started' : '') + '.';
  },
  waitingLong : 'The camera\u2019s answer is late. If a message box of the program is open, close it.',
  stop : 'Stop after this camera',
  save : 'Save the results\u2026',
  finish : 'Back to the search',
  steps : {
    waiting : 'waiting',
    address : 'address',
    wifi : 'Wi-Fi',
    password : 'password',
    done : 'done',
    failed : 'failed',
    stopped : 'not started',
  },
  wifiStatus : {
    'not-reached' : 'not reached',
    joined : 'joined',
    none : 'none',
    failed : 'failed',
  },
  ok : 'Set up.',
  problem : function(p) {
    switch (p.code) {
    case 'address-refused':
      return 'Address change refused: ' + (kSadpErrors[p.error] || 'error code ' + p.error) + '.';
    case 'timer':
      return {
        '0' : 'After the address change the camera refused the login; its settings were not written.',
        '-1' : 'The camera was not found again after the address change; its settings were not written.',
        '-3' : 'The Wi-Fi key does not fit the network\u2019s rule; the settings were not written.',
        '-4' : 'The camera refused the settings record (the program showed its error code).',
      }[p.status] ||
             'Settings write: unexpected answer (' + p.status + ': ' + p.message + ').';
    case 'password':
      return {
        '0' : 'The camera refused the user name or password; the password is unchanged.',
        '-1' : 'The camera did not answer at its new address; the password is unchanged.',
        '-3' : 'The new password is longer than the camera keeps; the password is unchanged.',
        '-4' : 'The camera did not take the new password (no account with this user name, or a refused ' +
                   'write).',
      }[p.status] ||
             (p.status === null ? 'Password change: no answer from the program.'
                                : 'Password change: unexpected answer (' + p.status + ').');
    case 'not-found-again':
      return 'The camera was not found again after the address change.';
    case 'address-shared':
      return 'The new address ' + p.address + ' is also that of ' + cameraText(p.other) +
             ', so the password was not changed.';
    case 'no-answer':
      return 'The program gave no answer.';
    case 'store':
      return 'The program did not take the login details (status ' + p.status + ').';
    case 'exception':
      return 'The program could not carry out the request (' + p.text + ').';
    case 'wifi-not-seen':
      return 'The cameras no longer see the network \u201c' + p.name + '\u201d. Nothing was changed.';
    case 'wifi-refused':
      return 'The program did not accept the network and key (status ' + p.status + '). Nothing was changed.';
    case 'wifi-list':
      return kText.wifiReadFailed(p.status) + ' Nothing was changed.';
    default:
      return p.code;
    }
  },
};

var kCsvText = {
  'csv-quote' : function() { return 'a quote is not closed.'; },
  'csv-columns' : function(
      e) { return e.value + ' fields; 2 to 6 are expected (MAC, address, mask, gateway, DNS 1, DNS 2).'; },
  'csv-mac' : function(e) { return '\u201c' + e.value + '\u201d is not a MAC address.'; },
  'csv-not-listed' : function(e) { return 'no camera with MAC ' + e.value + ' was found in the search.'; },
  'csv-not-chosen' : function(e) { return 'the camera with MAC ' + e.value + ' is not chosen.'; },
  'csv-duplicate-mac' : function(
      e) { return 'MAC ' + e.value + ' is given on line ' + e.other + ' already.'; },
  'csv-duplicate-address' : function(
      e) { return 'address ' + e.value + ' is given on line ' + e.other + ' already.'; },
  'csv-address-in-use' : function(
      e) { return 'address ' + e.value + ' is that of ' + cameraText(e.camera) + '.'; },
  'csv-bad-ip' : function(e) { return '\u201c' + e.value + '\u201d is not a usable camera address.'; },
  'csv-bad-mask' : function(e) { return '\u201c' + e.value + '\u201d is not a subnet mask.'; },
  'csv-bad-gateway' : function(e) { return 'gateway \u201c' + e.value + '\u201d is not a dotted address.'; },
  'csv-bad-dns1' : function(e) { return 'DNS 1 \u201c' + e.value + '\u201d is not a dotted address.'; },
  'csv-bad-dns2' : function(e) { return 'DNS 2 \u201c' + e.value + '\u201d is not a dotted address.'; },
  'csv-missing' : function(
      e) { return 'the file has no line for the chosen camera with MAC ' + e.value + '.'; },
};

function text(key) {
  var t = kText[key];
  return typeof t === 'function' ? t.apply(null, Array.prototype.slice.call(arguments, 1)) : t;
}

function duration(seconds) {
  var s = Math.max(1, Math.round(seconds));
  return s < 90 ? s + ' s' : Math.round(s / 60) + ' min';
}

function cameraText(c) {
  return (c.label.trim() === '' ? kText.noName : '\u201c' + c.label + '\u201d') + ' (' + c.mac + ')';
}

// ---- state ----

var kScreens = [ 'batch-choose', 'batch-plan', 'batch-review', 'batch-run' ];
var kEstimatePerCameraMs = 6500;
var kLateAnswerMs = 30000;
var kFields = [ 'ip', 'mask', 'gateway', 'dns1', 'dns2' ];

var b = {
  listed : [], // the cameras of the last search
  chosen : [], // MACs, in list order
  networks : null,
  network : null, // index into networks
  fileText : null,
  plan : null,
  run : null,
  capture : null, // answers of the plan's own calls
  lateTimer : null,
};

function show(id) {
  kScreens.forEach(function(s) { $(s).hidden = s !== id; });
  if (id) {
    Array.prototype.forEach.call(document.querySelectorAll('form.step:not(.batch)'),
                                 function(f) { f.hidden = true; });
  }
  $('steps').hidden = !!id;
  var form = id ? $(id) : null;
  if (form) {
    var target = form.querySelector(
        'input:not([disabled]):not([type=radio]):not([type=checkbox]), .actions .primary:not([hidden])');
    if (target)
      target.focus();
  }
}

// The program's answers go to the batch while it runs, and to the plan's own calls; else to the wizard.
var kPageFunctions = [
  'CB_ResultSearchIPCam', 'CB_ResultNetworkCardInfo', 'CB_ResultSendIPLastError', 'CB_ResultSendIPAddress',
  'CB_ResultSetAuthorInfo', 'CB_ResultGetWirelessInfoList', 'CB_ResultAddCameraToWifi'
];

function routePageCalls() {
  kPageFunctions.forEach(function(name) {
    var single = window[name];
    window[name] = function() {
      if (b.run && b.run.pageCall(name, arguments))
        return;
      if (b.capture) {
        b.capture[name] = Array.prototype.map.call(arguments, String);
        return;
      }
      return single.apply(this, arguments);
    };
  });
}

// ---- choose ----

function enter() {
  b.listed = state.cameras.slice();
  if (b.chosen.length === 0 || b.chosen.some(function(m) { return !findCamera(m); }))
    b.chosen = [];
  renderChoose();
  show('batch-choose');
}

function findCamera(mac) {
  return b.listed.filter(function(c) { return c.mac === mac; })[0] || null;
}

function renderChoose() {
  var list = $('batch-cameras');
  list.textContent = '';
  b.listed.forEach(function(cam, i) {
    var row = document.createElement('label');
    row.className = 'choice';
    var box = document.createElement('input');
    box.type = 'checkbox';
    box.id = 'batch-cam-' + i;
    box.value = cam.mac;
    box.checked = b.chosen.indexOf(cam.mac) >= 0;
    row.appendChild(box);
    var span = document.createElement('span');
    span.className = 'choice-text';
    addSpan(span, 'title', cam.label.trim() === '' ? kText.noName : cam.label);
    addSpan(span, 'detail', kText.cameraDetail(cam));
    var others = b.listed.filter(function(o) { return o.ip === cam.ip; }).length - 1;
    if (others > 0)
      addSpan(span, 'warning', kText.sharesAddress(others));
    row.appendChild(span);
    list.appendChild(row);
  });
  syncAll();
}

function readChosen() {
  b.chosen = [];
  Array.prototype.forEach.call($('batch-cameras').querySelectorAll('input'), function(box) {
    if (box.checked)
      b.chosen.push(box.value);
  });
}

function syncAll() {
  var boxes = $('batch-cameras').querySelectorAll('input');
  var checked = $('batch-cameras').querySelectorAll('input:checked').length;
  $('batch-all').checked = boxes.length > 0 && checked === boxes.length;
  $('batch-all').indeterminate = checked > 0 && checked < boxes.length;
}

function chooseNext() {
  readChosen();
  if (b.chosen.length === 0)
    return setText($('batch-choose-error'), kText.chooseNone, 'error');
  setText($('batch-choose-error'), '');
  enterPlan();
}

function chosenCameras() { return b.chosen.map(findCamera); }

// ---- plan ----

function enterPlan() {
  $('batch-plan-lead').textContent = kText.planLead(b.chosen.length);
  if ($('batch-user').value === '' && $('user').value !== '')
    $('batch-user').value = $('user').value;
  if ($('batch-mask').value === '') {
    var first = chosenCameras()[0];
    $('batch-mask').value = first.mask || '255.255.255.0';
    $('batch-gateway').value = first.gateway || '';
  }
  renderWifiPart();
  renderModePart();
  show('batch-plan');
}

function wifiWanted() { return $('batch-wifi-join').checked; }

function renderWifiPart() {
  var join = wifiWanted();
  $('batch-wifi-part').hidden = !join;
  var earlier = lastAcceptedWifi();
  $('batch-wifi-earlier').hidden = join || earlier === null;
  $('batch-wifi-earlier').textContent = earlier === null ? '' : kText.wifiEarlier(earlier);
  $('batch-wifi-read').textContent = b.networks ? kText.wifiReadAgain : kText.wifiRead;
  var list = $('batch-wifi-list');
  list.textContent = '';
  (b.networks || []).forEach(function(net, i) {
    var t = addChoice(list, 'choice compact', 'batch-network', i, b.network === i);
    addSpan(t, 'title', net.name === '' ? kText.networkNoName : net.name);
    addSpan(t, 'detail', kText.networkDetail(net.mode, P.describeKeyRule(ruleOf(i))));
  });
  renderKey();
}

function ruleOf(i) { return P.keyRuleForName(b.networks, b.networks[i].name); }

function renderKey() {
  var chosen = b.networks && b.network !== null;
  $('batch-key-field').hidden = !chosen;
  if (chosen) {
    $('batch-key-label').textContent = kText.keyOf(b.networks[b.network].name);
    $('batch-key-rule').textContent = P.describeKeyRule(ruleOf(b.network));
  }
}

// The network list of the first chosen camera that lets us in; the login is kept for that call only.
function readNetworks() {
  var user = $('batch-user').value;
  fieldError('batch-user', user === '' ? kText.noUser : '');
  if (user === '')
    return $('batch-user').focus();
  setText($('batch-wifi-error'), '');
  setText($('batch-wifi-status'), kText.wifiReading, 'busy');
  setBusy(true);
  afterPaint(function() {
    var result = null;
    try {
      var ext = bridge();
      b.capture = {};
      ext.CB_SetAuthorInfo(BR.kNoCamera, user, $('batch-password').value, '', '');
      var tried = {};
      chosenCameras().some(function(cam) {
        if (tried[cam.ip])
          return false;
        tried[cam.ip] = true;
        b.capture.CB_ResultGetWirelessInfoList = null;
        ext.CB_GetWirelessInfoList(cam.ip);
        result = b.capture.CB_ResultGetWirelessInfoList;
        return result && result[0] === '1';
      });
    } catch (e) {
      result = null;
    }
    b.capture = null;
    setBusy(false);
    if (result && result[0] === '1') {
      b.networks = P.parseWirelessList(result[1]).networks;
      b.network = null;
      setText($('batch-wifi-status'), b.networks.length ? '' : kText.wifiNoNetworks);
    } else {
      setText($('batch-wifi-status'), kText.wifiReadFailed(result ? result[0] : null), 'error');
    }
    renderWifiPart();
    var first = $('batch-wifi-list').querySelector('input');
    (first || $('batch-wifi-read')).focus();
  });
}

function modeOf() {
  return $('batch-mode-dhcp').checked ? 'dhcp' : $('batch-mode-file').checked ? 'file' : 'range';
}

function renderModePart() {
  var mode = modeOf();
  $('batch-file-part').hidden = mode !== 'file';
  $('batch-address-fields').hidden = mode === 'dhcp';
  $('batch-ip').closest('.field').hidden = mode !== 'range';
  $('batch-dhcp-note').hidden = mode !== 'dhcp';
}

function defaults() {
  return {
    mask : $('batch-mask').value.trim(),
    gateway : $('batch-gateway').value.trim(),
    dns1 : $('batch-dns1').value.trim(),
    dns2 : $('batch-dns2').value.trim()
  };
}

function parsedFile() {
  return b.fileText === null ? null : BP.parseAddressFile(b.fileText, b.listed, b.chosen, defaults());
}

function renderFileErrors(file) {
  var list = $('batch-file-errors');
  list.textContent = '';
  (file ? file.errors : []).forEach(function(e) {
    var li = document.createElement('li');
    li.textContent = kText.lineError(e);
    list.appendChild(li);
  });
}

function readFile() {
  var f = $('batch-file').files[0];
  b.fileText = null;
  renderFileErrors(null);
  setText($('batch-file-error'), '');
  if (!f)
    return;
  var reader = new FileReader();
  reader.onload = function() {
    b.fileText = String(reader.result);
    var file = parsedFile();
    renderFileErrors(file);
    setText($('batch-file-error'), file.errors.length ? kText.fileErrors : '', 'error');
  };
  reader.onerror = function() { setText($('batch-file-error'), kText.fileUnreadable, 'error'); };
  reader.readAsText(f);
}

var kPlanFields = [
  'batch-user', 'batch-new-password', 'batch-new-password-2', 'batch-wifi-key', 'batch-ip', 'batch-mask',
  'batch-gateway', 'batch-dns1', 'batch-dns2'
];

function submitPlan() {
  var wifi = null;
  if (wifiWanted()) {
    var has = b.networks && b.network !== null;
    wifi = {
      name : has ? b.networks[b.network].name : null,
      key : $('batch-wifi-key').value,
      rule : has ? ruleOf(b.network) : null
    };
  }
  var file = modeOf() === 'file' ? parsedFile() : null;
  var plan = {
    cameras : chosenCameras(),
    listed : b.listed,
    user : $('batch-user').value,
    password : $('batch-password').value,
    newPassword : $('batch-new-password').value,
    newPassword2 : $('batch-new-password-2').value,
    wifi : wifi,
    mode : modeOf(),
    range : {
      ip : $('batch-ip').value.trim(),
      mask : $('batch-mask').value.trim(),
      gateway : $('batch-gateway').value.trim(),
      dns1 : $('batch-dns1').value.trim(),
      dns2 : $('batch-dns2').value.trim()
    },
    file : file,
  };
  var checked = BP.checkPlan(plan);
  kPlanFields.forEach(function(id) { fieldError(id, ''); });
  setText($('batch-wifi-error'), '');
  setText($('batch-file-error'), '');
  setText($('batch-plan-error'), '');
  renderFileErrors(file);
  checked.errors.forEach(function(e) {
    var words =
        e.text || (e.code === 'no-user'           ? kText.noUser
                   : e.code === 'range-exhausted' ? kText.rangeExhausted(e)
                   : e.code === 'no-network'      ? (b.networks ? kText.wifiChooseOne : kText.wifiReadFirst)
                   : e.code === 'no-file'         ? kText.noFile
                   : e.code === 'file-errors'     ? kText.fileErrors
                                                  : e.code);
    if (e.field === 'wifi')
      setText($('batch-wifi-error'), words, 'error');
    else if (e.field === 'file')
      setText($('batch-file-error'), words, 'error');
    else if (e.field === 'cameras' || e.field === 'mode')
      setText($('batch-plan-error'), words, 'error');
    else
      fieldError('batch-' + e.field, words);
  });
  if (checked.errors.length) {
    var bad = $('batch-plan').querySelector('[aria-invalid=true]') ||
              $('batch-plan').querySelector('.field-error:not(:empty)');
    if (bad && bad.focus)
      bad.focus();
    return;
  }
  b.plan = {
    cameras : plan.cameras,
    targets : checked.targets,
    user : plan.user,
    password : plan.password,
    newPassword : plan.newPassword,
    wifi : wifi && { name: wifi.name, key: wifi.key }
  };
  enterReview();
}

// ---- review ----

function headRow(table, keys) {
  var tr = table.querySelector('thead tr');
  tr.textContent = '';
  keys.forEach(function(k) {
    var th = document.createElement('th');
    th.scope = 'col';
    th.textContent = kText.columns[k];
    tr.appendChild(th);
  });
}

function bodyRow(tbody, cells) {
  var tr = document.createElement('tr');
  cells.forEach(function(c, i) {
    var td = document.createElement(i === 0 ? 'th' : 'td');
    if (i === 0)
      td.scope = 'row';
    td.textContent = c;
    tr.appendChild(td);
  });
  tbody.appendChild(tr);
  return tr;
}

function enterReview() {
  var p = b.plan;
  var table = $('batch-plan-table');
  // Columns that are empty for every camera are left out; the network is the same for all and named above.
  var has = function(f) { return p.targets.some(function(t) { return !t.dhcp && t[f] !== ''; }); };
  var dns = has('dns1') || has('dns2');
  var keys = [ 'camera', 'mac', 'now', 'address' ];
  if (has('mask'))
    keys.push('mask');
  if (has('gateway'))
    keys.push('gateway');
  if (dns)
    keys.push('dns');
  headRow(table, keys);
  var tbody = table.querySelector('tbody');
  tbody.textContent = '';
  var wifiName = p.wifi ? (p.wifi.name === '' ? kText.networkNoName : p.wifi.name) : kText.none;
  p.cameras.forEach(function(cam, i) {
    var t = p.targets[i];
    var cells = {
      camera : cam.label.trim() === '' ? kText.noName : cam.label,
      mac : cam.mac,
      now : cam.ip,
      address : t.dhcp ? kText.dhcp : t.ip,
      mask : t.dhcp ? '' : t.mask,
      gateway : t.dhcp ? '' : t.gateway,
      dns : t.dhcp ? '' : [ t.dns1, t.dns2 ].filter(Boolean).join(', '),
    };
    bodyRow(tbody, keys.map(function(k) { return cells[k]; }));
  });
  $('batch-review-lead').textContent = kText.reviewLead(p.cameras.length, p.user, p.wifi ? wifiName : null);
  var earlier = lastAcceptedWifi();
  $('batch-review-note').textContent = kText.reviewTime(p.cameras.length * kEstimatePerCameraMs / 1000) +
                                       (!p.wifi && earlier !== null ? ' ' + kText.wifiEarlier(earlier) : '');
  $('batch-go').textContent = kText.go(p.cameras.length);
  show('batch-review');
}

// ---- run ----

function startRun() {
  var p = b.plan;
  $('batch-run-title').textContent = kText.runTitle;
  $('batch-run-error').hidden = true;
  $('batch-stop').hidden = false;
  $('batch-stop').disabled = false;
  $('batch-save').hidden = true;
  $('batch-finish').hidden = true;
  headRow($('batch-run-table'), [ 'camera', 'mac', 'current', 'step', 'wifi', 'message' ]);
  b.run = BR.createBatch({
    ext : bridge,
    cameras : p.cameras,
    targets : p.targets,
    login : {user : p.user, password : p.password, newPassword : p.newPassword},
    wifi : p.wifi,
    paint : afterPaint,
    defer : function(fn) { setTimeout(fn, 0); },
    now : function() { return Date.now(); },
    onChange : renderRun,
    onWifiAccepted : function(name) { lastAcceptedWifi(name); },
  });
  // The plan's secrets are not kept beyond the batch that uses them.
  ['batch-password', 'batch-new-password', 'batch-new-password-2', 'batch-wifi-key'].forEach(function(
      id) { $(id).value = ''; });
  show('batch-run');
  b.lateTimer = setInterval(checkLate, 1000);
  b.run.start();
}

function messageOf(row) {
  if (row.problems.length)
    return row.problems.map(kText.problem).join(' ');
  return row.step === 'done' ? kText.ok : '';
}

function renderRun(run) {
  var tbody = $('batch-run-table').querySelector('tbody');
  tbody.textContent = '';
  run.rows.forEach(function(r, i) {
    var tr = bodyRow(tbody, [
      r.label.trim() === '' ? kText.noName : r.label, r.mac, r.address || r.from, kText.steps[r.step],
      r.wifi === 'not-reached' && r.step !== 'failed' ? '' : kText.wifiStatus[r.wifi], messageOf(r)
    ]);
    tr.className = 'step-' + r.step;
    tr.lastChild.className = 'wrap';
    tr.id = 'batch-row-' + i;
    if (i === run.current)
      tr.setAttribute('aria-current', 'true');
  });
  var n = run.rows.length;
  var finished = run.doneCount() + run.failedCount();
  var remaining = run.rows.filter(function(r) { return r.ended === null && r.step !== 'stopped'; }).length;
  $('batch-progress').max = n;
  $('batch-progress').value = finished;
  if (run.phase === 'done' || run.phase === 'aborted')
    return finishRun(run);
  setText($('batch-progress-text'),
          run.stopRequested ? kText.stopping
                            : kText.progress(run.doneCount(), n, run.failedCount(),
                                             BP.timeLeft(run.durations(), remaining, kEstimatePerCameraMs)),
          'busy');
  $('batch-stop').disabled = run.stopRequested;
}

function checkLate() {
  var run = b.run;
  if (!run || run.current < 0)
    return;
  var row = run.rows[run.current];
  var late = row.step === 'wifi' && row.started !== null && Date.now() - row.started > kLateAnswerMs;
  $('batch-run-error').hidden = !late;
  if (late)
    $('batch-run-error').textContent = kText.waitingLong;
}

function finishRun(run) {
  clearInterval(b.lateTimer);
  var stopped = run.rows.filter(function(r) { return r.step === 'stopped'; }).length;
  if (run.phase === 'aborted') {
    $('batch-run-title').textContent = kText.abortedTitle;
    $('batch-run-error').hidden = false;
    $('batch-run-error').textContent = kText.problem(run.abort);
    setText($('batch-progress-text'), '');
  } else {
    $('batch-run-title').textContent = stopped ? kText.stoppedTitle : kText.doneTitle;
    $('batch-run-error').hidden = true;
    setText($('batch-progress-text'), kText.summary(run.doneCount(), run.failedCount(), stopped),
            run.failedCount() ? 'error' : 'ok');
  }
  $('batch-stop').hidden = true;
  $('batch-save').hidden = run.phase === 'aborted';
  $('batch-finish').hidden = false;
  ($('batch-save').hidden ? $('batch-finish') : $('batch-save')).focus();
}

// The results as a CSV file, through the program's save chooser: MAC, label, address, whether the password
// changed, the Wi-Fi status and the message. No password or key is in it.
function saveResults() {
  var rows = b.run.rows.map(function(r) {
    return {
      mac : r.mac,
      label : r.label,
      address : r.address || r.from,
      passwordChanged : r.passwordChanged,
      wifi : kText.wifiStatus[r.wifi],
      message : messageOf(r) || kText.steps[r.step]
    };
  });
  var blob = new Blob([ BP.resultsCsv(rows) ], {type : 'text/csv'});
  var a = document.createElement('a');
  a.href = URL.createObjectURL(blob);
  a.download = 'launara-batch-' + new Date().toISOString().slice(0, 10) + '.csv';
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(function() { URL.revokeObjectURL(a.href); }, 60000);
}

function leave() {
  b.run = null;
  b.networks = null;
  b.network = null;
  show(null);
  setUpAnother(); // the list is stale: the cameras have new addresses
}

// ---- wiring ----

function init() {
  Array.prototype.forEach.call(document.querySelectorAll('[data-text]'),
                               function(el) { el.textContent = text(el.dataset.text); });
  routePageCalls();
  $('batch-start').addEventListener('click', function() {
    if (!state.busy)
      enter();
  });
  $('batch-all').addEventListener('change', function() {
    var on = $('batch-all').checked;
    Array.prototype.forEach.call($('batch-cameras').querySelectorAll('input'),
                                 function(box) { box.checked = on; });
    syncAll();
  });
  $('batch-cameras').addEventListener('change', function() {
    syncAll();
    setText($('batch-choose-error'), '');
  });
  function submit(id, fn) {
    $(id).addEventListener('submit', function(ev) {
      ev.preventDefault();
      if (!state.busy)
        fn();
    });
  }
  submit('batch-choose', chooseNext);
  submit('batch-plan', submitPlan);
  submit('batch-review', startRun);
  submit('batch-run', function() {
    if (b.run && (b.run.phase === 'done' || b.run.phase === 'aborted'))
      leave();
  });
  $('batch-choose-back').addEventListener('click', function() {
    show(null);
    goTo('search');
  });
  $('batch-plan-back').addEventListener('click', function() {
    renderChoose();
    show('batch-choose');
  });
  $('batch-review-back').addEventListener('click', function() { show('batch-plan'); });
  $('batch-stop').addEventListener('click', function() { b.run && b.run.stop(); });
  $('batch-save').addEventListener('click', saveResults);
  $('batch-wifi-none').addEventListener('change', renderWifiPart);
  $('batch-wifi-join').addEventListener('change', renderWifiPart);
  $('batch-wifi-read').addEventListener('click', function() {
    if (!state.busy)
      readNetworks();
  });
  $('batch-wifi-list').addEventListener('change', function(ev) {
    b.network = Number(ev.target.value);
    $('batch-wifi-key').value = '';
    fieldError('batch-wifi-key', '');
    setText($('batch-wifi-error'), '');
    renderKey();
  });
  $('batch-wifi-key').addEventListener('input', function() {
    if (b.network !== null)
      fieldError('batch-wifi-key', P.checkKey(ruleOf(b.network), $('batch-wifi-key').value));
  });
  ['batch-mode-range', 'batch-mode-file', 'batch-mode-dhcp'].forEach(function(
      id) { $(id).addEventListener('change', renderModePart); });
  $('batch-file').addEventListener('change', readFile);
}

init();
})();
