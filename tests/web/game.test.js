// The browser build in a real browser: Debian's chromium, headless, over a loopback server, in a
// phone profile (390 x 844 CSS pixels at 3 device pixels each, touch, mobile) and a tablet profile.
// Run by `make test-web` (and so by `make test`) after `make web`.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { test } = require('node:test');
const s = require('./support.js');

let server;
let browser;
s.serveBuild((started) => ({ server, browser } = started));

// CSS pixels of the centre of a button the game reports in device pixels (origin bottom left).
function centreOf(state, name, ratio) {
  const r = state.buttons[name];
  assert.ok(r, `button ${name} is not on the screen; buttons: ${Object.keys(state.buttons)}`);
  return { x: (r[0] + r[2] / 2) / ratio, y: (state.screen[1] - (r[1] + r[3] / 2)) / ratio };
}

// Waits until the button is on the screen and has kept its place for a second of game time (panels
// wait some frames before they slide in, then slide), then gives the game's state with it.
async function settledButton(page, name, extra = () => true) {
  let last = null, since = 0;
  return s.waitForState(page, (st) => {
    const r = st.buttons[name];
    const key = JSON.stringify(r);
    if (key !== last) {
      last = key;
      since = st.gameTime;
    }
    const inside = r && r[0] >= 0 && r[0] + r[2] <= st.screen[0] && r[1] >= 0 && r[1] + r[3] <= st.screen[1];
    return inside && extra(st) && st.gameTime - since >= 1.0;
  }, `the button ${name} to settle`);
}

// Taps the middle of a button like a finger (a touchstart and touchend at one point).
async function tapButton(page, name, extra) {
  const state = await settledButton(page, name, extra);
  const at = centreOf(state, name, state.screen[0] / page.viewportSize().width);
  await page.touchscreen.tap(at.x, at.y);
  return state;
}

// The bytes of a file of the data folder as IndexedDB holds them (emscripten's IDBFS: one database
// named after the mount point, records keyed by path).
async function storedFile(page, file) {
  return page.evaluate((file) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/data');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const get = open.result.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA').get(file);
      get.onerror = () => reject(get.error);
      get.onsuccess = () => {
        const c = get.result && get.result.contents;  // a typed array, signed or not
        resolve(c ? Array.from(new Uint8Array(c.buffer, c.byteOffset, c.byteLength)) : null);
      };
    };
  }), file);
}

async function savesSoFar(page) {
  return page.evaluate(() => window.Module.chowlineSaves || 0);
}

async function waitForSaveAfter(page, count) {
  await page.waitForFunction((n) => (window.Module.chowlineSaves || 0) > n, count, { timeout: 20000 });
}

// Share of the pixels in a box (device pixels, top left origin) that pass `test`.
function share(shot, box, test) {
  let hits = 0, all = 0;
  for (let y = Math.max(0, Math.round(box.y0)); y < Math.min(shot.height, box.y1); y += 2)
    for (let x = Math.max(0, Math.round(box.x0)); x < Math.min(shot.width, box.x1); x += 2) {
      all++;
      if (test(shot.at(x, y))) hits++;
    }
  return all ? hits / all : 0;
}

const skin = ([r, g, b]) => r > 140 && r > b + 40 && g > b && b > 60;
const beltGrey = ([r, g, b]) => Math.max(r, g, b) < 140 && Math.max(r, g, b) - Math.min(r, g, b) < 25;
const shade = ([r, g, b]) => b > r + 10 && r < 90 && g < 100;

// At the phone's full density (the page draws at most 2 device pixels per CSS pixel unless asked).
const FULL_DENSITY = { query: '?pixelratio=3' };

