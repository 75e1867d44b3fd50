// Running `make web` again after an edit of the content packs the edited files into game.data: the
// browser build is pointed at a copy of content/data (WEB_CONTENT_DIR), the copy is edited twice and
// each build's game.data carries the latest text; an edit with a fault fails the build with the
// game's message. The build is pointed back at content/data at the end.
'use strict';
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { test } = require('node:test');
const { execFileSync } = require('node:child_process');
const { BUILD, ROOT } = require('./support');

// emscripten's JavaScript optimiser needs Debian's node modules (as in the Makefile's web target).
const ENV = { ...process.env, NODE_PATH: '/usr/share/nodejs' };
const cmake = (...args) => execFileSync('cmake', args, { env: ENV, stdio: ['ignore', 'pipe', 'pipe'] });
const build = () => cmake('--build', BUILD, '-j', String(Math.max(2, os.cpus().length)));
const packed = () => fs.readFileSync(path.join(BUILD, 'game.data'));

function setLoadingText(dir, text) {
  const file = path.join(dir, 'scene.json');
  const scene = JSON.parse(fs.readFileSync(file, 'utf8'));
  scene.texts = { ...scene.texts, loading: text };
  fs.writeFileSync(file, JSON.stringify(scene, null, 2));
}

test('an edit of the content reaches game.data at the next build', () => {
  const before = packed();
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'chowline-content-'));
  try {
    for (const name of fs.readdirSync(path.join(ROOT, 'content', 'data')))
      fs.copyFileSync(path.join(ROOT, 'content', 'data', name), path.join(copy, name));
    setLoadingText(copy, 'Loading first edit');
    cmake('-S', ROOT, '-B', BUILD, `-DWEB_CONTENT_DIR=${copy}`);
    build();
    assert.ok(packed().includes('Loading first edit'), 'the first edit is not in game.data');

    // The second edit, with nothing else changed: only the content file is newer than the game.
    setLoadingText(copy, 'Loading second edit');
    build();
    const second = packed();
    assert.ok(second.includes('Loading second edit'), 'the second edit is not in game.data');
    assert.ok(!second.includes('Loading first edit'), 'game.data still holds the first edit');

    // A fault in a data file fails the build with the game's own message, and game.data keeps
    // the last good content.
    setLoadingText(copy, 5);
    assert.throws(build, (e) => {
      const said = String(e.stderr) + String(e.stdout);
      assert.match(said, new RegExp(`${copy}/scene.json: .*"loading" = 5`));
      return true;
    });
    assert.ok(packed().equals(second), 'a failed build changed game.data');
  } finally {
    cmake('-S', ROOT, '-B', BUILD, '-UWEB_CONTENT_DIR');
    build();
    fs.rmSync(copy, { recursive: true, force: true });
  }
  assert.ok(packed().equals(before), 'game.data is not back to the content of content/data');
});
