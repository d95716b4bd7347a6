// What the ONVIF judges share: a simulator run with its own state and password, raw SOAP requests with a
// UsernameToken or HTTP Digest, and the schema check of every answer collected. Each judge runs inside a
// network namespace of its own (scripts/camera-net): eth0 is 192.168.1.10/24, the cameras sit beside it.
'use strict';
const assert = require('node:assert/strict');
const { spawn, execFileSync, spawnSync } = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const http = require('node:http');
const https = require('node:https');
const os = require('node:os');
const path = require('node:path');

const SKIP = 77; // ctest's SKIP_RETURN_CODE
const camsim = process.env.LAUNARA_CAMSIM;
const schemaDir = path.join(__dirname, 'schema');

function inOwnNamespace() {
  if (spawnSync('ip', ['link', 'show', 'lan0'], { stdio: 'ignore' }).status !== 0) {
    console.error('run me inside scripts/camera-net');
    process.exit(2);
  }
}

// A simulator with new cameras; args are the options for the new cameras (after --fresh).
async function startSimulator(args, password = 'Camera-pass1') {
  inOwnNamespace();
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'onvif-judge-'));
  const state = path.join(dir, 'cameras.json');
  fs.writeFileSync(path.join(dir, 'password'), password + '\n', { mode: 0o600 });
  const child = spawn(camsim, ['--state', state, '--fresh', '--password-file', path.join(dir, 'password'), ...args],
                      { stdio: ['ignore', 'pipe', 'inherit'] });
  let output = '';
  await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('the simulator did not start: ' + output)), 10000);
    child.stdout.on('data', (chunk) => {
      output += chunk;
      if (output.includes('ready;')) {
        clearTimeout(timer);
        resolve();
      }
    });
    child.on('exit', (code) => reject(new Error(`the simulator ended (${code}): ${output}`)));
  });
  return {
    dir, state, password, output,
    status() { return execFileSync(camsim, ['status', '--state', state]).toString(); },
    checkWifiKey(camera, key) {
      return spawnSync(camsim, ['check-wifi-key', '--state', state, '--camera', String(camera)], { input: key }).status === 0;
    },
    // Stops the simulator as a person does; it must end cleanly (under the sanitizers: without a report).
    async stop() {
      if (child.exitCode === null) {
        const ended = new Promise((resolve) => child.on('exit', resolve));
        child.kill('SIGTERM');
        await ended;
      }
      fs.rmSync(dir, { recursive: true, force: true });
      if (child.exitCode !== 0) {
        console.log(`FAILED the simulator ended with ${child.exitCode ?? child.signalCode}`);
        process.exitCode = 1;
      }
    },
  };
}

// The settings of camera n (1-based) as status prints them.
function cameraStatus(statusText, n) {
  const blocks = statusText.split(/^camera /m).filter((b) => b.trim());
  const block = blocks[n - 1] || '';
  const field = (name) => {
    const m = block.match(new RegExp('^\\s+' + name + '\\s+(.*)$', 'm'));
    return m ? m[1].trim() : undefined;
  };
  return { block, field };
}

const NS = {
  s: 'http://www.w3.org/2003/05/soap-envelope',
  wsse: 'http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd',
  wsu: 'http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd',
  tds: 'http://www.onvif.org/ver10/device/wsdl',
  tt: 'http://www.onvif.org/ver10/schema',
  trt: 'http://www.onvif.org/ver10/media/wsdl',
};

// A UsernameToken's parts; leave out nonce or created with null.
function makeToken(user, password, { created = new Date(), nonce = crypto.randomBytes(16) } = {}) {
  const createdText = created === null ? null : created.toISOString();
  const digest = crypto.createHash('sha1')
                     .update(Buffer.concat([nonce || Buffer.alloc(0), Buffer.from(createdText || ''), Buffer.from(password)]))
                     .digest('base64');
  return { user, digest, nonce, created: createdText };
}

function securityHeader(token) {
  if (!token)
    return '';
  return `<s:Header><wsse:Security xmlns:wsse="${NS.wsse}" xmlns:wsu="${NS.wsu}"><wsse:UsernameToken>` +
         `<wsse:Username>${token.user}</wsse:Username>` +
         `<wsse:Password Type="http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-username-token-profile-1.0#PasswordDigest">${token.digest}</wsse:Password>` +
         (token.nonce ? `<wsse:Nonce EncodingType="http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-soap-message-security-1.0#Base64Binary">${token.nonce.toString('base64')}</wsse:Nonce>` : '') +
         (token.created ? `<wsu:Created>${token.created}</wsu:Created>` : '') +
         `</wsse:UsernameToken></wsse:Security></s:Header>`;
}

