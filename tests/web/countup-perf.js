// The game's own step time in the page while the result counts up ("YOU GAINED n KG", a new text
// every frame), beside the frames of play before it, for two browser builds in one run:
//   node tests/web/countup-perf.js OTHER_BUILD [THIS_BUILD]     (THIS_BUILD: build-web/ by default)
// Each build lets the built-in player play seed 3 with a fixed step of game time per frame on the
// 390 x 844 phone, drawn at the page's own cap of device pixels and at the phone's full 3 pixels per
// CSS pixel (`?pixelratio=3`: the result label at 130 pixels), until the first level's result has
// counted up. The step is what the page's main loop
// spends in the game's frame (its update and drawing, the labels' pictures and uploads included).
// The count-up runs within the result's first 32 frames at this step (the same frames in both
// builds: same seed, same step); every result frame's step is printed too.
'use strict';
const path = require('node:path');
const s = require('./support.js');

const other = process.argv[2];
const self = process.argv[3] || s.BUILD;
if (!other) {
  console.error('usage: node tests/web/countup-perf.js OTHER_BUILD [THIS_BUILD]');
  process.exit(2);
}

const median = (v) => { const a = [...v].sort((x, y) => x - y); return a[Math.floor(a.length / 2)]; };
const pct = (v, p) => { const a = [...v].sort((x, y) => x - y); return a[Math.min(a.length - 1, Math.floor(a.length * p))]; };
const sum = (v) => v.reduce((a, b) => a + b, 0);

async function stepTimes(browser, dir, query) {
  const server = await s.startServer(path.resolve(dir));
  const context = await browser.newContext({ ...s.PHONE, serviceWorkers: 'block' });
  try {
    const page = await context.newPage();
    await page.goto(server.url + '?autoplay=1&seed=3&step=0.04' + query);
    await s.waitForFirstFrame(page);
    // One sample after every animation frame: the game's state and the step time it added, kept
    // where exactly one game frame ran since the last sample.
    return await page.evaluate(() => new Promise((resolve, reject) => {
      const play = [], result = [];
      let last = JSON.parse(window.Module.chowlineState());
      let bonusSeen = false;
      const deadline = performance.now() + 240000;
      const tick = () => {
        const now = JSON.parse(window.Module.chowlineState());
        const frames = now.steps.frames - last.steps.frames;
        const ms = now.steps.totalMs - last.steps.totalMs;
        if (now.state === 'bonus') bonusSeen = true;
        if (frames === 1) {
          if (now.state === 'play' && !bonusSeen) play.push(ms);
          if (now.state === 'other' && bonusSeen) result.push(ms);
        }
        last = now;
        if (bonusSeen && now.state === 'play') return resolve({ play, result });
        if (performance.now() > deadline) return reject(new Error('no result within 4 minutes'));
        requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    }));
  } finally {
    await context.close();
    await server.close();
  }
}

function describe(name, v) {
  return `${name}: ${v.length} frames, median ${median(v).toFixed(2)} ms, 95th percentile ${pct(v, 0.95).toFixed(2)} ms, ` +
    `largest ${Math.max(...v).toFixed(2)} ms, ${sum(v).toFixed(0)} ms in all`;
}

(async () => {
  const browser = await s.launch();
  try {
    for (const [density, query] of [['the page\'s cap', ''], ['3 pixels per CSS pixel', '&pixelratio=3']]) {
      for (const [name, dir] of [['other', other], ['this', self]]) {
        const t = await stepTimes(browser, dir, query);
        console.log(`${name} (${dir}), ${density}`);
        console.log('  ' + describe('play before the bonus', t.play));
        console.log('  ' + describe('result, its first 32 frames', t.result.slice(0, 32)));
        console.log('  ' + describe('result, all its frames', t.result));
        console.log('  each result frame: ' + t.result.map((v) => v.toFixed(1)).join(' '));
      }
    }
  } finally {
    await browser.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
