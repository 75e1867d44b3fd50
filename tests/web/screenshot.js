// A picture of the game in the phone profile (390 x 844 CSS pixels at 3 device pixels each), with the
// built-in player at a fixed seed and a fixed 1/60 s of game time a frame, taken at a game time:
//   make web && (cd tests/web && npm ci)
//   node tests/web/screenshot.js docs/web-phone.png [seconds=12]
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const s = require('./support.js');

(async () => {
  const [file, at = '12'] = process.argv.slice(2);
  if (!file) throw new Error('usage: node tests/web/screenshot.js FILE [GAME_SECONDS]');
  if (!fs.existsSync(path.join(s.BUILD, 'game.wasm'))) throw new Error(`${s.BUILD} holds no game: run make web first`);
  const server = await s.startServer();
  const browser = await s.launch();
  try {
    const context = await browser.newContext({ ...s.PHONE, serviceWorkers: 'block' });
    const page = await context.newPage();
    await page.goto(server.url + '?autoplay=1&seed=3&step=0.0166667');
    await s.waitForFirstFrame(page);
    await s.waitForState(page, (st) => st.gameTime >= Number(at), `game time ${at} s`, 120000);
    fs.writeFileSync(file, await page.screenshot({ scale: 'device' }));
    console.log(`Wrote ${file}`);
  } finally {
    await browser.close();
    await server.close();
  }
})().catch((e) => { console.error(e); process.exit(1); });
