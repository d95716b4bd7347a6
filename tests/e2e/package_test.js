// The Debian package as a person installs it: unpacked into a temporary root with dpkg-deb, checked by
// Debian's tools, and run from there, the installed launara under a virtual display against the installed
// launara-camsim. The package is the one named by LAUNARA_PACKAGE, or else one that cpack builds from the
// build tree (LAUNARA_CPACK_CONFIG) for this run.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const support = require('./wizard_support.js');
const cameras = require('./wizard_cameras.js');

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'launara-package-'));
process.on('exit', () => fs.rmSync(work, {recursive : true, force : true}));
const run = (command, args, options = {}) => execFileSync(command, args, {encoding : 'utf8', ...options});

function buildPackage() {
  if (process.env.LAUNARA_PACKAGE)
    return path.resolve(process.env.LAUNARA_PACKAGE);
  const out = path.join(work, 'cpack');
  run(process.env.LAUNARA_CPACK || 'cpack', [ '--config', process.env.LAUNARA_CPACK_CONFIG, '-B', out ]);
  const deb = fs.readdirSync(out).find((name) => /^launara_.*\.deb$/.test(name));
  assert.ok(deb, 'cpack made a launara_VERSION_ARCH.deb');
  return path.join(out, deb);
}

const deb = buildPackage();
const root = path.join(work, 'root');
run('dpkg-deb', [ '-x', deb, root ]);
const lib = path.join(root, 'usr/lib/launara');
const commands = path.join(root, 'usr/bin');

// Every path under dir, relative, with a trailing slash on folders.
function tree(dir, prefix = '') {
  const out = [];
  for (const entry of fs.readdirSync(path.join(dir, prefix), {withFileTypes : true})) {
    const relative = path.join(prefix, entry.name);
    if (entry.isDirectory())
      out.push(relative + '/', ...tree(dir, relative));
    else
      out.push(relative);
  }
  return out;
}

test('the package lists every file it installs and does nothing else at install time', () => {
  const listed = run('dpkg-deb', [ '--contents', deb ])
                     .split('\n')
                     .filter(Boolean)
                     .map((line) => line.split(/\s+/).slice(5).join(' ').replace(/ -> .*$/, ''))
                     .map((name) => name.replace(/^\.\//, ''))
                     .filter((name) => name !== '');
  assert.deepEqual(tree(root).sort(), listed.sort(), 'removing the package removes all it installed');
  const control = path.join(work, 'control');
  run('dpkg-deb', [ '--control', deb, control ]);
  assert.deepEqual(fs.readdirSync(control).sort(), [ 'control', 'md5sums' ],
                   'no maintainer scripts, triggers or configuration files');
  const sums = fs.readFileSync(path.join(control, 'md5sums'), 'utf8');
  for (const name of tree(root).filter((n) => !n.endsWith('/')))
    if (!fs.lstatSync(path.join(root, name)).isSymbolicLink())
      assert.ok(sums.includes('  ' + name + '\n'), name + ' has its checksum');
  const fields = run('dpkg-deb', [ '--field', deb, 'Package', 'Depends' ]);
  assert.match(fields, /^Package: launara$/m);
  assert.match(fields, /^Depends: .*libwebkit2gtk-4\.1-0/m, 'dependencies come from the binaries');
  assert.match(fields, /^Depends: .*bubblewrap.*xdg-dbus-proxy/m, 'the page\'s sandbox helpers');
});

test('the tree lies under /usr/lib/launara with the commands and desktop files in their places', () => {
  for (const name of ['launara', 'launara-camsim', 'launara-setup', 'libSadp.so', 'libHCNetSDK.so',
                      'HTML/index.html', 'webext/liblaunara_webext.so', 'res/launara.svg'])
    assert.ok(fs.existsSync(path.join(lib, name)), 'lib/launara/' + name);
  for (const command of ['launara', 'launara-camsim', 'launara-setup'])
    assert.equal(fs.realpathSync(path.join(commands, command)), path.join(lib, command));
  const share = path.join(root, 'usr/share');
  for (const size of [16, 24, 32, 48, 64, 128, 256]) {
    const icon = path.join(share, `icons/hicolor/${size}x${size}/apps/launara.png`);
    assert.match(run('file', [ '--brief', icon ]), new RegExp(`PNG image data, ${size} x ${size}`));
  }
  assert.ok(fs.existsSync(path.join(share, 'icons/hicolor/scalable/apps/launara.svg')));
  run('desktop-file-validate', [ path.join(share, 'applications/launara.desktop') ]);
  run('appstreamcli',
      [ 'validate', '--no-net', path.join(share, 'metainfo/com.kestrova.launara.metainfo.xml') ]);
  for (const file of ['doc/launara/copyright', 'doc/launara/changelog.gz',
                      'bash-completion/completions/launara-setup'])
    assert.ok(fs.existsSync(path.join(share, file)), file);
});

test('lintian finds no error', () => {
  run('lintian', [ '--fail-on', 'error', deb ], {stdio : [ 'ignore', 'pipe', 'pipe' ]});
});

test('the simulator\'s and the command line\'s manual pages show the whole command line that --help shows',
     () => {
       const options = (text) => [...new Set(text.match(/--[a-z][a-z-]*/g))].sort();
       const help = run(path.join(commands, 'launara-camsim'), [ '--help' ]);
       const page =
           zlib.gunzipSync(fs.readFileSync(path.join(root, 'usr/share/man/man1/launara-camsim.1.gz')))
               .toString()
               .replace(/\\-/g, '-');
       assert.deepEqual(options(page), options(help));
       for (const command of ['run', 'status', 'check-wifi-key'])
         assert.match(page, new RegExp('^\\.B.* ' + command + '\\b', 'm'), command);
       // The command line's page names every option of every command's --help.
       const setupHelp =
           [ '--help', 'discover --help', 'show --help', 'set --help', 'wifi-list --help', 'batch --help' ]
               .map((args) => run(path.join(commands, 'launara-setup'), args.split(' ')))
               .join('\n');
       const setupPage =
           zlib.gunzipSync(fs.readFileSync(path.join(root, 'usr/share/man/man1/launara-setup.1.gz')))
               .toString()
               .replace(/\\-/g, '-');
       assert.deepEqual(options(setupPage), options(setupHelp));
       for (const command of ['discover', 'show', 'set', 'wifi-list', 'batch'])
         assert.match(setupPage, new RegExp('^\\.B launara-setup ' + command + '\\b', 'm'), command);
       const program = zlib.gunzipSync(fs.readFileSync(path.join(root, 'usr/share/man/man1/launara.1.gz')));
       assert.match(program.toString(), /^\.TH LAUNARA 1 /m);
     });

test('the installed wizard finds the installed simulator\'s cameras', {timeout : 120000}, async (t) => {
  t.after(support.stopAll);
  const env = {...process.env, DISPLAY : await support.startXvfb()};
  const sim = await cameras.start(commands, env);
  const driver = await support.openWizard(await support.startDriver(env), commands);
  t.after(() => driver.quit().catch(() => {}));
  assert.equal(await driver.getCurrentUrl(), 'file://' + path.join(lib, 'HTML/index.html'));
  const page = support.pageOf(driver);
  await page.click('search-button');
  await page.waitShown('camera-0', 30000);
  const listed = await page.texts('#camera-list .title');
  assert.deepEqual(listed.sort(), sim.cameras.map((c) => c.label).sort());
});
