// Frame rate of the browser build in headless Chromium (SwiftShader's WebGL):
// the fullest default level at 1280 x 1024 with the ball resting, frames
// unlimited by the display, beside nothing else; and the page's weight.
//
//   node bench.js --build-dir build-web [--seconds 10]
//
// The desktop build's figure for the same scene is quorvex_bench_render's
// BM_RenderFrameFullestLevel (scripts/bench.sh). Then the idle menu, paced by
// the display as a player's browser runs it: the renderer's main-thread time
// (Chromium's TaskDuration) over a few seconds with the pointer still. Last,
// the latency of a pointer motion in play: from the page's mousemove to the
// swap of the first frame that began after it (the first that read it),
// paced by the page's animation frames and unpaced.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {Game, launchBrowser, prepare, startServer} = require('./run');

const FULLEST_LEVEL = 'Level_10.lvl';
const PAGE_FILES = ['index.html', 'quorvex.js', 'quorvex.wasm', 'quorvex-data.js', 'quorvex.data'];

// Pointer motions in play, each timed in the page from its mousemove to the
// swap of the first frame that began after it.
async function motionLatency(page, what, motions = 30) {
  await page.evaluate(() => {
    window.latency = {motionAt: null, begun: 0, delays: []};
    document.addEventListener('mousemove', () => {
      if (window.latency.motionAt === null) window.latency.motionAt = performance.now();
    }, true);
    const nextFrame = Quorvex.nextFrame;
    Quorvex.nextFrame = () => {
      const l = window.latency, now = performance.now();
      if (l.motionAt !== null && l.begun > l.motionAt) {
        l.delays.push(now - l.motionAt);
        l.motionAt = null;
      }
      return nextFrame().then(value => { l.begun = performance.now(); return value; });
    };
  });
  const rect = await page.evaluate(() => {
    const r = Quorvex.canvas.getBoundingClientRect();
    return {x: r.left, y: r.top, width: r.width, height: r.height};
  });
  for (let i = 0; i < motions; ++i) {
    const x = rect.x + rect.width / 2 + (i % 2 ? 120 : -120);
    await page.mouse.move(x, rect.y + rect.height / 2);
    await new Promise(resolve => setTimeout(resolve, 100));  // a benchmark: let the frames catch up
  }
  const delays = (await page.evaluate(() => window.latency.delays)).sort((a, b) => a - b);
  const at = share => delays[Math.floor(share * (delays.length - 1))];
  console.log(`pointer motion to the swap of the first frame that read it, in play, ${what}: ` +
              `median ${at(0.5).toFixed(1)} ms, 90th percentile ${at(0.9).toFixed(1)} ms ` +
              `(${delays.length} motions)`);
}

async function main() {
  const argv = process.argv.slice(2);
  const option = (name, fallback) => {
    const i = argv.indexOf(name);
    return i >= 0 ? argv[i + 1] : fallback;
  };
  const args = {buildDir: path.resolve(option('--build-dir', 'build-web'))};
  const seconds = Number(option('--seconds', '10'));

  let raw = 0, gzipped = 0;
  for (const f of PAGE_FILES) {
    const data = fs.readFileSync(path.join(args.buildDir, f));
    raw += data.length;
    gzipped += zlib.gzipSync(data, {level: 9}).length;
  }
  console.log(`page weight: ${(raw / 1024).toFixed(0)} KiB, ${(gzipped / 1024).toFixed(0)} KiB ` +
              'gzipped (-9)');

  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvex-web-bench-'));
  fs.writeFileSync(path.join(root, 'index.html'), '<!doctype html><title>Quorvex bench</title>');
  prepare(args, root, 'fullest', game => {
    fs.writeFileSync(path.join(game, 'Video.ini'), '32 1280 1024 0\n');
    fs.copyFileSync(path.join(game, 'Levels', FULLEST_LEVEL),
                    path.join(game, 'Levels', 'Level_01.lvl'));
  });
  prepare(args, root, 'default');
  const {server, url} = await startServer(root);
  const browser = await launchBrowser(path.join(root, 'chromium-profile'),
                                      ['--disable-gpu-vsync', '--disable-frame-rate-limit']);
  try {
    const page = await browser.newPage();
    await page.setViewport({width: 1280, height: 1024 + 32});
    const game = new Game({shots: null}, page);
    await game.open(`${url}fullest/`);
    console.log(`menu shown ${game.loadMs} ms after the page was asked for`);
    await game.clickButton('New game');
    await game.page.mouse.move(640, 512);
    await game.frames(30);
    await motionLatency(page, 'unpaced');
    const result = await page.evaluate(ms => new Promise(resolve => {
      // The program's own share of a frame: from the animation frame that
      // resumes it to the swap that hands the frame over.
      const work = [];
      const nextFrame = Quorvex.nextFrame;
      let resumed = null;
      Quorvex.nextFrame = () => {
        if (resumed !== null) work.push(performance.now() - resumed);
        return nextFrame().then(() => { resumed = performance.now(); });
      };
      const start = performance.now(), first = Quorvex.frameCount;
      setTimeout(() => {
        work.sort((a, b) => a - b);
        resolve({frames: Quorvex.frameCount - first, ms: performance.now() - start,
                 work: work[Math.floor(work.length / 2)]});
      }, ms);
    }), seconds * 1000);
    const fps = result.frames / (result.ms / 1000);
    console.log(`fullest default level (${FULLEST_LEVEL}), 1280 x 1024, ball resting: ` +
                `${fps.toFixed(1)} fps, ${(1000 / fps).toFixed(2)} ms a frame ` +
                `(${result.frames} frames in ${(result.ms / 1000).toFixed(1)} s); the program's ` +
                `own part ${result.work.toFixed(2)} ms a frame (median)`);
  } finally {
    await browser.close();
  }
  const idleBrowser = await launchBrowser(path.join(root, 'chromium-profile-idle'), []);
  try {
    const page = await idleBrowser.newPage();
    await page.setViewport({width: 800, height: 600 + 32});
    const game = new Game({shots: null}, page);
    await game.open(`${url}default/`);
    await game.move(400, 300);
    await new Promise(resolve => setTimeout(resolve, 2000));  // let the menu settle
    const busy = async () => (await page.metrics()).TaskDuration;
    const before = await busy(), first = await page.evaluate(() => Quorvex.frameCount);
    const start = Date.now();
    await new Promise(resolve => setTimeout(resolve, seconds * 1000));
    const used = (await busy()) - before, elapsed = (Date.now() - start) / 1000;
    const frames = (await page.evaluate(() => Quorvex.frameCount)) - first;
    console.log(`idle menu, 800 x 600, pointer still: renderer main thread ` +
                `${(100 * used / elapsed).toFixed(2)} % of a core, ${frames} frames in ` +
                `${elapsed.toFixed(1)} s`);
    await game.clickButton('New game');
    await game.frames(30);
    await motionLatency(page, 'paced');
  } finally {
    await idleBrowser.close();
    server.kill();
    fs.rmSync(root, {recursive: true, force: true});
  }
}

main().catch(e => {
  console.error(e);
  process.exitCode = 1;
});
