// Plays the browser build of Quorvex in headless Chromium, the way a player
// would: pointer, clicks, keys and touches, watched through screenshots of the
// page. Each scenario gets its own copy of the game folder, packed for the
// page, and a browser context of its own (its own saved totals).
//
//   node run.js --build-dir build-web [--shots DIR] [--desktop-menu PNG] [NAME...]
//
// --desktop-menu names the desktop build's screenshot of the menu of the same
// game folder (tests/web/desktop_menu.sh makes it); the menu scenario reports
// how far the page's menu is from it.
'use strict';
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const {readPng} = require('./png');

const REPO = path.resolve(__dirname, '../..');
const CHROMIUM = process.env.QUORVEX_CHROMIUM || '/usr/bin/chromium';
const FILE_PACKAGER = process.env.QUORVEX_FILE_PACKAGER ||
    '/usr/share/emscripten/tools/file_packager.py';
const PROGRAM_FILES = ['index.html', 'quorvex.js', 'quorvex.wasm'];
const WIDTH = 800, HEIGHT = 600;

// Where the game draws things, in normalised device coordinates.
const BUTTON_SIZE = [0.35, 0.15];
const BUTTONS = {
  'New game': [-0.7125, -0.35],
  'Credits': [-0.235, -0.8],
  'Scores': [0.275, -0.8],
  'Exit': [0.7125, -0.35],
};
const HUD_Y = 0.9125;
const HUD = {
  score: {x: -0.925, label: 'Scores : ', ink: redInk},
  lives: {x: -0.3, label: 'Count lives : ', ink: whiteInk},
  bricks: {x: 0.4, label: 'Bricks left : ', ink: greenInk},
};
const PANEL = {
  score: {x: 0.25, y: 0.25, label: '', ink: redInk},
  bricks: {x: 0.25, y: 0.2, label: '', ink: redInk},
};
const PADDLE_BAND = [-0.875, -0.98];

class Failure extends Error {}

function check(condition, message) {
  if (!condition) throw new Failure(message);
}

function log(message) {
  console.log(`  ${message}`);
}

function parseArgs(argv) {
  const args = {buildDir: 'build-web', shots: null, desktopMenu: null, names: []};
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === '--build-dir') args.buildDir = argv[++i];
    else if (argv[i] === '--shots') args.shots = argv[++i];
    else if (argv[i] === '--desktop-menu') args.desktopMenu = argv[++i];
    else args.names.push(argv[i]);
  }
  args.buildDir = path.resolve(args.buildDir);
  return args;
}

// ---------------------------------------------------------------- pictures

function redInk(r, g, b) {
  return r - Math.max(g, b) > 60;
}

function greenInk(r, g, b) {
  return g - Math.max(r, b) > 60;
}

function whiteInk(r, g, b) {
  return Math.min(r, g, b) > 100;
}

class Picture {
  constructor({width, height, rgb}) {
    this.width = width;
    this.height = height;
    this.rgb = rgb;
  }

  pixel(x, y) {
    const i = (y * this.width + x) * 3;
    return [this.rgb[i], this.rgb[i + 1], this.rgb[i + 2]];
  }

  // Picture pixels (top row first) of a point in normalised device coordinates.
  ndc(x, y) {
    return [(x + 1) / 2 * this.width, (1 - y) / 2 * this.height];
  }

  box(left, bottom, right, top, inset = 0) {
    const [x0, y0] = this.ndc(left, top), [x1, y1] = this.ndc(right, bottom);
    return [Math.round(x0) + inset, Math.round(y0) + inset, Math.round(x1) - inset,
            Math.round(y1) - inset];
  }

  mean([x0, y0, x1, y1]) {
    let sum = 0, n = 0;
    for (let y = y0; y < y1; ++y) {
      for (let x = x0; x < x1; ++x, ++n) sum += this.pixel(x, y).reduce((a, b) => a + b) / 3;
    }
    return sum / Math.max(n, 1);
  }
}

function buttonBox(picture, name, inset = 0) {
  const [x, y] = BUTTONS[name];
  return picture.box(x - BUTTON_SIZE[0] / 2, y - BUTTON_SIZE[1] / 2, x + BUTTON_SIZE[0] / 2,
                     y + BUTTON_SIZE[1] / 2, inset);
}

// Where the menu's text is: inside each button, and the footer's row.
function textBoxes(picture) {
  const boxes = Object.keys(BUTTONS).map(name => [`the "${name}" button`, buttonBox(picture, name, 2)]);
  boxes.push(['the footer', picture.box(-0.3, -1, 0.3, -0.9)]);
  return boxes;
}

// How much two pictures of the same size differ: the share of pixels with a
// channel more than 24 apart, and the mean channel difference.
function difference(a, b, [x0, y0, x1, y1] = [0, 0, a.width, a.height]) {
  let changed = 0, total = 0, sum = 0;
  for (let y = y0; y < y1; ++y) {
    for (let x = x0; x < x1; ++x, ++total) {
      const p = a.pixel(x, y), q = b.pixel(x, y);
      const d = [0, 1, 2].map(k => Math.abs(p[k] - q[k]));
      sum += d[0] + d[1] + d[2];
      if (Math.max(...d) > 24) ++changed;
    }
  }
  return {share: changed / Math.max(total, 1), mean: sum / Math.max(3 * total, 1)};
}

