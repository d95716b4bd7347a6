// English: every text of the page, and the one every other catalog is checked against. {name} is a
// placeholder; a message with forms per plural category takes its form from {count}.
(function(root) {
'use strict';
var catalog = {
  tag : 'en',
  name : 'English',
  messages : {
    'page.title' : 'Kestrova LQ-5810A setup',
    'page.noBridge' : 'This page is the setup wizard of the Launara program and works only inside it.',
    'header.title' : 'Camera setup',
    'language.label' : 'Language',
    'steps.label' : 'Setup steps',
    'steps.search' : 'Find',
    'steps.login' : 'Password',
    'steps.wifi' : 'Wi-Fi',
    'steps.address' : 'Address',
    'steps.apply' : 'Apply',
    'steps.done' : 'Done',

    'common.back' : 'Back',
    'common.next' : 'Next',
    'common.optional' : '(optional)',
    'common.quoted' : '\u201c{text}\u201d',

    'error.noBridge' : 'This page works only inside the Launara program.',
    'error.failed' : 'The program could not carry out the request ({detail}).',
    'error.unexpected' : 'Unexpected answer from the program (status {status}).',
    'error.unexpectedMessage' : 'Unexpected answer from the program (status {status}: {message}).',
    'error.noAnswer' : 'The program gave no answer. Please try again.',

    'camera.named' : '\u201c{label}\u201d ({ip})',
    'camera.unnamed' : 'without a name ({ip})',
    'camera.noName' : '(no name)',
    'camera.detail' : 'Address {ip}  \u00b7  MAC {mac}',
    'camera.network' : 'Mask {mask}  \u00b7  Gateway {gateway}',
    'camera.sharesAddress' : 'Another camera listed here has the same address.',

    'search.title' : 'Find the camera',
    'search.intro' : 'Connect the camera to power and to the same network as this computer, then search. ' +
                         'The search takes about {duration}.',
    'search.legend' : 'Cameras found: choose the one to set up',
    'search.emptyTitle' : 'No camera answered.',
    'search.emptyCheck' : 'Please check that:',
    'search.emptyPower' : 'the camera has power (its light is on);',
    'search.emptyCable' : 'its network cable is plugged in at both ends;',
    'search.emptyNetwork' :
        'this computer is on the same network as the camera (the same switch or router).',
    'search.button' : 'Search for cameras',
    'search.again' : 'Search again',
    'search.searching' : 'Searching\u2026 (about {duration})',
    'search.failed' : 'The search failed (status {status}).',
    'search.found' : {one : 'One camera found.', other : '{count} cameras found.'},
    'search.chooseFirst' : 'Choose a camera first.',
    'search.reachedInstead' : 'The login would reach the camera {camera} instead, which is listed first with ' +
                                  'the same address. Set that one up first (it gets a new address), then search ' +
                                  'again.',

    'login.title' : 'Log in and set a new password',
    'login.lead' : 'Camera {camera}. Give the login it has now, and the new password it should have.',
    'login.user' : 'User name',
    'login.password' : 'Current password',
    'login.newPassword' : 'New password',
    'login.newPasswordHint' : 'At most {max} characters; letters beyond A\u2013Z count 2 or more.',
    'login.newPassword2' : 'New password again',
    'login.keep' : 'Keep the new password',
    'login.submit' : 'Change password',
    'login.changedBefore' :
        'The password was changed. To change it again, give the new one as the current password.',
    'login.noUser' : 'Enter the user name.',
    'login.working' : 'Logging in and changing the password\u2026',
    'login.refused' : 'The camera refused this user name or password.',
    'login.noAnswer' : 'The camera did not answer at {ip}. It may have left the network or changed its ' +
                           'address: go back and search again.',
    'login.tooLong' : 'The camera keeps at most {max} bytes; this password is longer.',
    'login.notTaken' : 'The login worked, but the camera did not take the new password: it has no account ' +
                           'with this user name (letter case counts), or it refused the change.',

    'password.empty' : 'Choose a new password.',
    'password.tooLongChars' : 'Too long: {count} characters, the camera keeps at most {max}.',
    'password.tooLongBytes' :
        'Too long: {count} bytes, the camera keeps at most {max} (letters beyond A\u2013Z count 2 or more).',
    'password.mismatch' : 'The two new passwords are not the same.',

    'wifi.title' : 'Choose the Wi-Fi network',
    'wifi.lead' : 'Networks that camera {camera} sees. For a cable-only camera, skip this step.',
    'wifi.legend' : 'Networks',
    'wifi.refresh' : 'Read the list again',
    'wifi.skip' : 'Skip Wi-Fi',
    'wifi.submit' : 'Use this network',
    'wifi.reading' : 'Asking the camera which networks it sees\u2026',
    'wifi.none' : 'The camera sees no Wi-Fi network. Move it nearer to the access point and read the list ' +
                      'again, or skip Wi-Fi.',
    'wifi.partUnread' : 'Part of the list could not be read.',
    'wifi.loginRefused' : 'The camera refused the login. Go back and give its password again.',
    'wifi.listUnread' : 'The camera\u2019s list could not be read: it did not answer, or it is no longer ' +
                            'listed at {ip}. Read the list again, or skip Wi-Fi.',
    'wifi.noName' : '(network without a name)',
    'wifi.detail' : 'Security mode {mode}  \u00b7  {rule}',
    'wifi.keyOf' : 'Key of \u201c{name}\u201d',
    'wifi.keyOfUnnamed' : 'Key of the network without a name',
    'wifi.chooseOrSkip' : 'Choose a network, or skip Wi-Fi.',
    'wifi.checking' : 'Checking the network and key\u2026',
    'wifi.notListed' : 'The camera\u2019s list no longer holds this network. Read the list again.',
    'wifi.keyRefused' : 'The key does not fit this network: {rule}',

    'key.any' : 'Key of any length, or none.',
    'key.upTo' : 'Key of up to {max} characters, or none.',
    'key.range' : 'Key of {min} to {max} characters.',
    'key.tooShortChars' : {
      one : 'The key is too short: {count} character, at least {min} needed.',
      other : 'The key is too short: {count} characters, at least {min} needed.',
    },
    'key.tooShortBytes' : {
      one : 'The key is too short: {count} byte, at least {min} needed.',
      other :
          'The key is too short: {count} bytes (letters beyond A\u2013Z count 2 or more), at least {min} needed.',
    },
    'key.tooLongChars' : 'The key is too long: {count} characters, at most {max} allowed.',
    'key.tooLongBytes' :
        'The key is too long: {count} bytes (letters beyond A\u2013Z count 2 or more), at most {max} allowed.',

    'address.title' : 'Address settings',
    'address.legend' : 'How camera {camera} gets its address',
    'address.dhcp' : 'Automatically, from the network (DHCP)',
    'address.fixed' : 'A fixed address',
    'address.ip' : 'Address',
    'address.mask' : 'Subnet mask',
    'address.gateway' : 'Default gateway',
    'address.dns1' : 'DNS server 1',
    'address.dns2' : 'DNS server 2',
    'address.dhcpNote' : 'The camera asks the network for its address, mask, gateway and DNS servers.',
    'address.submit' : 'Apply settings',
    'address.notDotted' : 'Write four numbers from 0 to 255 with dots between them, such as 192.168.1.64.',
    'address.noIp' : 'Enter the camera\u2019s new address.',
    'address.noMask' : 'Enter the subnet mask.',
    'address.badMask' : 'Not a subnet mask: it must be ones then zeros, such as 255.255.255.0.',
    'address.wholeSubnet' : 'This address names the whole subnet or its broadcast; choose another.',

    'apply.title' : 'Applying the settings',
    'apply.address' : 'Address change',
    'apply.found' : 'Camera found again',
    'apply.written' : 'Settings written to the camera',
    'apply.back' : 'Back to address',
    'apply.backWifi' : 'Back to Wi-Fi',
    'apply.changing' :
        'Changing the address. The camera is searched for again afterwards (about {duration})\u2026',
    'apply.writing' : 'Writing the settings to the camera\u2026',
    'apply.accepted' : 'accepted',
    'apply.refused' : 'refused',
    'apply.refusedCode' : 'refused (error code {code})',
    'apply.refusedWhy' : 'The camera refused the address change: {reason}. Check the settings, or search ' +
                             'again if the camera has left the list.',
    'apply.foundAt' : 'at {ip}',
    'apply.notFound' : 'not in the new list',
    'apply.late' : 'The camera\u2019s answer has not arrived after {duration}. If a message box is open, ' +
                       'close it. Otherwise search again to see the camera as it is now.',
    'apply.outcome.loginRefused' : 'After the address change the camera refused the login, so the settings ' +
                                       'were not written. Go back to the password step by searching again.',
    'apply.outcome.notFound' : 'The camera was not found again after the address change, so the settings ' +
                                   'were not written. Search again to find it at its new address.',
    'apply.outcome.keyRule' : 'The Wi-Fi key accepted earlier no longer fits the network\u2019s rule (the ' +
                                  'camera\u2019s list changed since). Choose the network again.',
    'apply.outcome.writeRefused' :
        'The camera refused the settings record. The program showed its error code in a message box.',

    'done.title' : 'Camera set up',
    'done.close' : 'Close',
    'done.another' : 'Set up another camera',
    'summary.camera' : 'Camera',
    'summary.mac' : 'MAC',
    'summary.address' : 'Address',
    'summary.dhcp' : 'automatic (DHCP)',
    'summary.dhcpNow' : 'automatic (DHCP), now {ip}',
    'summary.reports' : '{ip} (the camera now reports {found})',
    'summary.maskGateway' : 'Mask, gateway',
    'summary.maskGatewayValue' : '{mask}, {gateway}',
    'summary.dns' : 'DNS servers',
    'summary.none' : 'none',
    'summary.password' : 'Password',
    'summary.passwordChanged' : 'changed (not shown)',
    'summary.passwordUnchanged' : 'unchanged',
    'summary.wifi' : 'Wi-Fi',
    'summary.wifiUnnamed' : 'the network without a name',
    'summary.wifiNotChosen' : 'not chosen for this camera',
    'summary.wifiJoins' : 'The camera joins this network with the key you gave (not shown).',
    'summary.wifiEarlier' : 'The program sends the last network it accepted, \u201c{name}\u201d, with every ' +
                                'address change, so this camera was given it too, with its key, if the ' +
                                'camera\u2019s list holds it.',
    'summary.wifiEmpty' : 'No network was accepted yet, so the camera received its address settings with an ' +
                              'empty wireless part.',

    // The program's own message texts, as the page explains them.
    'program.success' : 'success',
    'program.ssidNotListed' : 'the network is not in the camera\u2019s list',
    'program.keyLength' : 'the key\u2019s length does not fit the network',
    'program.deviceNotFound' : 'camera not found',
    'program.devicePassword' : 'wrong user name or password',
    'program.wifiWriteFailed' : 'the camera refused the settings',

    // The discovery library's codes for a refused address change.
    'discovery.1' : 'the discovery library is not running',
    'discovery.2' : 'the request was not valid',
    'discovery.3' : 'the network could not be used',
    'discovery.4' : 'no camera with this MAC address answered',
    'discovery.5' : 'the camera did not answer in time',
    'discovery.6' : 'the camera refused the password',
    'discovery.7' : 'the camera refused these address settings',
    'discovery.8' : 'the camera could not save the change',
    'discovery.9' : 'the camera\u2019s answer was not understood',
    'discovery.10' : 'the camera could not prove that it is genuine',
    'discovery.code' : '{reason} (error code {code})',
    'discovery.other' : 'error code {code}',
  },
};
if (typeof module !== 'undefined' && module.exports)
  module.exports = catalog;
else
  root.LaunaraI18n.addCatalog(catalog.tag, catalog);
})(this);
