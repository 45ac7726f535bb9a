// The page's half of the browser back end, run inside the module before the
// game starts: the input queue the game polls, the game's own cursor, pointer
// lock, touch, the frames and the hidden page, the message dialog, the end
// page and the lasting save folder.

var Quorvex = {
  // Event kinds as the C++ side (events.cpp) numbers them.
  KEY_DOWN: 0,
  KEY_UP: 1,
  BUTTON_DOWN: 2,
  BUTTON_UP: 3,
  QUIT: 4,

  canvas: null,
  queue: [],
  // Woken by the next event, while the program waits for one.
  wakeOnEvent: null,
  cursor: {x: 0, y: 0},
  confined: false,
  locked: false,
  touch: null,
  ended: false,

  queueEvent: function(kind, key) {
    Quorvex.queue.push([kind, key]);
    if (Quorvex.wakeOnEvent) Quorvex.wakeOnEvent();
  },

  // The cursor moved: no event, but an idle program waiting for one must look.
  wakeForCursor: function() {
    if (Quorvex.wakeOnEvent) Quorvex.wakeOnEvent();
  },

  queueQuit: function() {
    Quorvex.queueEvent(Quorvex.QUIT, 0);
  },

  nextEvent: function() {
    var event = Quorvex.queue.shift();
    return event === undefined ? -1 : event[0] * 65536 + event[1];
  },

  // Frames drawn so far, for the page's tests and benchmarks.
  frameCount: 0,
  // Ends the wait for an animation frame when the page is hidden: the browser
  // draws none then, and the game's loop waits for events instead.
  wakeOnHide: null,

  nextFrame: function() {
    ++Quorvex.frameCount;
    return new Promise(function(resolve) {
      Quorvex.wakeOnHide = resolve;
      requestAnimationFrame(function() { resolve(); });
    }).then(function() { Quorvex.wakeOnHide = null; });
  },

  hidden: function() {
    return document.hidden;
  },

  // Resolves when an event is waiting, or after `milliseconds` when given;
  // to whether one is waiting.
  waitForEvent: function(milliseconds) {
    if (Quorvex.queue.length > 0) return Promise.resolve(true);
    return new Promise(function(resolve) {
      Quorvex.wakeOnEvent = resolve;
      if (milliseconds !== undefined) setTimeout(resolve, milliseconds);
    }).then(function() {
      Quorvex.wakeOnEvent = null;
      return Quorvex.queue.length > 0;
    });
  },

  // Canvas pixels of a point in the page: the canvas may be scaled to fit.
  canvasPoint: function(clientX, clientY) {
    var rect = Quorvex.canvas.getBoundingClientRect();
    return {
      x: Math.floor((clientX - rect.left) * Quorvex.canvas.width / rect.width),
      y: Math.floor((clientY - rect.top) * Quorvex.canvas.height / rect.height)
    };
  },

  setCursor: function(x, y) {
    Quorvex.cursor = {x: x, y: y};
  },

  clampCursor: function() {
    var c = Quorvex.cursor;
    c.x = Math.max(0, Math.min(Quorvex.canvas.width - 1, c.x));
    c.y = Math.max(0, Math.min(Quorvex.canvas.height - 1, c.y));
  },

  // While the game plays, the pointer is locked to the canvas (taken at the
  // next click: a page may lock it only then) and moves the game's cursor by
  // its motion; in the menu it is free.
  confine: function(confined) {
    if (confined === Quorvex.confined) return;
    Quorvex.confined = confined;
    if (!confined && Quorvex.locked) document.exitPointerLock();
  },

  takePointer: function() {
    if (!Quorvex.confined || Quorvex.locked || !Quorvex.canvas.requestPointerLock) return;
    try {
      var request = Quorvex.canvas.requestPointerLock();
      // Refused, for example right after the player let it go: play on unlocked.
      if (request && request.catch) request.catch(function() {});
    } catch (e) {
    }
  },

  onPointerLockChange: function() {
    var locked = document.pointerLockElement === Quorvex.canvas;
    var lost = Quorvex.locked && !locked;
    Quorvex.locked = locked;
    // The browser took the pointer back (its own Escape, another window):
    // that is the player's Escape, so the game opens its menu.
    if (lost && Quorvex.confined) {
      Quorvex.queueEvent(Quorvex.KEY_DOWN, 27);
      Quorvex.queueEvent(Quorvex.KEY_UP, 27);
    }
  },

  onMouseMove: function(e) {
    if (Quorvex.locked) {
      var rect = Quorvex.canvas.getBoundingClientRect();
      Quorvex.cursor.x += e.movementX * Quorvex.canvas.width / rect.width;
      Quorvex.cursor.y += e.movementY * Quorvex.canvas.height / rect.height;
      Quorvex.clampCursor();
      Quorvex.cursor.x = Math.round(Quorvex.cursor.x);
      Quorvex.cursor.y = Math.round(Quorvex.cursor.y);
    } else if (e.target === Quorvex.canvas) {
      Quorvex.cursor = Quorvex.canvasPoint(e.clientX, e.clientY);
    }
    Quorvex.wakeForCursor();
  },

  onMouseDown: function(e) {
    if (e.button !== 0) return;
    if (!Quorvex.locked) Quorvex.cursor = Quorvex.canvasPoint(e.clientX, e.clientY);
    Quorvex.takePointer();
    Quorvex.queueEvent(Quorvex.BUTTON_DOWN, 0);
  },

  onMouseUp: function(e) {
    if (e.button === 0) Quorvex.queueEvent(Quorvex.BUTTON_UP, 0);
  },

  // A finger moves the cursor (and so the paddle) wherever it touches; a short
  // touch that stays put is a click.
  TAP_MILLISECONDS: 300,
  TAP_SLOP_PIXELS: 12,

  onTouchStart: function(e) {
    e.preventDefault();
    var t = e.changedTouches[0];
    if (Quorvex.touch !== null) return;
    Quorvex.cursor = Quorvex.canvasPoint(t.clientX, t.clientY);
    Quorvex.touch = {id: t.identifier, x: Quorvex.cursor.x, y: Quorvex.cursor.y,
                     time: performance.now(), moved: false};
    Quorvex.wakeForCursor();
  },

  findTouch: function(e) {
    for (var i = 0; i < e.changedTouches.length; ++i) {
      if (Quorvex.touch && e.changedTouches[i].identifier === Quorvex.touch.id) {
        return e.changedTouches[i];
      }
    }
    return null;
  },

  onTouchMove: function(e) {
    e.preventDefault();
    var t = Quorvex.findTouch(e);
    if (!t) return;
    Quorvex.cursor = Quorvex.canvasPoint(t.clientX, t.clientY);
    var dx = Quorvex.cursor.x - Quorvex.touch.x, dy = Quorvex.cursor.y - Quorvex.touch.y;
    if (dx * dx + dy * dy > Quorvex.TAP_SLOP_PIXELS * Quorvex.TAP_SLOP_PIXELS) {
      Quorvex.touch.moved = true;
    }
    Quorvex.wakeForCursor();
  },

  onTouchEnd: function(e) {
    e.preventDefault();
    var t = Quorvex.findTouch(e);
    if (!t) return;
    var tap = e.type === 'touchend' && !Quorvex.touch.moved &&
              performance.now() - Quorvex.touch.time < Quorvex.TAP_MILLISECONDS;
    Quorvex.touch = null;
    if (tap) {
      Quorvex.queueEvent(Quorvex.BUTTON_DOWN, 0);
      Quorvex.queueEvent(Quorvex.BUTTON_UP, 0);
    }
  },

  heldKeys: {},

  onKey: function(e) {
    var down = e.type === 'keydown';
    // Keys pressed over a dialog are its own; a key held from before it is
    // still let go.
    if (Quorvex.ended || (Quorvex.dialogOpen && down)) return;
    // Alt combinations and F10 belong to the browser, as they belong to the
    // desktop's window manager.
    if (e.altKey || e.keyCode === 121) return;
    // Keys the game could read must not scroll the page.
    if (e.keyCode === 32 || (e.keyCode >= 37 && e.keyCode <= 40)) e.preventDefault();
    if (down) Quorvex.heldKeys[e.keyCode] = true;
    else delete Quorvex.heldKeys[e.keyCode];
    Quorvex.queueEvent(down ? Quorvex.KEY_DOWN : Quorvex.KEY_UP, e.keyCode & 0xffff);
  },

  // Keys and the button held when the page loses the focus never see their
  // release: release them then.
  onBlur: function() {
    Object.keys(Quorvex.heldKeys).forEach(function(code) {
      Quorvex.queueEvent(Quorvex.KEY_UP, Number(code));
    });
    Quorvex.heldKeys = {};
  },

  onVisibilityChange: function() {
    if (document.hidden && Quorvex.wakeOnHide) Quorvex.wakeOnHide();
    // Shown again: the waiting loop looks at the page once more.
    if (!document.hidden && Quorvex.wakeOnEvent) Quorvex.wakeOnEvent();
  },

  // The game at its own size, scaled to fit the page with its shape kept.
  fit: function() {
    var canvas = Quorvex.canvas;
    if (!canvas.width || !canvas.height) return;
    var box = document.getElementById('stage');
    var scale = Math.min(box.clientWidth / canvas.width, box.clientHeight / canvas.height);
    if (!(scale > 0)) scale = 1;
    canvas.style.width = Math.floor(canvas.width * scale) + 'px';
    canvas.style.height = Math.floor(canvas.height * scale) + 'px';
  },

  showCanvas: function() {
    Quorvex.canvas.hidden = false;
    Quorvex.fit();
    document.body.setAttribute('data-state', 'playing');
  },

  dialogOpen: false,

  showDialog: function(caption, text) {
    // The pointer is let go for the OK button, by the game's wish, not the
    // browser's: no Escape for the menu.
    Quorvex.confine(false);
    var dialog = document.getElementById('dialog');
    document.getElementById('dialog-caption').textContent = caption;
    document.getElementById('dialog-text').textContent = text;
    var ok = document.getElementById('dialog-ok');
    dialog.hidden = false;
    Quorvex.dialogOpen = true;
    ok.focus();
    return new Promise(function(resolve) {
      function close(e) {
        if (e.type === 'keydown' && e.key !== 'Enter' && e.key !== 'Escape' && e.key !== ' ') {
          return;
        }
        // The key that dismisses the dialog is not the game's.
        e.preventDefault();
        e.stopPropagation();
        ok.removeEventListener('click', close);
        document.removeEventListener('keydown', close);
        dialog.hidden = true;
        Quorvex.dialogOpen = false;
        resolve();
      }
      ok.addEventListener('click', close);
      // Wherever the focus went (a click beside the dialog), its keys close it.
      document.addEventListener('keydown', close);
    });
  },

  showEnded: function() {
    if (Quorvex.ended) return;
    Quorvex.ended = true;
    if (Quorvex.locked) document.exitPointerLock();
    document.body.setAttribute('data-state', 'ended');
  },

  // Scores.ini lives in a folder kept in IndexedDB; the game folder links to it.
  SAVE_FOLDER: '/save',
  GAME_FOLDER: '/game',
  LASTING_FILES: ['Scores.ini'],

  // True once the kept files have been read back from IndexedDB. Without
  // that, a save could only overwrite the kept totals with fresh ones, so it
  // is refused and the game says the totals were not saved.
  lastingStore: false,

  // The lookup Emscripten's IDBFS makes, which ends the program when it finds
  // nothing; a browser may also refuse the store outright.
  hasIndexedDb: function() {
    try {
      return !!(typeof indexedDB !== 'undefined' ? indexedDB : window.webkitIndexedDB);
    } catch (e) {
      return false;
    }
  },

  // Reading the folder back also takes away what the store does not have
  // yet: the shipped totals copied in on the first visit, never saved. Those
  // are put back as they were, time included: the store tells changed files
  // by their time to the millisecond, and a replace written in the same
  // millisecond as a fresh copy would not be stored.
  loadLastingFiles: function() {
    if (!Quorvex.lastingStore) return Promise.resolve();
    var before = {};
    Quorvex.LASTING_FILES.forEach(function(name) {
      var kept = Quorvex.SAVE_FOLDER + '/' + name;
      if (FS.analyzePath(kept).exists) {
        before[kept] = {data: FS.readFile(kept), time: FS.stat(kept).mtime.getTime()};
      }
    });
    return new Promise(function(resolve) {
      FS.syncfs(true, function(error) {
        if (error) console.error('Quorvex: the kept files could not be read again: ' + error);
        Object.keys(before).forEach(function(kept) {
          if (FS.analyzePath(kept).exists) return;
          FS.writeFile(kept, before[kept].data);
          FS.utime(kept, before[kept].time, before[kept].time);
        });
        resolve();
      });
    });
  },

  saveLastingFiles: function() {
    if (!Quorvex.lastingStore) return Promise.resolve(0);
    return new Promise(function(resolve) {
      FS.syncfs(false, function(error) {
        if (error) console.error('Quorvex: the totals could not be kept: ' + error);
        resolve(error ? 0 : 1);
      });
    });
  },

  linkLastingFiles: function() {
    Quorvex.LASTING_FILES.forEach(function(name) {
      var shipped = Quorvex.GAME_FOLDER + '/' + name;
      var kept = Quorvex.SAVE_FOLDER + '/' + name;
      var shippedThere = FS.analyzePath(shipped).exists;
      if (!FS.analyzePath(kept).exists && shippedThere) {
        FS.writeFile(kept, FS.readFile(shipped));
      }
      if (shippedThere) FS.unlink(shipped);
      FS.symlink(kept, shipped);
    });
    FS.chdir(Quorvex.GAME_FOLDER);
  },

  start: function() {
    Quorvex.canvas = Module.canvas;
    var canvas = Quorvex.canvas;
    canvas.addEventListener('mousedown', Quorvex.onMouseDown);
    document.addEventListener('mouseup', Quorvex.onMouseUp);
    document.addEventListener('mousemove', Quorvex.onMouseMove);
    canvas.addEventListener('touchstart', Quorvex.onTouchStart, {passive: false});
    canvas.addEventListener('touchmove', Quorvex.onTouchMove, {passive: false});
    canvas.addEventListener('touchend', Quorvex.onTouchEnd, {passive: false});
    canvas.addEventListener('touchcancel', Quorvex.onTouchEnd, {passive: false});
    canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
    window.addEventListener('keydown', Quorvex.onKey);
    window.addEventListener('keyup', Quorvex.onKey);
    window.addEventListener('blur', Quorvex.onBlur);
    window.addEventListener('resize', Quorvex.fit);
    document.addEventListener('pointerlockchange', Quorvex.onPointerLockChange);
    document.addEventListener('visibilitychange', Quorvex.onVisibilityChange);
    document.addEventListener('fullscreenchange', Quorvex.fit);
    Quorvex.onVisibilityChange();

    // Without a lasting store the game plays and forgets.
    FS.mkdir(Quorvex.SAVE_FOLDER);
    if (!Quorvex.hasIndexedDb()) {
      console.error('Quorvex: no lasting store: this browser offers no IndexedDB');
      return;
    }
    FS.mount(IDBFS, {}, Quorvex.SAVE_FOLDER);
    addRunDependency('quorvex-save');
    FS.syncfs(true, function(error) {
      if (error) console.error('Quorvex: no lasting store: ' + error);
      Quorvex.lastingStore = !error;
      removeRunDependency('quorvex-save');
    });
  }
};

Module.preRun = Module.preRun || [];
Module.preRun.push(Quorvex.start);
Module.onRuntimeInitialized = Quorvex.linkLastingFiles;
