// Shared pieces of the browser tests: a loopback server for build-web/, Debian's chromium through
// playwright-core, the phone and tablet profiles, and reading pixels of a page screenshot.
'use strict';
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const zlib = require('node:zlib');
const { execFileSync } = require('node:child_process');
const { chromium } = require('playwright-core');

const ROOT = path.resolve(__dirname, '..', '..');
const BUILD = process.env.CHOWLINE_WEB_BUILD || path.join(ROOT, 'build-web');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
};

// Serves `dir` on 127.0.0.1 at a free port, gzip-compressed where the browser asks for it (as any
// real host would), and counts the bytes it sent.
async function startServer(dir = BUILD) {
  const stats = { bytes: 0, requests: [] };
  const gzipped = new Map();
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    let file = path.join(dir, decodeURIComponent(url.pathname));
    if (!file.startsWith(dir)) {
      res.writeHead(403).end();
      return;
    }
    if (url.pathname.endsWith('/')) file = path.join(file, 'index.html');
    let body;
    try {
      body = fs.readFileSync(file);
    } catch {
      stats.requests.push({ path: url.pathname, status: 404 });
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    const headers = { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                      'Cache-Control': 'no-cache' };
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      if (!gzipped.has(file)) gzipped.set(file, zlib.gzipSync(body, { level: 9 }));
      body = gzipped.get(file);
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    stats.bytes += body.length;
    stats.requests.push({ path: url.pathname, status: 200, bytes: body.length });
    res.writeHead(200, headers).end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const url = `http://127.0.0.1:${server.address().port}/`;
  return { url, stats, close: () => new Promise((resolve) => server.close(resolve)) };
}

// Chromium from CHOWLINE_CHROMIUM or the PATH (Debian's package puts it in /usr/bin).
function chromiumPath() {
  if (process.env.CHOWLINE_CHROMIUM) return process.env.CHOWLINE_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {}
  }
  throw new Error('No chromium found: install it (apt-get install chromium) or set CHOWLINE_CHROMIUM');
}

// Headless, with WebGL 2 on the software rasteriser, and no calls home (the machine has no network
// but the loopback). Playwright passes --no-sandbox itself.
function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-default-apps',
           '--disable-features=Translate,MediaRouter', '--autoplay-policy=no-user-gesture-required'],
  });
}

// A phone (390 x 844 CSS pixels at 3 device pixels each) and a tablet (820 x 1180 at 2), both touch.
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
                userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120 Mobile Safari/537.36' };
const TABLET = { viewport: { width: 820, height: 1180 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
                 userAgent: 'Mozilla/5.0 (Linux; Android 14; Tablet) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120 Safari/537.36' };

// Opens the game in a fresh context and waits for its first frame. Console errors and page errors
// are collected in `errors`.
async function openGame(browser, server, profile = PHONE, { init } = {}) {
  const context = await browser.newContext({ ...profile, serviceWorkers: 'block' });
  const page = await context.newPage();
  const errors = [];
  const logs = [];
  page.on('console', (m) => {
    logs.push(m.text());
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  if (init) await page.addInitScript(init);
  await page.goto(server.url);
  await waitForFirstFrame(page);
  return { context, page, errors, logs };
}

async function waitForFirstFrame(page) {
  await page.waitForFunction(() => window.Module && window.Module.firstFrameMs > 0, null, { timeout: 60000 });
}

// The game's own state through its test hook (window.chowline, see app/web/WebMain.cpp).
async function gameState(page) {
  return page.evaluate(() => JSON.parse(window.Module.chowlineState()));
}

// Waits until `test(state)` holds, polling the game's state.
async function waitForState(page, test, what, timeout = 30000) {
  const start = Date.now();
  let state;
  while (Date.now() - start < timeout) {
    state = await gameState(page);
    if (test(state)) return state;
    await page.waitForTimeout(100);
  }
  throw new Error(`Timed out waiting for ${what}; last state ${JSON.stringify(state)}`);
}

// A screenshot as RGBA pixels in device pixels, top row first.
async function screenshotPixels(page) {
  const png = await page.screenshot({ scale: 'device' });
  const shot = await page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    return { width: img.width, height: img.height, data: Array.from(g.getImageData(0, 0, img.width, img.height).data) };
  }, png.toString('base64'));
  return { ...shot, png, at(x, y) { const i = (y * this.width + x) * 4; return this.data.slice(i, i + 4); } };
}

// Touch through the DevTools protocol, in CSS pixels: a press, moves in `steps`, a release.
async function touchDrag(page, from, to, steps = 10, stepMs = 30) {
  const cdp = await page.context().newCDPSession(page);
  const point = (p) => [{ x: p.x, y: p.y, id: 1, radiusX: 1, radiusY: 1, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
  for (let i = 1; i <= steps; i++) {
    await page.waitForTimeout(stepMs);
    const p = { x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(p) });
  }
  await page.waitForTimeout(stepMs);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

module.exports = { BUILD, ROOT, PHONE, TABLET, startServer, launch, openGame, waitForFirstFrame, gameState,
                   waitForState, screenshotPixels, touchDrag };
