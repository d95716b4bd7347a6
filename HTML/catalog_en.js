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
    'common.sentences' : '{first} {second}',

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
    'search.emptyNetwork' : 'this computer is on the same network as the camera (the same switch or router).',
    'search.button' : 'Search for cameras',
    'search.again' : 'Search again',
    'search.searching' : 'Searching\u2026 (about {duration})',
    'search.failed' : 'The search failed (status {status}).',
    'search.found' : {one : '{count} camera found.', other : '{count} cameras found.'},
    'search.chooseFirst' : 'Choose a camera first.',
    'search.reachedInstead' :
        'The login would reach the camera {camera} instead, which is listed first with ' +
            'the same address. Set that one up first (it gets a new address), then search ' +
            'again, or set them up together with \u201cSet up several\u2026\u201d.',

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
    'login.busy' :
        'The camera is busy with other connections and did not accept the login now. Wait a moment and try again.',
    'login.tooLong' : 'The camera accepts at most {max} bytes; this password is longer.',
    'login.notTaken' :
        'The login worked, but the camera did not accept the new password: it has no account with this user name (letter case counts), or it refused the change.',

    'password.empty' : 'Choose a new password.',
    'password.tooLongChars' : 'Too long: {count} characters, the camera accepts at most {max}.',
    'password.tooLongBytes' :
        'Too long: {count} bytes, the camera accepts at most {max} (letters beyond A\u2013Z count 2 or more).',
    'password.mismatch' : 'The two new passwords are not the same.',

    'wifi.title' : 'Choose the Wi-Fi network',
    'wifi.lead' : 'Networks that camera {camera} sees. For a cable-only camera, skip this step.',
    'wifi.legend' : 'Networks',
    'wifi.refresh' : 'Refresh the list',
    'wifi.skip' : 'Skip Wi-Fi',
    'wifi.submit' : 'Use this network',
    'wifi.reading' : 'Asking the camera which networks it sees\u2026',
    'wifi.none' :
        'The camera sees no Wi-Fi network. Move it nearer to the access point and refresh the list, or skip Wi-Fi.',
    'wifi.partUnread' : 'Part of the list could not be read.',
    'wifi.loginRefused' : 'The camera refused the login. Go back and give its password again.',
    'wifi.listUnread' :
        'The camera\u2019s list could not be read: it did not answer, or it is no longer listed at {ip}. Refresh the list, or skip Wi-Fi.',
    'wifi.busy' :
        'The camera is busy with other connections and did not let the login in to read its list. Wait a moment and refresh the list.',
    'wifi.noName' : '(network without a name)',
    'wifi.detail' : '{security}  \u00b7  {rule}',
    'wifi.security.0' : 'Open',
    'wifi.security.1' : 'WEP',
    'wifi.security.2' : 'WPA-PSK',
    'wifi.security.3' : 'WPA-Enterprise',
    'wifi.security.4' : 'WPA2-PSK',
    'wifi.security.other' : 'Security mode {mode}',
    'wifi.keyOf' : 'Key of \u201c{name}\u201d',
    'wifi.keyOfUnnamed' : 'Key of the network without a name',
    'wifi.chooseOrSkip' : 'Choose a network, or skip Wi-Fi.',
    'wifi.checking' : 'Checking the network and key\u2026',
    'wifi.notListed' : 'The camera\u2019s list no longer holds this network. Refresh the list.',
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
    'address.isComputer' : 'That is this computer\u2019s own address; give the camera an address of its own.',
    'address.isGateway' : 'That is the gateway\u2019s address; give the camera an address of its own.',
    'address.loopback' : 'Addresses starting with 127 stay inside each device (loopback); choose another.',
    'address.multicast' :
        'Addresses from 224 to 239 are for multicast groups, not for one camera; choose another.',
    'address.reserved' : 'Addresses starting with 0 or from 240 up are reserved; choose another.',
    'address.linkLocal' :
        'Addresses starting with 169.254 are only for devices that found no address; choose ' +
            'another.',
    'address.gatewayOutside' :
        'The gateway must be in the camera\u2019s subnet: check the address and the mask.',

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
    'apply.refusedNoCode' :
        'The camera refused the address change. Check the settings, or search again if the camera has left the list.',
    'apply.refusedWhy' : 'The camera refused the address change: {reason}. Check the settings, or search ' +
                             'again if the camera has left the list.',
    'apply.cameraGone' :
        'The camera was not found: no camera with this MAC address answered. Check its power and cable, then search again.',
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
    'summary.wifiNone' : 'none',
    'summary.wifiUnnamed' : 'the network without a name',
    'summary.wifiNotChosen' : 'not chosen for this camera',
    'summary.wifiJoins' : 'The camera joins this network with the key you gave (not shown).',
    'summary.wifiEarlier' :
        'The program sends the last network it accepted, \u201c{name}\u201d, with every ' +
            'address change, so this camera was given it too, with its key, if the ' +
            'camera\u2019s list holds it.',
    'summary.wifiEmpty' :
        'No network was accepted yet, so the camera received its address settings with an ' +
            'empty wireless part.',

    // The batch set-up of several cameras.
    'batch.batchStart' : 'Set up several\u2026',
    'batch.cameraNamed' : '\u201c{label}\u201d ({mac})',
    'batch.cameraUnnamed' : '(no name) ({mac})',
    'batch.cameraCount' : {one : '{count} camera', other : '{count} cameras'},
    'batch.chooseTitle' : 'Choose the cameras',
    'batch.chooseLead' :
        'Every camera chosen here gets the same login, new password and Wi-Fi network, and an ' +
            'address of its own. Cameras that share an address are told apart by their MAC ' +
            'address and name.',
    'batch.chooseLegend' : 'Cameras found',
    'batch.chooseAll' : 'All cameras',
    'batch.sharesAddress' : {
      one : 'Shares its address with {count} other camera listed.',
      other : 'Shares its address with {count} other cameras listed.',
    },
    'batch.chooseNone' : 'Choose at least one camera.',
    'batch.planTitle' : 'One plan for all',
    'batch.planLead' : {
      one : 'For the {count} chosen camera. No camera is changed before you have seen the plan as a table ' +
                'and started it.',
      other :
          'For the {count} chosen cameras. No camera is changed before you have seen the plan as a table ' +
              'and started it.',
    },
    'batch.loginLegend' : 'Login, the same for all cameras',
    'batch.wifiLegend' : 'Wi-Fi',
    'batch.wifiNone' : 'No Wi-Fi (cable only)',
    'batch.wifiJoin' : 'Join one network',
    'batch.wifiRead' : 'Read the networks the cameras see',
    'batch.wifiReading' : 'Asking a camera which networks it sees\u2026',
    'batch.wifiReadFirst' : 'Read the networks first, then choose one.',
    'batch.wifiNoNetworks' : 'The camera sees no Wi-Fi network.',
    'batch.wifiLoginRefused' : 'The cameras refused this user name or password.',
    'batch.wifiNoList' : 'No chosen camera answered with its list of networks.',
    'batch.wifiChooseOne' : 'Choose one of the networks, or \u201cNo Wi-Fi (cable only)\u201d.',
    'batch.wifiEarlier' :
        'The program still holds the network \u201c{name}\u201d accepted earlier and sends it ' +
            'with every address change, so these cameras get it too. To leave them cable ' +
            'only, start the program anew.',
    'batch.addressLegend' : 'Addresses',
    'batch.modeRange' : 'Fixed addresses, from a first address upward',
    'batch.modeFile' : 'Fixed addresses from a CSV file',
    'batch.firstAddress' : 'First address',
    'batch.dhcpNote' : 'Each camera asks the network for its address, mask, gateway and DNS servers.',
    'batch.file' : 'Address file (CSV)',
    'batch.fileHint' :
        'One line per camera: MAC, address, and optionally mask, gateway, DNS 1, DNS 2. An ' +
            'empty field takes the value of the form; DHCP as the address lets that camera ask ' +
            'the network.',
    'batch.noFile' : 'Choose the address file.',
    'batch.fileErrors' : 'The file has errors; correct them and choose it again.',
    'batch.fileUnreadable' : 'The file could not be read.',
    'batch.fileTooLarge' : 'This file is larger than {max}, far more than an address file ' +
                               'of thousands of cameras; choose the right file.',
    'batch.lineError' : 'Line {line}: {error}',
    'batch.csv.quote' : 'a quote is not closed.',
    'batch.csv.columns' : {
      one : '{count} field; 2 to 6 are expected (MAC, address, mask, gateway, DNS 1, DNS 2).',
      other : '{count} fields; 2 to 6 are expected (MAC, address, mask, gateway, DNS 1, DNS 2).',
    },
    'batch.csv.mac' : '\u201c{value}\u201d is not a MAC address.',
    'batch.csv.notListed' : 'no camera with MAC {value} was found in the search.',
    'batch.csv.notChosen' : 'the camera with MAC {value} is not chosen.',
    'batch.csv.duplicateMac' : 'MAC {value} is given on line {other} already.',
    'batch.csv.duplicateAddress' : 'address {value} is given on line {other} already.',
    'batch.csv.addressInUse' : 'address {value} is that of {camera}.',
    'batch.csv.badIp' : '\u201c{value}\u201d is not a usable camera address.',
    'batch.csv.badMask' : '\u201c{value}\u201d is not a subnet mask.',
    'batch.csv.badGateway' : 'gateway \u201c{value}\u201d is not a valid IPv4 address.',
    'batch.csv.badDns1' : 'DNS 1 \u201c{value}\u201d is not a valid IPv4 address.',
    'batch.csv.badDns2' : 'DNS 2 \u201c{value}\u201d is not a valid IPv4 address.',
    'batch.csv.refused' : '\u201c{value}\u201d: {reason}',
    'batch.csv.missing' : 'the file has no line for the chosen camera with MAC {value}.',
    'batch.rangeExhausted' : {
      by : 'got',
      one : 'From {value} the subnet has only {got} free address for {cameras}.',
      other : 'From {value} the subnet has only {got} free addresses for {cameras}.',
    },
    'batch.review' : 'Show the plan',
    'batch.reviewTitle' : 'Check the plan',
    'batch.reviewLeadWifi' : {
      one : '{count} camera: log in as \u201c{user}\u201d, give a new password (not shown), join ' +
                '\u201c{network}\u201d (key not shown).',
      other :
          '{count} cameras, one after the other: log in as \u201c{user}\u201d, give a new password (not ' +
              'shown), join \u201c{network}\u201d (key not shown).',
    },
    'batch.reviewLeadNoWifi' : {
      one : '{count} camera: log in as \u201c{user}\u201d, give a new password (not shown), no Wi-Fi.',
      other :
          '{count} cameras, one after the other: log in as \u201c{user}\u201d, give a new password (not ' +
              'shown), no Wi-Fi.',
    },
    'batch.reviewCaption' : 'What each camera gets',
    'batch.sameForAll' : 'For every camera: {values}.',
    'batch.same.mask' : 'mask {value}',
    'batch.same.gateway' : 'gateway {value}',
    'batch.same.dns' : 'DNS {value}',
    'batch.reviewTime' : 'Each camera takes about {each} of searching; the whole batch about {duration}.',
    'batch.go' : {one : 'Set up {count} camera', other : 'Set up {count} cameras'},
    'batch.column.camera' : 'Camera',
    'batch.column.mac' : 'MAC',
    'batch.column.now' : 'Address now',
    'batch.column.address' : 'New address',
    'batch.column.current' : 'Address',
    'batch.column.mask' : 'Mask',
    'batch.column.gateway' : 'Gateway',
    'batch.column.dns' : 'DNS',
    'batch.column.wifi' : 'Wi-Fi',
    'batch.column.step' : 'Step',
    'batch.column.message' : 'Message',
    'batch.runTitle' : 'Setting up the cameras',
    'batch.doneTitle' : 'Batch finished',
    'batch.stoppedTitle' : 'Batch stopped',
    'batch.abortedTitle' : 'The batch did not start',
    'batch.runCaption' : 'Each camera\u2019s step',
    'batch.progress' : {one : '{done} of {count} camera done', other : '{done} of {count} cameras done'},
    'batch.progressFailed' : {
      one : '{done} of {count} camera done, {failed} failed',
      other : '{done} of {count} cameras done, {failed} failed',
    },
    'batch.progressLeft' : '{progress}  \u00b7  about {duration} left',
    'batch.stopping' : 'Stopping after this camera\u2026',
    'batch.summary' : '{done} set up, {failed} failed.',
    'batch.summaryStopped' : '{done} set up, {failed} failed, {stopped} not started.',
    'batch.waitingLong' :
        'The camera\u2019s answer is late. If a message box of the program is open, close it.',
    'batch.stop' : 'Stop after this camera',
    'batch.save' : 'Save the results\u2026',
    'batch.finish' : 'Back to the search',
    'batch.step.waiting' : 'waiting',
    'batch.step.address' : 'address',
    'batch.step.wifi' : 'Wi-Fi',
    'batch.step.password' : 'password',
    'batch.step.done' : 'done',
    'batch.step.failed' : 'failed',
    'batch.step.stopped' : 'not started',
    'batch.wifi.notReached' : 'not reached',
    'batch.wifi.joined' : 'joined',
    'batch.wifi.none' : 'none',
    'batch.wifi.failed' : 'failed',
    'batch.ok' : 'Set up.',
    'batch.problem.addressRefused' : 'Address change refused: {reason}.',
    'batch.problem.cameraGone' : 'Camera not found: no camera with this MAC address answered.',
    'batch.problem.writeLoginRefused' :
        'After the address change the camera refused the login; its settings were not written.',
    'batch.problem.writeNotFound' :
        'The camera was not found again after the address change; its settings were not written.',
    'batch.problem.writeKeyRule' :
        'The Wi-Fi key does not fit the network\u2019s rule; the settings were not ' +
            'written.',
    'batch.problem.writeRefused' :
        'The camera refused the settings record (the program showed its error code).',
    'batch.problem.writeUnexpected' : 'Settings write: unexpected answer ({status}: {message}).',
    'batch.problem.passwordRefused' :
        'The camera refused the user name or password; the password is unchanged.',
    'batch.problem.passwordNoAnswer' :
        'The camera did not answer at its new address; the password is unchanged.',
    'batch.problem.passwordBusy' :
        'The camera was busy with other connections and did not accept the login; the password is unchanged. Try this camera again in a moment.',
    'batch.problem.passwordTooLong' :
        'The new password is longer than the camera accepts; the password is unchanged.',
    'batch.problem.passwordNotTaken' :
        'The camera did not accept the new password (no account with this user name, or a refused write).',
    'batch.problem.passwordSilent' : 'Password change: no answer from the program.',
    'batch.problem.passwordUnexpected' : 'Password change: unexpected answer ({status}).',
    'batch.problem.notFoundAgain' : 'The camera was not found again after the address change.',
    'batch.problem.addressShared' :
        'The new address {address} is also that of {camera}, so the password was not changed.',
    'batch.problem.noAnswer' : 'The program gave no answer.',
    'batch.problem.store' : 'The program did not accept the login details (status {status}).',
    'batch.problem.wifiNotSeen' :
        'The cameras no longer see the network \u201c{name}\u201d. Nothing was changed.',
    'batch.problem.wifiRefused' :
        'The program did not accept the network and key (status {status}). Nothing was changed.',
    'batch.problem.wifiLoginRefused' : 'The cameras refused this user name or password. Nothing was changed.',
    'batch.problem.wifiNoList' : 'No chosen camera answered with its list of networks. Nothing was changed.',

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

    // ONVIF cameras
    'camera.channel.native' : 'Our own protocol, encrypted',
    'camera.channel.onvifHttps' : 'ONVIF over HTTPS, encrypted',
    'camera.channel.onvifHttp' : 'ONVIF over HTTP, not encrypted',
    'camera.onvifSharesAddress' :
        'Another camera listed here has the same address, and ONVIF reaches a camera only by its address.',
    'search.onvifSharesAddress' :
        '{camera} speaks ONVIF and has the same address as another camera listed. ONVIF reaches a camera only by its address, so the wizard cannot tell the two apart and will not guess. Unplug the other camera, search again, and set this one up first.',
    'login.plainWarning' :
        'This camera takes its settings only over plain HTTP, without encryption. Anyone who can listen on this network could read the new password and the Wi-Fi key you give it.',
    'login.plainConsent' : 'Send the new password and the Wi-Fi key to this camera unencrypted',
    'login.consentNeeded' : 'Tick the box to send them unencrypted, or go back and choose another camera.',
    'wifi.plainNote' : 'The key goes to the camera unencrypted, as you agreed.',
    'device.30' :
        'The camera\u2019s certificate is not the one it showed the first time, so nothing was sent to it. If you replaced or reset this camera, delete its line from ~/.local/state/launara/certificate-pins and try again; otherwise another device may be pretending to be the camera.',
    'device.31' :
        'The wizard cannot read or write its file of camera certificates (~/.local/state/launara/certificate-pins), so it sent nothing. Check that the file and its folder belong to you.',
    'device.32' :
        'The camera said it made the change, but reading it back shows the old value: the change was not made.',
    'device.33' : 'The camera refused the new password as too weak.',
    'device.33rules' : 'The camera refused the new password as too weak. It asks for {rules}.',
    'device.34' :
        'The camera would get the secret unencrypted, and you have not agreed to that, so nothing was sent.',
    'rule.minLength' : {one : 'at least {count} character', other : 'at least {count} characters'},
    'rule.upperCase' : {one : 'at least {count} capital letter', other : 'at least {count} capital letters'},
    'rule.digits' : {one : 'at least {count} digit', other : 'at least {count} digits'},
    'rule.special' : {
      one : 'at least {count} character that is neither a letter nor a digit',
      other : 'at least {count} characters that are neither letters nor digits'
    },
    'rule.noUserName' : 'no user name inside it',
    'discovery.11' :
        'the camera or its new address is outside this computer\u2019s networks, and ONVIF does not cross a router; choose an address in this computer\u2019s network, or connect the computer to the camera\u2019s',
    'discovery.12' :
        'the camera said it took the new address but did not answer there; it may still be restarting, so search again in a minute',
    'discovery.13' :
        'another camera has the same address, and ONVIF reaches a camera only by its address; unplug the other camera and try again',
    'batch.onvifSharesAddress' : {
      one : 'Shares its address with {count} other camera listed; ONVIF cannot tell them apart.',
      other : 'Shares its address with {count} other cameras listed; ONVIF cannot tell them apart.'
    },
    'batch.column.channel' : 'Channel',
    'batch.channel.encrypted' : 'encrypted',
    'batch.channel.plain' : 'not encrypted',
    'batch.plainWarning' : {
      one :
          '{count} camera takes its settings only unencrypted: {cameras}. Anyone who can listen on this network could read the new password and the Wi-Fi key sent to it.',
      other :
          '{count} cameras take their settings only unencrypted: {cameras}. Anyone who can listen on this network could read the new password and the Wi-Fi key sent to them.'
    },
    'batch.plainConsent' : 'Send the new password and the Wi-Fi key unencrypted to the cameras named above',
    'batch.problem.plainNoConsent' :
        'Not changed: this camera takes its settings only unencrypted, and you did not agree to send the password and the key that way.',
    'batch.problem.passwordWhy' : 'Password change failed: {reason}',
  },
};
if (typeof module !== 'undefined' && module.exports)
  module.exports = catalog;
else
  root.LaunaraI18n.addCatalog(catalog.tag, catalog);
})(this);
