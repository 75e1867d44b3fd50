// Whether two browser builds draw the same frames (after a change meant to leave the picture alone:
// the font's subset, compiler flags, the text cache):
//   node tests/web/same-frames.js OTHER_BUILD [THIS_BUILD]     (THIS_BUILD: build-web/ by default)
// Each build lets the built-in player play seed 3 with a fixed step of game time per frame; the
// page's main loop is stopped right after frame 700 (mid-level: the belt, food, popups and the HUD's
// outlined labels) and the page is photographed: on a 360 x 780 phone at 1.5 pixels per CSS pixel,
// and on the 390 x 844 phone at its full 3 (`?pixelratio=3`, which a build without the page's pixel
// cap ignores). Prints the pixels that differ; exits 1 when any do.
'use strict';
const path = require('node:path');
const s = require('./support.js');

const other = process.argv[2];
const self = process.argv[3] || s.BUILD;
if (!other) {
  console.error('usage: node tests/web/same-frames.js OTHER_BUILD [THIS_BUILD]');
  process.exit(2);
}
const SMALL = { ...s.PHONE, viewport: { width: 360, height: 780 }, deviceScaleFactor: 1.5 };

const FRAME = 700;

async function frameOf(browser, dir, profile, query) {
  const server = await s.startServer(path.resolve(dir));
  const context = await browser.newContext({ ...profile, serviceWorkers: 'block' });
  try {
    const page = await context.newPage();
    await page.goto(server.url + '?autoplay=1&seed=3&step=0.0166667' + query);
    await s.waitForFirstFrame(page);
    // Checked after every animation frame, which runs one game frame.
    const stoppedAt = await page.evaluate((n) => new Promise((resolve) => {
      const check = () => {
        const frames = JSON.parse(window.Module.chowlineState()).steps.frames;
        if (frames >= n) {
          window.Module.pauseMainLoop();
          resolve(frames);
        } else {
          requestAnimationFrame(check);
        }
      };
      requestAnimationFrame(check);
    }), FRAME);
    await page.waitForTimeout(300);
    return { stoppedAt, shot: await s.screenshotPixels(page) };
  } finally {
    await context.close();
    await server.close();
  }
}

(async () => {
  const browser = await s.launch();
  let differing = 0;
  try {
    for (const [name, profile, query] of [['360 x 780 at 1.5', SMALL, ''], ['390 x 844 at 3', s.PHONE, '&pixelratio=3']]) {
      const ra = await frameOf(browser, other, profile, query);
      const rb = await frameOf(browser, self, profile, query);
      if (ra.stoppedAt !== rb.stoppedAt) throw new Error(`stopped at frames ${ra.stoppedAt} and ${rb.stoppedAt}`);
      const a = ra.shot, b = rb.shot;
      let diff = 0;
      if (a.width !== b.width || a.height !== b.height) {
        diff = a.width * a.height;
      } else {
        for (let y = 0; y < a.height; y++)
          for (let x = 0; x < a.width; x++)
            if (a.at(x, y).some((v, i) => v !== b.at(x, y)[i])) diff++;
      }
      console.log(`${name}, frame ${ra.stoppedAt}: ${a.width} x ${a.height} pixels, ${diff} differ`);
      differing += diff;
    }
  } finally {
    await browser.close();
  }
  process.exit(differing ? 1 : 0);
})().catch((e) => { console.error(e); process.exit(1); });
