// The page's languages: one catalog of messages per language (the catalog_*.js files register theirs),
// the choice of language, and the lookup with placeholders, plurals and Intl's numbers, lists and durations.
// A classic script, also loadable by node for the unit tests.
(function(root) {
'use strict';

var kFallback = 'en';
var kStorageKey = 'launara.language';
var catalogs = {}; // tag -> {name, messages}

// catalog: {name: the language's own name for itself, messages: {key: text or {category: text}}}.
function addCatalog(tag, catalog) { catalogs[tag] = catalog; }

function catalogOf(tag) { return catalogs[tag] || null; }

function languages() { return Object.keys(catalogs); }

// A locale or language name as the system or the engine writes it ("de_AT.UTF-8", "zh-Hans-CN"), as
// lower-case subtags.
function subtags(name) {
  var clean = String(name || '').replace(/[.@].*$/, '').replace(/_/g, '-').toLowerCase();
  return clean === '' ? [] : clean.split('-');
}

// Chinese in the traditional script has no catalog of its own: the simplified one would not do.
function traditionalChinese(tags) {
  return tags.slice(1).some(function(t) { return t === 'hant' || t === 'tw' || t === 'hk' || t === 'mo'; });
}

// The catalog's tag for a requested language, or null: "de-AT" finds "de", "zh" and "zh-Hans" find
// "zh-CN", "zh-TW" finds nothing.
function match(requested, available) {
  var want = subtags(requested);
  if (want.length === 0 || want[0] === 'c' || want[0] === 'posix')
    return null;
  var exact = available.filter(function(tag) { return tag.toLowerCase() === want.join('-'); })[0];
  if (exact)
    return exact;
  if (want[0] === 'zh' && traditionalChinese(want))
    return null;
  return available.filter(function(tag) { return subtags(tag)[0] === want[0]; })[0] || null;
}

// The person's own choice if it has a catalog, else the first of the system's languages that has one,
// else English.
function chooseLanguage(stored, preferred, available) {
  available = available || languages();
  var candidates = [ stored ].concat(Array.prototype.slice.call(preferred || []));
  for (var i = 0; i < candidates.length; i++) {
    var tag = candidates[i] ? match(candidates[i], available) : null;
    if (tag)
      return tag;
  }
  return kFallback;
}

// The choice's storage (the program's settings, through the page) may be missing or refuse access: the
// choice then lasts as long as the page.
function storedLanguage(storage) {
  try {
    return storage ? storage.getItem(kStorageKey) : null;
  } catch (e) {
    return null;
  }
}

function storeLanguage(storage, tag) {
  try {
    if (storage)
      storage.setItem(kStorageKey, tag);
  } catch (e) {
  }
}

var numberFormats = {};
var pluralRules = {};

function numberFormat(tag) {
  if (!numberFormats[tag])
    numberFormats[tag] = new Intl.NumberFormat(tag);
  return numberFormats[tag];
}

function pluralCategory(tag, count) {
  if (!pluralRules[tag])
    pluralRules[tag] = new Intl.PluralRules(tag);
  return pluralRules[tag].select(count);
}

// The plural categories a message may have a form for; any other field of a plural message says which
// number chooses its form ("by": the name of a placeholder; {count} when there is none), since a sentence
// may agree with another number than the one it names first.
var kPluralCategories = [ 'zero', 'one', 'two', 'few', 'many', 'other' ];

function isPlural(message) { return message !== null && typeof message === 'object'; }

// The forms of a plural message, by category.
function pluralForms(message) {
  var forms = {};
  Object.keys(message).forEach(function(k) {
    if (kPluralCategories.indexOf(k) >= 0)
      forms[k] = message[k];
  });
  return forms;
}

// The placeholder whose number chooses a plural message's form.
function pluralBy(message) { return typeof message.by === 'string' ? message.by : 'count'; }

// The names of a message's placeholders, sorted; for a plural message, those of all its forms.
function placeholders(message) {
  var forms = isPlural(message) ? pluralForms(message) : null;
  var texts = forms ? Object.keys(forms).map(function(k) { return forms[k]; }) : [ message ];
  var names = {};
  texts.forEach(function(
      text) { String(text).replace(/\{(\w+)\}/g, function(whole, name) { names[name] = true; }); });
  return Object.keys(names).sort();
}

// The text of key in the language tag, with its placeholders filled: numbers as the language writes
// them, a plural message's form chosen by the number it names (params.count unless it says another). A
// key the catalog lacks comes from English.
function translate(tag, key, params) {
  params = params || {};
  var from =
      catalogs[tag] && Object.prototype.hasOwnProperty.call(catalogs[tag].messages, key) ? tag : kFallback;
  var catalog = catalogs[from];
  if (!catalog || !Object.prototype.hasOwnProperty.call(catalog.messages, key))
    return key;
  var message = catalog.messages[key];
  if (isPlural(message)) {
    var by = params[pluralBy(message)];
    var category = typeof by === 'number' ? pluralCategory(from, by) : 'other';
    message = message[category] !== undefined ? message[category] : message.other;
  }
  return message.replace(/\{(\w+)\}/g, function(whole, name) {
    var value = params[name];
    if (value === undefined || value === null)
      return whole;
    return typeof value === 'number' ? numberFormat(from).format(value) : String(value);
  });
}

// Languages written without spaces between words: a number joins the word after it directly, as in the
// catalogs ("6秒", "3台"), whatever space the engine's own formats put between them.
function closeSet(tag) { return /^(zh|ja)\b/i.test(tag); }

// A duration as the language writes it: seconds below a minute and a half, whole minutes above.
function formatDuration(tag, seconds) {
  var s = Math.max(1, Math.round(seconds));
  var minutes = s >= 90;
  var parts = new Intl
                  .NumberFormat(tag, {
                    style : 'unit',
                    unit : minutes ? 'minute' : 'second',
                    unitDisplay : 'long',
                  })
                  .formatToParts(minutes ? Math.round(s / 60) : s);
  return parts
      .map(function(part) {
        return closeSet(tag) && part.type === 'literal' && /^\s+$/.test(part.value) ? '' : part.value;
      })
      .join('');
}

// A text to show in whatever language is current when it is shown: a key with its placeholders, which
// may themselves be messages, durations or lists. Plain strings stand for themselves.
function message(key, params) {
  return {key : key, params : params || {}};
}

// A number of seconds, written out in the language it is shown in.
function duration(seconds) { return {seconds : seconds}; }

function isMessage(value) {
  return value !== null && typeof value === 'object' && typeof value.key === 'string';
}

function renderValue(tag, value) {
  if (isMessage(value))
    return render(tag, value);
  if (Array.isArray(value))
    return new Intl.ListFormat(tag, {type : 'conjunction'})
        .format(value.map(function(v) { return renderValue(tag, v); }));
  if (value !== null && typeof value === 'object' && typeof value.seconds === 'number')
    return formatDuration(tag, value.seconds);
  return value;
}

function render(tag, value) {
  if (!isMessage(value))
    return value === null || value === undefined ? '' : String(renderValue(tag, value));
  var params = {};
  Object.keys(value.params).forEach(function(name) { params[name] = renderValue(tag, value.params[name]); });
  return translate(tag, value.key, params);
}

// The language of the page: every text without a language of its own is shown in it.
var current = kFallback;

function setLanguage(tag) {
  current = catalogs[tag] ? tag : kFallback;
  return current;
}

function language() { return current; }

// The text of key in the current language.
function t(key, params) { return render(current, message(key, params)); }

var api = {
  kFallback : kFallback,
  kStorageKey : kStorageKey,
  addCatalog : addCatalog,
  catalogOf : catalogOf,
  languages : languages,
  match : match,
  chooseLanguage : chooseLanguage,
  storedLanguage : storedLanguage,
  storeLanguage : storeLanguage,
  kPluralCategories : kPluralCategories,
  isPlural : isPlural,
  pluralForms : pluralForms,
  pluralBy : pluralBy,
  placeholders : placeholders,
  translate : translate,
  closeSet : closeSet,
  formatDuration : formatDuration,
  message : message,
  duration : duration,
  isMessage : isMessage,
  render : render,
  setLanguage : setLanguage,
  language : language,
  t : t,
};
if (typeof module !== 'undefined' && module.exports)
  module.exports = api;
else
  root.LaunaraI18n = api;
})(this);
