// Shared pieces of the browser tests: a loopback server for build-web/, Debian's chromium through
// playwright-core, the phone and tablet profiles, and reading pixels of a page screenshot.
'use strict';
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const zlib = require('node:zlib');
const { execFileSync } = require('node:child_process');
const { chromium } = (() => {
  try {
    return require('playwright-core');
  } catch (e) {
    if (e.code !== 'MODULE_NOT_FOUND') throw e;
    throw new Error('playwright-core is not installed: run `npm ci` in tests/web first (make test-web does)');
  }
})();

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
// real host would: the build's .gz copy of a file where there is one), and counts the bytes it sent.
// With `{ brotli: true }` it sends the build's .br copy instead where there is one and the browser
// takes brotli, as `make serve-web` does (files without a .br copy still go as gzip).
async function startServer(dir = BUILD, { brotli = false } = {}) {
  const stats = { bytes: 0, requests: [] };
  const gzipped = new Map();
  const fresh = (file, copy) => {
    try {
      return fs.statSync(copy).mtimeMs >= fs.statSync(file).mtimeMs;
    } catch {
      return false;
    }
  };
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
    const accepts = req.headers['accept-encoding'] || '';
    if (brotli && /\bbr\b/.test(accepts) && fresh(file, file + '.br')) {
      body = fs.readFileSync(file + '.br');
      headers['Content-Encoding'] = 'br';
    } else if (/\bgzip\b/.test(accepts)) {
      // The build's precompressed copy where it made one (as `make serve-web` sends it), else gzip -9.
      if (!gzipped.has(file)) {
        gzipped.set(file, fresh(file, file + '.gz') ? fs.readFileSync(file + '.gz') : zlib.gzipSync(body, { level: 9 }));
      }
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
  return { url, stats, close: () => new Promise((resolve) => { server.close(resolve); server.closeAllConnections(); }) };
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
// but the loopback). Playwright passes --no-sandbox itself. `extraArgs` go to chromium as well.
function launch(extraArgs = []) {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-default-apps',
           '--disable-features=Translate,MediaRouter', ...extraArgs],
  });
}

// A phone (390 x 844 CSS pixels at 3 device pixels each) and a tablet (820 x 1180 at 2), both touch.
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
                userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120 Mobile Safari/537.36' };
const TABLET = { viewport: { width: 820, height: 1180 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
                 userAgent: 'Mozilla/5.0 (Linux; Android 14; Tablet) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120 Safari/537.36' };

// Opens the game in a fresh context and waits for its first frame. Console errors and page errors
// are collected in `errors`. `query` is added to the address ('?pixelratio=3', say).
async function openGame(browser, server, profile = PHONE, { init, initArg, query = '' } = {}) {
  const context = await browser.newContext({ ...profile, serviceWorkers: 'block' });
  const page = await context.newPage();
  const errors = [];
  const logs = [];
  page.on('console', (m) => {
    logs.push(m.text());
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  if (init) await page.addInitScript(init, initArg);
  await page.goto(server.url + query);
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

// Decodes an 8-bit, non-interlaced RGB or RGBA PNG (what chromium's screenshots are) to RGBA rows,
// top row first.
function decodePng(png) {
  let pos = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < png.length) {
    const length = png.readUInt32BE(pos);
    const type = png.toString('ascii', pos + 4, pos + 8);
    const data = png.subarray(pos + 8, pos + 8 + length);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0 || (data[9] !== 2 && data[9] !== 6)) throw new Error('unexpected PNG format');
      channels = data[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    pos += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? rows[y * stride + i - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + i] : 0;
      const c = i >= channels && y > 0 ? rows[(y - 1) * stride + i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      rows[y * stride + i] = v & 0xff;
    }
  }
  return { width, height, channels, rows };
}

// A screenshot in device pixels, top row first; at(x, y) gives [r, g, b, a].
async function screenshotPixels(page) {
  const png = await page.screenshot({ scale: 'device' });
  const { width, height, channels, rows } = decodePng(png);
  return {
    width, height, png,
    at(x, y) {
      const i = (y * width + x) * channels;
      return [rows[i], rows[i + 1], rows[i + 2], channels === 4 ? rows[i + 3] : 255];
    },
  };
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

// The hooks of a test file that plays the build: before its tests a loopback server of build-web/
// and, unless `withBrowser` is false, one chromium, handed to `ready`; after them both are closed.
function serveBuild(ready, { withBrowser = true } = {}) {
  const { before, after } = require('node:test');
  const started = {};
  before(async () => {
    if (!fs.existsSync(path.join(BUILD, 'game.wasm'))) throw new Error(`no browser build in ${BUILD}: run make web`);
    started.server = await startServer();
    if (withBrowser) started.browser = await launch();
    ready(started);
  });
  after(async () => {
    if (started.browser) await started.browser.close();
    if (started.server) await started.server.close();
  });
}

module.exports = { BUILD, ROOT, PHONE, TABLET, startServer, launch, serveBuild, openGame, waitForFirstFrame,
                   gameState, waitForState, screenshotPixels, touchDrag };
