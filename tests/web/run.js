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
const PROGRAM_FILES = ['index.html', 'quorvex.js', 'quorvex.wasm', 'level-link.js',
                       'replay-link.js', 'editor.html', 'editor.js', 'quorvex-levels.js',
                       'quorvex-levels.wasm'];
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
  const [left, right] = paddleEnds(picture);
  return (left + right) / 2;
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
    // Everything the page logged, in order.
    this.said = [];
    page.on('pageerror', e => this.errors.push(e.message));
    page.on('console', m => {
      this.said.push(m.text());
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

  async open(url, ready = 'body[data-state="playing"], #dialog:not([hidden])') {
    await this.page.evaluateOnNewDocument(recordSounds);
    const started = Date.now();
    await this.page.goto(url);
    await this.page.waitForSelector(ready, {timeout: 30000});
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

  // Escape, or the pad's Start, through `press`. The game takes them at most
  // once in 20 of its own frames, which a busy page draws fewer of than the
  // browser's: the press waits until 21 have been drawn since the frame the
  // last one changed, or until the game idles in its menu (it does only once
  // that time is over). A menu that stands still draws no frames at all,
  // which is why the idle wait counts too.
  async menuKey(press) {
    const drawnOrIdle = f => Quorvex.frameCount >= f || Quorvex.idle;
    if (this.menuKeyFrame !== undefined) {
      await this.page.waitForFunction(drawnOrIdle, {timeout: 30000}, this.menuKeyFrame + 21);
    }
    const before = await this.page.evaluate(() => Quorvex.frameCount);
    await press();
    await this.page.waitForFunction(drawnOrIdle, {timeout: 30000}, before + 1);
    this.menuKeyFrame = await this.page.evaluate(() => Quorvex.frameCount);
  }

  async escape() {
    await this.menuKey(() => this.page.keyboard.press('Escape'));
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
  childProcess.execFileSync('python3', [
    path.join(REPO, 'tools', 'seal_web_data.py'), 'quorvex.data', 'quorvex-data.js',
  ], {cwd: folder, stdio: 'pipe'});
  return folder;
}

function startServer(root, port = 0) {
  return new Promise((resolve, reject) => {
    const server = childProcess.spawn(path.join(REPO, 'scripts', 'serve-web.sh'), [String(port)], {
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
          /^Could not save the totals to Scores\.ini: there is nowhere lasting/.test(dialog.text),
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
  ['Escape', null],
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
      if (release) await release(game.page);
      else await game.escape();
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
    // The page lost the focus with the tab: the menu stands the game still
    // until Escape.
    const shown = await game.shot('shown-again');
    check(readNumber(shown, game.font, HUD.lives) === null, 'shown again, the menu is not up');
    await game.escape();
    const back = await game.shot('escape-after-shown');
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

// ---------------------------------------------------------------- levels of the player's own

function levelLink(text) {
  return Buffer.from(text).toString('base64url');
}

// Bricks in the default first level, which a refused link leaves in play.
function defaultFirstLevelBricks(args) {
  const text = fs.readFileSync(path.join(args.buildDir, 'host', 'game', 'Levels', 'Level_01.lvl'),
                               'ascii');
  return Number(text.trim().split(/\s+/)[0]);
}

// "New game", then the bricks-left count the HUD shows.
async function bricksOfNewGame(game, label) {
  await game.clickButton('New game');
  let bricks = null;
  await game.waitFor(label, picture => (bricks = readNumber(picture, game.font, HUD.bricks)) !== null);
  return bricks;
}

const THREE_BRICKS = [[-0.36, 0.3, 1, 0], [0, 0.3, 3, 1], [0.36, 0.3, 1, 0]];

scenarios.level_link = {
  about: 'index.html#level= plays the link\'s 3-brick level first, and again on "New game"',
  address: `#level=${levelLink(levelText(THREE_BRICKS))}`,
  async run(game, scenario, args) {
    check(await game.dialog() === null, 'a sound level\'s link showed a dialog');
    check(defaultFirstLevelBricks(args) !== 3, 'the default first level has 3 bricks too');
    const bricks = await bricksOfNewGame(game, 'new-game');
    check(bricks === 3, `the HUD counts ${bricks} bricks, not the link's 3`);
    await game.escape();
    check(await bricksOfNewGame(game, 'new-game-again') === 3, 'a second new game left the level');
    log('the link\'s level is the first of every new game');
  },
};

scenarios.level_link_refused = {
  about: 'damaged and hostile links: the checker\'s message in the dialog, then the default game',
  address: '#level=not*base64',
  async run(game, scenario, args, url) {
    const defaultBricks = defaultFirstLevelBricks(args);
    const cases = [
      ['#level=not*base64', 'the link is damaged: its level is not base64url text.'],
      [`#level=${levelLink('2\n0 0.5 1 0\n0.05 0.5 1 0\n')}`,
       'the shared level: record 2: brick at (0.05, 0.5) overlaps record 1'],
      [`#level=${levelLink('99999\n0 0.5 1 0\n')}`,
       'the shared level: 99999 bricks; the playfield holds at most 255'],
      [`#level=${levelLink('1\n0 0.5 1 0\u0000rm -rf\n')}`, 'its level holds control characters'],
      [`#level=${'A'.repeat(200000)}`, 'the link is too long to hold a level.'],
    ];
    for (const [i, [address, says]] of cases.entries()) {
      if (i > 0) {
        await game.page.goto('about:blank');
        await game.open(url + address);
      }
      const dialog = await game.dialog();
      check(dialog !== null, `${address.slice(0, 40)}: no dialog`);
      check(dialog.text.startsWith('The level in this link cannot be played: ') &&
            dialog.text.includes(says) &&
            dialog.text.endsWith('The game\'s own levels are played instead.'),
            `${address.slice(0, 40)}: the dialog says "${dialog.text}"`);
      await game.pageShot(`refused-${i}`);
      await game.pressOk();
      await game.page.waitForSelector('body[data-state="playing"]', {timeout: 30000});
      await game.frames(3);
      const bricks = await bricksOfNewGame(game, `default-game-${i}`);
      check(bricks === defaultBricks, `after a refused link the HUD counts ${bricks} bricks`);
    }
    // The editor refuses a damaged link too, and opens with an empty field.
    await game.page.goto('about:blank');
    await game.open(`${url}editor.html#level=not*base64`, '#dialog:not([hidden])');
    const dialog = await game.dialog();
    check(dialog.text === 'The level in this link cannot be opened: the link is damaged: its ' +
          'level is not base64url text.', `the editor says "${dialog.text}"`);
    await game.pageShot('editor-refused');
    await game.pressOk();
    check(await game.page.evaluate(() => Editor.bricks.length) === 0, 'the editor holds bricks');
    log(`${cases.length} refused links, each followed by the default game`);
  },
};

// ---------------------------------------------------------------- replays

// Runs recorded by playing the Linux build with --record. The committed
// first level, which the Linux builds verify to the line beside it; and a
// shorter run shown to its end: "New game", a launch, bricks broken, a
// capsule, a life lost, Escape and "Exit".
const REPLAYS = path.join(REPO, 'tests', 'replays');
const LEVEL_REPLAY = path.join(REPLAYS, 'level1.replay');
const REPLAY = path.join(REPLAYS, 'web_first_level.replay');

function replayText(file = REPLAY) {
  return fs.readFileSync(file, 'latin1');
}

function linuxSaid(replay) {
  return fs.readFileSync(replay.replace(/\.replay$/, '.expected'), 'utf8').trim();
}

// The first line --verify-replay prints for a recording cut short: its frames
// up to the last checkpoint, and that checkpoint's state.
function cutVerdict(text) {
  const checkpoints = [...text.matchAll(/^c (\d+) ([0-9a-f]{16})$/gm)];
  const [, frames, state] = checkpoints[checkpoints.length - 1];
  return `replay ok: ${frames} frames, state ${state}`;
}

// The replay's first `frames` frames, as a recording cut short leaves them.
function cutReplay(text, frames) {
  const lines = text.split('\n');
  let seen = 0, i = 0;
  for (; i < lines.length && seen < frames; ++i) if (lines[i].startsWith('f ')) ++seen;
  if (lines[i] && lines[i].startsWith('c ')) ++i;
  return lines.slice(0, i).join('\n') + '\n';
}

// Files put beside the page of a scenario.
function besidePage(files) {
  return folder => {
    for (const [name, text] of Object.entries(files)) {
      fs.writeFileSync(path.join(folder, name), text, 'latin1');
    }
  };
}

// Waits until the page has logged a line that passes `test`; the line.
async function waitForSaid(game, label, test, limitMs = 600000) {
  const deadline = Date.now() + limitMs;
  for (;;) {
    const line = game.said.find(test);
    if (line !== undefined) return line;
    check(Date.now() < deadline, `timed out waiting: ${label}; the page said ` +
          JSON.stringify(game.said.slice(-3)));
    await game.frames(10);
  }
}

function replayVerdict(game) {
  return waitForSaid(game, 'the replay\'s verdict', line => /^replay (ok|differs)/.test(line));
}

// The totals the browser keeps for the page, as the game folder links them.
function keptTotals(game) {
  return game.page.evaluate(() => FS.readFile('/game/Scores.ini', {encoding: 'utf8'}));
}

function shippedTotals(args) {
  return fs.readFileSync(path.join(args.buildDir, 'host', 'game', 'Scores.ini'), 'utf8');
}

scenarios.replay_verifies = {
  about: 'index.html#verify-replay= plays the committed first level without drawing and logs ' +
      'the Linux verdict, then ends; a replay of another seed is named at its first checkpoint',
  address: '#verify-replay=level1.replay',
  afterPack: besidePage({
    'level1.replay': replayText(LEVEL_REPLAY),
    'reseeded.replay': replayText(LEVEL_REPLAY).replace(/^seed (\d+)$/m,
                                                        (line, n) => `seed ${Number(n) + 1}`),
  }),
  async run(game, scenario, args, url) {
    const expected = linuxSaid(LEVEL_REPLAY);
    const verdict = await replayVerdict(game);
    check(verdict === expected, `the page says "${verdict}", Linux said "${expected}"`);
    const dialog = await game.dialog();
    check(dialog && dialog.caption === 'Replay' && dialog.text === expected,
          `the dialog reads ${JSON.stringify(dialog)}`);
    check(await game.page.$eval('#canvas', c => c.hidden), 'the verification drew in the canvas');
    await game.pageShot('verified');
    await game.pressOk();
    await game.page.waitForSelector('body[data-state="ended"]', {timeout: 10000});
    check(await keptTotals(game) === shippedTotals(args), 'the verification changed the totals');
    // "New game" plays the game, not the verification again.
    await Promise.all([game.page.waitForNavigation(), game.page.click('#new-game')]);
    await game.page.waitForSelector('body[data-state="playing"], #dialog:not([hidden])',
                                    {timeout: 30000});
    check(await game.dialog() === null && !game.page.url().includes('#'),
          `"New game" opened ${game.page.url()} with ${JSON.stringify(await game.dialog())}`);

    await game.page.goto('about:blank');
    game.said = [];
    await game.open(`${url}#verify-replay=reseeded.replay`);
    const differs = await replayVerdict(game);
    check(/^replay differs at frame 60: state [0-9a-f]{16}, recorded [0-9a-f]{16}$/.test(differs),
          `another seed: the page says "${differs}"`);
    log(`${expected}, as on Linux; another seed: ${differs}`);
  },
};

// The number the HUD shows for `what`, or null while none is drawn.
function hudReads(picture, font) {
  const read = {};
  for (const what of Object.keys(HUD)) read[what] = readNumber(picture, font, HUD[what]);
  return read;
}

scenarios.replay_shown = {
  about: 'index.html#replay= shows the recorded run in the canvas with no help from the pointer, ' +
      'logs the Linux verdict at its end, ends with its "Exit" and keeps no totals',
  address: '#replay=run.replay',
  afterPack: besidePage({'run.replay': replayText()}),
  async run(game, scenario, args) {
    check(await game.dialog() === null, `the page says ${JSON.stringify(await game.dialog())}`);
    const size = await game.page.$eval('#canvas', c => [c.width, c.height]);
    check(size[0] === WIDTH && size[1] === HEIGHT, `the replay draws at ${size.join('x')}`);
    // The recorded run loses its first life after breaking a few bricks;
    // the test's pointer never moves.
    const start = defaultFirstLevelBricks(args);
    let hud = null;
    await game.waitFor('mid-replay', picture => {
      hud = hudReads(picture, game.font);
      return hud.lives === 2;
    }, 600000);
    // Where the recorded run stood when its ball was first lost.
    check(hud.score === 5 && hud.bricks === 25 && start === 26,
          `mid-replay the HUD reads ${JSON.stringify(hud)} (the level has ${start} bricks), ` +
          'not the recorded 5 points with 25 bricks left');
    const expected = linuxSaid(REPLAY);
    const verdict = await replayVerdict(game);
    check(verdict === expected, `the page says "${verdict}", Linux said "${expected}"`);
    // The run was recorded up to "Exit".
    await game.page.waitForSelector('body[data-state="ended"]', {timeout: 30000});
    check(await keptTotals(game) === shippedTotals(args), 'the replay changed the kept totals');
    log(`mid-replay the HUD read ${JSON.stringify(hud)}; ${verdict}`);
  },
};

scenarios.replay_escape = {
  about: 'Escape stops a shown replay and opens the menu; from then on the game is the player\'s',
  address: '#replay=run.replay',
  afterPack: besidePage({'run.replay': replayText()}),
  async run(game, scenario, args) {
    const start = defaultFirstLevelBricks(args);
    await game.waitFor('playing', picture => {
      const bricks = readNumber(picture, game.font, HUD.bricks);
      return bricks !== null && bricks < start;
    }, 600000);
    await game.escape();
    const stopped = await waitForSaid(game, 'the replay stopped',
                                      line => line.startsWith('replay stopped by Escape'));
    const menu = await game.shot('menu');
    check(menu.mean(buttonBox(menu, 'New game', 6)) > 60, 'Escape did not open the menu');
    const bricks = await bricksOfNewGame(game, 'own-game');
    check(bricks === start, `the player's new game counts ${bricks} bricks, not ${start}`);
    await game.move(WIDTH / 4, HEIGHT / 2);
    const moved = await game.shot('own-paddle');
    const column = paddleColumn(moved);
    check(Math.abs(column - paddleColumnFor(WIDTH / 4)) <= 8,
          `the paddle is at ${column}, not under the player's pointer`);
    check(!game.said.some(line => /^replay (ok|differs)/.test(line)),
          'the stopped replay still gave a verdict');
    log(stopped);
  },
};

scenarios.replay_dropped = {
  about: 'a replay file dropped on the page is shown, and its verdict logged',
  afterPack: besidePage({'cut.replay': cutReplay(replayText(), 600)}),
  async run(game) {
    const text = cutReplay(replayText(), 600);
    await Promise.all([game.page.waitForNavigation(), game.page.evaluate(text => {
      const drop = new DataTransfer();
      drop.items.add(new File([text], 'cut.replay', {type: 'text/plain'}));
      document.body.dispatchEvent(new DragEvent('drop', {dataTransfer: drop, bubbles: true}));
    }, text)]);
    await game.page.waitForSelector('body[data-state="playing"], #dialog:not([hidden])',
                                    {timeout: 30000});
    check(await game.dialog() === null, `the page says ${JSON.stringify(await game.dialog())}`);
    await game.shot('dropped');
    const expected = cutVerdict(text);
    const verdict = await replayVerdict(game);
    check(verdict === expected, `the page says "${verdict}", Linux said "${expected}"`);
    log(`${verdict} (the first 600 frames)`);
  },
};

// Replays the page or the game refuses: the dialog says why, and the game
// then starts as usual, its own levels in play.
const REFUSED_REPLAYS = [
  ['#replay=absent.replay', 'absent.replay: it could not be downloaded (HTTP 404'],
  ['#replay=http://example.com/run.replay', 'it is not on this site'],
  ['#replay=', 'the link names no file.'],
  ['#replay=damaged.replay', '/replays/damaged.replay: line 6: the frame line is damaged'],
  ['#verify-replay=damaged.replay', 'line 6: the frame line is damaged'],
  ['#replay=other-files.replay', 'it was recorded against other game files'],
  ['#replay=noise.replay', 'this is not a Quorvex replay'],
  ['#replay=cut.replay', 'the last line is cut short (the file is damaged)'],
];

scenarios.replay_refused = {
  about: 'missing, foreign and damaged replays: the dialog says why, then the game plays as usual',
  address: REFUSED_REPLAYS[0][0],
  afterPack: besidePage({
    'damaged.replay': replayText().replace(/^(f \d+) \d+/m, '$1 x'),
    'other-files.replay': replayText().replace(/^files [0-9a-f]+$/m, 'files 0123456789abcdef'),
    'noise.replay': '\x89PNG\r\n\x1a\n\x00\x00\xff\xfe\n',
    'cut.replay': replayText().slice(0, 500),
  }),
  async run(game, scenario, args, url) {
    const start = defaultFirstLevelBricks(args);
    for (const [i, [address, says]] of REFUSED_REPLAYS.entries()) {
      if (i > 0) {
        await game.page.goto('about:blank');
        await game.open(url + address);
      }
      const dialog = await game.dialog();
      check(dialog !== null, `${address}: no dialog`);
      check(dialog.caption === 'Replay' &&
            dialog.text.startsWith('This replay cannot be played:\n') &&
            dialog.text.includes(says) && dialog.text.endsWith('\nThe game starts as usual.'),
            `${address}: the dialog says "${dialog.text}"`);
      await game.pageShot(`refused-${i}`);
      await game.pressOk();
      await game.page.waitForSelector('body[data-state="playing"]', {timeout: 30000});
      await game.frames(3);
      const bricks = await bricksOfNewGame(game, `own-game-${i}`);
      check(bricks === start, `${address}: then the HUD counts ${bricks} bricks, not ${start}`);
    }
    log(`${REFUSED_REPLAYS.length} refused replays, each followed by the game as usual`);
  },
};

// Page coordinates of a point of the editor's field.
async function fieldPoint(page, x, y) {
  return page.$eval('#field', (field, x, y) => {
    const r = field.getBoundingClientRect();
    return [r.left + (x + 1) / 2 * r.width, r.top + (1 - y) / 2 * r.height];
  }, x, y);
}

async function clickField(game, x, y, {button = 'left', shift = false} = {}) {
  const [px, py] = await fieldPoint(game.page, x, y);
  if (shift) await game.page.keyboard.down('Shift');
  await game.page.mouse.click(px, py, {button});
  if (shift) await game.page.keyboard.up('Shift');
}

function verdictOf(game) {
  return game.page.$eval('#verdict', v => v.textContent);
}

// Waits until the verdict the page shows passes `test`.
async function waitForVerdict(game, label, test) {
  try {
    await game.page.waitForFunction(
        source => new Function('text', `return ${source};`)(
            document.getElementById('verdict').textContent),
        {timeout: 10000}, test.toString().replace(/^text => /, ''));
  } catch (e) {
    throw new Failure(`${label}: the verdict reads "${await verdictOf(game)}"`);
  }
  await game.pageShot(label);
  return verdictOf(game);
}

scenarios.level_editor = {
  about: 'the editor places bricks with clicks, shows the checker\'s verdict, saves what ' +
         'levelcheck accepts, and its Play opens that level',
  address: 'editor.html',
  ready: 'body[data-state="ready"]',
  async run(game, scenario, args) {
    const page = game.page;
    await waitForVerdict(game, 'empty', text => text.includes('no breakable brick'));
    // Three clicks near three grid cells: each brick lands on its cell.
    await clickField(game, -0.88, 0.77);
    await clickField(game, 0.03, 0.71);
    await page.click('[data-type="1"]');
    await clickField(game, 0.7, 0.6);
    await waitForVerdict(game, 'three-bricks', text => text.endsWith('3 bricks (3 breakable), ok'));
    // A click on a brick turns it to the next type: plain becomes tough.
    await clickField(game, 0.0, 0.7);
    // Shift places one off the grid, overlapping the first.
    await page.click('[data-type="0"]');
    await clickField(game, -0.85, 0.76, {shift: true});
    const overlap = await waitForVerdict(game, 'overlap', text => text.includes('overlaps'));
    check(overlap === 'My_level.lvl: record 4: brick at (-0.85, 0.76) overlaps record 1',
          `the overlap reads "${overlap}"`);
    check(await page.$eval('#play', b => b.disabled), 'Play stays open for a level with problems');
    await page.keyboard.down('Control');
    await page.keyboard.press('z');
    await page.keyboard.up('Control');
    await waitForVerdict(game, 'undone', text => text.endsWith('3 bricks (3 breakable), ok'));
    const expected = '3\n-0.9 0.78 1 0\n0 0.7 3 1\n0.72 0.62 3 1\n';

    // Save: the download is what the editor wrote, and levelcheck takes it.
    const downloads = path.join(scenario.shots || os.tmpdir(), `downloads-${process.pid}`);
    fs.rmSync(downloads, {recursive: true, force: true});
    fs.mkdirSync(downloads, {recursive: true});
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', {
      behavior: 'allow', downloadPath: downloads, browserContextId: page.browserContext().id,
    });
    await page.click('#save');
    const saved = path.join(downloads, 'My_level.lvl');
    const deadline = Date.now() + 10000;
    while (!fs.existsSync(saved) && Date.now() < deadline) await game.frames(5);
    check(fs.existsSync(saved), `no download: ${fs.readdirSync(downloads).join(', ')}`);
    const bytes = fs.readFileSync(saved, 'latin1');
    check(bytes === expected, `the saved file holds ${JSON.stringify(bytes)}`);
    const levelcheck = path.join(args.buildDir, 'host', 'tools', 'levelcheck');
    const verdict = childProcess.spawnSync(levelcheck, [saved], {encoding: 'utf8'});
    check(verdict.status === 0 && verdict.stdout.endsWith('3 bricks (3 breakable), ok\n'),
          `levelcheck says (${verdict.status}): ${verdict.stdout}${verdict.stderr}`);
    fs.rmSync(downloads, {recursive: true, force: true});

    // Load: a file picked with the file picker replaces the level.
    const picked = path.join(os.tmpdir(), `quorvex-picked-${process.pid}.lvl`);
    fs.writeFileSync(picked, '2\n0 0.5 1 0\n0.05 0.5 1 2\n');
    await (await page.$('#load')).uploadFile(picked);
    // The page reads the file when it opens it, after the pick.
    await waitForVerdict(game, 'loaded', text => text.includes('overlaps record 1'));
    fs.rmSync(picked);
    check(await page.evaluate(() => Editor.bricks.length) === 2, 'the picked file was not loaded');
    await page.keyboard.down('Control');
    await page.keyboard.press('z');
    await page.keyboard.up('Control');
    await waitForVerdict(game, 'back', text => text.endsWith('3 bricks (3 breakable), ok'));
    // A file dropped on the page opens as well.
    await page.evaluate(() => {
      const drop = new DataTransfer();
      drop.items.add(new File(['1\n0 0.3 1 2\n'], 'Dropped.lvl', {type: 'text/plain'}));
      document.body.dispatchEvent(new DragEvent('drop', {dataTransfer: drop, bubbles: true}));
    });
    await waitForVerdict(game, 'dropped', text => text === 'Dropped.lvl: no breakable brick: ' +
                                                        'the level would be over before it starts');
    await page.keyboard.down('Control');
    await page.keyboard.press('z');
    await page.keyboard.up('Control');
    await waitForVerdict(game, 'back-again', text => text.endsWith('3 bricks (3 breakable), ok'));

    // Play: the game in a new tab, on this level.
    const opened = new Promise(resolve => page.browserContext().once('targetcreated', resolve));
    await page.click('#play');
    const tab = await (await opened).page();
    const played = new Game(scenario, tab);
    played.font = game.font;
    await tab.setViewport({width: WIDTH, height: HEIGHT + 32});
    await tab.waitForSelector('body[data-state="playing"], #dialog:not([hidden])', {timeout: 30000});
    check(await played.dialog() === null, `Play: the game says ${JSON.stringify(await played.dialog())}`);
    await played.frames(3);
    const bricks = await bricksOfNewGame(played, 'played');
    check(bricks === 3, `Play: the game counts ${bricks} bricks`);
    const link = tab.url();
    check(link.includes(`index.html#level=${levelLink(expected)}`), `Play opened ${link}`);

    // Share gives the same link, and the editor opens it.
    await page.bringToFront();
    await page.click('#share-button');
    const shared = await page.$eval('#share-link', field => field.value);
    check(shared === link, `Share gives ${shared}, Play opened ${link}`);
    await tab.goto(shared.replace('index.html', 'editor.html'));
    await tab.waitForSelector('body[data-state="ready"]', {timeout: 30000});
    const reopened = await tab.evaluate(() => Editor.text);
    check(reopened === expected, `the editor opened the link as ${JSON.stringify(reopened)}`);
    log('placed, checked, saved, loaded, played and shared a 3-brick level');
  },
};

// The first and last lit columns of the paddle's band: at the ends of its
// travel the picture runs past the canvas's edge.
function paddleEnds(picture) {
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
  return [lit[0], lit[lit.length - 1]];
}

// Holds a control (`press(true)`, `press(false)`) until the paddle stands
// still in three shots running; returns its ends then.
async function holdUntilStill(game, label, press) {
  await press(true);
  try {
    let previous = paddleEnds(await game.shot(label)), still = 0;
    const deadline = Date.now() + 10000;
    while (still < 3) {
      check(Date.now() < deadline, `${label}: the paddle did not come to a stop`);
      await game.frames(5);
      const now = paddleEnds(await game.shot(label));
      still = now[0] === previous[0] && now[1] === previous[1] ? still + 1 : 0;
      previous = now;
    }
    return previous;
  } finally {
    await press(false);
    await game.frames(3);
  }
}

function holdKey(game, key) {
  return down => (down ? game.page.keyboard.down(key) : game.page.keyboard.up(key));
}

// Steers to both ends with `right` and `left` (each a press(down) function)
// and checks the paddle stops where the pointer at that edge puts it.
async function steerToBothEnds(game, right, left) {
  const ends = await holdUntilStill(game, 'right-end', right);
  check(ends[1] >= WIDTH - 2, `the paddle stopped short of the right end (${ends})`);
  await game.move(WIDTH - 1, HEIGHT / 2);
  const mouse = paddleEnds(await game.shot('right-end-pointer'));
  check(Math.abs(mouse[0] - ends[0]) <= 2, `the right end of the keys (${ends}) is not the ` +
        `pointer's (${mouse})`);
  const other = await holdUntilStill(game, 'left-end', left);
  check(other[0] <= 1, `the paddle stopped short of the left end (${other})`);
  await game.move(0, HEIGHT / 2);
  const back = paddleEnds(await game.shot('left-end-pointer'));
  check(Math.abs(back[1] - other[1]) <= 2, `the left end of the keys (${other}) is not the ` +
        `pointer's (${back})`);
  return other;
}

// A brick straight above the paddle at the left end of its travel.
function leftEndBrick(game) {
  fs.writeFileSync(path.join(game, 'Levels', 'Level_01.lvl'), levelText([[-0.85, -0.3, 1, 0]]));
}

scenarios.keyboard_steering = {
  about: 'the arrows and A/D move the paddle to both ends, the mouse takes over at once, ' +
      'Space launches and the brick breaks',
  edit: leftEndBrick,
  async run(game) {
    await game.clickButton('New game');
    await game.move(WIDTH / 2, HEIGHT / 2);
    const middle = paddleColumn(await game.shot('middle'));
    check(Math.abs(middle - paddleColumnFor(WIDTH / 2)) <= 3, `the paddle is at ${middle}`);
    await steerToBothEnds(game, holdKey(game, 'ArrowRight'), holdKey(game, 'ArrowLeft'));
    await game.move(WIDTH / 2, HEIGHT / 2);
    const right = await holdUntilStill(game, 'd-right-end', holdKey(game, 'KeyD'));
    check(right[1] >= WIDTH - 2, 'D did not take the paddle to the right end');
    const left = await holdUntilStill(game, 'a-left-end', holdKey(game, 'KeyA'));
    check(left[0] <= 1, 'A did not take the paddle to the left end');
    await game.page.keyboard.press('Space');
    await game.waitFor('broken', p => readNumber(p, game.font, HUD.bricks) === 0);
    log('steered to both ends; Space broke the brick');
  },
};

function soundsHeard(game) {
  return game.sounds().then(s => s.started.filter(x => x.seconds > 0 && x.peak > 0.01).length);
}

// Gold caption pixels over the menu, between its two rows of buttons.
function captionInk(picture) {
  const [x0, y0, x1, y1] = picture.box(-1, -0.72, 1, -0.5);
  let count = 0;
  for (let y = y0; y < y1; ++y) {
    for (let x = x0; x < x1; ++x) {
      const [r, g, b] = picture.pixel(x, y);
      if (r > 200 && g > 150 && g < 235 && b < 150 && r - b > 90) ++count;
    }
  }
  return count;
}

scenarios.mute_key = {
  about: 'M turns the sound off with a caption, the choice outlasts a reload, a second M ' +
      'brings the sound back',
  edit: oneBrickLevel,
  async run(game) {
    const before = captionInk(await game.shot('menu'));
    await game.page.keyboard.press('KeyM');
    await game.frames(3);
    const after = captionInk(await game.shot('sound-off'));
    check(after > before + 30, `no caption after M (${before} → ${after} gold pixels)`);
    await breakOneBrick(game);
    check(await soundsHeard(game) === 0, 'sounds played with the sound off');
    await game.page.reload();
    await game.page.waitForSelector('body[data-state="playing"]', {timeout: 30000});
    await game.frames(3);
    await breakOneBrick(game);
    check(await soundsHeard(game) === 0, 'after a reload sounds played with the sound off');
    await game.page.keyboard.press('KeyM');
    await game.frames(3);
    await game.shot('sound-on');
    await game.page.keyboard.press('Space');  // the next level
    await game.frames(5);
    await game.page.keyboard.press('Space');  // its launch
    const deadline = Date.now() + 15000;
    while (await soundsHeard(game) === 0) {
      check(Date.now() < deadline, 'no sound within 15 s of the launch with the sound on again');
      await game.frames(10);
    }
    log('silent with M, after a reload too; heard again after the second M');
  },
};

// A pad of the standard mapping that the scenario moves: buttons 0 (A), 9
// (Start), 14 and 15 (the D-pad's left and right), axis 0 (the left stick).
function fakeGamepad() {
  const buttons = [];
  for (let i = 0; i < 17; ++i) buttons.push({pressed: false, touched: false, value: 0});
  window.fakePad = {id: 'test pad', index: 0, connected: true, mapping: 'standard',
                    timestamp: 0, axes: [0, 0, 0, 0], buttons};
  Object.defineProperty(Navigator.prototype, 'getGamepads', {
    configurable: true, value: () => [window.fakePad, null, null, null]});
}

function padButton(game, index) {
  return down => game.page.evaluate((i, d) => {
    window.fakePad.buttons[i].pressed = d;
    window.fakePad.buttons[i].value = d ? 1 : 0;
  }, index, down);
}

function padStick(game, x) {
  return down => game.page.evaluate(v => { window.fakePad.axes[0] = v; }, down ? x : 0);
}

// Held until the page has seen the press, let go until it has seen the
// release: a busy machine may look at the pad later than the test's frames.
async function tapPad(game, index) {
  const seen = down => game.page.waitForFunction(
      d => (Object.keys(Quorvex.padHeld).length > 0) === d, {timeout: 15000}, down);
  await padButton(game, index)(true);
  await seen(true);
  await game.frames(3);
  await padButton(game, index)(false);
  await seen(false);
  await game.frames(3);
}

scenarios.gamepad = {
  about: 'a gamepad: A clicks the hovered button and launches, the D-pad and the stick steer ' +
      'to both ends, Start opens and closes the menu',
  edit: leftEndBrick,
  beforeLoad: fakeGamepad,
  async run(game) {
    const [x, y] = BUTTONS['New game'];
    await game.move((x + 1) / 2 * WIDTH, (1 - y) / 2 * HEIGHT);
    const menu = await game.shot('menu');
    await tapPad(game, 0);
    const playing = await game.shot('playing');
    check(readNumber(playing, game.font, HUD.bricks) === 1, 'A over "New game" did not start a game');
    await steerToBothEnds(game, padButton(game, 15), padStick(game, -0.8));
    const right = await holdUntilStill(game, 'stick-right', padStick(game, 0.7));
    check(right[1] >= WIDTH - 2, 'the stick did not take the paddle to the right end');
    const left = await holdUntilStill(game, 'd-pad-left', padButton(game, 14));
    check(left[0] <= 1, 'the D-pad did not take the paddle to the left end');
    await tapPad(game, 0);
    const broken = await game.waitFor('broken', p => readNumber(p, game.font, HUD.bricks) === 0);
    const menuArea = broken.box(-1, -0.5, 1, 0.7);
    await game.menuKey(() => tapPad(game, 9));
    const paused = await game.shot('start-menu');
    check(difference(menu, paused, menuArea).share < 0.05, 'Start did not show the menu');
    await game.menuKey(() => tapPad(game, 9));
    const resumed = await game.shot('start-resumed');
    check(difference(broken, resumed, menuArea).share < 0.05, 'Start again did not play on');
    log('the pad started, steered, launched and toggled the menu');
  },
};

// A level the first brick of which breaks at the launch while the second,
// in a far corner, keeps the level going.
const MID_LEVEL = [ONE_BRICK, [-0.9, 0.8, 1, 0]];
function midLevel(game) {
  fs.writeFileSync(path.join(game, 'Levels', 'Level_01.lvl'), levelText(MID_LEVEL));
}

async function breakFirstBrick(game) {
  await game.clickButton('New game');
  await game.move(WIDTH / 2, HEIGHT / 2);
  await game.press();
  const broken = await game.waitFor('broken', p => readNumber(p, game.font, HUD.bricks) === 1 &&
                                    readNumber(p, game.font, HUD.score) > 0);
  return readNumber(broken, game.font, HUD.score);
}

scenarios.blur_menu = {
  about: 'the page losing the focus mid-flight opens the menu; nothing moves until Escape',
  edit: midLevel,
  async run(game) {
    await game.clickButton('New game');
    await game.move(WIDTH / 2, HEIGHT / 2);
    await game.press();  // the ball flies
    const playing = await game.shot('playing');
    await game.page.evaluate(() => window.dispatchEvent(new Event('blur')));
    await game.frames(5);
    const menu = await game.shot('blurred');
    const menuArea = menu.box(-1, -0.5, 1, 0.7);
    check(difference(playing, menu, menuArea).share > 0.3, 'losing the focus did not open the menu');
    await game.frames(60);
    const later = await game.shot('blurred-later');
    check(difference(menu, later, menuArea).share < 0.01, 'the menu closed again, or the game moved');
    await game.page.evaluate(() => window.dispatchEvent(new Event('focus')));
    await game.frames(30);
    check(difference(menu, await game.shot('focus-back'), menuArea).share < 0.01,
          'the focus coming back closed the menu');
    await game.escape();
    const back = await game.shot('escape');
    check(readNumber(back, game.font, HUD.lives) === 3 && readNumber(back, game.font, HUD.bricks) === 2,
          'the game moved on while the page had no focus');
  },
};

scenarios.tab_hidden_keeps = {
  about: 'a tab hidden mid-level saves the run at once: closed and opened again, the Scores ' +
      'panel shows it',
  edit: midLevel,
  async run(game, scenario, args, url) {
    const score = await breakFirstBrick(game);
    const stored = await game.page.evaluate(() => Quorvex.savesStored);
    const other = await game.page.browserContext().newPage();
    await other.bringToFront();
    const deadline = Date.now() + 15000;
    while (await game.page.evaluate(() => Quorvex.savesStored) === stored) {
      check(Date.now() < deadline, 'hidden, the page did not store the run');
      await new Promise(resolve => setTimeout(resolve, 50));
    }
    await game.page.close();
    const again = new Game(scenario, other);
    again.font = game.font;
    await other.setViewport({width: WIDTH, height: HEIGHT + 32});
    await again.open(url);
    await again.clickButton('Scores');
    const kept = await again.shot('scores-kept');
    const totals = [readNumber(kept, again.font, PANEL.score), readNumber(kept, again.font, PANEL.bricks)];
    check(totals[0] === score && totals[1] === 1,
          `opened again the panel shows ${totals.join(' and ')}, expected ${score} and 1`);
    check(again.errors.length === 0, `errors in the page: ${again.errors.join('; ')}`);
    game.errors = [];
  },
};

scenarios.store_full = {
  about: 'a full store (QuotaExceededError) at Exit: the dialog says so, the game stays in its ' +
      'menu and draws on; with room again Exit saves and ends',
  edit: midLevel,
  beforeLoad: () => {
    const put = IDBObjectStore.prototype.put;
    window.storeFull = false;
    IDBObjectStore.prototype.put = function(...args) {
      if (window.storeFull) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      return put.apply(this, args);
    };
  },
  async run(game) {
    await game.page.evaluate(() => { window.storeFull = true; });
    await breakFirstBrick(game);
    await game.escape();
    await game.frames(25);
    await game.clickButton('Exit');
    const dialog = await game.dialog();
    check(dialog && /no space left/.test(dialog.text), `after Exit the dialog reads ${JSON.stringify(dialog)}`);
    await game.pageShot('full');
    await game.pressOk();
    check(await game.state() === 'playing', 'the game ended although the run was not saved');
    // Not frozen: the menu still answers the pointer.
    const menu = await game.shot('menu-after-full');
    const [x, y] = BUTTONS.Scores;
    await game.move((x + 1) / 2 * WIDTH, (1 - y) / 2 * HEIGHT);
    const hovered = await game.shot('hovered-after-full');
    check(hovered.mean(buttonBox(hovered, 'Scores', 4)) > menu.mean(buttonBox(menu, 'Scores', 4)) + 10,
          'after the dialog the menu does not answer the pointer');
    const stored = await game.page.evaluate(() => Quorvex.savesStored);
    await game.page.evaluate(() => { window.storeFull = false; });
    await game.clickButton('Exit');
    await game.page.waitForSelector('body[data-state="ended"]', {timeout: 10000});
    check(await game.page.evaluate(() => Quorvex.savesStored) === stored + 1, 'the second Exit stored nothing');
  },
};

// The page's store as Emscripten's IDBFS keeps it: one IndexedDB database
// named after the save folder, one record per file.
const STORE = {database: '/save', version: 21, table: 'FILE_DATA', scores: '/save/Scores.ini'};

// Puts a record under `key`, its time "now" when given as null.
function putStoreRecord(page, key, {timestamp, mode, text}) {
  return page.evaluate((store, key, timestamp, mode, text) => new Promise((resolve, reject) => {
    const open = indexedDB.open(store.database, store.version);
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const transaction = db.transaction([store.table], 'readwrite');
      transaction.objectStore(store.table).put({
        timestamp: timestamp === null ? new Date() : timestamp, mode,
        contents: new TextEncoder().encode(text)}, key);
      transaction.oncomplete = () => { db.close(); resolve(); };
      transaction.onerror = () => reject(transaction.error);
    };
  }), STORE, key, timestamp, mode, text);
}

// The record under `key` written out whole (its time, mode and bytes), or null.
function storeRecordText(page, key) {
  return page.evaluate((store, key) => new Promise((resolve, reject) => {
    const open = indexedDB.open(store.database, store.version);
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const request = db.transaction([store.table]).objectStore(store.table).get(key);
      request.onerror = () => reject(request.error);
      request.onsuccess = () => {
        db.close();
        const r = request.result;
        if (r === undefined) return resolve(null);
        const time = r.timestamp instanceof Date ? `date ${r.timestamp.getTime()}` :
                                                   JSON.stringify(r.timestamp);
        const bytes = ArrayBuffer.isView(r.contents) ? Array.from(r.contents).join(',') :
                                                       JSON.stringify(r.contents);
        resolve(`${time} mode ${r.mode} bytes ${bytes}`);
      };
    };
  }), STORE, key);
}

// A fresh browser context of its own: a store nobody has used.
async function gameInNewContext(game, scenario, url) {
  const context = await game.page.browser().createBrowserContext();
  const other = new Game(scenario, await context.newPage());
  other.font = game.font;
  await other.page.setViewport({width: WIDTH, height: HEIGHT + 32});
  await other.open(url);
  return other;
}

async function dialogWithin(game, label, limitMs = 15000) {
  const deadline = Date.now() + limitMs;
  for (;;) {
    const dialog = await game.dialog();
    if (dialog) return dialog;
    check(Date.now() < deadline, `no dialog ${label}`);
    await game.frames(5);
  }
}

// Records of Scores.ini the game never writes, as a damaged store holds them:
// the store is not used. One that is a file but holds no totals is the
// desktop's case: named at start-up, never replaced, and "Exit" just leaves.
const STORE_UNUSABLE = /^The totals this browser keeps for the game cannot be read \(.*\)\. They are left as they are/;
const DAMAGED_RECORDS = [
  {name: 'string-time', record: {timestamp: 'yesterday', mode: 0o100666, text: '100 5'},
   start: [STORE_UNUSABLE, /Scores\.ini has the time "yesterday", which is no time/],
   exit: [/^Could not save the totals to Scores\.ini: /, /Scores\.ini has the time "yesterday"/]},
  {name: 'folder-mode', record: {timestamp: null, mode: 0o40777, text: '100 5'},
   start: [STORE_UNUSABLE, /Scores\.ini is a folder/],
   exit: [/^Could not save the totals to Scores\.ini: /, /Scores\.ini is a folder/]},
  {name: 'no-totals', record: {timestamp: null, mode: 0o100666, text: 'score=100 bricks=5'},
   start: [/^Scores\.ini does not hold two totals \(it holds "score=100 bricks=5"\)\. It is left as it is/],
   exit: null},
];

scenarios.store_damaged = {
  about: 'a damaged Scores.ini record in the store: the start-up dialog names it, the game ' +
      'plays, Exit gives the dialog with the reason and ends, and the record is left as it was; ' +
      'so is one that holds no totals',
  edit: midLevel,
  async run(game, scenario, args, url) {
    for (const c of DAMAGED_RECORDS) {
      const other = await gameInNewContext(game, scenario, url);
      await putStoreRecord(other.page, STORE.scores, c.record);
      const before = await storeRecordText(other.page, STORE.scores);
      await other.page.reload();
      const opened = await dialogWithin(other, `at start-up with the ${c.name} record`);
      check(opened.caption === 'Error' && c.start.every(r => r.test(opened.text)),
            `${c.name}: the start-up dialog reads ${JSON.stringify(opened)}`);
      await other.pageShot(`${c.name}-start`);
      await other.pressOk();
      await other.page.waitForSelector('body[data-state="playing"]', {timeout: 10000});
      const framesBefore = await other.page.evaluate(() => Quorvex.frameCount);
      const score = await breakFirstBrick(other);
      check(score > 0, `${c.name}: the game did not play`);
      await other.escape();
      await other.frames(25);
      await other.clickButton('Exit');
      if (c.exit) {
        const exit = await dialogWithin(other, `after Exit with the ${c.name} record`);
        check(exit.caption === 'Error' && c.exit.every(r => r.test(exit.text)),
              `${c.name}: after Exit the dialog reads ${JSON.stringify(exit)}`);
        await other.pageShot(`${c.name}-exit`);
        await other.pressOk();
      }
      await other.page.waitForSelector('body[data-state="ended"]', {timeout: 10000});
      const presented = await other.page.evaluate(() => Quorvex.frameCount) - framesBefore;
      check(presented > 30, `${c.name}: only ${presented} frames were presented in play`);
      const after = await storeRecordText(other.page, STORE.scores);
      check(after === before, `${c.name}: the record changed from ${before} to ${after}`);
      check(other.errors.length === 0, `${c.name}: errors in the page: ${other.errors.join('; ')}`);
      log(`${c.name}: named at start-up${c.exit ? ' and at Exit' : ''}, left as it was`);
      await other.page.browserContext().close();
    }
  },
};

// Ways a shown tab goes without being hidden first.
const TAB_ENDINGS = [
  {name: 'closed', async end(game, scenario, url) {
    const context = game.page.browserContext();
    const closed = new Promise(resolve => game.page.once('close', resolve));
    await game.page.close({runBeforeUnload: true});
    await closed;
    const again = new Game(scenario, await context.newPage());
    again.font = game.font;
    await again.page.setViewport({width: WIDTH, height: HEIGHT + 32});
    await again.open(url);
    return again;
  }},
  {name: 'reloaded', async end(game) {
    await game.page.reload();
    await game.page.waitForSelector('body[data-state="playing"]', {timeout: 30000});
    await game.frames(3);
    return game;
  }},
];

scenarios.tab_closed_keeps = {
  about: 'a tab closed or reloaded mid-level while shown keeps the run: opened again, the ' +
      'Scores panel shows it',
  edit: midLevel,
  async run(game, scenario, args, url) {
    for (const ending of TAB_ENDINGS) {
      const other = await gameInNewContext(game, scenario, url);
      const score = await breakFirstBrick(other);
      const state = await other.page.evaluate(() => [document.visibilityState, Quorvex.savesStored]);
      check(state[0] === 'visible' && state[1] === 0,
            `${ending.name}: before the end the page was ${state[0]} with ${state[1]} saves`);
      const again = await ending.end(other, scenario, url);
      await again.clickButton('Scores');
      const kept = await again.shot(`scores-after-${ending.name}`);
      const totals = [readNumber(kept, again.font, PANEL.score), readNumber(kept, again.font, PANEL.bricks)];
      check(totals[0] === score && totals[1] === 1,
            `${ending.name}: opened again the panel shows ${totals.join(' and ')}, expected ` +
            `${score} and 1`);
      check(again.errors.length === 0 && other.errors.length === 0,
            `${ending.name}: errors in the page: ${[...other.errors, ...again.errors].join('; ')}`);
      log(`${ending.name}: the run of ${score} points kept`);
      await again.page.browserContext().close();
    }
  },
};

scenarios.two_tabs_one_closed = {
  about: 'two tabs of the game: one saves by Exit, then the other, shown, is closed outright ' +
      'mid-level: both runs count',
  edit: midLevel,
  async run(game, scenario, args, url) {
    const second = new Game(scenario, await game.page.browserContext().newPage());
    second.font = game.font;
    await second.page.setViewport({width: WIDTH, height: HEIGHT + 32});
    await second.open(url);
    await game.page.bringToFront();
    await game.frames(3);
    const firstScore = await breakFirstBrick(game);
    await exitFromPlay(game);
    const saved = await game.page.evaluate(() => FS.readFile('/save/Scores.ini', {encoding: 'utf8'}));
    await second.page.bringToFront();
    await second.frames(3);
    // The second tab's copy of the store follows the first tab's save.
    const deadline = Date.now() + 15000;
    while (await second.page.evaluate(() => FS.readFile('/save/Scores.ini', {encoding: 'utf8'})) !== saved) {
      check(Date.now() < deadline, 'the second tab\'s copy never took the first tab\'s save');
      await second.frames(5);
    }
    const secondScore = await breakFirstBrick(second);
    const closed = new Promise(resolve => second.page.once('close', resolve));
    await second.page.close({runBeforeUnload: true});
    await closed;
    const [keptScore, keptBricks] = await totalsAfterReload(game);
    const score = firstScore + secondScore;
    check(keptScore === score && keptBricks === 2,
          `after both tabs the panel shows ${keptScore} and ${keptBricks}, expected ${score} and 2`);
    check(second.errors.length === 0, `errors in the second tab: ${second.errors.join('; ')}`);
  },
};

scenarios.store_persist_refused = {
  about: 'the first save asks the browser to keep the store for good, and only that one; a ' +
      'refusal changes nothing: the totals are kept across a reload',
  edit: midLevel,
  beforeLoad: () => {
    window.persistAsked = 0;
    if (!navigator.storage) return;
    navigator.storage.persist = () => {
      ++window.persistAsked;
      return Promise.resolve(false);
    };
  },
  async run(game) {
    const asked = () => game.page.evaluate(() => [window.persistAsked, Quorvex.savesStored]);
    let [times, saves] = await asked();
    check(times === 0 && saves === 0, `before any save the page asked ${times} times`);
    await game.page.keyboard.press('KeyM');  // the sound choice is the first save
    const deadline = Date.now() + 15000;
    while ((await asked())[1] === 0) {
      check(Date.now() < deadline, 'the sound choice was not stored');
      await game.frames(5);
    }
    [times, saves] = await asked();
    check(times === 1, `at the first save the page asked ${times} times`);
    const score = await breakFirstBrick(game);
    await exitFromPlay(game);
    [times, saves] = await asked();
    check(times === 1 && saves === 2, `after Exit: asked ${times} times, ${saves} saves stored`);
    const [keptScore, keptBricks] = await totalsAfterReload(game);
    check(keptScore === score && keptBricks === 1,
          `refused, the totals after the reload are ${keptScore} and ${keptBricks}, expected ` +
          `${score} and 1`);
  },
};

// How sharply the labels of the HUD are drawn: for each character, the mean
// strength of its colour on the pixels its glyph inks, less that on the
// pixels just around them. A picture scaled on its way to the screen smears
// the one into the other.
function labelContrasts(picture, font) {
  const contrasts = [];
  for (const item of Object.values(HUD)) {
    const strength = (x, y) => {
      const [r, g, b] = picture.pixel(x, y);
      if (item.ink === redInk) return r - Math.max(g, b);
      if (item.ink === greenInk) return g - Math.max(r, b);
      return Math.min(r, g, b);
    };
    let penX = rasterPosition(item.x, picture.width);
    const penY = rasterPosition(HUD_Y, picture.height);
    for (const character of item.label) {
      const ink = glyphInk(font, character, penX, penY, picture.height);
      penX = f32(penX + font.advance);
      if (ink.size === 0) continue;
      const around = new Set();
      for (const p of ink) {
        const [x, y] = p.split(',').map(Number);
        for (const [dx, dy] of [[1, 0], [-1, 0], [0, 1], [0, -1]]) {
          const q = `${x + dx},${y + dy}`;
          if (!ink.has(q)) around.add(q);
        }
      }
      const mean = pixels => {
        let sum = 0;
        for (const p of pixels) sum += strength(...p.split(',').map(Number));
        return sum / pixels.size;
      };
      contrasts.push(mean(ink) - mean(around));
    }
  }
  return contrasts;
}

function meanAndSpread(values) {
  const mean = values.reduce((a, b) => a + b, 0) / values.length;
  const variance = values.reduce((a, b) => a + (b - mean) * (b - mean), 0) / values.length;
  return {mean, spread: Math.sqrt(variance)};
}

// Starts a game by a tap on "New game" (no pointer lock to take) and returns
// the first picture whose HUD reads a score of 0 and 3 lives.
async function tapNewGame(game, font, label) {
  const [nx, ny] = await game.atNdc(...BUTTONS['New game']);
  await game.page.touchscreen.tap(nx, ny);
  return game.waitFor(label, picture => readNumber(picture, font, HUD.score) === 0 &&
                                        readNumber(picture, font, HUD.lives) === 3);
}

// The canvas as the page lays it out, and the pixels it holds.
function canvasSizes(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const r = canvas.getBoundingClientRect();
    return {cssWidth: r.width, cssHeight: r.height, width: canvas.width, height: canvas.height,
            ratio: window.devicePixelRatio};
  });
}

const SHARP_CASES = [
  {name: 'dpr2', viewport: {width: WIDTH, height: HEIGHT + 32, deviceScaleFactor: 2},
   pixels: [1600, 1200], font: '30x26'},
  {name: 'phone', viewport: {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true,
                             hasTouch: true},
   pixels: [1170, 876], font: '20x18'},
  // Loaded in one window, then shown in a larger one: the canvas follows.
  {name: 'resized', viewport: {width: WIDTH, height: HEIGHT + 32, deviceScaleFactor: 2},
   resizeTo: {width: 1300, height: 932, deviceScaleFactor: 2}, pixels: [2400, 1800],
   font: '36x32'},
];

scenarios.sharp_at_any_dpr = {
  about: 'at devicePixelRatio 2 and on a phone at 3 the canvas holds the device pixels it ' +
      'covers and the text is as sharp as at 1',
  async run(game, scenario, args, url) {
    const desktop = await tapNewGame(game, game.font, 'desktop-hud');
    const reference = meanAndSpread(labelContrasts(desktop, game.font));
    log(`at 1: label contrast ${reference.mean.toFixed(1)} (spread ${reference.spread.toFixed(1)})`);
    for (const c of SHARP_CASES) {
      const other = new Game(scenario, await game.page.browserContext().newPage());
      await other.page.setViewport(c.viewport);
      await other.open(url);
      if (c.resizeTo) {
        await other.page.setViewport(c.resizeTo);
        const deadline = Date.now() + 10000;
        while ((await canvasSizes(other.page)).width !== c.pixels[0] && Date.now() < deadline) {
          await other.frames(2);
        }
      }
      const sizes = await canvasSizes(other.page);
      const viewport = c.resizeTo || c.viewport;
      const ratio = viewport.deviceScaleFactor;
      check(sizes.ratio === ratio, `${c.name}: devicePixelRatio ${sizes.ratio}`);
      check(sizes.width === Math.round(sizes.cssWidth * ratio) &&
            sizes.height === Math.round(sizes.cssHeight * ratio),
            `${c.name}: the canvas holds ${sizes.width} x ${sizes.height} pixels for ` +
            `${sizes.cssWidth} x ${sizes.cssHeight} CSS pixels at ${ratio}`);
      check(sizes.width === c.pixels[0] && sizes.height === c.pixels[1],
            `${c.name}: the canvas is ${sizes.width} x ${sizes.height}, expected ` +
            `${c.pixels.join(' x ')}`);
      if (!c.resizeTo) {
        check(sizes.cssWidth === c.viewport.width,
              `${c.name}: the game is ${sizes.cssWidth} CSS pixels wide in a ` +
              `${c.viewport.width}-pixel page`);
      }
      const font = readGlyphs(path.join(args.buildDir, 'host', 'fonts', `${c.font}.glyphs`));
      const hud = await tapNewGame(other, font, `${c.name}-hud`);
      check(hud.width === sizes.width, `${c.name}: the shot is ${hud.width} pixels wide`);
      const seen = meanAndSpread(labelContrasts(hud, font));
      log(`${c.name}: ${sizes.width} x ${sizes.height} pixels, ${c.font} text, label contrast ` +
          `${seen.mean.toFixed(1)} (spread ${seen.spread.toFixed(1)})`);
      check(seen.mean >= reference.mean - 2 * reference.spread,
            `${c.name}: the text is softer than at 1: contrast ${seen.mean.toFixed(1)} against ` +
            `${reference.mean.toFixed(1)} +- ${reference.spread.toFixed(1)}`);
      check(other.errors.length === 0, `${c.name}: errors in the page: ${other.errors.join('; ')}`);
      await other.page.close();
    }
  },
};

// The menu's cursor is the first frame of the ball, 0.1 wide, centred on the
// cursor: the box it covers around a canvas pixel.
function cursorBox(picture, x, y) {
  const [cx, cy] = [(x + 0.5) * picture.width / WIDTH, (y + 0.5) * picture.height / HEIGHT];
  const [halfX, halfY] = [0.05 * picture.width / 2, 0.05 * picture.height / 2];
  return [Math.max(0, Math.round(cx - halfX)), Math.max(0, Math.round(cy - halfY)),
          Math.min(picture.width, Math.round(cx + halfX)),
          Math.min(picture.height, Math.round(cy + halfY))];
}

const CURSOR_ARRIVALS = [
  {how: 'the pointer', arrive: async (game, x, y) => {
    const [px, py] = await game.at(x, y);
    await game.page.mouse.move(px, py, {steps: 4});
  }},
  {how: 'a finger', arrive: async (game, x, y) => {
    const [px, py] = await game.at(x, y);
    await game.page.touchscreen.touchStart(px, py);
    await game.page.touchscreen.touchEnd();
  }},
];

scenarios.no_cursor_before_pointer = {
  about: 'the menu draws no cursor before the pointer or a finger has come onto the canvas, ' +
      'and draws it where they arrive',
  async run(game, scenario, args, url) {
    // A spot of the menu with no button under it.
    const [x, y] = [WIDTH / 2, HEIGHT / 2 + 60];
    for (const arrival of CURSOR_ARRIVALS) {
      const other = new Game(scenario, await game.page.browserContext().newPage());
      await other.page.setViewport({width: WIDTH, height: HEIGHT + 32});
      await other.open(url);
      const first = await other.shot(`before-${arrival.how.replace(' ', '-')}`);
      await arrival.arrive(other, x, y);
      await other.frames(3);
      const after = await other.shot(`after-${arrival.how.replace(' ', '-')}`);
      // Before, the game's cursor stood at the canvas's corner, its pixel 0, 0.
      const corner = difference(first, after, cursorBox(first, 0, 0));
      const spot = difference(first, after, cursorBox(first, x, y));
      log(`${arrival.how}: corner changed ${(corner.share * 100).toFixed(1)} %, arrival spot ` +
          `${(spot.share * 100).toFixed(1)} %`);
      check(corner.share < 0.02, `with ${arrival.how} away from it the corner changed: ` +
            'a cursor was drawn there before it came');
      check(spot.share > 0.2, `no cursor where ${arrival.how} came onto the canvas`);
      check(other.errors.length === 0, `errors in the page: ${other.errors.join('; ')}`);
      await other.page.close();
    }
  },
};

// The files the page keeps for offline play, beside the program, and the
// build's own data, whose digests the worker knows.
const OFFLINE_FILES = ['sw.js', 'quorvex.webmanifest', 'icon-192.png', 'icon-512.png',
                       'quorvex-data.js', 'quorvex.data'];

// The caches of one page's service worker: their names, and how many files each holds.
function offlineCaches(page) {
  return page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    const kept = {};
    if (!registration) return kept;
    const scope = registration.scope;
    for (const name of await caches.keys()) {
      if (name.startsWith(`quorvex ${scope} `)) {
        kept[name] = (await (await caches.open(name)).keys()).length;
      }
    }
    return kept;
  });
}

