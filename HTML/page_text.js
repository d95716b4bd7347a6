// Puts the catalogs' texts into the document: the fixed texts marked with data-i18n (data-i18n-NAME for an
// attribute), the texts that the scripts show, and the language menu. Every text shown through here is
// kept as its message, so that a change of language rewrites all of them where they stand.
(function(root) {
'use strict';

var I = root.LaunaraI18n;
var shown = new Map(); // element -> message it shows
// Lists are built anew often: the elements that have left the document are dropped now and then.
var pruneAt = 1000;
var params = {}; // placeholders of the fixed texts, such as the camera being set up

// Shows a message, a list or a plain text as the element's whole text.
function show(el, value) {
  if (!el)
    return;
  el.textContent = I.render(I.language(), value);
  if (value !== null && typeof value === 'object')
    shown.set(el, value);
  else
    shown.delete(el);
  if (shown.size > pruneAt) {
    forget();
    pruneAt = 2 * shown.size + 1000;
  }
}

function forget() {
  shown.forEach(function(value, el) {
    if (!el.isConnected)
      shown.delete(el);
  });
}

function attributeTexts(el) {
  return Array.prototype.filter.call(el.attributes,
                                     function(a) { return a.name.indexOf('data-i18n-') === 0; });
}

function fixedTexts() {
  document.querySelectorAll('[data-i18n]')
      .forEach(function(el) { el.textContent = I.t(el.getAttribute('data-i18n'), params); });
  Array.prototype.forEach.call(document.querySelectorAll('*'), function(el) {
    attributeTexts(el).forEach(function(
        a) { el.setAttribute(a.name.slice('data-i18n-'.length), I.t(a.value, params)); });
  });
}

// Sets the placeholders of the fixed texts and writes those anew.
function setParams(values) {
  params = values || {};
  fixedTexts();
}

// Writes every text in the current language.
function relabel() {
  document.documentElement.lang = I.language();
  document.title = I.t('page.title');
  fixedTexts();
  forget();
  shown.forEach(function(value, el) { el.textContent = I.render(I.language(), value); });
  var menu = document.getElementById('language');
  if (menu)
    menu.value = I.language();
}

// The choice lives in the program's per-user settings, so that it outlasts the program (the engine keeps
// no page storage across starts). The program answers CB_GetLanguage through CB_ResultGetLanguage before
// the call returns; without the program, every access throws and the choice lasts as long as the page.
var programAnswer = null;
root.CB_ResultGetLanguage = function(tag) {
  programAnswer = String(tag);
};

var programStorage = {
  getItem : function() {
    programAnswer = null;
    root.external.CB_GetLanguage();
    return programAnswer || null;
  },
  setItem : function(key, tag) { root.external.CB_SetLanguage(tag); },
};

function storage() { return programStorage; }

function setLanguage(tag, remember) {
  I.setLanguage(tag);
  if (remember)
    I.storeLanguage(storage(), I.language());
  relabel();
}

// Fills the menu with each catalog under its own name, in its own language.
function buildMenu(menu) {
  menu.textContent = '';
  I.languages()
      .map(function(tag) { return {tag : tag, name : I.catalogOf(tag).name}; })
      .sort(function(
          a, b) { return a.tag === I.kFallback   ? -1
                         : b.tag === I.kFallback ? 1
                         : a.tag < b.tag         ? -1
                                                 : 1; })
      .forEach(function(c) {
        var option = document.createElement('option');
        option.value = c.tag;
        option.lang = c.tag;
        option.textContent = c.name;
        menu.appendChild(option);
      });
  menu.addEventListener('change', function() { setLanguage(menu.value, true); });
}

// The person's stored choice, else the system's languages, else English.
function start() {
  var menu = document.getElementById('language');
  if (menu)
    buildMenu(menu);
  I.setLanguage(
      I.chooseLanguage(I.storedLanguage(storage()), root.navigator.languages || [ root.navigator.language ]));
  relabel();
}

root.LaunaraPageText = {
  show : show,
  setParams : setParams,
  relabel : relabel,
  start : start,
};
})(this);
