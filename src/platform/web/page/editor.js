// The level editor: a level file's bricks on the game's playfield, drawn with
// the game's pictures, changed with clicks and taps, and checked after every
// change by the levelcheck tool's own checks (quorvex-levels.wasm).
'use strict';

var Editor = {
  WIDTH: 800,
  HEIGHT: 600,
  // The grid the pictures fit: a brick is drawn 0.18 x 0.08.
  BRICK_W: 0.18,
  BRICK_H: 0.08,
  COLUMNS: 11,  // x = -0.9, -0.72, ... 0.9
  ROWS: 20,     // y = 0.78, 0.70, ... -0.74
  FIRST_X: -0.9,
  FIRST_Y: 0.78,
  TOP_WALL: 0.85,
  PADDLE_TOP: -0.8,
  // Type: its name, its picture's slot in Setting.ini and the frames side by
  // side in it (the first one intact), its hits when placed.
  TYPES: [
    {name: 'plain', slot: 3, frames: 1, hits: 1},
    {name: 'tough', slot: 4, frames: 3, hits: 3},
    {name: 'steel', slot: 5, frames: 1, hits: 1},
  ],
  PADDLE_SLOT: 1,
  PADDLE_FRAMES: 5,
  MANIFEST: '/game/Setting.ini',

  bricks: [],
  undoStack: [],
  verdict: null,
  text: '0\n',
  fileName: 'My_level.lvl',
  type: 0,
  pictures: {},
  checker: null,
  checks: 0,

  canvas: null,
  context: null,

  round: function(v) {
    var r = Math.round(v * 10000) / 10000;
    return r === 0 ? 0 : r;  // no "-0" in the file
  },

  // The file the game reads: the count, then x y hits type a line.
  levelText: function(bricks) {
    return bricks.length + '\n' + bricks.map(function(b) {
      return [Editor.round(b.x), Editor.round(b.y), b.hits, b.type].join(' ') + '\n';
    }).join('');
  },

  toPixels: function(x, y) {
    return [(x + 1) / 2 * Editor.WIDTH, (1 - y) / 2 * Editor.HEIGHT];
  },

  toField: function(clientX, clientY) {
    var rect = Editor.canvas.getBoundingClientRect();
    var px = (clientX - rect.left) * Editor.WIDTH / rect.width;
    var py = (clientY - rect.top) * Editor.HEIGHT / rect.height;
    return [px / Editor.WIDTH * 2 - 1, 1 - py / Editor.HEIGHT * 2];
  },

  snap: function(x, y) {
    var column = Math.round((x - Editor.FIRST_X) / Editor.BRICK_W);
    var row = Math.round((Editor.FIRST_Y - y) / Editor.BRICK_H);
    column = Math.max(0, Math.min(Editor.COLUMNS - 1, column));
    row = Math.max(0, Math.min(Editor.ROWS - 1, row));
    return [Editor.round(Editor.FIRST_X + column * Editor.BRICK_W),
            Editor.round(Editor.FIRST_Y - row * Editor.BRICK_H)];
  },

  // The last-drawn brick under a point of the field, or -1.
  brickAt: function(x, y) {
    for (var i = Editor.bricks.length - 1; i >= 0; --i) {
      var b = Editor.bricks[i];
      if (Math.abs(x - b.x) <= Editor.BRICK_W / 2 && Math.abs(y - b.y) <= Editor.BRICK_H / 2) {
        return i;
      }
    }
    return -1;
  },

  change: function(apply) {
    Editor.undoStack.push(JSON.stringify(Editor.bricks));
    apply();
    Editor.update();
  },

  undo: function() {
    if (Editor.undoStack.length === 0) return;
    Editor.bricks = JSON.parse(Editor.undoStack.pop());
    Editor.update();
  },

  hitsChosen: function() {
    var hits = parseInt(document.getElementById('hits').value, 10);
    return isNaN(hits) ? Editor.TYPES[Editor.type].hits : hits;
  },

  chooseType: function(type) {
    Editor.type = type;
    document.querySelectorAll('[data-type]').forEach(function(button) {
      button.setAttribute('aria-pressed', String(Number(button.dataset.type) === type));
    });
    document.getElementById('hits').value = Editor.TYPES[type].hits;
  },

  onPointerDown: function(e) {
    if (e.button !== 0 && e.button !== 2) return;
    e.preventDefault();
    var at = Editor.toField(e.clientX, e.clientY);
    var free = e.shiftKey || document.getElementById('free').checked;
    var index = free ? -1 : Editor.brickAt(at[0], at[1]);
    if (e.button === 2) {
      index = Editor.brickAt(at[0], at[1]);
      if (index >= 0) Editor.change(function() { Editor.bricks.splice(index, 1); });
      return;
    }
    if (index >= 0) {
      // The next type, and after steel none.
      Editor.change(function() {
        var b = Editor.bricks[index];
        if (b.type >= Editor.TYPES.length - 1 || b.type < 0) {
          Editor.bricks.splice(index, 1);
        } else {
          b.type += 1;
          b.hits = Editor.TYPES[b.type].hits;
        }
      });
      return;
    }
    var place = free ? [Editor.round(at[0]), Editor.round(at[1])] : Editor.snap(at[0], at[1]);
    Editor.change(function() {
      Editor.bricks.push({x: place[0], y: place[1], hits: Editor.hitsChosen(), type: Editor.type});
    });
  },

  // The level's text is checked, and the field and the verdict redrawn.
  update: function() {
    Editor.text = Editor.levelText(Editor.bricks);
    Editor.verdict = Editor.checkText(Editor.text);
    Editor.draw();
    Editor.showVerdict();
  },

  checkText: function(text) {
    var json = Editor.checker.ccall('checkLevelForPage', 'string', ['string', 'string'],
                                    [text, Editor.fileName]);
    ++Editor.checks;
    return JSON.parse(json);
  },

  // A level file's text, as the game's reader reads it: the bricks it could
  // read are kept, and the checker says what is wrong with the rest.
  openText: function(text, name) {
    Editor.fileName = name;
    var verdict = Editor.checkText(text);
    Editor.change(function() {
      Editor.bricks = verdict.bricks.map(function(b) {
        return {x: b[0], y: b[1], hits: b[2], type: b[3]};
      });
    });
    // What the file itself had wrong, beyond what the bricks read show.
    var lost = verdict.problems.filter(function(p) {
      return !Editor.verdict.problems.some(function(q) { return q.line === p.line; });
    });
    if (lost.length > 0) {
      Editor.showDialog('Level file', name + ' was read as far as it could be:\n' +
                        QuorvexLevelLink.describe({problems: lost}));
    }
  },

  openFile: function(file) {
    if (!file) return;
    file.text().then(function(text) {
      Editor.openText(text, file.name);
    }, function(error) {
      Editor.showDialog('Level file', file.name + ' cannot be read: ' + error.message);
    });
  },

  showDialog: function(caption, text) {
    return QuorvexLevelLink.showDialog(caption, text);
  },

  save: function() {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([Editor.text], {type: 'text/plain'}));
    link.download = /\.lvl$/i.test(Editor.fileName) ? Editor.fileName : Editor.fileName + '.lvl';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 10000);
  },

  gameLink: function() {
    return new URL('index.html#level=' + QuorvexLevelLink.encode(Editor.text), location.href)
        .href;
  },

  play: function() {
    window.open(Editor.gameLink(), '_blank');
  },

  share: function() {
    var field = document.getElementById('share-link');
    field.value = Editor.gameLink();
    document.getElementById('share').hidden = false;
    field.select();
  },

  copyLink: function() {
    var field = document.getElementById('share-link');
    field.select();
    if (navigator.clipboard) navigator.clipboard.writeText(field.value).catch(function() {});
  },

  showVerdict: function() {
    var box = document.getElementById('verdict');
    var v = Editor.verdict;
    var count = Editor.bricks.length;
    var sound = v.problems.length === 0;
    box.className = sound ? 'ok' : 'problems';
    box.textContent = sound ?
        Editor.fileName + ': ' + count + (count === 1 ? ' brick' : ' bricks') + ' (' +
            v.breakable + ' breakable), ok' :
        v.problems.map(function(p) { return p.line; }).join('\n');
    document.body.setAttribute('data-verdict', sound ? 'ok' : 'problems');
    // The game takes only a sound level from a link.
    ['play', 'share-button'].forEach(function(id) {
      var button = document.getElementById(id);
      button.disabled = !sound;
      button.title = sound ? '' : 'The level has problems: see below';
    });
    if (!sound) document.getElementById('share').hidden = true;
    document.getElementById('undo').disabled = Editor.undoStack.length === 0;
  },

  // A picture of Setting.ini's slot, read by the game's own reader.
  readPicture: function(slot) {
    var c = Editor.checker;
    var pointer = c.ccall('readPictureForPage', 'number', ['string', 'number'],
                          [Editor.MANIFEST, slot]);
    if (!pointer) {
      console.error('Quorvex editor: picture ' + slot + ': ' + c.ccall('pictureProblem', 'string'));
      return null;
    }
    var width = c.ccall('pictureWidth', 'number'), height = c.ccall('pictureHeight', 'number');
    var canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    var image = new ImageData(
        new Uint8ClampedArray(c.HEAPU8.buffer, pointer, width * height * 4).slice(), width, height);
    canvas.getContext('2d').putImageData(image, 0, 0);
    return canvas;
  },

  drawPicture: function(picture, frames, frame, x, y, w, h) {
    var ctx = Editor.context;
    var p = Editor.toPixels(x - w / 2, y + h / 2);
    var size = [w / 2 * Editor.WIDTH, h / 2 * Editor.HEIGHT];
    if (picture) {
      var frameWidth = picture.width / frames;
      ctx.drawImage(picture, frame * frameWidth, 0, frameWidth, picture.height, p[0], p[1],
                    size[0], size[1]);
    } else {
      ctx.fillStyle = '#888';
      ctx.fillRect(p[0], p[1], size[0], size[1]);
    }
    return [p[0], p[1], size[0], size[1]];
  },

  draw: function() {
    var ctx = Editor.context;
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, Editor.WIDTH, Editor.HEIGHT);
    // The HUD bar above the top wall, and the paddle's zone.
    var top = Editor.toPixels(0, Editor.TOP_WALL)[1];
    ctx.fillStyle = '#1a1a2a';
    ctx.fillRect(0, 0, Editor.WIDTH, top);
    ctx.fillStyle = '#777';
    ctx.font = '14px sans-serif';
    ctx.fillText('HUD: score, lives, bricks left', 10, top - 14);
    var low = Editor.toPixels(0, Editor.PADDLE_TOP)[1];
    ctx.fillStyle = '#180808';
    ctx.fillRect(0, low, Editor.WIDTH, Editor.HEIGHT - low);
    // The grid's cells.
    ctx.strokeStyle = '#1c1c1c';
    ctx.lineWidth = 1;
    for (var c = 0; c < Editor.COLUMNS; ++c) {
      for (var r = 0; r < Editor.ROWS; ++r) {
        var cell = Editor.toPixels(Editor.FIRST_X + c * Editor.BRICK_W - Editor.BRICK_W / 2,
                                   Editor.FIRST_Y - r * Editor.BRICK_H + Editor.BRICK_H / 2);
        ctx.strokeRect(cell[0] + 0.5, cell[1] + 0.5, Editor.BRICK_W / 2 * Editor.WIDTH - 1,
                       Editor.BRICK_H / 2 * Editor.HEIGHT - 1);
      }
    }
    Editor.drawPicture(Editor.pictures.paddle, Editor.PADDLE_FRAMES,
                       Math.floor(Editor.PADDLE_FRAMES / 2), 0, -0.93, 0.25, 0.1);
    var flawed = Editor.verdict ? Editor.verdict.flawed : [];
    Editor.bricks.forEach(function(b, i) {
      var kind = Editor.TYPES[b.type];
      var box = Editor.drawPicture(kind ? Editor.pictures[b.type] : null, kind ? kind.frames : 1,
                                   0, b.x, b.y, Editor.BRICK_W, Editor.BRICK_H);
      // A hit count other than the type's own is written on the brick.
      if (!kind || b.hits !== kind.hits) {
        ctx.fillStyle = '#fff';
        ctx.font = 'bold 13px sans-serif';
        ctx.fillText(String(b.hits), box[0] + 4, box[1] + 16);
      }
      if (flawed[i]) {
        ctx.strokeStyle = '#f33';
        ctx.lineWidth = 3;
        ctx.strokeRect(box[0] + 1.5, box[1] + 1.5, box[2] - 3, box[3] - 3);
      }
    });
  },

  start: function(checker) {
    Editor.checker = checker;
    QuorvexLevelLink.checker = Promise.resolve(checker);
    checker.FS.chdir('/game');
    Editor.TYPES.forEach(function(kind, type) {
      Editor.pictures[type] = Editor.readPicture(kind.slot);
    });
    // The paddle picture's frames side by side: the middle one stands still.
    Editor.pictures.paddle = Editor.readPicture(Editor.PADDLE_SLOT);
    Editor.canvas = document.getElementById('field');
    Editor.context = Editor.canvas.getContext('2d');
    Editor.canvas.addEventListener('pointerdown', Editor.onPointerDown);
    Editor.canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
    document.querySelectorAll('[data-type]').forEach(function(button) {
      button.addEventListener('click', function() { Editor.chooseType(Number(button.dataset.type)); });
    });
    document.getElementById('undo').addEventListener('click', Editor.undo);
    document.getElementById('clear').addEventListener('click', function() {
      Editor.change(function() { Editor.bricks = []; });
    });
    document.getElementById('load').addEventListener('change', function(e) {
      Editor.openFile(e.target.files[0]);
      e.target.value = '';
    });
    document.getElementById('save').addEventListener('click', Editor.save);
    document.getElementById('play').addEventListener('click', Editor.play);
    document.getElementById('share-button').addEventListener('click', Editor.share);
    document.getElementById('share-copy').addEventListener('click', Editor.copyLink);
    document.addEventListener('keydown', function(e) {
      if ((e.ctrlKey || e.metaKey) && e.key.toLowerCase() === 'z') {
        e.preventDefault();
        Editor.undo();
      }
    });
    document.addEventListener('dragover', function(e) {
      e.preventDefault();
      document.body.classList.add('dragging');
    });
    document.addEventListener('dragleave', function() {
      document.body.classList.remove('dragging');
    });
    document.addEventListener('drop', function(e) {
      e.preventDefault();
      document.body.classList.remove('dragging');
      if (e.dataTransfer.files.length > 0) Editor.openFile(e.dataTransfer.files[0]);
    });
    Editor.update();
    var link = QuorvexLevelLink.decode(location.hash);
    if (link && link.error) {
      Editor.showDialog('Shared level', 'The level in this link cannot be opened: ' + link.error);
    } else if (link) {
      Editor.openText(link.text, 'Shared_level.lvl');
      Editor.undoStack = [];
      Editor.showVerdict();
    }
    document.body.setAttribute('data-state', 'ready');
  }
};

QuorvexLevels(Module).then(Editor.start, function(error) {
  document.getElementById('verdict').textContent =
      'The level checker could not be loaded: ' + error;
});
