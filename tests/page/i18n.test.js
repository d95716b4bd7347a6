// The page's catalogs, the choice of language and the lookup of its texts.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const I = require('../../HTML/i18n.js');
const PT = require('../../HTML/program_texts.js');

const htmlDir = path.join(__dirname, '../../HTML');
const catalogs = fs.readdirSync(htmlDir)
                     .filter((f) => /^catalog_.*\.js$/.test(f))
                     .map((f) => require(path.join(htmlDir, f)));
catalogs.forEach((c) => I.addCatalog(c.tag, c));
const en = catalogs.find((c) => c.tag === 'en');

// What is wrong with a catalog measured against English: keys missing or extra, placeholders that
// differ, plural forms that do not match the language's plural rules.
function problems(reference, catalog) {
  const out = [];
  const ours = catalog.messages;
  const theirs = reference.messages;
  for (const key of Object.keys(theirs)) {
    if (!Object.hasOwn(ours, key)) {
      out.push('missing ' + key);
      continue;
    }
    if (I.placeholders(ours[key]).join() !== I.placeholders(theirs[key]).join())
      out.push('placeholders of ' + key + ': ' + I.placeholders(ours[key]) + ' for ' +
               I.placeholders(theirs[key]));
    const plural = typeof theirs[key] !== 'string';
    if (plural !== (typeof ours[key] !== 'string')) {
      out.push((plural ? 'not plural: ' : 'plural: ') + key);
    } else if (plural) {
      const want = new Intl.PluralRules(catalog.tag).resolvedOptions().pluralCategories.sort().join();
      if (Object.keys(ours[key]).sort().join() !== want)
        out.push('plural forms of ' + key + ': ' + Object.keys(ours[key]) + ' for ' + want);
    }
    for (const text of typeof ours[key] === 'string' ? [ ours[key] ] : Object.values(ours[key])) {
      if (typeof text !== 'string' || text.trim() === '')
        out.push('empty ' + key);
    }
  }
  for (const key of Object.keys(ours))
    if (!Object.hasOwn(theirs, key))
      out.push('extra ' + key);
  return out;
}

test('the check finds what a catalog gets wrong', () => {
  const ref = {
    tag : 'en',
    messages : {a : 'A {x}', b : 'B', n : {one : '{count} thing', other : '{count} things'}}
  };
  const cases = [
    {messages : {a : 'Ä {x}', b : 'Ö', n : {one : '{count} Ding', other : '{count} Dinge'}}, want : []},
    {messages : {a : 'Ä {x}', n : {one : '{count}', other : '{count}'}}, want : [ 'missing b' ]},
    {
      messages : {a : 'Ä {x}', b : 'Ö', c : 'C', n : {one : '{count}', other : '{count}'}},
      want : [ 'extra c' ]
    },
    {
      messages : {a : 'Ä {y}', b : 'Ö', n : {one : '{count}', other : '{count}'}},
      want : [ 'placeholders of a: y for x' ]
    },
    {
      messages : {a : 'Ä', b : 'Ö', n : {one : '{count}', other : '{count}'}},
      want : [ 'placeholders of a:  for x' ]
    },
    {messages : {a : 'Ä {x}', b : 'Ö', n : '{count} Dinge'}, want : [ 'not plural: n' ]},
    {
      messages : {a : 'Ä {x}', b : 'Ö', n : {other : '{count}'}},
      want : [ 'plural forms of n: other for one,other' ]
    },
    {messages : {a : 'Ä {x}', b : ' ', n : {one : '{count}', other : '{count}'}}, want : [ 'empty b' ]},
  ];
  for (const c of cases)
    assert.deepEqual(problems(ref, {tag : 'de', messages : c.messages}), c.want, JSON.stringify(c.messages));
});

test('every catalog has every key of English, no other, with the same placeholders', () => {
  assert.deepEqual(catalogs.map((c) => c.tag).sort(), [ 'de', 'en', 'es', 'fr', 'ja', 'zh-CN' ]);
  for (const c of catalogs) {
    assert.deepEqual(problems(en, c), [], c.tag);
    assert.ok(c.name && c.name !== '', c.tag + ' names itself');
  }
});

