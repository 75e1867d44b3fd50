// How the page loads: one download of each file, the progress bar counting their bytes, nothing but
// the first frame's needs before it (the offline copy registers after it, the audio is made on the
// first touch), the drawing resolution's cap, and `make serve-web`'s server sending the precompressed
// files with their headers.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const http = require('node:http');
const { spawn } = require('node:child_process');
const { test } = require('node:test');
const s = require('./support.js');

let server;
let browser;
s.serveBuild((started) => ({ server, browser } = started));

test('on a slow link the bar counts the bytes up to the first frame, each file comes once before it, the offline copy and the audio wait', async () => {
  const context = await browser.newContext({ ...s.PHONE });  // service workers allowed
  const page = await context.newPage();
  try {
    // When the page registers its service worker and makes an audio context, against the first frame.
    await page.addInitScript(() => {
      window.loadEvents = [];
      const note = (what) => window.loadEvents.push({ what, firstFrame: !!(window.Module && window.Module.firstFrameMs) });
      const register = navigator.serviceWorker.register.bind(navigator.serviceWorker);
      navigator.serviceWorker.register = (...args) => { note('register'); return register(...args); };
      const Original = window.AudioContext;
      window.AudioContext = function (...args) { note('audio'); return new Original(...args); };
      window.AudioContext.prototype = Original.prototype;
    });
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions',
                   { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 1.6e6 / 8 });
    await page.goto(server.url, { waitUntil: 'commit' });
    const shown = [];
    while (!(await page.evaluate(() => window.Module && window.Module.firstFrameMs > 0))) {
      const text = await page.evaluate(() => document.getElementById('status-text').textContent);
      if (shown[shown.length - 1] !== text) shown.push(text);
      await page.waitForTimeout(50);
    }
    const percents = shown.map((t) => /(\d+) %/.exec(t)).filter(Boolean).map((m) => Number(m[1]));
    assert.ok(percents.some((p) => p > 5 && p < 95), `the bar moved through the download: ${shown.join(' | ')}`);
    assert.deepEqual(percents, [...percents].sort((a, b) => a - b), 'and only forwards');
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('status')).display), 'none',
                 'the loading page is gone with the first frame');

    await page.evaluate(() => navigator.serviceWorker.ready);
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await page.waitForFunction(async () => {
      const names = await caches.keys();
      return names.length === 1 && (await (await caches.open(names[0])).keys()).length > 5;
    });
    const events = await page.evaluate(() => window.loadEvents);
    assert.deepEqual(events, [{ what: 'register', firstFrame: true }], 'the service worker after the first frame, no audio yet');
    assert.equal((await s.gameState(page)).audio, 'none');

    await page.touchscreen.tap(195, 600);
    await s.waitForState(page, (st) => st.audio === 'running', 'sound after the first touch');
    assert.deepEqual((await page.evaluate(() => window.loadEvents)).map((e) => e.what), ['register', 'audio']);

    // Before the first frame the page fetched each file once (the offline copy fills its cache after
    // it: it registers after the first frame, above).
    const fetched = await page.evaluate(() => performance.getEntriesByType('resource')
      .filter((e) => e.startTime < window.Module.firstFrameMs).map((e) => new URL(e.name).pathname));
    for (const f of ['/game.wasm', '/game.data', '/game.js'])
      assert.equal(fetched.filter((p) => p === f).length, 1, `${f} before the first frame: ${fetched.join(' ')}`);
  } finally {
    await context.close();
  }
});

test('a 3x phone is drawn at 2 device pixels per CSS pixel unless the address asks for more', async () => {
  for (const [query, screen] of [['', [780, 1688]], ['?pixelratio=3', [1170, 2532]], ['?pixelratio=1', [390, 844]]]) {
    const game = await s.openGame(browser, server, s.PHONE, { query });
    try {
      const state = await s.waitForState(game.page, (st) => st.screen, 'the screen');
      assert.deepEqual(state.screen, screen, `the drawable with "${query}"`);
      assert.deepEqual(game.errors, []);
    } finally {
      await game.context.close();
    }
  }
});

// scripts/serve-web.py over a small folder: its answer to `file` with these request headers.
async function withServeWeb(f) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'chowline-serve-'));
  fs.writeFileSync(path.join(dir, 'index.html'), '<!doctype html>');
  fs.writeFileSync(path.join(dir, 'game.wasm'), 'raw wasm');
  fs.writeFileSync(path.join(dir, 'game.wasm.gz'), 'gzip wasm');
  fs.writeFileSync(path.join(dir, 'game.wasm.br'), 'brotli wasm');
  fs.writeFileSync(path.join(dir, 'game.js'), 'raw js');
  fs.writeFileSync(path.join(dir, 'game.js.gz'), 'gzip js');
  const child = spawn('/usr/bin/python3', [path.join(s.ROOT, 'scripts', 'serve-web.py'), dir, '127.0.0.1', '0'],
                      { stdio: ['ignore', 'pipe', 'inherit'] });
  try {
    const port = await new Promise((resolve, reject) => {
      let out = '';
      child.stdout.on('data', (d) => {
        out += d;
        const m = /:(\d+)\//.exec(out);
        if (m) resolve(Number(m[1]));
      });
      child.on('exit', (code) => reject(new Error(`serve-web.py exited with ${code}`)));
    });
    const get = (file, headers = {}) => new Promise((resolve, reject) => {
      http.get({ host: '127.0.0.1', port, path: file, headers }, (res) => {
        let body = '';
        res.on('data', (d) => (body += d));
        res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body }));
      }).on('error', reject);
    });
    await f(get);
  } finally {
    child.kill();
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

test('make serve-web sends the precompressed copy the browser takes, with its type and encoding', async () => {
  await withServeWeb(async (get) => {
    const cases = [
      ['/game.wasm', 'gzip, deflate, br', 'brotli wasm', 'br', 'application/wasm'],
      ['/game.wasm', 'gzip', 'gzip wasm', 'gzip', 'application/wasm'],
      ['/game.wasm', 'br;q=0, gzip', 'gzip wasm', 'gzip', 'application/wasm'],
      ['/game.wasm', '', 'raw wasm', undefined, 'application/wasm'],
      ['/game.js', 'br, gzip', 'gzip js', 'gzip', 'text/javascript; charset=utf-8'],  // no .br of it
      ['/', 'gzip', '<!doctype html>', undefined, 'text/html; charset=utf-8'],
    ];
    for (const [file, accept, body, encoding, type] of cases) {
      const r = await get(file, accept ? { 'Accept-Encoding': accept } : {});
      assert.equal(r.status, 200, file);
      assert.equal(r.body, body, `${file} with "${accept}"`);
      assert.equal(r.headers['content-encoding'], encoding, `${file} with "${accept}"`);
      assert.equal(r.headers['content-type'], type, file);
      assert.equal(r.headers.vary, 'Accept-Encoding');
      assert.equal(r.headers['cache-control'], 'no-cache');
    }
    const first = await get('/game.wasm', { 'Accept-Encoding': 'br' });
    const again = await get('/game.wasm', { 'Accept-Encoding': 'br', 'If-None-Match': first.headers.etag });
    assert.equal(again.status, 304, 'an unchanged file is not sent again');
    for (const outside of ['/../../etc/passwd', '/%2e%2e/%2e%2e/etc/passwd', '/missing.js'])
      assert.equal((await get(outside)).status, 404, outside);
  });
});