async function waitForOfflineCopy(game, files, unlike = null) {
  const deadline = Date.now() + 30000;
  for (;;) {
    const kept = await offlineCaches(game.page);
    const names = Object.keys(kept);
    if (names.length === 1 && names[0] !== unlike && kept[names[0]] === files) return names[0];
    check(Date.now() < deadline, `the offline copy is not made: ${JSON.stringify(kept)}`);
    await game.frames(10);
  }
}

// Waits until the page's worker has installed or given up, and returns what
// it kept.
async function waitForInstalled(game) {
  const deadline = Date.now() + 30000;
  for (;;) {
    const installing = await game.page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      return !!registration && !!(registration.installing || registration.waiting);
    });
    if (!installing) return offlineCaches(game.page);
    check(Date.now() < deadline, 'the worker is still installing');
    await game.frames(10);
  }
}

async function stopServer({server}) {
  const ended = new Promise(resolve => server.once('exit', resolve));
  server.kill();
  await ended;
}

scenarios.offline_second_visit = {
  about: 'the first visit keeps the page\'s files; a second one with the server stopped reaches ' +
      'the menu; a new build replaces the kept copy',
  async run(game, scenario, args) {
    const folder = path.join(os.tmpdir(), `quorvex-offline-${process.pid}`);
    fs.rmSync(folder, {recursive: true, force: true});
    fs.mkdirSync(folder);
    fs.writeFileSync(path.join(folder, 'index.html'), '<!doctype html><title>Quorvex tests</title>');
    let served = null;
    try {
      const page = prepare(args, folder, 'game');
      for (const f of OFFLINE_FILES) fs.copyFileSync(path.join(args.buildDir, f), path.join(page, f));
      const worker = fs.readFileSync(path.join(page, 'sw.js'), 'utf8');
      const files = worker.match(/^  \['[^']*', '[0-9a-f]{64}'\],$/mg).length;
      served = await startServer(folder);
      const url = `${served.url}game/`;

      // A file that is not the build's (half copied up): nothing is kept,
      // and the page plays from the server.
      const icon = path.join(page, 'icon-512.png');
      const iconBytes = fs.readFileSync(icon);
      fs.writeFileSync(icon, iconBytes.subarray(0, iconBytes.length >> 1));
      const refused = new Game(scenario, await game.page.browserContext().newPage());
      await refused.page.setViewport({width: WIDTH, height: HEIGHT + 32});
      await refused.open(url);
      const keptThen = await waitForInstalled(refused);
      check(Object.keys(keptThen).length === 0,
            `a copy with a cut file was kept: ${JSON.stringify(keptThen)}`);
      check(refused.errors.length === 0, `errors in the page: ${refused.errors.join('; ')}`);
      await refused.page.close();
      fs.writeFileSync(icon, iconBytes);

      const first = new Game(scenario, await game.page.browserContext().newPage());
      await first.page.setViewport({width: WIDTH, height: HEIGHT + 32});
      await first.open(url);
      const kept = await waitForOfflineCopy(first, files);
      const manifest = await first.page.evaluate(async () => {
        const link = document.querySelector('link[rel="manifest"]');
        const text = await (await fetch(link.href)).json();
        const icons = [];
        for (const icon of text.icons) {
          const blob = await (await fetch(new URL(icon.src, link.href))).blob();
          const picture = await createImageBitmap(blob);
          icons.push({sizes: icon.sizes, drawn: `${picture.width}x${picture.height}`});
        }
        return {name: text.name, display: text.display, icons};
      });
      check(manifest.name === 'Quorvex', `the manifest names ${manifest.name}`);
      check(manifest.icons.some(i => i.sizes === '512x512') &&
            manifest.icons.every(i => i.sizes === i.drawn),
            `the manifest's icons: ${JSON.stringify(manifest.icons)}`);
      await first.page.close();

      await stopServer(served);
      served = null;
      const second = new Game(scenario, await game.page.browserContext().newPage());
      await second.page.setViewport({width: WIDTH, height: HEIGHT + 32});
      await second.open(url);
      await second.move(WIDTH / 2, HEIGHT / 2);
      const menu = await second.shot('offline-menu');
      for (const name of Object.keys(BUTTONS)) {
        const inside = menu.mean(buttonBox(menu, name, 6));
        check(inside > 60, `offline, the "${name}" button is not drawn (mean ${inside.toFixed(0)})`);
      }
      const reached = await second.page.evaluate(async () => {
        try {
          await fetch(`../sw.js?${Date.now()}`, {cache: 'no-store'});
          return 'the server answered';
        } catch (e) {
          return null;
        }
      });
      check(reached === null, `offline, ${reached}`);
      check(second.errors.length === 0, `offline, errors in the page: ${second.errors.join('; ')}`);
      await second.page.close();
      log(`offline visit reached the menu from ${kept}`);

      // A new build: another digest, served at the same address.
      fs.writeFileSync(path.join(page, 'sw.js'),
                       worker.replace(/^(const CACHE = `[^`]* )[0-9a-f]+`/m, '$1' + 'newbuild0'.padEnd(16, '0') + '`'));
      served = await startServer(folder, Number(new URL(url).port));
      const third = new Game(scenario, await game.page.browserContext().newPage());
      await third.page.setViewport({width: WIDTH, height: HEIGHT + 32});
      await third.open(url);
      const replaced = await waitForOfflineCopy(third, files, kept);
      check(/ newbuild0+$/.test(replaced), `the new build's copy is ${replaced}`);
      log(`a new build replaced it with ${replaced}`);
      await third.page.close();
    } finally {
      if (served) await stopServer(served);
      fs.rmSync(folder, {recursive: true, force: true});
    }
  },
};

// A finger that wanders a little while tapping still clicks, as far on the
// glass at any devicePixelRatio; one that travels is steering, not a click.
const TAP_CASES = [
  {ratio: 1, travel: 8, clicks: true},
  {ratio: 3, travel: 8, clicks: true},
  {ratio: 3, travel: 24, clicks: false},
];

scenarios.tap_slop_at_any_dpr = {
  about: 'on a phone a tap that wanders a few CSS pixels clicks whatever devicePixelRatio; a ' +
      'longer slide does not',
  async run(game, scenario, args, url) {
    for (const c of TAP_CASES) {
      const label = `${c.ratio}x-${c.travel}px`;
      const other = new Game(scenario, await game.page.browserContext().newPage());
      await other.page.setViewport({width: 390, height: 844, deviceScaleFactor: c.ratio,
                                    isMobile: true, hasTouch: true});
      await other.open(url);
      const before = await other.shot(`${label}-menu`);
      const [x, y] = await other.atNdc(...BUTTONS['New game']);
      await other.page.touchscreen.touchStart(x, y);
      await other.page.touchscreen.touchMove(x + c.travel / 2, y);
      await other.page.touchscreen.touchMove(x + c.travel, y);
      await other.page.touchscreen.touchEnd();
      await other.frames(5);
      const after = await other.shot(`${label}-after`);
      const changed = difference(before, after, before.box(-1, -0.5, 1, 0.7)).share;
      check((changed > 0.3) === c.clicks,
            `at ${c.ratio}x a tap wandering ${c.travel} CSS pixels ` +
            `${c.clicks ? 'did not click' : 'clicked'} (${(changed * 100).toFixed(0)} % changed)`);
      check(other.errors.length === 0, `errors in the page: ${other.errors.join('; ')}`);
      await other.page.close();
    }
  },
};

// ---------------------------------------------------------------- main

scenarios.cursor_after_escape = {
  about: 'the menu closed with Escape puts the paddle back where it was, with the pointer ' +
      'left elsewhere; the next motion moves it on from there by that motion',
  edit: oneBrickLevel,
  async run(game) {
    await game.clickButton('New game');
    const left = 150, right = WIDTH - 150, step = 40;
    await game.move(left, HEIGHT / 2);
    const before = paddleColumn(await game.shot('paddle-left'));
    check(Math.abs(before - paddleColumnFor(left)) <= 3,
          `the paddle is at ${before}, expected ${paddleColumnFor(left)}`);
    await game.escape();
    await game.move(right, HEIGHT / 2);  // through the menu, to the other side
    await game.frames(25);  // the menu lets Escape through again after 20 frames
    await game.escape();
    const restored = paddleColumn(await game.shot('menu-closed'));
    check(Math.abs(restored - before) <= 3, `after Escape the paddle is at ${restored}, not ${before}`);
    await game.move(right + step, HEIGHT / 2);  // a little further right
    const moved = paddleColumn(await game.shot('moved-a-little'));
    const expected = paddleColumnFor(left + step);
    check(Math.abs(moved - expected) <= 4,
          `moved ${step} pixels, the paddle is at ${moved}, expected ${expected} ` +
          `(${paddleColumnFor(right + step)} would follow the pointer)`);
  },
};

// A download of the game folder that failed, broke off or was damaged on the
// way: the page says so in its own dialog and starts nothing of the game.
const BROKEN_DOWNLOADS = {
  data_missing: ['missing (404)', data => fs.rmSync(data)],
  data_truncated: ['cut off halfway', data => fs.truncateSync(data, fs.statSync(data).size >> 1)],
  data_flipped: ['with one byte changed', data => {
    const bytes = fs.readFileSync(data);
    bytes[bytes.length >> 1] ^= 0x40;
    fs.writeFileSync(data, bytes);
  }],
};
for (const [name, [how, damage]] of Object.entries(BROKEN_DOWNLOADS)) {
  scenarios[name] = {
    about: `quorvex.data ${how}: the page says the download is incomplete, no game starts`,
    afterPack: folder => damage(path.join(folder, 'quorvex.data')),
    async run(game) {
      const dialog = await game.dialog();
      check(dialog && dialog.text ===
                'The game\'s files did not download completely \u2014 reload the page',
            `the page shows ${JSON.stringify(dialog)}`);
      await game.pageShot('broken-download');
      const started = await game.page.evaluate(() => ({
        program: document.querySelector('script[src="quorvex.js"]') !== null,
        canvas: !document.getElementById('canvas').hidden,
        state: document.body.getAttribute('data-state'),
      }));
      check(!started.program && !started.canvas && started.state === 'loading',
            `the game went on: ${JSON.stringify(started)}`);
      // OK reloads the page, which finds the same broken file.
      await Promise.all([game.page.waitForNavigation(), game.page.click('#dialog-ok')]);
      await game.page.waitForSelector('#dialog:not([hidden])', {timeout: 30000});
      const again = await game.dialog();
      check(again && again.text === dialog.text, `after OK the page shows ${JSON.stringify(again)}`);
    },
  };
}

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
      const folder = prepare(args, root, name, scenario.edit);
      if (scenario.afterPack) scenario.afterPack(folder);
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({width: WIDTH, height: HEIGHT + 32});
      const game = new Game(scenario, page);
      game.font = font;
      try {
        if (scenario.beforeLoad) await page.evaluateOnNewDocument(scenario.beforeLoad);
        await game.open(`${url}${name}/${scenario.address || ''}`, scenario.ready);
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
