// A stand-in window.external for looking at the page in a plain browser, without the program.
// The query string picks a scenario; the script then clicks its way to the step named by ?to=.
(function() {
'use strict';
var q = new URLSearchParams(location.search);
var to = q.get('to') || 'search';
var cams =
    q.get('cams') === '0'
        ? ''
        : ';Hall camera, east door,192.168.1.64,02-00-00-00-00-01;<b>Yard</b>,192.168.1.65,02-00-00-00-00-02';
var nets = q.get('cams') === '0'
               ? ''
               : ';192.168.1.64,255.255.255.0,192.168.1.1;192.168.1.65,255.255.255.0,192.168.1.1';
var wifi = 'home,0,2,6,46,36;Caf\u00e9 guest,1,0,b,23,0;lab;north,1,4,b,23,0;old-wep,1,1,b,23,0;';
window.external = {
  CB_SearchIPCam : function() {
    CB_ResultSearchIPCam('1', cams);
    CB_ResultNetworkCardInfo(nets);
  },
  CB_GetLocalAddresses : function() { CB_ResultLocalAddresses(';192.168.1.10,255.255.255.0'); },
  CB_SetAuthorInfo : function() { CB_ResultSetAuthorInfo(q.get('auth') || '1'); },
  CB_GetWirelessInfoList : function() { CB_ResultGetWirelessInfoList('1', wifi); },
  CB_AddCameraToWifi : function() { CB_ResultAddCameraToWifi('1', 'Success'); },
  CB_SetNetworkAddressInfo : function(ip) {
    cams = cams.replace('192.168.1.64', ip);
    nets = nets.replace('192.168.1.64', ip);
    this.CB_SearchIPCam();
    if (q.get('send') === '0') {
      CB_ResultSendIPLastError('2003');
      return CB_ResultSendIPAddress('0');
    }
    CB_ResultSendIPAddress('1');
    var out = q.get('wifi') || '1';
    var text = {'1' : 'Success', '-4' : 'Set wifi info error.', '-1' : 'Device Not Found'}[out] || '';
    if (out !== 'never')
      setTimeout(function() { CB_ResultAddCameraToWifi(out, text); }, 20);
  },
  CB_Exit : function() {},
  CB_GetLanguage : function() { CB_ResultGetLanguage(''); },
  CB_SetLanguage : function() {},
};
var order = [ 'search', 'list', 'login', 'wifi', 'key', 'address', 'apply', 'done' ];
var plan = {
  list : function() { document.getElementById('search-button').click(); },
  login : function() {
    document.getElementById('camera-0').click();
    document.getElementById('search-next').click();
  },
  wifi : function() {
    document.getElementById('user').value = 'admin';
    document.getElementById('password').value = 'old';
    document.getElementById('new-password').value = q.get('pw') || 'Secret-2026';
    document.getElementById('new-password-2').value = q.get('pw2') || 'Secret-2026';
    document.getElementById('login-next').click();
  },
  key : function() {
    document.getElementById('network-0').click();
    document.getElementById('wifi-key').value = q.get('key') || 'short';
    document.getElementById('wifi-key').dispatchEvent(new Event('input'));
  },
  address : function() {
    document.getElementById('wifi-key').value = 'long enough key';
    document.getElementById('wifi-next').click();
  },
  apply : function() {
    document.getElementById('ip').value = q.get('ip') || '192.168.1.70';
    document.getElementById('dns1').value = '192.168.1.1';
    document.getElementById('address-next').click();
  },
  done : function() {},
};
window.addEventListener('load', function() {
  var i = 1;
  (function next() {
    if (i > order.indexOf(to))
      return;
    plan[order[i++]]();
    setTimeout(next, 900);
  })();
});
})();