test('every text key the page uses is in English', () => {
  const used = new Set();
  for (const f of fs.readdirSync(htmlDir)) {
    const text = fs.readFileSync(path.join(htmlDir, f), 'utf8');
    if (f.endsWith('.html'))
      for (const m of text.matchAll(/data-i18n(?:-[a-z-]+)?="([^"]+)"/g))
        used.add(m[1]);
    if (f.endsWith('.js') && !f.startsWith('catalog_'))
      for (const m of text.matchAll(/\b(?:t|M|message)\(\s*'([A-Za-z0-9.]+)'\s*[,)]/g))
        used.add(m[1]);
  }
  PT.allKeys().forEach((k) => used.add(k));
  assert.deepEqual([...used ].filter((k) => !Object.hasOwn(en.messages, k)), []);
});

test('each program text and status is explained by a message', () => {
  const texts = [
    [ 'Success', 'program.success' ],
    [ 'SSID Not Exit', 'program.ssidNotListed' ],
    [ 'Password Length Error ', 'program.keyLength' ],
    [ 'Device Not Found', 'program.deviceNotFound' ],
    [ 'Device Password Error', 'program.devicePassword' ],
    [ 'Set wifi info error.', 'program.wifiWriteFailed' ],
    [ 'Password Length Error', null ], // the program's text ends with a blank; another text is not its
    [ 'success', null ],
  ];
  for (const [text, key] of texts)
    assert.equal(PT.messageKey(text), key, JSON.stringify(text));
  const statuses = [
    [ 'CB_ResultSetAuthorInfo', '0', 'login.refused' ],
    [ 'CB_ResultSetAuthorInfo', '1', null ],
    [ 'CB_ResultGetWirelessInfoList', '0', 'wifi.loginRefused' ],
    [ 'CB_ResultGetWirelessInfoList', '-1', 'wifi.listUnread' ],
    [ 'CB_ResultSetAuthorInfo', '-5', 'login.busy' ],
    [ 'CB_ResultGetWirelessInfoList', '-5', 'wifi.busy' ],
    [ 'join', '-2', 'wifi.notListed' ],
    [ 'join', '-3', 'wifi.keyRefused' ],
    [ 'write', '0', 'apply.outcome.loginRefused' ],
    [ 'write', '-1', 'apply.outcome.notFound' ],
    [ 'write', '-4', 'apply.outcome.writeRefused' ],
    [ 'write', '7', null ],
    [ 'toString', '0', null ],
  ];
  for (const [answer, status, key] of statuses)
    assert.equal(PT.statusKey(answer, status), key, answer + ' ' + status);
  assert.deepEqual(PT.discoveryError(6), {key : 'discovery.code', reasonKey : 'discovery.6', code : '6'});
  assert.deepEqual(PT.discoveryError('2003'), {key : 'discovery.other', reasonKey : null, code : '2003'});
});

test('the language: the stored choice, else the first system language with a catalog, else English', () => {
  const tags = [ 'en', 'de', 'fr', 'es', 'zh-CN', 'ja' ];
  const cases = [
    [ null, [ 'de-DE' ], 'de' ],
    [ null, [ 'de_AT.UTF-8' ], 'de' ],
    [ null, [ 'fr-CA', 'en-US' ], 'fr' ],
    [ null, [ 'ja' ], 'ja' ],
    [ null, [ 'zh-cn' ], 'zh-CN' ],
    [ null, [ 'zh' ], 'zh-CN' ],
    [ null, [ 'zh-Hans-SG' ], 'zh-CN' ],
    [ null, [ 'zh-TW', 'ja' ], 'ja' ],
    [ null, [ 'zh-Hant' ], 'en' ],
    [ null, [ 'pt-BR', 'es-MX' ], 'es' ],
    [ null, [ 'pt-BR' ], 'en' ],
    [ null, [ 'C' ], 'en' ],
    [ null, [], 'en' ],
    [ null, undefined, 'en' ],
    [ 'ja', [ 'de-DE' ], 'ja' ],
    [ 'xx', [ 'de-DE' ], 'de' ],
    [ '', [ 'es' ], 'es' ],
  ];
  for (const [stored, preferred, want] of cases)
    assert.equal(I.chooseLanguage(stored, preferred, tags), want, stored + ' ' + JSON.stringify(preferred));
});