// The glyphs the page draws its text with (the build's glyph files): reading
// the HUD is matching each character cell against the digits' own pixels.
function readGlyphs(file) {
  const data = fs.readFileSync(file);
  check(data.toString('ascii', 0, 4) === 'QGLY', `${file} is not a glyph file`);
  let offset = 4;
  const next = () => { const v = data.readInt16LE(offset); offset += 2; return v; };
  const font = {cellHeight: next(), ascent: next(), advance: next(), glyphs: []};
  for (let i = 0; i < 96; ++i) {
    font.glyphs.push({width: next(), rows: next(), left: next(), top: next(), advance: next() / 64});
  }
  for (const g of font.glyphs) {
    g.ink = data.subarray(offset, offset + g.width * g.rows);
    offset += g.width * g.rows;
  }
  return font;
}

// The window pixel of the pen at x (or y) in normalised device coordinates,
// worked out in single precision as GL does.
const f32 = Math.fround;
function rasterPosition(ndc, size) {
  return f32(f32(f32(ndc) * f32(size / 2)) + size / 2);
}
const BITMAP_EPSILON = f32(0.0001);

// The inked pixels of a character drawn with its pen at window pixel
// (penX, penY), as glBitmap places it: a set of "x,y" picture pixels.
function glyphInk(font, character, penX, penY, height) {
  const g = font.glyphs[character.charCodeAt(0) - 32];
  const left = Math.floor(f32(f32(penX + BITMAP_EPSILON) + g.left));
  const bottom = Math.floor(f32(f32(penY + BITMAP_EPSILON) + (g.top - g.rows)));
  const ink = new Set();
  for (let r = 0; r < g.rows; ++r) {
    for (let c = 0; c < g.width; ++c) {
      if (g.ink[r * g.width + c]) ink.add(`${left + c},${height - bottom - g.rows + r}`);
    }
  }
  return ink;
}

// Reads the number drawn after `label` at (x, y): each cell is matched
// against every digit; the number ends at the first cell that is none.
function readNumber(picture, font, {x, y = HUD_Y, label, ink}) {
  let penX = rasterPosition(x, picture.width);
  for (let i = 0; i < label.length; ++i) penX = f32(penX + font.advance);
  const penY = rasterPosition(y, picture.height);
  const baseline = picture.height - Math.floor(penY);
  let digits = '';
  for (let cell = 0; cell < 8; ++cell, penX = f32(penX + font.advance)) {
    const x0 = Math.floor(penX);
    const seen = new Set();
    for (let yy = baseline - font.ascent; yy < baseline + font.cellHeight - font.ascent; ++yy) {
      for (let xx = x0; xx < x0 + font.advance; ++xx) {
        if (xx >= 0 && xx < picture.width && yy >= 0 && yy < picture.height &&
            ink(...picture.pixel(xx, yy))) {
          seen.add(`${xx},${yy}`);
        }
      }
    }
    // Every pixel of the digit must be inked; a bright star behind the
    // half-transparent text may add a few more.
    let best = null;
    for (const d of '0123456789') {
      const want = glyphInk(font, d, penX, penY, picture.height);
      let missing = 0, extra = 0;
      for (const p of want) if (!seen.has(p)) ++missing;
      for (const p of seen) if (!want.has(p)) ++extra;
      const cost = missing * 4 + extra;
      if (missing <= 2 && extra <= Math.max(6, want.size / 3) && (!best || cost < best.cost)) {
        best = {digit: d, cost};
      }
    }
    if (!best) break;
    digits += best.digit;
  }
  return digits === '' ? null : Number(digits);
}

// The paddle's centre column: the middle of the lit columns of its band.
function paddleColumn(picture) {
  const [, y0] = picture.ndc(0, PADDLE_BAND[0]), [, y1] = picture.ndc(0, PADDLE_BAND[1]);
  const lit = [];
  for (let x = 0; x < picture.width; ++x) {
    let count = 0;
    for (let y = Math.round(y0); y < Math.round(y1); ++y) {
      const [r, g, b] = picture.pixel(x, y);
      if (Math.max(r, g, b) > 90 && Math.max(r, g, b) - Math.min(r, g, b) > 40) ++count;
    }
    if (count >= 4) lit.push(x);
  }
  check(lit.length > 20, 'no paddle drawn');
  return (lit[0] + lit[lit.length - 1]) / 2;
}

// Where the paddle's centre stands for a cursor column.
function paddleColumnFor(cursorX) {
  const paddle = (cursorX - WIDTH / 2) / (WIDTH / 2 * 1.17);
  return (paddle + 1) / 2 * WIDTH;
}

// ---------------------------------------------------------------- the page

