// The npm judges' search, as their own examples run it: prints each camera found as its endpoint reference
// and device service addresses, one a line. Usage: node probe_judge.js onvif|node-onvif
'use strict';
const judge = process.argv[2];

function print(urn, addresses) {
  console.log(`${urn} ${addresses.join(' ')}`);
}

if (judge === 'onvif') {
  const { Discovery } = require('onvif');
  // Answers come within half a second; the client waits longer, as it would on a real LAN.
  Discovery.probe({ timeout: 2000, resolve: false }, (error, found) => {
    if (error) {
      console.error(`probe: ${error}`);
      process.exit(1);
    }
    for (const data of found) {
      const match = data.probeMatches.probeMatch;
      print(match.endpointReference.address, String(match.XAddrs).split(' '));
    }
  });
} else if (judge === 'node-onvif') {
  const onvif = require('node-onvif');
  onvif.startProbe().then((found) => {
    for (const device of found) print(device.urn, device.xaddrs);
  }).catch((error) => {
    console.error(`startProbe: ${error}`);
    process.exit(1);
  });
} else {
  console.error(`unknown judge ${judge}`);
  process.exit(2);
}