test('the stored choice survives a storage that refuses', () => {
  const map = new Map();
  const storage = {getItem : (k) => map.get(k) ?? null, setItem : (k, v) => map.set(k, v)};
  assert.equal(I.storedLanguage(storage), null);
  I.storeLanguage(storage, 'fr');
  assert.equal(I.storedLanguage(storage), 'fr');
  const refusing = {getItem() { throw new Error('denied'); }, setItem() { throw new Error('denied'); }};
  assert.equal(I.storedLanguage(refusing), null);
  I.storeLanguage(refusing, 'fr');
  assert.equal(I.storedLanguage(null), null);
});

test('a message is filled in its language: placeholders, plural forms, numbers, English for what is missing',
     () => {
       I.addCatalog('xx', {tag : 'xx', name : 'Test', messages : {'search.again' : 'Again, {who}'}});
       const cases = [
         [ 'en', 'search.found', {count : 1}, 'One camera found.' ],
         [ 'en', 'search.found', {count : 1200}, '1,200 cameras found.' ],
         [ 'de', 'search.found', {count : 1200}, '1.200 Kameras gefunden.' ],
         [ 'fr', 'search.found', {count : 0}, '0 caméra trouvée.' ],
         [ 'fr', 'search.found', {count : 2}, '2 caméras trouvées.' ],
         [ 'ja', 'search.found', {count : 3}, 'カメラが3台見つかりました。' ],
         [ 'en', 'camera.detail', {ip : '10.0.0.5', mac : 'm'}, 'Address 10.0.0.5  \u00b7  MAC m' ],
         [ 'en', 'camera.detail', {ip : '10.0.0.5'}, 'Address 10.0.0.5  \u00b7  MAC {mac}' ],
         [ 'xx', 'search.again', {who : 'x'}, 'Again, x' ],
         [ 'xx', 'search.button', {}, 'Search for cameras' ],
         [ 'yy', 'search.button', {}, 'Search for cameras' ],
         [ 'de', 'no.such.key', {}, 'no.such.key' ],
       ];
       for (const [tag, key, params, want] of cases)
         assert.equal(I.translate(tag, key, params), want, tag + ' ' + key);
     });

test('durations are written as each language writes them', () => {
  assert.equal(I.formatDuration('en', 6), '6 seconds');
  assert.equal(I.formatDuration('en', 1), '1 second');
  assert.equal(I.formatDuration('en', 600), '10 minutes');
  assert.equal(I.formatDuration('de', 6), '6 Sekunden');
  assert.match(I.formatDuration('ja', 6), /^6\s?秒$/);
});

test('a message is rendered in the language it is shown in, with the messages, lists and durations inside',
     () => {
       const m = I.message('wifi.keyRefused', {rule : I.message('key.range', {min : 8, max : 63})});
       assert.equal(I.render('en', m), 'The key does not fit this network: Key of 8 to 63 characters.');
       assert.equal(I.render('de', m),
                    'Der Schlüssel passt nicht zu diesem Netzwerk: Schlüssel mit 8 bis 63 Zeichen.');
       const waiting = I.message('search.searching', {duration : I.duration(6)});
       assert.equal(I.render('en', waiting), 'Searching\u2026 (about 6 seconds)');
       assert.equal(I.render('fr', waiting), 'Recherche en cours\u2026 (environ 6\u00a0secondes)');
       const dns =
           I.message('summary.maskGatewayValue', {mask : '255.0.0.0', gateway : [ '10.0.0.1', '10.0.0.2' ]});
       assert.equal(I.render('en', dns), '255.0.0.0, 10.0.0.1 and 10.0.0.2');
       assert.equal(I.render('en', 'as it is'), 'as it is');
       assert.equal(I.render('en', null), '');
       assert.equal(I.setLanguage('ja'), 'ja');
       assert.equal(I.t('common.back'), '戻る');
       assert.equal(I.setLanguage('tlh'), 'en');
       assert.equal(I.language(), 'en');
     });