// Every sound the page starts through Web Audio, with the loudest sample of
// its buffer: what OpenAL made of the game's WAV files. Runs in the page.
function recordSounds() {
  window.soundsStarted = [];
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function(...args) {
    let peak = 0;
    const samples = this.buffer ? this.buffer.getChannelData(0) : [];
    for (let i = 0; i < samples.length; ++i) peak = Math.max(peak, Math.abs(samples[i]));
    window.soundsStarted.push({seconds: this.buffer ? this.buffer.duration : 0, peak});
    return start.apply(this, args);
  };
}

class Game {
  constructor(scenario, page) {
    this.scenario = scenario;
    this.page = page;
    this.shots = 0;
    this.errors = [];
    this.stderr = [];
    page.on('pageerror', e => this.errors.push(e.message));
    page.on('console', m => {
      if (process.env.QUORVEX_WEB_VERBOSE) console.log(`  page: ${m.text()}`);
      if (m.type() === 'error' && !/emscripten GL/.test(m.text())) this.stderr.push(m.text());
    });
  }

  sounds() {
    return this.page.evaluate(() => ({
      started: window.soundsStarted,
      context: typeof AL !== 'undefined' && AL.currentCtx ? AL.currentCtx.audioCtx.state : 'none',
    }));
  }

  async open(url) {
    await this.page.evaluateOnNewDocument(recordSounds);
    const started = Date.now();
    await this.page.goto(url);
    await this.page.waitForSelector('body[data-state="playing"], #dialog:not([hidden])',
                                    {timeout: 30000});
    this.loadMs = Date.now() - started;
    await this.frames(3);
  }

  state() {
    return this.page.evaluate(() => document.body.getAttribute('data-state'));
  }

  frames(count) {
    return this.page.evaluate(n => new Promise(resolve => {
      const step = () => (--n <= 0 ? resolve() : requestAnimationFrame(step));
      requestAnimationFrame(step);
    }), count);
  }

  async canvasRect() {
    return this.page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return {left: r.left, top: r.top, width: r.width, height: r.height};
    });
  }

  // Page coordinates of a canvas pixel.
  async at(x, y) {
    const r = await this.canvasRect();
    return [r.left + (x + 0.5) * r.width / WIDTH, r.top + (y + 0.5) * r.height / HEIGHT];
  }

  async atNdc(x, y) {
    return this.at((x + 1) / 2 * WIDTH, (1 - y) / 2 * HEIGHT);
  }

  async move(x, y) {
    const [px, py] = await this.at(x, y);
    await this.page.mouse.move(px, py, {steps: 4});
    await this.frames(2);
  }

  // A press held over two frames, or a quick one (press and release at once).
  async press({quick = false} = {}) {
    await this.page.mouse.down();
    if (!quick) await this.frames(2);
    await this.page.mouse.up();
    await this.frames(3);
  }

  async clickButton(name, options) {
    const [x, y] = BUTTONS[name];
    const [px, py] = await this.atNdc(x, y);
    await this.page.mouse.move(px, py, {steps: 4});
    await this.frames(2);
    await this.press(options);
  }

  async escape() {
    await this.page.keyboard.press('Escape');
    await this.frames(3);
  }

  async shot(label) {
    const r = await this.canvasRect();
    const png = await this.page.screenshot(
        {clip: {x: r.left, y: r.top, width: r.width, height: r.height}, type: 'png'});
    if (this.scenario.shots) {
      const name = `${String(++this.shots).padStart(2, '0')}-${label}.png`;
      fs.writeFileSync(path.join(this.scenario.shots, name), png);
    }
    return new Picture(readPng(png));
  }

  // The whole page, for what is drawn around the game (the dialog, the end).
  async pageShot(label) {
    if (!this.scenario.shots) return;
    const name = `${String(++this.shots).padStart(2, '0')}-${label}.png`;
    await this.page.screenshot({path: path.join(this.scenario.shots, name)});
  }

  async waitFor(label, test, limitMs = 15000) {
    const deadline = Date.now() + limitMs;
    for (;;) {
      const picture = await this.shot(label);
      const result = test(picture);
      if (result) return picture;
      if (Date.now() > deadline) throw new Failure(`timed out waiting: ${label}`);
      await this.frames(5);
    }
  }

  dialog() {
    return this.page.evaluate(() => {
      const d = document.getElementById('dialog');
      return d.hidden ? null : {
        caption: document.getElementById('dialog-caption').textContent,
        text: document.getElementById('dialog-text').textContent,
      };
    });
  }

  async pressOk() {
    await this.page.click('#dialog-ok');
    await this.frames(3);
  }
}

// ---------------------------------------------------------------- set-up

function copyFolder(from, to) {
  fs.cpSync(from, to, {recursive: true});
}

function levelText(bricks) {
  return `${bricks.length}\n` + bricks.map(b => b.join(' ')).join('\n') + '\n';
}