test('the phone page reaches its first frame without a console error, the belt, head and HUD show', async () => {
  const game = await s.openGame(browser, server, s.PHONE, FULL_DENSITY);
  try {
    const state = await settledButton(game.page, 'Pause', (st) => st.state === 'play');
    assert.deepEqual(state.screen, [1170, 2532], 'the canvas covers the phone at its pixel ratio');
    const shot = await s.screenshotPixels(game.page);
    assert.equal(shot.width, 1170);
    const [hx, hy] = state.headScreen;
    const headTop = shot.height - hy;
    // The cheeks and nose just below the head's point, the belt's dark stripes in the middle of the screen above it,
    // the pause button's dark plate at the top right.
    const face = share(shot, { x0: hx - 100, x1: hx + 100, y0: headTop - 20, y1: headTop + 60 }, skin);
    assert.ok(face > 0.5, `the head's cheeks and nose show (${face.toFixed(2)} skin)`);
    const belt = share(shot, { x0: 485, x1: 685, y0: 950, y1: 1100 }, beltGrey);
    assert.ok(belt > 0.6, `the belt shows in the middle (${belt.toFixed(2)} grey)`);
    const pause = centreOf(state, 'Pause', 3);
    const px = Math.round(pause.x * 3), py = Math.round(pause.y * 3);
    const plate = share(shot, { x0: px - 60, x1: px - 30, y0: py - 15, y1: py + 15 }, shade);
    assert.ok(plate > 0.8, `the pause button shows at the top right (${plate.toFixed(2)} shade)`);
    assert.ok(pause.x > 300 && pause.y < 120, `pause at ${JSON.stringify(pause)}`);
    assert.deepEqual(game.errors, []);
    const missing = server.stats.requests.filter((r) => r.status !== 200);
    assert.deepEqual(missing, [], 'every file the page asked for was there');
  } finally {
    await game.context.close();
  }
});

test('a touch drag moves the head as far as the finger moved on the field', async () => {
  const game = await s.openGame(browser, server, s.PHONE, FULL_DENSITY);
  try {
    // Play has settled in (its panel stands still), so nothing but the finger moves the head.
    await settledButton(game.page, 'Pause', (st) => st.state === 'play');
    const cdp = await game.context.newCDPSession(game.page);
    const touch = (type, p) =>
      cdp.send('Input.dispatchTouchEvent', { type, touchPoints: p ? [{ x: p.x, y: p.y, id: 1 }] : [] });
    const press = { x: 195, y: 600 }, release = { x: 255, y: 600 };
    await touch('touchStart', press);
    const down = await s.waitForState(game.page, (st) => st.pointer[2], 'the press');
    // The pointer is in device pixels with the origin at the bottom left.
    assert.deepEqual(down.pointer.slice(0, 2), [press.x * 3, 2532 - press.y * 3]);
    for (let i = 1; i <= 6; i++) {
      await game.page.waitForTimeout(40);
      await touch('touchMove', { x: press.x + ((release.x - press.x) * i) / 6, y: press.y });
    }
    const held = await s.waitForState(game.page, (st) => st.pointer[0] === release.x * 3, 'the drag');
    // The finger rests until the head has caught up with it (half a second of game time unmoved).
    let lastX = null, since = 0;
    await s.waitForState(game.page, (st) => {
      if (st.headX !== lastX) {
        lastX = st.headX;
        since = st.gameTime;
      }
      return st.gameTime - since >= 0.5;
    }, 'the head to stop');
    await touch('touchEnd');
    await cdp.detach();
    await game.page.waitForTimeout(400);
    const end = await s.gameState(game.page);
    const moved = held.pointerFloorX - down.pointerFloorX;
    assert.ok(moved > 0.3, `the finger moved ${moved} on the field`);
    const expected = down.headX + Math.max(-1, Math.min(1, moved));
    assert.ok(Math.abs(end.headX - expected) < 0.03, `head at ${end.headX}, the finger moved it to ${expected}`);
  } finally {
    await game.context.close();
  }
});

