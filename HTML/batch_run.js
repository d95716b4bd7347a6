// The batch set-up's order of calls, apart from the DOM: one camera after the other on the program's
// external methods as they are. Per camera:
//   1. CB_SetAuthorInfo with an address that no camera has: the program keeps the login details (it does
//      so before it looks the camera up) and touches no camera; the address change proves this password.
//   2. CB_SetNetworkAddressInfo by MAC: each camera gets its own address first, so that cameras sharing
//      the factory address can be told apart; the change runs its own search and keeps the login open.
//   3. the timer's CB_ResultAddCameraToWifi: the program writes the address settings with the last
//      accepted network and key. Nothing is called before it has come: a login would take its handle.
//   4. CB_SetAuthorInfo by the camera's new address, which is its own: the password change.
// With Wi-Fi, the network list is read and the network accepted once before the first camera; nothing
// reads the list again, so every camera's timer write carries that network.
(function(root) {
'use strict';

var P = root.LaunaraParse || (typeof require === 'function' ? require('./parse.js') : null);

// No camera is listed without an address, so this finds none.
var kNoCamera = '';

// A call that threw, as a problem: its message is the detail shown.
function exceptionProblem(failure) {
  return {code : 'exception', text : String(failure && failure.message || failure)};
}

// o: {ext(): the external object, cameras: [{mac, label, ip}], targets (per camera, from checkPlan),
//     login: {user, password, newPassword}, wifi: null or {name, key}, paint(fn): runs fn once the last
//     change is on the screen, defer(fn): runs fn after the current page call has returned, now(): ms,
//     onChange(batch), onWifiAccepted(name)}
function createBatch(o) {
  var batch = {
    phase : 'ready', // ready, wifi, cameras, done, aborted
    abort : null,    // {code, ...} when the batch could not start
    stopRequested : false,
    current : -1,
    listed : o.cameras.slice(),
    rows : o.cameras.map(function(c, i) {
      return {
        mac : c.mac,
        label : c.label,
        from : c.ip,
        plain : !!(o.plain && o.plain[i]), // its secrets would go unencrypted
        target : o.targets[i],
        address : '',     // known once the address change was accepted
        step : 'waiting', // waiting, address, wifi, password, done, failed, stopped
        passwordChanged : false,
        wifi : 'not-reached', // not-reached, joined, none, failed
        problems : [],
        started : null,
        ended : null,
      };
    }),
  };
  var answer = null;     // what the page calls of the running method brought
  var waitingRow = null; // the row whose timer write is awaited
  var camText = '';

  function changed() { o.onChange(batch); }

  // Paints, then makes the blocking calls of one step; after(failure) reads `answer`.
  function op(row, step, call, after) {
    if (row) {
      row.step = step;
      if (row.started === null)
        row.started = o.now();
    }
    changed();
    o.paint(function() {
      answer = {author : null, sendStatus : null, lastError : null, list : null, join : null};
      var failure = null;
      try {
        call(o.ext());
      } catch (e) {
        failure = e;
      }
      after(failure);
    });
  }

  batch.start = function() {
    if (o.wifi)
      prelude();
    else
      next(0);
  };

  batch.stop = function() {
    if ((batch.phase === 'cameras' || batch.phase === 'wifi') && !batch.stopRequested) {
      batch.stopRequested = true;
      changed();
    }
  };

  // The program's page calls while the batch runs; true when taken.
  batch.pageCall = function(name, args) {
    var a = Array.prototype.map.call(args, String);
    if (name === 'CB_ResultAddCameraToWifi' && waitingRow) {
      var row = waitingRow;
      waitingRow = null;
      o.defer(function() { timerAnswered(row, a[0], a[1]); });
      return true;
    }
    if (!answer)
      return false;
    if (name === 'CB_ResultSearchIPCam')
      camText = a[1];
    else if (name === 'CB_ResultNetworkCardInfo')
      batch.listed = P.joinCameras(camText, a[0]);
    else if (name === 'CB_ResultSendIPLastError')
      answer.lastError = a[0];
    else if (name === 'CB_ResultSendIPAddress')
      answer.sendStatus = a[0];
    else if (name === 'CB_ResultSetAuthorInfo')
      answer.author = a[0];
    else if (name === 'CB_ResultGetWirelessInfoList')
      answer.list = {status : a[0], text : a[1]};
    else if (name === 'CB_ResultAddCameraToWifi')
      answer.join = {status : a[0], message : a[1]};
    else if (name === 'CB_ResultLastDeviceError')
      answer.device = {code : a[0], rules : a[1] === undefined ? '' : a[1]};
    else if (name === 'CB_ResultAllowUnencryptedSecrets') {
      // Taken, and nothing kept: a camera without the consent refuses the secret with a code of its own.
    } else
      return false;
    return true;
  };

  // The device library's reason, for a program that has the method beyond its fixed set.
  function askDeviceError(ext) {
    try {
      ext.CB_GetLastDeviceError();
    } catch (e) {
      return;
    }
  }

  // True when the login details are stored: "-1" (no camera there), or "1", which a program that reports a
  // camera it did not find as done gives; no camera has the address, so nothing was logged in to.
  function storeLogin(ext) {
    ext.CB_SetAuthorInfo(kNoCamera, o.login.user, o.login.password, '', o.login.newPassword);
    return answer.author === '-1' || answer.author === '1' ? '-1' : answer.author;
  }

  // The network list of the first chosen camera that lets us in, then the join request.
  function prelude() {
    batch.phase = 'wifi';
    op(null, null,
       function(ext) {
         var stored = storeLogin(ext);
         if (stored !== '-1')
           return (batch.abort = {code : 'store', status : stored});
         var tried = {};
         var last = null;
         for (var i = 0; i < batch.rows.length; i++) {
           var ip = batch.rows[i].from;
           if (tried[ip])
             continue;
           tried[ip] = true;
           answer.list = null;
           ext.CB_GetWirelessInfoList(ip);
           last = answer.list;
           if (!last || last.status !== '1')
             continue;
           var names = P.parseWirelessList(last.text).networks.map(function(n) { return n.name; });
           if (names.indexOf(o.wifi.name) < 0)
             return (batch.abort = {code : 'wifi-not-seen', name : o.wifi.name});
           answer.join = null;
           ext.CB_AddCameraToWifi(ip, o.wifi.name, o.wifi.key);
           if (!answer.join || answer.join.status !== '1')
             return (batch.abort = {code : 'wifi-refused', status : answer.join ? answer.join.status : null});
           o.onWifiAccepted(o.wifi.name);
           return;
         }
         batch.abort = {code : 'wifi-list', status : last ? last.status : null};
       },
       function(failure) {
         if (failure)
           batch.abort = exceptionProblem(failure);
         if (batch.abort) {
           batch.phase = 'aborted';
           answer = null;
           return changed();
         }
         next(0);
       });
  }

  function next(i) {
    answer = null;
    batch.current = i;
    if (i >= batch.rows.length || batch.stopRequested) {
      for (var k = i; k < batch.rows.length; k++)
        batch.rows[k].step = 'stopped';
      batch.phase = 'done';
      batch.current = -1;
      return changed();
    }
    batch.phase = 'cameras';
    var row = batch.rows[i];
    var t = row.target;
    // Nothing at all goes to a camera that would get its secrets unencrypted without the person's consent:
    // a camera left half set up is worse than one left as it was.
    if (row.plain && !o.consent) {
      row.started = o.now();
      return fail(row, {code : 'plain-no-consent'});
    }
    op(row, 'address',
       function(ext) {
         // One camera's consent at a time: the program keeps it for the camera it names, by then moved.
         if (row.plain)
           ext.CB_AllowUnencryptedSecrets(row.from);
         var stored = storeLogin(ext);
         if (stored !== '-1') {
           answer.stored = stored;
           return;
         }
         waitingRow = row;
         ext.CB_SetNetworkAddressInfo(t.ip, t.mask, t.gateway, t.dns1, t.dns2, row.mac, t.dhcp ? '1' : '0');
       },
       function(failure) {
         var a = answer;
         answer = null;
         if (a.stored !== undefined)
           return fail(row, {code : 'store', status : a.stored});
         if (failure) {
           waitingRow = null;
           return fail(row, exceptionProblem(failure));
         }
         if (a.sendStatus !== '1') {
           waitingRow = null;
           if (a.sendStatus === null)
             return fail(row, {code : 'no-answer', step : 'address'});
           return fail(row, {code : 'address-refused', error : a.lastError});
         }
         var found = findByMac(row.mac);
         row.address = found ? found.ip : t.dhcp ? '' : t.ip;
         row.step = 'wifi';
         changed();
         // The timer's answer may already be queued; it is taken in pageCall.
       });
  }

  function findByMac(mac) {
    for (var i = 0; i < batch.listed.length; i++)
      if (batch.listed[i].mac === mac)
        return batch.listed[i];
    return null;
  }

  function timerAnswered(row, status, message) {
    if (status === '1')
      row.wifi = o.wifi ? 'joined' : 'none';
    else {
      row.wifi = 'failed';
      row.problems.push({code : 'timer', status : status, message : message});
    }
    // A camera that refused the login after the change will refuse it for the password too.
    if (status === '0')
      return finish(row);
    passwordStep(row);
  }

  function passwordStep(row) {
    if (row.address === '')
      return fail(row, {code : 'not-found-again'});
    // The program logs in to the first camera listed with the address.
    var first = null;
    for (var i = 0; i < batch.listed.length && !first; i++)
      if (batch.listed[i].ip === row.address)
        first = batch.listed[i];
    if (first && first.mac !== row.mac)
      return fail(row, {code : 'address-shared', address : row.address, other : first});
    op(row, 'password',
       function(ext) {
         ext.CB_SetAuthorInfo(row.address, o.login.user, o.login.password, '', o.login.newPassword);
         if (answer.author !== '1')
           askDeviceError(ext);
       },
       function(failure) {
         var a = answer;
         answer = null;
         if (failure)
           return fail(row, exceptionProblem(failure));
         if (a.author === '1') {
           row.passwordChanged = true;
           return finish(row);
         }
         fail(row, {code : 'password', status : a.author, device : a.device || null});
       });
  }

  function fail(row, problem) {
    row.problems.push(problem);
    finish(row);
  }

  function finish(row) {
    row.step = row.problems.length ? 'failed' : 'done';
    row.ended = o.now();
    next(batch.rows.indexOf(row) + 1);
  }

  batch.doneCount =
      function() { return batch.rows.filter(function(r) { return r.step === 'done'; }).length; };
  batch.failedCount =
      function() { return batch.rows.filter(function(r) { return r.step === 'failed'; }).length; };
  batch.durations = function() {
    return batch.rows.filter(function(r) { return r.ended !== null; })
        .map(function(r) { return r.ended - r.started; });
  };
  return batch;
}

var api = {createBatch : createBatch, kNoCamera : kNoCamera};
if (typeof module !== 'undefined' && module.exports)
  module.exports = api;
else
  root.LaunaraBatchRun = api;
})(this);