// A game folder of the scenario's own, packed next to a copy of the program.
function prepare(args, root, name, edit) {
  const folder = path.join(root, name);
  const game = path.join(root, `${name}-game`);
  fs.mkdirSync(folder);
  copyFolder(path.join(args.buildDir, 'host', 'game'), game);
  if (edit) edit(game);
  for (const f of PROGRAM_FILES) fs.copyFileSync(path.join(args.buildDir, f), path.join(folder, f));
  childProcess.execFileSync('python3', [
    FILE_PACKAGER, 'quorvex.data', '--preload', `${game}@/game`,
    `${path.join(args.buildDir, 'host', 'fonts')}@/fonts`, '--js-output=quorvex-data.js',
  ], {cwd: folder, stdio: 'pipe'});  // its advice to the build is for programs packed with it
  return folder;
}

function startServer(root) {
  return new Promise((resolve, reject) => {
    const server = childProcess.spawn(path.join(REPO, 'scripts', 'serve-web.sh'), ['0'], {
      env: {...process.env, QUORVEX_WEB_BUILD_DIR: root},
      stdio: ['ignore', 'pipe', 'inherit'],
    });
    let text = '';
    server.stdout.on('data', chunk => {
      text += chunk;
      const match = /http:\/\/127\.0\.0\.1:\d+\//.exec(text);
      if (match) resolve({server, url: match[0]});
    });
    server.on('exit', code => reject(new Error(`serve-web.sh ended (${code})`)));
  });
}