// The desktop's settings file after switching music off in its pause menu (a headless run of the
// desktop build with a script: pause, music, continue).
function desktopSettingsWithMusicOff() {
  const exe = process.env.CHOWLINE_DESKTOP || path.join(s.ROOT, 'build', 'app', 'chowline');
  assert.ok(fs.existsSync(exe), `no desktop build at ${exe}: run make build (or set CHOWLINE_DESKTOP)`);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'chowline-web-'));
  try {
    fs.writeFileSync(path.join(dir, 'script.txt'), '1.0 tap Pause\n2.0 tap Music\n2.6 tap CONTINUE\n');
    execFileSync(exe, ['--headless', '--strict', '--script', path.join(dir, 'script.txt'), '--frames', '240', '--seed', '3',
                       '--data-dir', path.join(dir, 'data')], { stdio: 'pipe' });
    return Array.from(fs.readFileSync(path.join(dir, 'data', 'GameSettings')));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

test('tapping pause opens the menu; music switched off stays off after a reload, saved as the desktop saves it', async () => {
  const game = await s.openGame(browser, server);
  try {
    const playing = await tapButton(game.page, 'Pause', (st) => st.state === 'play');
    assert.equal(playing.music, true);
    const touched = await s.waitForState(game.page, (st) => st.audio === 'running', 'sound after the touch');
    assert.equal(touched.musicPlaying, true, 'the music plays');
    await s.waitForState(game.page, (st) => st.state === 'pause', 'the menu');
    await tapButton(game.page, 'Music');
    const off = await s.waitForState(game.page, (st) => st.music === false, 'music off');
    assert.equal(off.musicPlaying, false, 'the switch stops the music');
    const saves = await savesSoFar(game.page);
    await tapButton(game.page, 'Continue');
    await s.waitForState(game.page, (st) => st.state === 'play', 'play again');
    await waitForSaveAfter(game.page, saves);

    await game.page.reload();
    await s.waitForFirstFrame(game.page);
    const reloaded = await s.waitForState(game.page, (st) => st.state === 'play', 'play after the reload');
    assert.equal(reloaded.music, false, 'music stays off');
    await tapButton(game.page, 'Pause', (st) => st.state === 'play');
    const after = await s.waitForState(game.page, (st) => st.audio === 'running', 'sound after the touch');
    assert.equal(after.musicPlaying, false, 'and no music plays after the first touch');
    assert.equal(reloaded.sound, true);
    const stored = await storedFile(game.page, '/data/GameSettings');
    assert.ok(stored, 'the settings file is in IndexedDB');
    assert.deepEqual(stored, desktopSettingsWithMusicOff(), 'the same bytes as the desktop writes');
    assert.deepEqual(game.errors, []);
  } finally {
    await game.context.close();
  }
});

test('hiding the page pauses the game', async () => {
  const game = await s.openGame(browser, server);
  try {
    await s.waitForState(game.page, (st) => st.state === 'play', 'play');
    // As a phone does when the user switches apps: the page becomes hidden and says so.
    await game.page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    const paused = await s.waitForState(game.page, (st) => st.state === 'pause', 'the pause menu');
    assert.ok(paused.buttons.Continue, 'with its buttons');
  } finally {
    await game.context.close();
  }
});

test('Esc opens and closes the pause menu; a rotated phone gets a landscape screen', async () => {
  const game = await s.openGame(browser, server);
  try {
    await settledButton(game.page, 'Pause', (st) => st.state === 'play');
    await game.page.keyboard.press('Escape');
    await s.waitForState(game.page, (st) => st.state === 'pause', 'the menu');
    await settledButton(game.page, 'Continue');
    await game.page.keyboard.press('Escape');
    await s.waitForState(game.page, (st) => st.state === 'play', 'play again');
    await game.page.setViewportSize({ width: 844, height: 390 });
    // Drawn at 2 device pixels per CSS pixel, the page's cap.
    await s.waitForState(game.page, (st) => st.screen[0] === 1688 && st.screen[1] === 780, 'the landscape screen');
    await game.page.setViewportSize({ width: 390, height: 844 });
    await s.waitForState(game.page, (st) => st.screen[0] === 780 && st.screen[1] === 1688, 'the portrait screen');
    assert.deepEqual(game.errors, []);
  } finally {
    await game.context.close();
  }
});

test('a link of the pause menu opens in a new page without a handle back to the game', async () => {
  const game = await s.openGame(browser, server);
  try {
    await tapButton(game.page, 'Pause', (st) => st.state === 'play');
    await s.waitForState(game.page, (st) => st.state === 'pause', 'the menu');
    const scene = fs.readFileSync(path.join(s.ROOT, 'content', 'data', 'scene.json'), 'utf8');
    const wanted = new URL(JSON.parse(scene).links.privacyPolicy).href;
    // The machine has no network: the browser answers for the site.
    await game.context.route(wanted, (route) => route.fulfill({ contentType: 'text/html', body: '<p>privacy</p>' }));
    const popup = game.context.waitForEvent('page');
    await tapButton(game.page, 'Privacy policy');
    const opened = await popup;
    await opened.waitForURL(wanted, { timeout: 10000 });
    assert.equal(await opened.evaluate(() => window.opener), null, 'noopener');
  } finally {
    await game.context.close();
  }
});

test('the level reached survives a reload', async () => {
  // A whole level with the built-in player: at one device pixel per CSS pixel and a fixed 1/60 s of
  // game time per frame, so that it plays as on a phone however slow the software renderer is.
  const context = await browser.newContext({ ...s.PHONE, deviceScaleFactor: 1, serviceWorkers: 'block' });
  const page = await context.newPage();
  // Counts the vibrations the game asks for (the bites' haptic feedback).
  await page.addInitScript(() => {
    window.vibrations = [];
    navigator.vibrate = (ms) => { window.vibrations.push(ms); return true; };
  });
  try {
    await page.goto(server.url + '?autoplay=1&seed=3&step=0.0166667');
    await s.waitForFirstFrame(page);
    const first = await s.gameState(page);
    assert.equal(first.level, 0);
    await s.waitForState(page, (st) => st.level === 1 && st.state === 'play', 'level 2', 240000);
    const vibrations = await page.evaluate(() => window.vibrations);
    assert.ok(vibrations.length > 0 && vibrations.every((ms) => ms > 0), `bites vibrate (${vibrations})`);
    await page.waitForFunction(() => (window.Module.chowlineSaves || 0) > 0, null, { timeout: 20000 });
    await page.goto(server.url);
    await s.waitForFirstFrame(page);
    const again = await s.waitForState(page, (st) => st.state === 'play', 'play after the reload');
    assert.equal(again.level, 1, 'the game goes on at level 2');
    const prefs = await storedFile(page, '/data/prefs.json');
    assert.ok(prefs, 'the progress is in IndexedDB');
    assert.equal(JSON.parse(Buffer.from(prefs).toString()).CurrentLevel, 1);
  } finally {
    await context.close();
  }
});

test('a tablet shows the interface in a centred column, as the desktop does', async () => {
  const game = await s.openGame(browser, server, s.TABLET);
  try {
    const state = await settledButton(game.page, 'Pause', (st) => st.state === 'play');
    const [w, h] = state.screen;
    assert.deepEqual([w, h], [1640, 2360]);
    // The column: as wide as a 9 : 19.5 phone of the screen's height, in the middle.
    const margin = (w - (h * 9) / 19.5) / 2;
    const pause = state.buttons.Pause;
    const right = pause[0] + pause[2];
    assert.ok(right <= w - margin + 1, `the pause button (right edge ${right}) is inside the column`);
    assert.ok(right > w - margin - 0.2 * (w - 2 * margin), `and at the column's right (margin ${margin})`);
    const startup = state.buttons.StartupPanel;
    if (startup) {
      assert.ok(Math.abs(startup[0] + startup[2] / 2 - w / 2) < 2, 'the hint is centred');
      assert.ok(startup[2] < w - 2 * margin, 'and narrower than the column');
    }
    assert.deepEqual(game.errors, []);
  } finally {
    await game.context.close();
  }
});

test('a browser without WebGL 2 gets a clear message instead of the game', async () => {
  const context = await browser.newContext({ ...s.PHONE, serviceWorkers: 'block' });
  const page = await context.newPage();
  await page.addInitScript(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
    };
  });
  try {
    const requested = [];
    page.on('request', (r) => requested.push(new URL(r.url()).pathname));
    await page.goto(server.url);
    const text = await page.locator('#status').textContent();
    assert.match(text, /needs WebGL 2/);
    assert.ok(await page.locator('#status').isVisible());
    await page.waitForTimeout(300);
    assert.ok(!requested.includes('/game.wasm'), 'the game is not even downloaded');
  } finally {
    await context.close();
  }
});

