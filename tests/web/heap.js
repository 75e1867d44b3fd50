// Whether the page's wasm memory grows past its start while the built-in player plays:
//   node tests/web/heap.js            (after make web; SECONDS=60 by default)
// Prints the memory's size at the first frame and every 10 s of real time (seed 2, 0.05 s of game
// time a frame, so about ten times real speed).
'use strict';
const s = require('./support.js');

const SECONDS = Number(process.env.SECONDS || 60);

(async () => {
  const server = await s.startServer();
  const browser = await s.launch();
  try {
    const context = await browser.newContext({ ...s.PHONE, serviceWorkers: 'block' });
    const page = await context.newPage();
    await page.goto(server.url + '?autoplay=1&seed=2&step=0.05');
    await s.waitForFirstFrame(page);
    const heap = () => page.evaluate(() => window.Module.HEAP8.length);
    console.log(`first frame: ${await heap()} bytes`);
    for (let t = 10; t <= SECONDS; t += 10) {
      await page.waitForTimeout(10000);
      const st = await s.gameState(page);
      console.log(`${t} s: level ${st.level + 1}, ${await heap()} bytes`);
    }
  } finally {
    await browser.close();
    await server.close();
  }
})().catch((e) => { console.error(e); process.exit(1); });