function envelope(body, token) {
  return `<?xml version="1.0" encoding="UTF-8"?><s:Envelope xmlns:s="${NS.s}" xmlns:tds="${NS.tds}" ` +
         `xmlns:tt="${NS.tt}" xmlns:trt="${NS.trt}">${securityHeader(token)}<s:Body>${body}</s:Body></s:Envelope>`;
}

// One POST; resolves to { status, headers, body }. options: localAddress, authorization.
function post(url, body, options = {}) {
  const target = new URL(url);
  const transport = target.protocol === 'https:' ? https : http;
  const headers = { 'Content-Type': 'application/soap+xml; charset=utf-8', 'Content-Length': Buffer.byteLength(body) };
  if (options.authorization)
    headers.Authorization = options.authorization;
  return new Promise((resolve, reject) => {
    const request = transport.request(target, {
      method: 'POST', headers, localAddress: options.localAddress, rejectUnauthorized: false, agent: false,
    }, (response) => {
      let text = '';
      response.setEncoding('utf8');
      response.on('data', (chunk) => { text += chunk; });
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, rawHeaders: response.rawHeaders, body: text }));
    });
    request.setTimeout(10000, () => request.destroy(new Error('no answer from ' + url)));
    request.on('error', reject);
    request.end(body);
  });
}

