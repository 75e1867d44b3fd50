// The same run on every backend: a seed and a fixed step play the same levels in the browser as in a
// headless run of the desktop build, line for line, and a run recorded in the browser replays on the
// desktop to the same lines. Needs `make web` and the desktop build (CHOWLINE_DESKTOP).
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync, spawnSync } = require('node:child_process');
const { test } = require('node:test');
const s = require('./support.js');

const STEP = '0.04';
// A phone whose screen is the headless run's default device (540 x 1170 pixels): the runs are compared
// on one screen, and the software renderer draws a fifth of the larger phone profile's pixels.
const SMALL_PHONE = { ...s.PHONE, viewport: { width: 270, height: 585 }, deviceScaleFactor: 2 };
const LEVELS = 3;
const LEVEL_LINE = /^level \d+: /;

let server;
let browser;
s.serveBuild((started) => ({ server, browser } = started));

function desktop() {
  const exe = process.env.CHOWLINE_DESKTOP || path.join(s.ROOT, 'build', 'app', 'chowline');
  assert.ok(fs.existsSync(exe), `no desktop build at ${exe}: run make build (or set CHOWLINE_DESKTOP)`);
  return exe;
}

function tempDir() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'chowline-same-run-'));
}

function levelLines(text) {
  return text.split('\n').filter((l) => LEVEL_LINE.test(l));
}

// The page at `query`, and the level lines it printed on the console so far.
async function openAt(query) {
  const game = await s.openGame(browser, { url: server.url + query }, SMALL_PHONE);
  game.lines = () => game.logs.filter((l) => LEVEL_LINE.test(l));
  return game;
}

async function waitForLines(game, count, timeoutMs = 240000) {
  const start = Date.now();
  while (game.lines().length < count) {
    assert.ok(Date.now() - start < timeoutMs,
              `timed out waiting for ${count} level lines; got ${JSON.stringify(game.lines())}`);
    assert.deepEqual(game.errors, [], 'no console errors');
    await game.page.waitForTimeout(250);
  }
  return game.lines().slice(0, count);
}

test('seeds 1 to 3 with a fixed step print the same level lines in the browser as a headless run', async () => {
  const seeds = [1, 2, 3];
  // The three pages play at once; each is compared with its own headless run.
  const games = await Promise.all(seeds.map((seed) => openAt(`?autoplay=1&seed=${seed}&step=${STEP}`)));
  try {
    const played = await Promise.all(games.map((g) => waitForLines(g, LEVELS)));
    for (const [i, seed] of seeds.entries()) {
      const dir = tempDir();
      try {
        const out = execFileSync(desktop(), ['--headless', '--autoplay', '--levels', String(LEVELS), '--seed',
                                             String(seed), '--step', STEP, '--data-dir', dir],
                                 { stdio: ['ignore', 'pipe', 'pipe'] }).toString();
        assert.deepEqual(played[i], levelLines(out), `seed ${seed}`);
      } finally {
        fs.rmSync(dir, { recursive: true, force: true });
      }
    }
    // Different seeds play different runs (the comparison is not of three copies of one run).
    assert.notDeepEqual(played[0], played[1]);
    // A page that does not record says so when asked for its replay.
    const refused = await games[0].page.evaluate(() => {
      try {
        window.chowlineReplay();
        return 'no error';
      } catch (e) {
        return String(e.message);
      }
    });
    assert.match(refused, /not recording.*\?record=1/);
  } finally {
    await Promise.all(games.map((g) => g.context.close()));
  }
});

test('a run recorded in the browser replays on the desktop to the same level lines', async () => {
  // The page's own clock (no fixed step): every frame's duration comes from the browser, and no seed,
  // so the recording picks one and keeps it.
  const game = await openAt('?autoplay=1&record=1');
  const dir = tempDir();
  try {
    const browserLines = await waitForLines(game, 1);
    const text = await game.page.evaluate(() => window.chowlineReplay());
    const file = path.join(dir, 'run.jsonl');
    fs.writeFileSync(file, text);
    const header = JSON.parse(text.slice(0, text.indexOf('\n')));
    assert.ok(header.seed > 0, 'the recording keeps the seed it picked');
    const end = JSON.parse(text.trimEnd().split('\n').pop()).end;
    assert.ok(end.frames > 60, `frames recorded: ${end.frames}`);
    // The lines printed while those frames were recorded (a level may have finished since).
    assert.deepEqual(end.levels, game.lines().slice(0, end.levels.length));
    assert.ok(end.levels.length >= 1);

    const replay = spawnSync(desktop(), ['--replay', file, '--data-dir', path.join(dir, 'data')],
                             { stdio: ['ignore', 'pipe', 'pipe'] });
    assert.equal(replay.status, 0, `the replay went differently: ${replay.stderr}`);
    assert.deepEqual(levelLines(replay.stdout.toString()), end.levels);
    assert.deepEqual(end.levels.slice(0, 1), browserLines);
  } finally {
    await game.context.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
