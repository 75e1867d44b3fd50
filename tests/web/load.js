// The browser build's load beside the floor page's (a bare WebGL 2 page of the same toolchain and
// flags, tests/web/floor), in one run, for docs/PERFORMANCE.md:
//   node tests/web/load.js            (after make web; RUNS=5 by default)
// For each page, cold (a fresh browser context, no cache, no service worker) in the phone profile:
// the bytes the server sent before the first frame (the build's precompressed gzip copies, as the
// loopback server and `make serve-web` send them; gzip -9 of files without one), and the time from
// navigation to the first frame on the loopback link and on a throttled one (150 ms round trip,
// 1.6 Mbit/s each way, through the DevTools protocol's Network.emulateNetworkConditions). The runs
// take turns between the pages.
// CHOWLINE_WEB_BUILD names another build folder to measure; CHOWLINE_WEB_BEFORE names more game
// builds (of older commits, say) loaded in the same run, in turn with the others:
// CHOWLINE_WEB_BEFORE=name=folder,name=folder.
// Every page is also loaded from a second server that sends the build's brotli copies (as
// `make serve-web` and any host given the .br files send them to a browser that takes brotli, which
// chromium does): its bytes and its throttled first frame are reported beside the gzip ones.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const s = require('./support.js');

const RUNS = Number(process.env.RUNS || 5);
const THROTTLED = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 1.6e6 / 8 };

const median = (v) => { const a = [...v].sort((x, y) => x - y); return a[Math.floor(a.length / 2)]; };

async function load(browser, server, page, link) {
  const context = await browser.newContext({ ...s.PHONE, serviceWorkers: 'block' });
  const tab = await context.newPage();
  const cdp = await context.newCDPSession(tab);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  if (link) await cdp.send('Network.emulateNetworkConditions', link);
  const before = server.stats.bytes;
  const requests = server.stats.requests.length;
  await tab.goto(server.url + page, { waitUntil: 'commit' });
  await s.waitForFirstFrame(tab);
  const firstFrame = await tab.evaluate(() => window.Module.firstFrameMs);
  const bytes = server.stats.bytes - before;
  const files = server.stats.requests.slice(requests).map((r) => `${r.path} ${r.bytes}`);
  await context.close();
  return { firstFrame, bytes, files };
}

(async () => {
  if (!fs.existsSync(path.join(s.BUILD, 'floor', 'floor.wasm'))) throw new Error(`no floor page in ${s.BUILD}: run make web`);
  const servers = [];
  const serve = async (dir) => {
    const gzip = await s.startServer(dir);
    const brotli = await s.startServer(dir, { brotli: true });
    servers.push(gzip, brotli);
    return { gzip, brotli };
  };
  const browser = await s.launch();
  const build = await serve(s.BUILD);
  const pages = [{ name: 'floor page', ...build, page: 'floor/' }, { name: 'game', ...build, page: '' }];
  for (const entry of (process.env.CHOWLINE_WEB_BEFORE || '').split(',').filter(Boolean)) {
    const [name, dir] = entry.includes('=') ? entry.split('=') : ['before', entry];
    pages.push({ name, ...(await serve(path.resolve(dir))), page: '' });
  }
  for (const p of pages) Object.assign(p, { bytes: [], local: [], throttled: [], files: [], brBytes: [], brThrottled: [], brFiles: [] });
  try {
    for (let i = 0; i < RUNS; i++) {
      for (const p of pages) {
        const local = await load(browser, p.gzip, p.page, null);
        p.bytes.push(local.bytes);
        p.local.push(local.firstFrame);
        p.files = local.files;
        p.throttled.push((await load(browser, p.gzip, p.page, THROTTLED)).firstFrame);
        const br = await load(browser, p.brotli, p.page, THROTTLED);
        p.brBytes.push(br.bytes);
        p.brThrottled.push(br.firstFrame);
        p.brFiles = br.files;
      }
    }
  } finally {
    await browser.close();
    for (const sv of servers) await sv.close();
  }
  console.log(`Cold loads in headless chromium, phone profile, median of ${RUNS} (all runs in brackets):`);
  const list = (v) => v.map((x) => x.toFixed(0)).join(', ');
  for (const p of pages) {
    console.log(`  ${p.name.padEnd(10)} sent before the first frame, gzip: ${median(p.bytes)} bytes (${p.files.join('; ')})`);
    console.log(`  ${p.name.padEnd(10)} first frame, loopback: ${median(p.local).toFixed(0)} ms [${list(p.local)}]`);
    console.log(`  ${p.name.padEnd(10)} first frame, 150 ms / 1.6 Mbit/s, gzip: ${median(p.throttled).toFixed(0)} ms [${list(p.throttled)}]`);
    console.log(`  ${p.name.padEnd(10)} sent before the first frame, brotli: ${median(p.brBytes)} bytes (${p.brFiles.join('; ')})`);
    console.log(`  ${p.name.padEnd(10)} first frame, 150 ms / 1.6 Mbit/s, brotli: ${median(p.brThrottled).toFixed(0)} ms [${list(p.brThrottled)}]`);
  }
  const [floor, ...games] = pages;
  const ratio = (a, b) => (median(a) / median(b)).toFixed(2);
  for (const g of games)
    console.log(`${g.name} / floor page: gzip ${ratio(g.bytes, floor.bytes)}x the bytes and ${ratio(g.throttled, floor.throttled)}x the ` +
                `throttled first frame; brotli ${ratio(g.brBytes, floor.brBytes)}x and ${ratio(g.brThrottled, floor.brThrottled)}x`);
})().catch((e) => { console.error(e); process.exit(1); });