function launchBrowser(userDataDir, extraArgs = []) {
  const args = [...extraArgs,
    '--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    // The frames must keep coming while nobody looks at the window.
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
    '--disable-backgrounding-occluded-windows',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({executablePath: CHROMIUM, headless: true, userDataDir, args});
}

// ---------------------------------------------------------------- scenarios

const scenarios = {};

// A level of one brick straight above the paddle.
const ONE_BRICK = [0.0, -0.3, 1, 0];
function oneBrickLevel(game) {
  fs.writeFileSync(path.join(game, 'Levels', 'Level_01.lvl'), levelText([ONE_BRICK]));
}

scenarios.menu = {
  about: 'the menu is drawn like the desktop build\'s; a hovered button turns brighter',
  async run(game, scenario, args) {
    await game.move(WIDTH / 2, HEIGHT / 2);
    const menu = await game.shot('menu');
    for (const name of Object.keys(BUTTONS)) {
      const inside = menu.mean(buttonBox(menu, name, 6));
      check(inside > 60, `the "${name}" button is not drawn (mean ${inside.toFixed(0)})`);
    }
    if (args.desktopMenu) {
      const desktop = new Picture(readPng(fs.readFileSync(args.desktopMenu)));
      check(desktop.width === WIDTH && desktop.height === HEIGHT, 'desktop menu shot of another size');
      const whole = difference(menu, desktop);
      const text = difference(menu, desktop, buttonBox(menu, 'New game'));
      log(`against the desktop menu: ${(100 * whole.share).toFixed(2)}% of pixels differ ` +
          `(mean ${whole.mean.toFixed(2)} levels); in the "New game" button ` +
          `${(100 * text.share).toFixed(2)}%`);
      scenario.figures.desktopDifference = whole;
      // The text on its own: the whole screen's bound would pass a menu
      // without one of its letters. Measured, no pixel of these boxes is more
      // than 24 levels from the desktop's; a missing letter is 2 % or more.
      for (const [name, box] of textBoxes(menu)) {
        const d = difference(menu, desktop, box);
        log(`  ${name}: ${(100 * d.share).toFixed(3)}% of pixels differ (mean ${d.mean.toFixed(2)})`);
        check(d.share < 0.005, `the text of ${name} is far from the desktop build's ` +
              `(${(100 * d.share).toFixed(2)}% of pixels differ)`);
      }
      // What differs is a few dozen pixels: the cursor sprite (the page builds
      // its own mipmaps) and the corners of the wide button outlines.
      check(whole.share < 0.001, 'the menu is far from the desktop build\'s');
    }
    const before = menu.mean(buttonBox(menu, 'Scores', 4));
    const [x, y] = BUTTONS.Scores;
    await game.move((x + 1) / 2 * WIDTH, (1 - y) / 2 * HEIGHT);
    const hovered = await game.shot('hovered');
    const after = hovered.mean(buttonBox(hovered, 'Scores', 4));
    check(after > before + 10, `hovering "Scores" does not brighten it (${before.toFixed(0)} → ` +
          `${after.toFixed(0)})`);
    log(`menu shown ${game.loadMs} ms after the page was asked for`);
    scenario.figures.loadMs = game.loadMs;
  },
};

// New game, pointer in the middle, launch: until the brick breaks.
async function breakOneBrick(game, {quick = false} = {}) {
  await game.clickButton('New game', {quick});
  await game.move(WIDTH / 2, HEIGHT / 2);
  const resting = await game.shot('resting');
  check(readNumber(resting, game.font, HUD.bricks) === 1, 'the HUD does not read "Bricks left : 1"');
  check(readNumber(resting, game.font, HUD.score) === 0, 'the HUD does not read "Scores : 0"');
  check(readNumber(resting, game.font, HUD.lives) === 3, 'the HUD does not read "Count lives : 3"');
  await game.press();
  const broken = await game.waitFor('broken', p => readNumber(p, game.font, HUD.bricks) === 0);
  const score = readNumber(broken, game.font, HUD.score);
  check(score === 5 || score === 15, `the score reads ${score}, expected 5 or 15`);
  return score;
}

scenarios.brick_breaks = {
  about: 'a launched ball breaks the one brick, the HUD counts it and the sounds play',
  edit: oneBrickLevel,
  async run(game) {
    const score = await breakOneBrick(game);
    const sounds = await game.sounds();
    check(sounds.context === 'running', `the audio is ${sounds.context} after the clicks`);
    const heard = sounds.started.filter(s => s.seconds > 0 && s.peak > 0.01);
    check(heard.length >= 2, `${heard.length} sounds played, expected the brick's and the ` +
          'level\'s at least');
    log(`brick broken, score ${score}, ${heard.length} sounds played`);
  },
};

scenarios.escape_pause = {
  about: 'Escape shows the menu and stops the game; Escape again plays on',
  edit: oneBrickLevel,
  async run(game) {
    await game.clickButton('New game');
    await game.move(WIDTH / 2, HEIGHT / 2);
    const playing = await game.shot('playing');
    const menuArea = playing.box(-1, -0.5, 1, 0.7);
    await game.escape();
    const paused = await game.shot('paused');
    check(difference(playing, paused, menuArea).share > 0.3, 'Escape did not show the menu');
    await game.frames(30);
    const still = await game.shot('paused-later');
    check(difference(paused, still).share < 0.002, 'the game moved behind the menu');
    // The menu's Escape timer lets a second press through after 20 frames.
    await game.escape();
    const resumed = await game.shot('resumed');
    check(difference(resumed, playing, menuArea).share < 0.05, 'Escape again did not play on');
    check(readNumber(resumed, game.font, HUD.bricks) === 1, 'the level changed while paused');
  },
};

// From play: Escape, then Exit once the menu lets a click through.
async function exitFromPlay(game) {
  await game.escape();
  await game.frames(25);
  await game.clickButton('Exit');
  await game.page.waitForSelector('body[data-state="ended"]', {timeout: 10000});
}

// Reloads the ended page and reads the totals of its Scores panel.
async function totalsAfterReload(game) {
  await game.page.reload();
  await game.page.waitForSelector('body[data-state="playing"]', {timeout: 30000});
  await game.frames(3);
  await game.clickButton('Scores');
  const kept = await game.shot('scores-kept');
  return [readNumber(kept, game.font, PANEL.score), readNumber(kept, game.font, PANEL.bricks)];
}

// The Scores panel, Exit and a reload, from the default folder's totals and
// from a folder that ships totals of its own.
const SHIPPED_TOTALS = {
  scores_exit_reload: null,
  scores_added_to_shipped_totals: [100, 5],
};
for (const [name, shipped] of Object.entries(SHIPPED_TOTALS)) {
  const [shippedScore, shippedBricks] = shipped || [0, 0];
  scenarios[name] = {
    about: `the Scores panel shows ${shippedScore} and ${shippedBricks}; Exit saves the totals, ` +
        'the page says goodbye, and a reload shows the totals kept',
    edit: game => {
      oneBrickLevel(game);
      if (shipped) fs.writeFileSync(path.join(game, 'Scores.ini'), `${shipped.join(' ')}\n`);
    },
    async run(game) {
      await game.clickButton('Scores');
      const first = await game.shot('scores-first');
      const firstTotals = [readNumber(first, game.font, PANEL.score),
                           readNumber(first, game.font, PANEL.bricks)];
      check(firstTotals[0] === shippedScore && firstTotals[1] === shippedBricks,
            `the panel shows ${firstTotals.join(' and ')}, expected ${shippedScore} and ` +
            `${shippedBricks}`);
      await game.move(WIDTH / 2, HEIGHT / 2);
      await game.press();  // a click on the panel closes it
      const score = await breakOneBrick(game);
      await exitFromPlay(game);
      await game.pageShot('ended');
      const goodbye = await game.page.$eval('#ended', e => e.innerText);
      check(/Thanks for playing/.test(goodbye) && /New game/.test(goodbye),
            `the end page reads "${goodbye}"`);
      const [keptScore, keptBricks] = await totalsAfterReload(game);
      const [wantScore, wantBricks] = [shippedScore + score, shippedBricks + 1];
      check(keptScore === wantScore && keptBricks === wantBricks,
            `after the reload the panel shows ${keptScore} and ${keptBricks}, expected ` +
            `${wantScore} and ${wantBricks}`);
      log(`totals ${keptScore} ${keptBricks} kept across the reload`);
    },
  };
}

scenarios.two_tabs = {
  about: 'two tabs of the game, each loaded before the other saves: both runs count',
  edit: oneBrickLevel,
  async run(game, scenario, args, url) {
    const second = new Game(scenario, await game.page.browserContext().newPage());
    second.font = game.font;
    await second.page.setViewport({width: WIDTH, height: HEIGHT + 32});
    await second.open(url);
    const secondScore = await breakOneBrick(second);
    await exitFromPlay(second);
    await second.page.close();
    await game.page.bringToFront();
    await game.frames(3);
    const firstScore = await breakOneBrick(game);
    await exitFromPlay(game);
    const [keptScore, keptBricks] = await totalsAfterReload(game);
    const score = firstScore + secondScore;
    check(keptScore === score && keptBricks === 2,
          `after both tabs the panel shows ${keptScore} and ${keptBricks}, expected ${score} and 2`);
    check(second.errors.length === 0, `errors in the second tab: ${second.errors.join('; ')}`);
  },
};

// Start-up failures: their dialogs in the page, one at a time and in order,
// before the game shows; then the game ends as on the desktop.
async function dialogsThenEnd(game, expected) {
  for (const [caption, text] of expected) {
    const dialog = await game.dialog();
    check(dialog !== null, `no dialog "${caption}: ${text}"`);
    check(dialog.caption === caption && dialog.text === text,
          `the dialog reads "${dialog.caption}: ${dialog.text}", expected "${caption}: ${text}"`);
    await game.pageShot('dialog');
    const hidden = await game.page.$eval('#canvas', c => c.hidden);
    check(hidden, 'the game was shown before the dialogs were dismissed');
    await game.pressOk();
  }
  check(await game.dialog() === null, 'a dialog stayed');
  await game.page.waitForSelector('body[data-state="ended"]', {timeout: 10000});
}

const STARTUP_FAILURES = {
  missing_files: {
    about: 'a missing picture and a missing first level',
    edit: game => {
      fs.rmSync(path.join(game, 'Textures', 'bonus_slow.bmp'));
      fs.rmSync(path.join(game, 'Levels', 'Level_01.lvl'));
    },
    dialogs: [
      ['Error', 'Failed to open DIB file Textures/bonus_slow.bmp.\n'],
      ['File not found', 'Levels/Level_01.lvl'],
    ],
  },
  bad_video_mode: {
    about: 'a size the game does not know',
    edit: game => fs.writeFileSync(path.join(game, 'Video.ini'), '32 801 600 0\n'),
    dialogs: [['Error', 'Video mode is not correct!']],
  },
  missing_settings: {
    about: 'no Video.ini and no Setting.ini (no size, no pictures, no level list)',
    edit: game => {
      fs.rmSync(path.join(game, 'Video.ini'));
      fs.rmSync(path.join(game, 'Setting.ini'));
    },
    dialogs: [['Error', 'Video.ini not found'], ['Error', 'File Setting.ini not found']],
  },
};
for (const [name, failure] of Object.entries(STARTUP_FAILURES)) {
  scenarios[name] = {
    about: `${failure.about}: the dialogs in the page in order, then the game ends`,
    edit: failure.edit,
    run: game => dialogsThenEnd(game, failure.dialogs),
  };
}

scenarios.no_lasting_store = {
  about: 'a browser without IndexedDB: the game plays; Exit says the totals were not kept ' +
      'and the game ends',
  edit: oneBrickLevel,
  // Runs in the page before the game's own scripts.
  beforeLoad: () => Object.defineProperty(window, 'indexedDB', {get: () => undefined}),
  async run(game) {
    await breakOneBrick(game);
    await game.escape();
    await game.frames(25);
    await game.clickButton('Exit');
    const dialog = await game.dialog();
    check(dialog && dialog.caption === 'Error' &&
          dialog.text === 'Could not save the totals to Scores.ini.',
          `after Exit the dialog reads ${JSON.stringify(dialog)}`);
    await game.pageShot('not-kept');
    await game.pressOk();
    await game.page.waitForSelector('body[data-state="ended"]', {timeout: 10000});
  },
};

scenarios.dialog_keys = {
  about: 'Escape that dismisses a dialog is the dialog\'s: the menu behind it stays',
  // No level list: "New game" says so and the menu stays.
  edit: game => {
    const settings = path.join(game, 'Setting.ini');
    const lines = fs.readFileSync(settings, 'utf8').trim().split('\n');
    fs.writeFileSync(settings, lines.slice(0, lines.length - 11).concat(['0']).join('\n') + '\n');
  },
  async run(game) {
    const warning = await game.dialog();
    check(warning && /level count is 0/.test(warning.text),
          `a level count of 0 shows ${JSON.stringify(warning)} at start`);
    await game.pressOk();
    await game.page.waitForSelector('body[data-state="playing"]', {timeout: 10000});
    await game.move(WIDTH / 2, HEIGHT / 2);
    const menu = await game.shot('menu');
    await game.clickButton('New game');
    const dialog = await game.dialog();
    check(dialog && /lists no level files/.test(dialog.text),
          `New game without levels shows ${JSON.stringify(dialog)}`);
    // A click beside the dialog takes the focus from its OK button first.
    await game.page.mouse.click(10, 10);
    await game.page.keyboard.press('Escape');
    await game.frames(5);
    check(await game.dialog() === null, 'Escape did not dismiss the dialog');
    const after = await game.shot('dismissed');
    check(difference(menu, after, menu.box(-1, -0.5, 1, 0.7)).share < 0.05,
          'the Escape that dismissed the dialog reached the game');
  },
};

scenarios.quick_tap = {
  about: 'a press and release between two frames, by mouse and by finger, work a button',
  edit: oneBrickLevel,
  async run(game) {
    await game.clickButton('Scores', {quick: true});
    const panel = await game.shot('scores-quick-click');
    check(readNumber(panel, game.font, PANEL.score) === 0, 'a quick click did not open Scores');
    await game.move(WIDTH / 2, HEIGHT / 2);
    await game.press({quick: true});
    const closed = await game.shot('closed-quick-click');
    check(readNumber(closed, game.font, PANEL.score) === null, 'a quick click did not close it');
    const [x, y] = await game.atNdc(...BUTTONS.Scores);
    await game.page.touchscreen.tap(x, y);
    await game.frames(3);
    const tapped = await game.shot('scores-tap');
    check(readNumber(tapped, game.font, PANEL.score) === 0, 'a tap did not open Scores');
  },
};

// The ways a locked pointer is let go during play; each must open the menu,
// once (the Escape key does both: the browser ends the lock and the page gets
// the key).
const POINTER_RELEASES = [
  ['the browser taking the pointer back', page => page.evaluate(() => document.exitPointerLock())],
  ['Escape', page => page.keyboard.press('Escape')],
];

scenarios.pointer_lock = {
  about: 'while playing the pointer is locked and moves the paddle by its motion, which ' +
      'cannot leave the game; the browser taking the pointer back, or Escape, opens the menu',
  edit: oneBrickLevel,
  async run(game) {
    await game.clickButton('New game');
    await game.move(WIDTH / 2, HEIGHT / 2);
    await game.press();  // launches the ball, and takes the pointer
    const isLocked = () => game.page.evaluate(
        () => document.pointerLockElement === document.getElementById('canvas'));
    check(await isLocked(), 'the pointer was not locked by the click that launched the ball');
    // Locked, the mouse moves by its motion: far past the right edge.
    for (let i = 0; i < 10; ++i) await game.page.mouse.move(WIDTH / 2 + 200 * (i + 1), HEIGHT / 2);
    await game.frames(3);
    const right = paddleColumn(await game.shot('pushed-right'));
    check(Math.abs(right - paddleColumnFor(WIDTH - 1)) <= 3,
          `pushed far right, the paddle is at ${right}, expected ${paddleColumnFor(WIDTH - 1)}`);
    for (const [how, release] of POINTER_RELEASES) {
      if (!(await isLocked())) {
        // Back to play, and a click on the game takes the pointer again.
        await game.escape();
        await game.move(WIDTH / 2, HEIGHT / 2);
        await game.press();
        check(await isLocked(), `before ${how}: the pointer was not locked again`);
      }
      const playing = await game.shot('playing');
      await release(game.page);
      await game.frames(5);
      const menu = await game.shot('menu');
      const menuArea = menu.box(-1, -0.5, 1, 0.7);
      check(difference(playing, menu, menuArea).share > 0.3, `${how} did not open the menu`);
      await game.frames(30);
      const later = await game.shot('menu-later');
      check(difference(menu, later, menuArea).share < 0.01, `after ${how} the menu closed again`);
      check(!(await isLocked()), `after ${how} the pointer is still locked in the menu`);
    }
    log(`paddle at ${right} with the pointer pushed past the edge; the menu opened on release`);
  },
};

scenarios.scaled = {
  about: 'the game scaled to fit a larger window with its shape kept, clicks mapped to ' +
      'its own pixels; the full-screen button',
  async run(game) {
    await game.page.setViewport({width: 1300, height: 932});
    await game.frames(3);
    const rect = await game.canvasRect();
    check(rect.width === 1200 && rect.height === 900,
          `in 1300 x 900 the game is ${rect.width} x ${rect.height}, expected 1200 x 900`);
    check(Math.abs(rect.left - 50) <= 1, `the scaled game is not centred (left ${rect.left})`);
    await game.clickButton('Scores');
    await game.page.setViewport({width: WIDTH, height: HEIGHT + 32});
    await game.frames(3);
    const panel = await game.shot('scores-opened-scaled');
    check(readNumber(panel, game.font, PANEL.score) === 0,
          'a click on the scaled "Scores" button did not open the panel');
    await game.page.click('#full-screen');
    await game.frames(5);
    const full = await game.page.evaluate(() => ({
      element: document.fullscreenElement !== null,
      bar: getComputedStyle(document.getElementById('bar')).display,
    }));
    check(full.element, 'the full-screen button did not go full screen');
    check(full.bar === 'none', 'the button bar stays in full screen');
  },
};

scenarios.hidden_page = {
  about: 'a hidden page draws nothing and the game stands still; shown again it goes on ' +
      'where it was',
  edit: oneBrickLevel,
  async run(game) {
    // Played by touch, so no pointer lock is lost (and no menu opened) on the way.
    const [nx, ny] = await game.atNdc(...BUTTONS['New game']);
    await game.page.touchscreen.tap(nx, ny);
    await game.frames(3);
    const [cx, cy] = await game.at(WIDTH / 2, HEIGHT / 2);
    await game.page.touchscreen.tap(cx, cy);  // the ball flies
    await game.frames(3);
    const other = await game.page.browserContext().newPage();
    await other.bringToFront();
    check(await game.page.evaluate(() => document.hidden), 'the page behind a tab is not hidden');
    const before = await game.page.evaluate(() => Quorvex.frameCount);
    await new Promise(resolve => setTimeout(resolve, 2000));
    const after = await game.page.evaluate(() => Quorvex.frameCount);
    check(after - before <= 1, `${after - before} frames drawn while hidden`);
    await game.page.bringToFront();
    await other.close();
    await game.frames(3);
    const back = await game.shot('shown-again');
    // One frame of the whole hidden time would have flown the ball into the brick.
    check(readNumber(back, game.font, HUD.bricks) === 1 &&
          readNumber(back, game.font, HUD.lives) === 3,
          'the game moved on while the page was hidden');
  },
};

scenarios.touch_steering = {
  about: 'a finger on the playfield steers the paddle; lifting it launches nothing',
  edit: oneBrickLevel,
  async run(game) {
    const [nx, ny] = await game.atNdc(...BUTTONS['New game']);
    await game.page.touchscreen.tap(nx, ny);
    await game.frames(3);
    const [sx, sy] = await game.at(150, 400);
    await game.page.touchscreen.touchStart(sx, sy);
    await game.frames(3);
    const left = paddleColumn(await game.shot('finger-left'));
    for (let x = 150; x <= 650; x += 50) {
      const [px, py] = await game.at(x, 400);
      await game.page.touchscreen.touchMove(px, py);
      await game.frames(1);
    }
    await game.frames(3);
    const right = paddleColumn(await game.shot('finger-right'));
    await game.page.touchscreen.touchEnd();
    await game.frames(10);
    const after = await game.shot('lifted');
    check(Math.abs(left - paddleColumnFor(150)) <= 3,
          `finger at 150: paddle at ${left}, expected ${paddleColumnFor(150)}`);
    check(Math.abs(right - paddleColumnFor(650)) <= 3,
          `finger at 650: paddle at ${right}, expected ${paddleColumnFor(650)}`);
    check(readNumber(after, game.font, HUD.bricks) === 1, 'the level changed');
    log(`paddle followed the finger from ${left} to ${right}`);
  },
};

// ---------------------------------------------------------------- main

async function main() {
  const args = parseArgs(process.argv.slice(2));
  const names = args.names.length ? args.names : Object.keys(scenarios);
  for (const name of names) check(scenarios[name], `no scenario "${name}"`);
  for (const f of PROGRAM_FILES) {
    check(fs.existsSync(path.join(args.buildDir, f)), `no ${f} in ${args.buildDir}`);
  }
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvex-web-'));
  fs.writeFileSync(path.join(root, 'index.html'), '<!doctype html><title>Quorvex tests</title>');
  const font = readGlyphs(path.join(args.buildDir, 'host', 'fonts', '17x14.glyphs'));
  const {server, url} = await startServer(root);
  const browser = await launchBrowser(path.join(root, 'chromium-profile'));
  let failed = 0;
  try {
    for (const name of names) {
      const scenario = scenarios[name];
      scenario.figures = {};
      scenario.shots = args.shots ? path.join(path.resolve(args.shots), name) : null;
      if (scenario.shots) {
        fs.rmSync(scenario.shots, {recursive: true, force: true});
        fs.mkdirSync(scenario.shots, {recursive: true});
      }
      console.log(`${name}: ${scenario.about}`);
      const started = Date.now();
      prepare(args, root, name, scenario.edit);
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({width: WIDTH, height: HEIGHT + 32});
      const game = new Game(scenario, page);
      game.font = font;
      try {
        if (scenario.beforeLoad) await page.evaluateOnNewDocument(scenario.beforeLoad);
        await game.open(`${url}${name}/`);
        await scenario.run(game, scenario, args, `${url}${name}/`);
        check(game.errors.length === 0, `errors in the page: ${game.errors.join('; ')}`);
        console.log(`${name}: passed (${((Date.now() - started) / 1000).toFixed(1)} s)`);
      } catch (e) {
        ++failed;
        if (scenario.shots) await game.shot('at-failure').catch(() => {});
        console.log(`${name}: FAILED: ${e instanceof Failure ? e.message : e.stack}`);
        if (game.stderr.length) console.log(`  page said: ${game.stderr.join(' | ')}`);
        if (game.errors.length) console.log(`  page errors: ${game.errors.join(' | ')}`);
      } finally {
        await context.close();
      }
    }
  } finally {
    await browser.close();
    server.kill();
    fs.rmSync(root, {recursive: true, force: true});
  }
  console.log(failed ? `${failed} of ${names.length} scenarios failed` :
                       `all ${names.length} scenarios passed`);
  process.exitCode = failed ? 1 : 0;
}

if (require.main === module) {
  main().catch(e => {
    console.error(e);
    process.exitCode = 1;
  });
}
module.exports = {Game, check, launchBrowser, prepare, startServer, WIDTH, HEIGHT};