test('the service worker caches exactly the build\'s files, and the game starts offline once loaded', async () => {
  const sw = fs.readFileSync(path.join(s.BUILD, 'sw.js'), 'utf8');
  const listed = JSON.parse(sw.match(/const FILES = (\[[\s\S]*?\]);/)[1].replace(/'/g, '"').replace(/,\s*\]/, ']'));
  const served = ['./', ...fs.readdirSync(path.join(s.BUILD))
    .filter((f) => /\.(html|js|wasm|data|webmanifest|svg|png)$/.test(f) && f !== 'sw.js').map((f) => './' + f)];
  assert.deepEqual([...listed].sort(), served.sort(), 'the cache list is the build\'s files');

  const context = await browser.newContext({ ...s.PHONE });
  const page = await context.newPage();
  try {
    await page.goto(server.url);
    await s.waitForFirstFrame(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(async () => {
      const names = await caches.keys();
      if (names.length !== 1) return false;
      return (await (await caches.open(names[0])).keys()).length > 0;
    });
    await context.setOffline(true);
    await page.reload();
    await s.waitForFirstFrame(page);
    const state = await s.gameState(page);
    assert.ok(state.state, 'the game runs without a network');
  } finally {
    await context.close();
  }
});

// A loopback analytics server that lets the game's page post to it, keeping what arrives. Beacons
// go with credentials, so the server names the page's origin and allows them (CORS).
async function startCollector() {
  const http = require('node:http');
  const posts = [];
  const collector = http.createServer((req, res) => {
    const cors = { 'Access-Control-Allow-Origin': req.headers.origin || '*', 'Access-Control-Allow-Credentials': 'true',
                   'Access-Control-Allow-Headers': 'Content-Type', 'Access-Control-Allow-Methods': 'POST', Vary: 'Origin' };
    if (req.method === 'OPTIONS') {
      res.writeHead(204, cors).end();
      return;
    }
    let body = '';
    req.on('data', (c) => (body += c));
    req.on('end', () => {
      posts.push({ type: req.headers['content-type'], body: JSON.parse(body) });
      res.writeHead(200, { ...cors, 'Content-Type': 'application/json' }).end('{}');
    });
  });
  await new Promise((resolve) => collector.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${collector.address().port}/batch`, posts,
           close: () => new Promise((resolve) => { collector.close(resolve); collector.closeAllConnections(); }) };
}

const KEY = '0123456789abcdef0123456789abcdef';

test('with a server, a hidden page uploads what waits and the answer empties the queue', async () => {
  const collector = await startCollector();
  const env = { CHOWLINE_ANALYTICS_URL: collector.url, CHOWLINE_ANALYTICS_KEY: KEY };
  const game = await s.openGame(browser, server, s.PHONE, { init: (e) => { window.chowlineEnv = e; }, initArg: env });
  try {
    const playing = await s.waitForState(game.page, (st) => st.state === 'play' && st.analyticsQueued >= 3, 'events');
    await game.page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await s.waitForState(game.page, (st) => st.analyticsQueued === 0, 'the queue to empty');
    const ids = new Set(collector.posts.flatMap((p) => p.body.events.map((e) => e.insert_id)));
    assert.ok(ids.size >= playing.analyticsQueued, `the ${playing.analyticsQueued} queued events arrived (${ids.size})`);
    assert.ok(collector.posts.every((p) => p.body.api_key === KEY));
    assert.deepEqual(game.errors, []);
  } finally {
    await game.context.close();
    await collector.close();
  }
});

test('with a server, what waits goes by beacon when the page goes', async () => {
  const collector = await startCollector();
  const env = { CHOWLINE_ANALYTICS_URL: collector.url, CHOWLINE_ANALYTICS_KEY: KEY };
  const game = await s.openGame(browser, server, s.PHONE, { init: (e) => { window.chowlineEnv = e; }, initArg: env });
  try {
    await s.waitForState(game.page, (st) => st.state === 'play', 'play');
    await game.page.waitForTimeout(300);
    assert.equal(collector.posts.length, 0, 'nothing is due yet: fewer than 30 events, under 30 s');
    // Leaving the page: whatever waits goes by beacon, as no frame will run again.
    await game.page.goto('about:blank');
    const start = Date.now();
    while (collector.posts.length === 0 && Date.now() - start < 10000) await new Promise((r) => setTimeout(r, 100));
    assert.ok(collector.posts.length > 0, 'the beacon arrived');
    const post = collector.posts[0];
    assert.match(post.type, /application\/json/);
    assert.equal(post.body.api_key, KEY);
    const types = post.body.events.map((e) => e.event_type);
    for (const t of ['session_start', 'level_started']) assert.ok(types.includes(t), `${t} in ${types}`);
    assert.ok(post.body.events.every((e) => e.device_id && e.insert_id && e.session_id));
    assert.deepEqual(game.errors, []);
  } finally {
    await game.context.close();
    await collector.close();
  }
});

test('without a server, the events stay in the data folder', async () => {
  const game = await s.openGame(browser, server);
  try {
    await s.waitForState(game.page, (st) => st.state === 'play', 'play');
    await game.page.waitForFunction(() => (window.Module.chowlineSaves || 0) > 0, null, { timeout: 20000 });
    const bytes = await storedFile(game.page, '/data/analytics_events.jsonl');
    assert.ok(bytes, 'the event log is in IndexedDB');
    const types = Buffer.from(bytes).toString().trim().split('\n').map((l) => JSON.parse(l).event_type);
    assert.ok(types.includes('session_start') && types.includes('level_started'), `events: ${types}`);
  } finally {
    await game.context.close();
  }
});