// The digest challenges of a 401, by algorithm.
function challenges(answer) {
  const values = [];
  for (let i = 0; i < answer.rawHeaders.length; i += 2)
    if (answer.rawHeaders[i].toLowerCase() === 'www-authenticate')
      values.push(answer.rawHeaders[i + 1]);
  const byAlgorithm = {};
  for (const value of values) {
    const params = {};
    for (const m of value.replace(/^Digest\s+/i, '').matchAll(/(\w+)=(?:"([^"]*)"|([^,\s]*))/g))
      params[m[1].toLowerCase()] = m[2] !== undefined ? m[2] : m[3];
    byAlgorithm[(params.algorithm || 'MD5').toUpperCase()] = params;
  }
  return byAlgorithm;
}

// An RFC 7616 Authorization header for a challenge.
function digestAuthorization(challenge, algorithm, user, password, uri) {
  const hash = (text) => crypto.createHash(algorithm === 'SHA-256' ? 'sha256' : 'md5').update(text).digest('hex');
  const cnonce = crypto.randomBytes(8).toString('hex');
  const nc = '00000001';
  const ha1 = hash(`${user}:${challenge.realm}:${password}`);
  const ha2 = hash(`POST:${uri}`);
  const response = hash(`${ha1}:${challenge.nonce}:${nc}:${cnonce}:auth:${ha2}`);
  return `Digest username="${user}", realm="${challenge.realm}", nonce="${challenge.nonce}", uri="${uri}", ` +
         `algorithm=${algorithm}, qop=auth, nc=${nc}, cnonce="${cnonce}", response="${response}", opaque="${challenge.opaque}"`;
}

// Collects answers for the schema check.
class Answers {
  constructor(name) {
    this.dir = fs.mkdtempSync(path.join(os.tmpdir(), `onvif-answers-${name}-`));
    this.count = 0;
  }
  add(xml) {
    if (xml && xml.includes('Envelope'))
      fs.writeFileSync(path.join(this.dir, `answer-${String(++this.count).padStart(3, '0')}.xml`), xml);
  }
  // Validates every answer with xmllint against the ONVIF schemas; false when the reference is absent.
  validate() {
    const reference = process.env.LAUNARA_ONVIF_REFERENCE;
    if (!reference || !fs.existsSync(path.join(reference, 'wsdl/ver10/schema/onvif.xsd')))
      return false;
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'onvif-schemas-'));
    // libxml2 holds schemas to the unique-particle rule, which one content model of onvif.xsd breaks: its
    // wildcard after optional tt: elements. A temporary copy narrows that wildcard to other namespaces,
    // which no answer of ours uses there; everything else is checked as the standard has it.
    const onvifXsd = path.join(work, 'onvif.xsd');
    fs.copyFileSync(path.join(reference, 'wsdl/ver10/schema/common.xsd'), path.join(work, 'common.xsd'));
    fs.writeFileSync(onvifXsd, fs.readFileSync(path.join(reference, 'wsdl/ver10/schema/onvif.xsd'), 'utf8').replace(
        /(<xs:complexType name="VideoSourceConfigurationOptionsExtension2">[\s\S]*?)namespace="##targetNamespace"/,
        '$1namespace="##other"'));
    // A WSDL's schema, taken out with the namespace declarations of the WSDL around it.
    const extract = (wsdl, name) => {
      const text = fs.readFileSync(path.join(reference, wsdl), 'utf8');
      const root = text.match(/<wsdl:definitions([^>]*)>/)[1];
      let schema = text.slice(text.indexOf('<xs:schema'), text.indexOf('</xs:schema>') + '</xs:schema>'.length);
      const declarations = [...root.matchAll(/\sxmlns:(\w+)="([^"]*)"/g)]
                               .filter((m) => !new RegExp(`xmlns:${m[1]}=`).test(schema.slice(0, schema.indexOf('>'))))
                               .map((m) => ` xmlns:${m[1]}="${m[2]}"`).join('');
      schema = schema.replace('<xs:schema', '<xs:schema' + declarations)
                   .replace('schemaLocation="../../../ver10/schema/onvif.xsd"',
                            `schemaLocation="${onvifXsd}"`);
      fs.writeFileSync(path.join(work, name), schema);
    };
    extract('wsdl/ver10/device/wsdl/devicemgmt.wsdl', 'devicemgmt.xsd');
    extract('wsdl/ver10/media/wsdl/media.wsdl', 'media.xsd');
    fs.writeFileSync(path.join(work, 'answers.xsd'),
                     `<?xml version="1.0"?><xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:import namespace="${NS.s}" schemaLocation="https://www.w3.org/2003/05/soap-envelope"/>
  <xs:import namespace="${NS.tds}" schemaLocation="${path.join(work, 'devicemgmt.xsd')}"/>
  <xs:import namespace="${NS.trt}" schemaLocation="${path.join(work, 'media.xsd')}"/>
</xs:schema>`);
    const files = fs.readdirSync(this.dir).map((f) => path.join(this.dir, f));
    assert.ok(files.length > 0, 'no answers were collected');
    const result = spawnSync('xmllint', ['--noout', '--nonet', '--catalogs', '--schema', path.join(work, 'answers.xsd'), ...files],
                             { env: { ...process.env, XML_CATALOG_FILES: path.join(schemaDir, 'catalog.xml') }, encoding: 'utf8' });
    fs.rmSync(work, { recursive: true, force: true });
    const failures = result.stderr.split('\n').filter((l) => l && !/ validates$/.test(l));
    assert.equal(result.status, 0, 'answers that break the schemas:\n' + failures.join('\n'));
    console.log(`xmllint: ${files.length} answers validate`);
    return true;
  }
}

// Polls a condition that the simulator reaches on a thread of its own; bounded.
async function waitFor(condition, bound = 5000) {
  const end = Date.now() + bound;
  while (!(await condition())) {
    if (Date.now() > end)
      throw new Error('timed out waiting for ' + condition);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// Runs a judge: its cases with the simulator it started, then the schema check of the answers collected.
// Without the ONVIF reference the judge reports itself skipped (after its cases passed).
async function judge(sim, answers, cases) {
  let validated = false;
  try {
    await run(cases);
    validated = answers.validate();
  } finally {
    await sim.stop();
  }
  if (!validated && process.exitCode === 0) {
    console.log('skipped the schema check: the ONVIF reference is absent (LAUNARA_ONVIF_REFERENCE)');
    process.exitCode = SKIP;
  }
}

// Runs the judge's cases in order, printing the closing line ctest reads; a case throws to fail.
async function run(cases) {
  let passed = 0, failed = 0;
  for (const [name, fn] of cases) {
    try {
      await fn();
      console.log(`ok ${name}`);
      ++passed;
    } catch (error) {
      console.log(`FAILED ${name}: ${error.stack || error}`);
      ++failed;
    }
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exitCode = failed ? 1 : 0;
}

module.exports = { SKIP, NS, startSimulator, cameraStatus, makeToken, envelope, post, challenges, digestAuthorization, Answers, run,
                   waitFor, judge };
