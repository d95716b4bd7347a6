// The device service from outside, with raw requests: who may call what, the token window and the replay
// rule (a recorded token from another address is refused, the same client's reused token still works),
// HTTP Digest with both algorithms over HTTP and HTTPS, the operations against status and check-wifi-key,
// and every answer checked against the ONVIF schemas.
'use strict';
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const s = require('./support');

const CAMERA = '192.168.1.64';
const HTTPS_ONLY = '192.168.1.65';
const OTHER_SOURCE = '192.168.1.11'; // a second address of this namespace's computer
const url = `http://${CAMERA}/onvif/device_service`;
const answers = new s.Answers('device');
let sim;

async function call(body, { token, localAddress, target = url, authorization } = {}) {
  const answer = await s.post(target, s.envelope(body, token), { localAddress, authorization });
  answers.add(answer.body);
  return answer;
}

const admin = (options) => s.makeToken('admin', sim.password, options);
const subcodes = (answer) => [...answer.body.matchAll(/<s:Value>([^<]*)<\/s:Value>/g)].map((m) => m[1]);

async function main() {
  execFileSync('ip', ['address', 'add', `${OTHER_SOURCE}/24`, 'dev', 'eth0']);
  process.env.LAUNARA_CAMSIM_DHCP_POOL = '192.168.1.100-192.168.1.109/24,192.168.1.1';
  sim = await s.startSimulator(['--cameras', '2', '--address', CAMERA, '--mask', '255.255.255.0', '--gateway',
                                '192.168.1.1', '--protocol', 'onvif', '--no-https', '--protocol', 'onvif', '--no-http',
                                '--clock-offset', '-7200']);
  await s.judge(sim, answers, [
    ['GetSystemDateAndTime answers anyone; the rest needs a user', async () => {
      assert.equal((await call('<tds:GetSystemDateAndTime/>')).status, 200);
      assert.equal((await call('<tds:GetCapabilities/>')).status, 200);
      for (const body of ['<tds:GetDeviceInformation/>', '<tds:GetUsers/>', '<trt:GetProfiles/>']) {
        const answer = await call(body);
        assert.equal(answer.status, 401, body);
        assert.deepEqual(Object.keys(s.challenges(answer)).sort(), ['MD5', 'SHA-256']);
      }
    }],
    ['a UsernameToken with PasswordDigest logs in; a wrong one, or one without nonce or created, does not', async () => {
      const ok = await call('<tds:GetDeviceInformation/>', { token: admin() });
      assert.equal(ok.status, 200);
      assert.match(ok.body, /<tds:SerialNumber>LQ-5810A-SIM00000001</);
      const cases = [
        ['wrong password', s.makeToken('admin', 'Wrong-pass1')],
        ['unknown user', s.makeToken('nobody', sim.password)],
        ['no nonce', admin({ nonce: null })],
        ['no created', admin({ created: null })],
        ['created an hour ago', admin({ created: new Date(Date.now() - 3600e3) })],
        ['created an hour ahead', admin({ created: new Date(Date.now() + 3600e3) })],
      ];
      for (const [name, token] of cases) {
        const answer = await call('<tds:GetDeviceInformation/>', { token });
        assert.equal(answer.status, 400, name);
        assert.deepEqual(subcodes(answer), ['s:Sender', 'ter:NotAuthorized'], name);
      }
    }],
    ['a recorded token is refused from another address; its own client may reuse it', async () => {
      const token = admin();
      assert.equal((await call('<tds:GetNetworkInterfaces/>', { token })).status, 200);
      // onvif-util sends one token for a whole session, from one address.
      assert.equal((await call('<tds:GetDNS/>', { token })).status, 200);
      const replayed = await call('<tds:GetNetworkInterfaces/>', { token, localAddress: OTHER_SOURCE });
      assert.equal(replayed.status, 400);
      assert.match(replayed.body, /ter:NotAuthorized/);
      assert.match(replayed.body, /used before/);
      // A new token from the other address is fine.
      assert.equal((await call('<tds:GetDNS/>', { token: admin(), localAddress: OTHER_SOURCE })).status, 200);
    }],
    ['HTTP Digest with SHA-256 and MD5, and the camera clock two hours behind over HTTPS', async () => {
      for (const [target, algorithm] of [[url, 'SHA-256'], [url, 'MD5'],
                                          [`https://${HTTPS_ONLY}/onvif/device_service`, 'SHA-256']]) {
        const first = await call('<tds:GetUsers/>', { target });
        const challenge = s.challenges(first)[algorithm];
        const authorization = s.digestAuthorization(challenge, algorithm, 'admin', sim.password, '/onvif/device_service');
        const answer = await call('<tds:GetUsers/>', { target, authorization });
        assert.equal(answer.status, 200, `${target} ${algorithm}`);
        assert.match(answer.body, /<tt:Username>admin<\/tt:Username><tt:UserLevel>Administrator</);
        assert.doesNotMatch(answer.body, /Password/);
        const wrong = s.digestAuthorization(challenge, algorithm, 'admin', 'Wrong-pass1', '/onvif/device_service');
        assert.equal((await call('<tds:GetUsers/>', { target, authorization: wrong })).status, 401);
      }
      // The camera's clock is the one tokens are checked against.
      const httpsUrl = `https://${HTTPS_ONLY}/onvif/device_service`;
      const clock = await call('<tds:GetSystemDateAndTime/>', { target: httpsUrl });
      const hour = Number(clock.body.match(/<tt:UTCDateTime><tt:Time><tt:Hour>(\d+)/)[1]);
      assert.equal(hour, new Date(Date.now() - 7200e3).getUTCHours());
      assert.equal((await call('<tds:GetUsers/>', { target: httpsUrl, token: admin() })).status, 400);
      const shifted = admin({ created: new Date(Date.now() - 7200e3) });
      assert.equal((await call('<tds:GetUsers/>', { target: httpsUrl, token: shifted })).status, 200);
      // HTTPS only: nothing on port 80.
      await assert.rejects(s.post(`http://${HTTPS_ONLY}/onvif/device_service`, s.envelope('<tds:GetSystemDateAndTime/>')));
    }],
    ['users: create, set, levels, password rules, delete', async () => {
      const created = await call('<tds:CreateUsers><tds:User><tt:Username>viewer</tt:Username><tt:Password>Viewer-pass2</tt:Password>' +
                                 '<tt:UserLevel>User</tt:UserLevel></tds:User></tds:CreateUsers>', { token: admin() });
      assert.equal(created.status, 200);
      const viewer = () => s.makeToken('viewer', 'Viewer-pass2');
      assert.equal((await call('<tds:GetNetworkInterfaces/>', { token: viewer() })).status, 200);
      const refused = await call('<tds:GetUsers/>', { token: viewer() });
      assert.deepEqual(subcodes(refused), ['s:Sender', 'ter:NotAuthorized']);
      const faults = [
        ['<tds:CreateUsers><tds:User><tt:Username>viewer</tt:Username><tt:Password>Viewer-pass2</tt:Password><tt:UserLevel>User</tt:UserLevel></tds:User></tds:CreateUsers>', 'ter:UsernameClash'],
        ['<tds:CreateUsers><tds:User><tt:Username>short</tt:Username><tt:Password>abc</tt:Password><tt:UserLevel>User</tt:UserLevel></tds:User></tds:CreateUsers>', 'ter:PasswordTooWeak'],
        ['<tds:CreateUsers><tds:User><tt:Username>guest</tt:Username><tt:Password>Guest-pass3</tt:Password><tt:UserLevel>Anonymous</tt:UserLevel></tds:User></tds:CreateUsers>', 'ter:AnonymousNotAllowed'],
        ['<tds:SetUser><tds:User><tt:Username>ghost</tt:Username><tt:UserLevel>User</tt:UserLevel></tds:User></tds:SetUser>', 'ter:UsernameMissing'],
        ['<tds:SetUser><tds:User><tt:Username>admin</tt:Username><tt:UserLevel>User</tt:UserLevel></tds:User></tds:SetUser>', 'ter:FixedUser'],
        ['<tds:DeleteUsers><tds:Username>admin</tds:Username></tds:DeleteUsers>', 'ter:FixedUser'],
      ];
      for (const [body, subcode] of faults) {
        const answer = await call(body, { token: admin() });
        assert.equal(answer.status, 400, body);
        assert.ok(subcodes(answer).includes(subcode), `${body}: ${subcodes(answer)}`);
      }
      const rules = await call('<tds:GetPasswordComplexityConfiguration/>', { token: admin() });
      assert.match(rules.body, /<tds:MinLen>8</);
      assert.equal((await call('<tds:GetPasswordComplexityOptions/>', { token: admin() })).status, 200);
      assert.equal((await call('<tds:SetUser><tds:User><tt:Username>viewer</tt:Username><tt:Password>Viewer-pass9</tt:Password>' +
                               '<tt:UserLevel>Operator</tt:UserLevel></tds:User></tds:SetUser>', { token: admin() })).status, 200);
      assert.equal((await call('<tds:GetDNS/>', { token: viewer() })).status, 400);
      assert.equal((await call('<tds:GetDNS/>', { token: s.makeToken('viewer', 'Viewer-pass9') })).status, 200);
      assert.match(sim.status(), /viewer \(Operator, password set\)/);
      assert.equal((await call('<tds:DeleteUsers><tds:Username>viewer</tds:Username></tds:DeleteUsers>', { token: admin() })).status, 200);
      assert.doesNotMatch(sim.status(), /viewer/);
    }],
    ['DNS, gateway and date: set, read back, seen by status', async () => {
      // SetDNS without FromDHCP, as onvif-util sends it.
      assert.equal((await call('<tds:SetDNS><tds:DNSManual><tt:Type>IPv4</tt:Type><tt:IPv4Address>192.168.1.53</tt:IPv4Address>' +
                               '</tds:DNSManual></tds:SetDNS>', { token: admin() })).status, 200);
      assert.match((await call('<tds:GetDNS/>', { token: admin() })).body, /<tt:DNSManual><tt:Type>IPv4<\/tt:Type><tt:IPv4Address>192.168.1.53</);
      assert.match(s.cameraStatus(sim.status(), 1).field('DNS'), /192.168.1.53/);
      const badDns = await call('<tds:SetDNS><tds:FromDHCP>false</tds:FromDHCP><tds:DNSManual><tt:Type>IPv4</tt:Type>' +
                                '<tt:IPv4Address>1.2.3</tt:IPv4Address></tds:DNSManual></tds:SetDNS>', { token: admin() });
      assert.ok(subcodes(badDns).includes('ter:InvalidIPv4Address'));
      assert.equal((await call('<tds:SetNetworkDefaultGateway><tds:IPv4Address>192.168.1.254</tds:IPv4Address></tds:SetNetworkDefaultGateway>',
                               { token: admin() })).status, 200);
      assert.match((await call('<tds:GetNetworkDefaultGateway/>', { token: admin() })).body, /<tt:IPv4Address>192.168.1.254</);
      assert.match(s.cameraStatus(sim.status(), 1).field('address'), /gateway 192.168.1.254/);
      const set = await call('<tds:SetSystemDateAndTime><tds:DateTimeType>Manual</tds:DateTimeType><tds:DaylightSavings>false</tds:DaylightSavings>' +
                             '<tds:TimeZone><tt:TZ>CET-1CEST,M3.5.0,M10.5.0/3</tt:TZ></tds:TimeZone><tds:UTCDateTime><tt:Time><tt:Hour>1</tt:Hour>' +
                             '<tt:Minute>2</tt:Minute><tt:Second>3</tt:Second></tt:Time><tt:Date><tt:Year>2030</tt:Year><tt:Month>6</tt:Month>' +
                             '<tt:Day>1</tt:Day></tt:Date></tds:UTCDateTime></tds:SetSystemDateAndTime>', { token: admin() });
      assert.equal(set.status, 200);
      const clock = await call('<tds:GetSystemDateAndTime/>');
      assert.match(clock.body, /<tt:TZ>CET-1CEST,M3.5.0,M10.5.0\/3</);
      assert.match(clock.body, /<tt:Year>2030</);
      // The camera now lives in 2030: a token made by the host's clock is out of its window.
      assert.equal((await call('<tds:GetDNS/>', { token: admin() })).status, 400);
      const offset = (Date.UTC(2030, 5, 1, 1, 2, 3) - Date.now()) / 1000;
      const clockField = Number(s.cameraStatus(sim.status(), 1).field('clock').match(/^\+?(-?\d+)/)[1]);
      assert.ok(Math.abs(clockField - offset) < 5, `clock ${clockField}, expected about ${offset}`);
      const back = await call('<tds:SetSystemDateAndTime><tds:DateTimeType>Manual</tds:DateTimeType><tds:DaylightSavings>false</tds:DaylightSavings>' +
                              dateTime(new Date()) + '</tds:SetSystemDateAndTime>', { token: admin({ created: new Date(Date.UTC(2030, 5, 1, 1, 2, 5)) }) });
      assert.equal(back.status, 200);
    }],
    ['Wi-Fi: capabilities, scan of the --wifi networks, join with a passphrase, status', async () => {
      assert.match((await call('<tds:GetDot11Capabilities/>', { token: admin() })).body, /<tt:ScanAvailableNetworks>true</);
      const scan = await call('<tds:ScanAvailableDot11Networks><tds:InterfaceToken>wlan0</tds:InterfaceToken></tds:ScanAvailableDot11Networks>', { token: admin() });
      assert.match(scan.body, new RegExp(`<tt:SSID>${Buffer.from('Kestrova-Office').toString('hex').toUpperCase()}<`));
      assert.equal((await call('<tds:GetDot11Status><tds:InterfaceToken>wlan0</tds:InterfaceToken></tds:GetDot11Status>', { token: admin() })).status, 500);
      const join = await call('<tds:SetNetworkInterfaces><tds:InterfaceToken>wlan0</tds:InterfaceToken><tds:NetworkInterface><tt:Extension>' +
                              `<tt:Dot11><tt:SSID>${Buffer.from('Kestrova-Office').toString('hex')}</tt:SSID><tt:Mode>Infrastructure</tt:Mode>` +
                              '<tt:Alias>wlan0</tt:Alias><tt:Priority>0</tt:Priority><tt:Security><tt:Mode>PSK</tt:Mode><tt:PSK>' +
                              '<tt:Passphrase>office wifi key</tt:Passphrase></tt:PSK></tt:Security></tt:Dot11></tt:Extension>' +
                              '</tds:NetworkInterface></tds:SetNetworkInterfaces>', { token: admin() });
      assert.equal(join.status, 200);
      assert.match(join.body, /<tds:RebootNeeded>false</);
      await s.waitFor(() => sim.checkWifiKey(1, 'office wifi key'));
      assert.match((await call('<tds:GetDot11Status><tds:InterfaceToken>wlan0</tds:InterfaceToken></tds:GetDot11Status>', { token: admin() })).body,
                   /<tt:ActiveConfigAlias>wlan0</);
      const interfaces = await call('<tds:GetNetworkInterfaces/>', { token: admin() });
      assert.match(interfaces.body, /<tt:InterfaceType>71</);
      assert.doesNotMatch(interfaces.body, /office wifi key/);
      const shortKey = await call('<tds:SetNetworkInterfaces><tds:InterfaceToken>wlan0</tds:InterfaceToken><tds:NetworkInterface><tt:Extension>' +
                                  '<tt:Dot11><tt:SSID>41</tt:SSID><tt:Mode>Infrastructure</tt:Mode><tt:Alias>a</tt:Alias><tt:Priority>0</tt:Priority>' +
                                  '<tt:Security><tt:Mode>PSK</tt:Mode><tt:PSK><tt:Passphrase>short</tt:Passphrase></tt:PSK></tt:Security></tt:Dot11>' +
                                  '</tt:Extension></tds:NetworkInterface></tds:SetNetworkInterfaces>', { token: admin() });
      assert.ok(subcodes(shortKey).includes('ter:InvalidDot11'));
    }],
    ['capabilities, services, protocols, media; unknown operations and malformed messages', async () => {
      assert.match((await call('<tds:GetServices><tds:IncludeCapability>true</tds:IncludeCapability></tds:GetServices>')).body,
                   /<tds:XAddr>http:\/\/192.168.1.64\/onvif\/media_service</);
      assert.match((await call('<tds:GetNetworkProtocols/>', { token: admin() })).body, /<tt:Name>HTTPS<\/tt:Name><tt:Enabled>false</);
      assert.match((await call('<trt:GetProfiles/>', { token: admin() })).body, /token="main"/);
      assert.match((await call('<trt:GetStreamUri><trt:StreamSetup><tt:Stream>RTP-Unicast</tt:Stream><tt:Transport><tt:Protocol>RTSP</tt:Protocol>' +
                               '</tt:Transport></trt:StreamSetup><trt:ProfileToken>main</trt:ProfileToken></trt:GetStreamUri>', { token: admin() })).body,
                   /<tt:Uri>rtsp:\/\/192.168.1.64:554\/main</);
      const unknown = await call('<tds:GetSystemLog><tds:LogType>System</tds:LogType></tds:GetSystemLog>', { token: admin() });
      assert.deepEqual(subcodes(unknown), ['s:Receiver', 'ter:ActionNotSupported']);
      const capabilities = await call('<tds:GetCapabilities><tds:Category>PTZ</tds:Category></tds:GetCapabilities>');
      assert.ok(subcodes(capabilities).includes('ter:NoSuchService'));
      for (const text of ['<not-xml', '<!DOCTYPE x [<!ENTITY e "e">]><x/>', '<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body/></s:Envelope>']) {
        const answer = await s.post(url, text);
        answers.add(answer.body);
        assert.equal(answer.status, 400, text);
        assert.match(answer.body, /ter:WellFormed/);
      }
      assert.equal((await s.post(url, 'x'.repeat(70000))).status, 413);
    }],
    ['an address change answers first, then moves the camera and its service; a reboot; DHCP from the pool', async () => {
      const moved = await call('<tds:SetNetworkInterfaces><tt:InterfaceToken>eth0</tt:InterfaceToken><tt:NetworkInterface><tt:Enabled>true</tt:Enabled>' +
                               '<tt:IPv4><tt:Enabled>true</tt:Enabled><tt:Manual><tt:Address>192.168.1.70</tt:Address><tt:PrefixLength>24</tt:PrefixLength>' +
                               '</tt:Manual><tt:DHCP>false</tt:DHCP></tt:IPv4></tt:NetworkInterface></tds:SetNetworkInterfaces>', { token: admin() });
      assert.equal(moved.status, 200);
      assert.match(moved.body, /<tds:RebootNeeded>false</);
      await s.waitFor(() => /fixed 192.168.1.70 mask 255.255.255.0/.test(s.cameraStatus(sim.status(), 1).field('address')));
      const newUrl = 'http://192.168.1.70/onvif/device_service';
      await s.waitFor(async () => (await call('<tds:GetSystemDateAndTime/>', { target: newUrl }).catch(() => ({}))).status === 200);
      const taken = await call('<tds:SetNetworkInterfaces><tds:InterfaceToken>eth0</tds:InterfaceToken><tds:NetworkInterface><tt:IPv4>' +
                               `<tt:Manual><tt:Address>${HTTPS_ONLY}</tt:Address><tt:PrefixLength>24</tt:PrefixLength></tt:Manual></tt:IPv4>` +
                               '</tds:NetworkInterface></tds:SetNetworkInterfaces>', { target: newUrl, token: admin() });
      assert.ok(subcodes(taken).includes('ter:InvalidIPv4Address'));
      assert.equal((await call('<tds:SystemReboot/>', { target: newUrl, token: admin() })).status, 200);
      await s.waitFor(async () => (await call('<tds:GetSystemDateAndTime/>', { target: newUrl }).catch(() => ({}))).status === 200);
      const dhcp = await call('<tds:SetNetworkInterfaces><tds:InterfaceToken>eth0</tds:InterfaceToken><tds:NetworkInterface><tt:IPv4>' +
                              '<tt:DHCP>true</tt:DHCP></tt:IPv4></tds:NetworkInterface></tds:SetNetworkInterfaces>', { target: newUrl, token: admin() });
      assert.equal(dhcp.status, 200);
      await s.waitFor(() => /automatic \(DHCP\), now 192.168.1.100 mask 255.255.255.0 gateway 192.168.1.1/.test(s.cameraStatus(sim.status(), 1).field('address')));
      const leasedUrl = 'http://192.168.1.100/onvif/device_service';
      await s.waitFor(async () => (await call('<tds:GetSystemDateAndTime/>', { target: leasedUrl }).catch(() => ({}))).status === 200);
      const after = await call('<tds:GetNetworkInterfaces/>', { target: leasedUrl, token: admin() });
      assert.match(after.body, /<tt:FromDHCP><tt:Address>192.168.1.100<\/tt:Address><tt:PrefixLength>24<\/tt:PrefixLength><\/tt:FromDHCP><tt:DHCP>true</);
    }],
  ]);
}

function dateTime(when) {
  return `<tds:UTCDateTime><tt:Time><tt:Hour>${when.getUTCHours()}</tt:Hour><tt:Minute>${when.getUTCMinutes()}</tt:Minute>` +
         `<tt:Second>${when.getUTCSeconds()}</tt:Second></tt:Time><tt:Date><tt:Year>${when.getUTCFullYear()}</tt:Year>` +
         `<tt:Month>${when.getUTCMonth() + 1}</tt:Month><tt:Day>${when.getUTCDate()}</tt:Day></tt:Date></tds:UTCDateTime>`;
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
