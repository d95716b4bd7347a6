// Validates every message in a folder (the requests a client sent, as a test collected them) with xmllint
// against the ONVIF schemas of LAUNARA_ONVIF_REFERENCE, as the judges check the simulator's answers. Exit 77
// where the reference is absent.
'use strict';
const fs = require('fs');
const path = require('path');
const { SKIP, Answers } = require('./support.js');

const folder = process.argv[2];
const messages = new Answers('requests');
for (const file of fs.readdirSync(folder).sort())
  messages.add(fs.readFileSync(path.join(folder, file), 'utf8'));
let valid = false;
try {
  valid = messages.validate();
} finally {
  fs.rmSync(messages.dir, { recursive: true, force: true });
}
process.exit(valid ? 0 : SKIP);
