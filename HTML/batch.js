// The batch set-up's screens: choose several cameras, one plan for all, the plan as a table, the progress
// and the results. The order of calls is batch_run.js's; the plan's checks are batch_plan.js's. Uses the
// wizard's helpers ($, setText, fieldError, afterPaint, labelOf, sentences, onSubmit, lastAcceptedWifi,
// setUpAnother).
(function() {
'use strict';

var BP = LaunaraBatchPlan;
var BR = LaunaraBatchRun;

// ---- every text that the batch screens show, as messages of the catalogs ----

var I = LaunaraI18n;
var PT = LaunaraProgramTexts;
var M = I.message;

var kWriteProblems = {
  '0' : 'batch.problem.writeLoginRefused',
  '-1' : 'batch.problem.writeNotFound',
  '-3' : 'batch.problem.writeKeyRule',
  '-4' : 'batch.problem.writeRefused',
};

var kPasswordProblems = {
  '0' : 'batch.problem.passwordRefused',
  '-1' : 'batch.problem.passwordNoAnswer',
  '-3' : 'batch.problem.passwordTooLong',
  '-4' : 'batch.problem.passwordNotTaken',
  '-5' : 'batch.problem.passwordBusy',
};

var kWifiStatus = {
  'not-reached' : 'batch.wifi.notReached',
  joined : 'batch.wifi.joined',
  none : 'batch.wifi.none',
  failed : 'batch.wifi.failed',
};

function own(table, key) { return Object.prototype.hasOwnProperty.call(table, key); }

var cameraText = BP.cameraText;
var lineError = BP.lineError;

function wifiReadFailed(status, nothingChanged) {
  if (status === '0')
    return M(nothingChanged ? 'batch.problem.wifiLoginRefused' : 'batch.wifiLoginRefused');
  if (status === '-5')
    return M('wifi.busy');
  return M(nothingChanged ? 'batch.problem.wifiNoList' : 'batch.wifiNoList');
}

function problem(p) {
  switch (p.code) {
  case 'address-refused':
    if (PT.discoveryNotFound(p.error))
      return M('batch.problem.cameraGone');
    var d = PT.discoveryError(p.error);
    return M('batch.problem.addressRefused',
             {reason : d.reasonKey ? M(d.reasonKey) : M(d.key, {code : d.code})});
  case 'timer':
    return own(kWriteProblems, p.status)
               ? M(kWriteProblems[p.status])
               : M('batch.problem.writeUnexpected', {status : p.status, message : p.message});
  case 'password':
    if (p.status === null)
      return M('batch.problem.passwordSilent');
    var reason = PT.deviceError(p.device);
    if (reason)
      return M('batch.problem.passwordWhy', {reason : M(reason.key, reason.params)});
    return own(kPasswordProblems, p.status) ? M(kPasswordProblems[p.status])
                                            : M('batch.problem.passwordUnexpected', {status : p.status});
  case 'plain-no-consent':
    return M('batch.problem.plainNoConsent');
  case 'not-found-again':
    return M('batch.problem.notFoundAgain');
  case 'address-shared':
    return M('batch.problem.addressShared', {address : p.address, camera : cameraText(p.other)});
  case 'no-answer':
    return M('batch.problem.noAnswer');
  case 'store':
    return M('batch.problem.store', {status : p.status});
  case 'exception':
    return M('error.failed', {detail : p.text});
  case 'wifi-not-seen':
    return M('batch.problem.wifiNotSeen', {name : p.name});
  case 'wifi-refused':
    return M('batch.problem.wifiRefused', {status : p.status});
  case 'wifi-list':
    return wifiReadFailed(p.status, true);
  default:
    return p.code;
  }
}

// ---- state ----

var kScreens = [ 'batch-choose', 'batch-plan', 'batch-review', 'batch-run' ];
// Each blocking step is shown first: two animation frames, then the pause before the call.
var kEstimatePerCameraMs = BP.cameraEstimateMs(kSearchSeconds * 1000, kPresentMs + 2 * 17);
var kLateAnswerMs = 30000;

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
  'CB_ResultSetAuthorInfo', 'CB_ResultGetWirelessInfoList', 'CB_ResultAddCameraToWifi',
  'CB_ResultLastDeviceError', 'CB_ResultAllowUnencryptedSecrets'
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
    addSpan(span, 'title', labelOf(cam));
    addSpan(span, 'detail', M('camera.detail', {ip : cam.ip, mac : cam.mac}));
    addSpan(span, isPlain(cam) ? 'warning' : 'detail', M(PT.channelKey(channelOf(cam))));
    var others = b.listed.filter(function(o) { return o.ip === cam.ip; }).length - 1;
    if (others > 0)
      addSpan(span, 'warning',
              M(channelOf(cam).onvif ? 'batch.onvifSharesAddress' : 'batch.sharesAddress', {count : others}));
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
    return setText($('batch-choose-error'), M('batch.chooseNone'), 'error');
  setText($('batch-choose-error'), '');
  enterPlan();
}

function chosenCameras() { return b.chosen.map(findCamera); }

// ---- plan ----

function enterPlan() {
  setText($('batch-plan-lead'), M('batch.planLead', {count : b.chosen.length}));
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
  setText($('batch-wifi-earlier'), earlier === null ? '' : M('batch.wifiEarlier', {name : earlier}));
  setText($('batch-wifi-read'), M(b.networks ? 'wifi.refresh' : 'batch.wifiRead'));
  var list = $('batch-wifi-list');
  list.textContent = '';
  (b.networks || []).forEach(function(net, i) {
    var t = addChoice(list, 'choice compact', 'batch-network', i, b.network === i);
    addSpan(t, 'title', net.name === '' ? M('wifi.noName') : net.name);
    addSpan(t, 'detail', networkDetail(net, ruleOf(i)));
  });
  renderKey();
}

function ruleOf(i) { return P.keyRuleForName(b.networks, b.networks[i].name); }

function renderKey() {
  var chosen = b.networks && b.network !== null;
  $('batch-key-field').hidden = !chosen;
  if (chosen) {
    var name = b.networks[b.network].name;
    setText($('batch-key-label'), name === '' ? M('wifi.keyOfUnnamed') : M('wifi.keyOf', {name : name}));
    setText($('batch-key-rule'), P.describeKeyRule(ruleOf(b.network)));
  }
}

// The network list of the first chosen camera that lets us in; the login is kept for that call only.
function readNetworks() {
  var user = $('batch-user').value;
  fieldError('batch-user', user === '' ? M('login.noUser') : '');
  if (user === '')
    return $('batch-user').focus();
  setText($('batch-wifi-error'), '');
  setText($('batch-wifi-status'), M('batch.wifiReading'), 'busy');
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
      setText($('batch-wifi-status'), b.networks.length ? '' : M('batch.wifiNoNetworks'));
    } else {
      setText($('batch-wifi-status'), wifiReadFailed(result ? result[0] : null, false), 'error');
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
  return b.fileText === null
             ? null
             : BP.parseAddressFile(b.fileText, b.listed, b.chosen, defaults(), state.localAddresses);
}

function renderFileErrors(file) {
  var list = $('batch-file-errors');
  list.textContent = '';
  (file ? file.errors : []).forEach(function(e) {
    var li = document.createElement('li');
    setText(li, lineError(e));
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
  if (BP.planFileProblem(f))
    return setText($('batch-file-error'), M('batch.fileTooLarge', {max : '1 MB'}), 'error');
  var reader = new FileReader();
  reader.onload = function() {
    b.fileText = String(reader.result);
    var file = parsedFile();
    renderFileErrors(file);
    setText($('batch-file-error'), file.errors.length ? M('batch.fileErrors') : '', 'error');
  };
  reader.onerror = function() { setText($('batch-file-error'), M('batch.fileUnreadable'), 'error'); };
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
    own : state.localAddresses,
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
    var words = e.text ||
                (e.code === 'no-user' ? M('login.noUser')
                 : e.code === 'range-exhausted'
                     ? M('batch.rangeExhausted',
                         {value : e.value, got : e.got, cameras : M('batch.cameraCount', {count : e.count})})
                 : e.code === 'no-network'  ? M(b.networks ? 'batch.wifiChooseOne' : 'batch.wifiReadFirst')
                 : e.code === 'no-file'     ? M('batch.noFile')
                 : e.code === 'file-errors' ? M('batch.fileErrors')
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
    setText(th, M('batch.column.' + k));
    tr.appendChild(th);
  });
}

// A camera's name in its row: it wraps between words only, never at a hyphen inside one ("LQ-5810A-2"),
// and a word wider than the column may be is cut short, its whole name in the cell's title.
function nameCell(th, name) {
  if (typeof name !== 'string')
    return setText(th, name);
  th.textContent = '';
  th.title = name;
  name.split(/(\s+)/).forEach(function(part) {
    if (part === '')
      return;
    if (/^\s+$/.test(part))
      return th.appendChild(document.createTextNode(part));
    var word = document.createElement('span');
    word.className = 'word';
    word.textContent = part;
    th.appendChild(word);
  });
}

function bodyRow(tbody, cells) {
  var tr = document.createElement('tr');
  cells.forEach(function(c, i) {
    var td = document.createElement(i === 0 ? 'th' : 'td');
    if (i === 0) {
      td.scope = 'row';
      nameCell(td, c);
    } else
      setText(td, c);
    tr.appendChild(td);
  });
  tbody.appendChild(tr);
  return tr;
}

function enterReview() {
  var p = b.plan;
  var table = $('batch-plan-table');
  // Columns that are empty for every camera are left out, and those that are the same for every camera with
  // a fixed address are named once below the table, so that the table fits the window; the network is the
  // same for all and named above.
  var fixed = p.targets.filter(function(t) { return !t.dhcp; });
  var valueOf = {
    mask : function(t) { return t.mask; },
    gateway : function(t) { return t.gateway; },
    dns : function(t) {
      return [ t.dns1, t.dns2 ].filter(Boolean).join(' ');
    },
  };
  var keys = [ 'camera', 'mac', 'now', 'address' ];
  var anyOnvif = p.cameras.some(function(cam) { return channelOf(cam).onvif; });
  if (anyOnvif)
    keys.push('channel');
  var same = [];
  ['mask', 'gateway', 'dns'].forEach(function(k) {
    var values = fixed.map(valueOf[k]);
    if (values.every(function(v) { return v === ''; }))
      return;
    if (fixed.length > 1 && values.every(function(v) { return v === values[0]; })) {
      var t = fixed[0];
      same.push(M('batch.same.' + k,
                  {value : k === 'dns' ? [ t.dns1, t.dns2 ].filter(Boolean).join(' / ') : values[0]}));
    } else
      keys.push(k);
  });
  headRow(table, keys);
  var tbody = table.querySelector('tbody');
  tbody.textContent = '';
  var wifiName = p.wifi ? (p.wifi.name === '' ? M('wifi.noName') : p.wifi.name) : M('summary.none');
  p.cameras.forEach(function(cam, i) {
    var t = p.targets[i];
    var cells = {
      camera : labelOf(cam),
      mac : cam.mac,
      now : cam.ip,
      address : t.dhcp ? M('summary.dhcp') : t.ip,
      channel : M(channelOf(cam).encrypted ? 'batch.channel.encrypted' : 'batch.channel.plain'),
      mask : t.dhcp ? '' : t.mask,
      gateway : t.dhcp ? '' : t.gateway,
      dns : t.dhcp ? '' : [ t.dns1, t.dns2 ].filter(Boolean),
    };
    var tr = bodyRow(tbody, keys.map(function(k) { return cells[k]; }));
    if (keys.indexOf('dns') >= 0)
      tr.children[keys.indexOf('dns')].className = 'wrap';
  });
  setText($('batch-review-lead'),
          p.wifi ? M('batch.reviewLeadWifi', {count : p.cameras.length, user : p.user, network : wifiName})
                 : M('batch.reviewLeadNoWifi', {count : p.cameras.length, user : p.user}));
  var earlier = lastAcceptedWifi();
  var time = M('batch.reviewTime', {
    each : I.duration(kSearchSeconds),
    duration : I.duration(p.cameras.length * kEstimatePerCameraMs / 1000),
  });
  var notes = same.length ? [ M('batch.sameForAll', {values : same}), time ] : [ time ];
  if (!p.wifi && earlier !== null)
    notes.push(M('batch.wifiEarlier', {name : earlier}));
  setText($('batch-review-note'), sentences(notes));
  setText($('batch-go'), M('batch.go', {count : p.cameras.length}));
  var plain = p.cameras.filter(isPlain);
  $('batch-plain').hidden = plain.length === 0;
  $('batch-consent').checked = false;
  if (plain.length) {
    setText($('batch-plain-warning'),
            M('batch.plainWarning', {count : plain.length, cameras : plain.map(labelOf)}));
  }
  show('batch-review');
}

// ---- run ----

function startRun() {
  var p = b.plan;
  setText($('batch-run-title'), M('batch.runTitle'));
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
    plain : p.cameras.map(isPlain),
    consent : $('batch-consent').checked,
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
    return sentences(row.problems.map(problem));
  return row.step === 'done' ? M('batch.ok') : '';
}

function renderRun(run) {
  var tbody = $('batch-run-table').querySelector('tbody');
  tbody.textContent = '';
  run.rows.forEach(function(r, i) {
    var tr = bodyRow(tbody, [
      labelOf(r), r.mac, r.address || r.from, M('batch.step.' + r.step),
      r.wifi === 'not-reached' && r.step !== 'failed' ? '' : M(kWifiStatus[r.wifi]), messageOf(r)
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
  setText($('batch-progress-text'), run.stopRequested ? M('batch.stopping') : progressText(run, n, remaining),
          'busy');
  $('batch-stop').disabled = run.stopRequested;
}

function progressText(run, n, remaining) {
  var counts = {done : run.doneCount(), count : n, failed : run.failedCount()};
  var progress = M(counts.failed ? 'batch.progressFailed' : 'batch.progress', counts);
  var leftMs = BP.timeLeft(run.durations(), remaining, kEstimatePerCameraMs);
  return leftMs > 0 ? M('batch.progressLeft', {progress : progress, duration : I.duration(leftMs / 1000)})
                    : progress;
}

// A message as the text it is in the language shown now, for what leaves the page.
function inWords(value) { return I.render(I.language(), value); }

function checkLate() {
  var run = b.run;
  if (!run || run.current < 0)
    return;
  var row = run.rows[run.current];
  var late = row.step === 'wifi' && row.started !== null && Date.now() - row.started > kLateAnswerMs;
  $('batch-run-error').hidden = !late;
  if (late)
    setText($('batch-run-error'), M('batch.waitingLong'));
}

function finishRun(run) {
  clearInterval(b.lateTimer);
  var stopped = run.rows.filter(function(r) { return r.step === 'stopped'; }).length;
  if (run.phase === 'aborted') {
    setText($('batch-run-title'), M('batch.abortedTitle'));
    $('batch-run-error').hidden = false;
    setText($('batch-run-error'), problem(run.abort));
    setText($('batch-progress-text'), '');
  } else {
    setText($('batch-run-title'), M(stopped ? 'batch.stoppedTitle' : 'batch.doneTitle'));
    $('batch-run-error').hidden = true;
    var counts = {done : run.doneCount(), failed : run.failedCount(), stopped : stopped};
    setText($('batch-progress-text'), M(stopped ? 'batch.summaryStopped' : 'batch.summary', counts),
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
      wifi : r.wifi,
      message : inWords(messageOf(r) || M('batch.step.' + r.step))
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
  onSubmit('batch-choose', chooseNext);
  onSubmit('batch-plan', submitPlan);
  onSubmit('batch-review', startRun);
  onSubmit('batch-run', function() {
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
