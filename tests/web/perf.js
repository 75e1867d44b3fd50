// The browser build's figures for docs/PERFORMANCE.md, beside the desktop window's, in one run:
//   node tests/web/perf.js            (after make build web; RUNS=5 SECONDS=10 by default)
// Bytes transferred (gzip, as the loopback server sends them), time from navigation to the first
// frame, and frame times over autoplay in headless chromium (software WebGL through SwiftShader);
// the desktop window under Xvfb (software GL through llvmpipe) at the same screen size and seed.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const s = require('./support.js');

const RUNS = Number(process.env.RUNS || 5);
const SECONDS = Number(process.env.SECONDS || 10);

const median = (v) => { const a = [...v].sort((x, y) => x - y); return a[Math.floor(a.length / 2)]; };
const pct = (v, p) => { const a = [...v].sort((x, y) => x - y); return a[Math.min(a.length - 1, Math.floor(a.length * p))]; };
const ms = (v) => v.toFixed(1) + ' ms';

// 540 x 1170 device pixels, as the desktop window's phone; and the phone profile of the tests.
const SMALL = { ...s.PHONE, viewport: { width: 360, height: 780 }, deviceScaleFactor: 1.5 };

async function webRun(browser, server, profile, seconds) {
  const context = await browser.newContext({ ...profile, serviceWorkers: 'block' });
  const page = await context.newPage();
  const before = server.stats.bytes;
  await page.goto(server.url + '?autoplay=1&seed=3');
  await s.waitForFirstFrame(page);
  const firstFrame = await page.evaluate(() => window.Module.firstFrameMs);
  const bytes = server.stats.bytes - before;
  let frames = null;
  if (seconds > 0) {
    const start = await s.gameState(page);
    const intervals = await page.evaluate((secs) => new Promise((resolve) => {
      const t = [];
      const end = performance.now() + secs * 1000;
      const tick = (now) => { t.push(now); if (now < end) requestAnimationFrame(tick); else resolve(t.slice(1).map((v, i) => v - t[i])); };
      requestAnimationFrame(tick);
    }), seconds);
    const end = await s.gameState(page);
    const steps = end.steps.frames - start.steps.frames;
    frames = { intervals, stepMean: (end.steps.totalMs - start.steps.totalMs) / steps, stepMax: end.steps.maxMs };
  }
  await context.close();
  return { firstFrame, bytes, frames };
}

// The desktop executable in a window on a private Xvfb; its standard error (the log).
function desktop(args, dir) {
  const exe = path.join(s.ROOT, 'build', 'app', 'chowline');
  const run = spawnSync('xvfb-run', ['-a', '-s', '-screen 0 600x1200x24', 'env', 'SDL_VIDEODRIVER=x11',
    'SDL_AUDIODRIVER=dummy', exe, ...args, '--data-dir', path.join(dir, 'data')], { encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`the desktop run failed: ${run.stderr}`);
  return run.stderr;
}

function withTempDir(f) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'chowline-perf-'));
  try {
    return f(dir);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

function desktopFrames(seconds) {
  return withTempDir((dir) => {
    const times = path.join(dir, 'times.txt');
    desktop(['--autoplay', '--seed', '3', '--fps', '60', '--frames', String(Math.round(seconds * 60)), '--frame-times', times], dir);
    return fs.readFileSync(times, 'utf8').trim().split('\n').map(Number);
  });
}

function desktopFirstFrame() {
  return withTempDir((dir) => {
    const m = /First frame presented ([0-9.]+) s after start/.exec(desktop(['--frames', '2'], dir));
    return m ? Number(m[1]) * 1000 : NaN;
  });
}

(async () => {
  const server = await s.startServer();
  const browser = await s.launch();
  try {
    const files = fs.readdirSync(s.BUILD).filter((f) => /\.(html|js|wasm|data|webmanifest|svg|png)$/.test(f));
    const zlib = require('node:zlib');
    console.log('Files of the browser build (raw / gzip -9):');
    for (const f of files) {
      const raw = fs.readFileSync(path.join(s.BUILD, f));
      console.log(`  ${f.padEnd(22)} ${String(raw.length).padStart(9)} / ${String(zlib.gzipSync(raw, { level: 9 }).length).padStart(9)} bytes`);
    }
    const first = [], bytes = [], desktopFirst = [];
    for (let i = 0; i < RUNS; i++) {
      const r = await webRun(browser, server, s.PHONE, 0);
      first.push(r.firstFrame);
      bytes.push(r.bytes);
      desktopFirst.push(desktopFirstFrame());
    }
    console.log(`Bytes transferred to the first frame (gzip): ${median(bytes)}`);
    console.log(`Navigation to first frame, phone profile, median of ${RUNS}: ${ms(median(first))} (all: ${first.map((v) => v.toFixed(0)).join(', ')})`);
    console.log(`Desktop window, process start to first frame, median of ${RUNS}: ${ms(median(desktopFirst))} (all: ${desktopFirst.map((v) => v.toFixed(0)).join(', ')})`);
    for (const [name, profile] of [['540 x 1170 (as the desktop window)', SMALL], ['1170 x 2532 (phone profile)', s.PHONE]]) {
      const r = await webRun(browser, server, profile, SECONDS);
      const iv = r.frames.intervals;
      console.log(`Browser ${name}: frame interval median ${ms(median(iv))}, 99th percentile ${ms(pct(iv, 0.99))} (${iv.length} frames); ` +
                  `the game's own step ${ms(r.frames.stepMean)} on average`);
    }
    const d = desktopFrames(SECONDS);
    console.log(`Desktop window 540 x 1170 at --fps 60: frame interval median ${ms(median(d))}, 99th percentile ${ms(pct(d, 0.99))} (${d.length + 1} frames)`);
  } finally {
    await browser.close();
    await server.close();
  }
})().catch((e) => { console.error(e); process.exit(1); });
