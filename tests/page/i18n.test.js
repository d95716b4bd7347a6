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
    const plural = I.isPlural(theirs[key]);
    if (plural !== I.isPlural(ours[key])) {
      out.push((plural ? 'not plural: ' : 'plural: ') + key);
    } else if (plural) {
      const want = new Intl.PluralRules(catalog.tag).resolvedOptions().pluralCategories.sort().join();
      const forms = I.pluralForms(ours[key]);
      if (Object.keys(forms).sort().join() !== want)
        out.push('plural forms of ' + key + ': ' + Object.keys(forms) + ' for ' + want);
      const extra = Object.keys(ours[key]).filter((k) => !Object.hasOwn(forms, k) && k !== 'by');
      if (extra.length)
        out.push('fields of ' + key + ': ' + extra);
      if (!I.placeholders(ours[key]).includes(I.pluralBy(ours[key])))
        out.push('form of ' + key + ' chosen by a number it does not name: ' + I.pluralBy(ours[key]));
    }
    for (const text of I.isPlural(ours[key]) ? Object.values(I.pluralForms(ours[key])) : [ ours[key] ]) {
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
    {messages : {a : 'Ä {x}', b : 'Ö', n : {by : 'count', one : '{count}', other : '{count}'}}, want : []},
    {
      messages : {a : 'Ä {x}', b : 'Ö', n : {by : 'got', one : '{count}', other : '{count}'}},
      want : [ 'form of n chosen by a number it does not name: got' ]
    },
    {
      messages : {a : 'Ä {x}', b : 'Ö', n : {one : '{count}', other : '{count}', few : '{count}'}},
      want : [ 'plural forms of n: one,other,few for one,other' ]
    },
    {
      messages : {a : 'Ä {x}', b : 'Ö', n : {one : '{count}', other : '{count}', sum : '{count}'}},
      want : [ 'fields of n: sum' ]
    },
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

// What a plural message prints wrong at the counts that pick each form: a placeholder left unfilled or
// not printed at all, or a count other than the one that chose the form.
function formProblems(catalog) {
  const out = [];
  for (const [key, message] of Object.entries(catalog.messages)) {
    if (!I.isPlural(message))
      continue;
    const by = I.pluralBy(message);
    const names = I.placeholders(message);
    for (const n of [0, 1, 2, 5]) {
      const params = {};
      names.forEach((name) => { params[name] = name === by ? n : '\u2039' + name + '\u203a'; });
      const text = I.translate(catalog.tag, key, params);
      const missing = names.filter((name) => name !== by && !text.includes(params[name]));
      if (/\{\w+\}/.test(text) || missing.length || !text.includes(String(n)))
        out.push(`${key} at ${n}: ${text}`);
    }
  }
  return out;
}

test('the plural check finds a form that does not print what its message names', () => {
  const cases = [
    [ {n : {one : '{count} thing', other : '{count} things'}}, [] ],
    [ {n : {by : 'got', one : '{got} of {count}', other : '{got} of {count}'}}, [] ],
    [ {n : {one : 'One thing', other : '{count} things'}}, [ 'n at 1: One thing' ] ],
    [ {n : {one : '{count} of {total}', other : '{count}'}}, [ 'n at 0: 0', 'n at 2: 2', 'n at 5: 5' ] ],
  ];
  for (const [messages, want] of cases) {
    I.addCatalog('xx', {tag : 'xx', name : 'Test', messages : messages});
    assert.deepEqual(formProblems({tag : 'xx', messages : messages}), want, JSON.stringify(messages));
  }
});

test('every plural message of every language prints its placeholders at 0, 1, 2 and 5', () => {
  for (const c of catalogs)
    assert.deepEqual(formProblems(c), [], c.tag);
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

test('the device library\'s reasons: which codes the page explains, and a camera\'s password rules', () => {
  const cases = [
    [ {code : '30', rules : ''}, 'device.30', null ],
    [ {code : '32', rules : ''}, 'device.32', null ],
    [ {code : '34', rules : ''}, 'device.34', null ],
    [ {code : '33', rules : ''}, 'device.33', null ],
    [
      {code : '33', rules : '8,0,0,0,1'}, 'device.33rules', 'at least 8 characters and no user name inside it'
    ],
    [
      {code : '33', rules : '1,2,0,1,0'}, 'device.33rules',
      'at least 1 character, at least 2 capital letters, and at least 1 character that is neither a letter nor a digit'
    ],
    [ {code : '33', rules : '0,0,0,0,0'}, 'device.33', null ], // rules that ask for nothing
    [ {code : '33', rules : '8,x,0,0,1'}, 'device.33', null ],
    [ {code : '1', rules : ''}, null, null ], // the status says it already
    [ null, null, null ],
  ];
  for (const [error, key, rules] of cases) {
    const d = PT.deviceError(error);
    assert.equal(d && d.key, key, JSON.stringify(error));
    if (rules)
      assert.equal(I.render('en', d.params.rules), rules);
  }
  assert.equal(PT.weakPassword({code : '33', rules : ''}), true);
  assert.equal(PT.weakPassword(null), false);
  assert.equal(PT.channelKey({onvif : false, encrypted : true}), 'camera.channel.native');
  assert.equal(PT.channelKey({onvif : true, encrypted : true}), 'camera.channel.onvifHttps');
  assert.equal(PT.channelKey({onvif : true, encrypted : false}), 'camera.channel.onvifHttp');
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

test('the program stores exactly the languages of the page\'s catalogs', () => {
  const source = fs.readFileSync(path.join(__dirname, '../../view/external_methods.cpp'), 'utf8');
  const list = source.match(/kPageLanguages\[\] = \{([^}]*)\}/);
  assert.ok(list, 'the program\'s list of the page\'s languages');
  const tags = [...list[1].matchAll(/"([^"]+)"/g) ].map((m) => m[1]);
  assert.deepEqual(tags.sort(), catalogs.map((c) => c.tag).sort());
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
         [ 'en', 'search.found', {count : 1}, '1 camera found.' ],
         [
           'en', 'batch.rangeExhausted', {value : 'v', got : 1, cameras : '3 cameras'},
           'From v the subnet has only 1 free address for 3 cameras.'
         ],
         [ 'fr', 'batch.progress', {done : 1, count : 3}, '1\u00a0caméra sur 3 terminée' ],
         [ 'fr', 'batch.progress', {done : 2, count : 3}, '2\u00a0caméras sur 3 terminées' ],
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
