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
  FOCUS_LOST: 5,
  SAVE_RUN: 6,
  RESIZE: 7,
  CURSOR_MOVED: 8,

  canvas: null,
  queue: [],
  // Woken by the next event, while the program waits for one.
  wakeOnEvent: null,
  // Off the canvas until the pointer or a finger first comes onto it, so the
  // game's own cursor is drawn nowhere before (a page learns where the
  // pointer is only when it moves).
  cursor: {x: -32768, y: -32768},
  confined: false,
  locked: false,
  // After the game set the cursor (the position restored when the menu
  // closes) unlocked motion moves it by its motion too, as locked motion
  // does, until the pointer is locked again or let go for the menu.
  relative: false,
  touch: null,
  ended: false,
  // Once the program may be called (its runtime is up).
  runtimeReady: false,

  queueEvent: function(kind, key) {
    Quorvex.queue.push([kind, key]);
    if (Quorvex.wakeOnEvent) Quorvex.wakeOnEvent();
  },

  // The cursor moved: the game reads it when it draws, but an idle program
  // waiting for an event must be told, as the desktop's pointer motion is an
  // event there.
  wakeForCursor: function() {
    if (Quorvex.wakeOnEvent) Quorvex.queueEvent(Quorvex.CURSOR_MOVED, 0);
  },

  queueQuit: function() {
    Quorvex.queueEvent(Quorvex.QUIT, 0);
  },

  nextEvent: function() {
    if (Quorvex.queue.length === 0) Quorvex.pollPads();
    var event = Quorvex.queue.shift();
    return event === undefined ? -1 : event[0] * 65536 + event[1];
  },

  // Frames drawn so far, and whether the program waits with nothing due (an
  // idle menu draws none), for the page's tests and benchmarks.
  frameCount: 0,
  idle: false,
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
    var padWatch = null;
    // Longer than a frame: nothing is due until input comes.
    Quorvex.idle = milliseconds === undefined || milliseconds > 100;
    return new Promise(function(resolve) {
      Quorvex.wakeOnEvent = resolve;
      if (milliseconds !== undefined) setTimeout(resolve, milliseconds);
      // A pad sends no events: it is looked at meanwhile, more often than a
      // quick tap lasts, and wakes the game only when it changed.
      if (Quorvex.padConnected()) padWatch = setInterval(Quorvex.pollPads, 10);
    }).then(function() {
      Quorvex.wakeOnEvent = null;
      Quorvex.idle = false;
      if (padWatch !== null) clearInterval(padWatch);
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
    Quorvex.relative = true;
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
    if (!confined) Quorvex.relative = false;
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
    if (locked) Quorvex.relative = false;
    // The browser took the pointer back (its own Escape, another window):
    // that is the player's Escape, so the game opens its menu.
    // Lost with the focus (another window), it only opens the menu: the
    // blur does too, and an Escape after it would close the menu again.
    if (lost && Quorvex.confined && !document.hasFocus()) {
      Quorvex.queueEvent(Quorvex.FOCUS_LOST, 0);
    } else if (lost && Quorvex.confined) {
      Quorvex.queueEvent(Quorvex.KEY_DOWN, 27);
      Quorvex.queueEvent(Quorvex.KEY_UP, 27);
    }
  },

  onMouseMove: function(e) {
    if (Quorvex.locked || Quorvex.relative) {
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
    if (!Quorvex.locked && !Quorvex.relative) {
      Quorvex.cursor = Quorvex.canvasPoint(e.clientX, e.clientY);
    }
    Quorvex.takePointer();
    Quorvex.queueEvent(Quorvex.BUTTON_DOWN, 0);
  },

  onMouseUp: function(e) {
    if (e.button === 0) Quorvex.queueEvent(Quorvex.BUTTON_UP, 0);
  },

  // A finger moves the cursor (and so the paddle) wherever it touches; a short
  // touch that stays put is a click. The slop is in CSS pixels, as far for the
  // finger whatever devicePixelRatio gives the canvas.
  TAP_MILLISECONDS: 300,
  TAP_SLOP_PIXELS: 12,

  onTouchStart: function(e) {
    e.preventDefault();
    var t = e.changedTouches[0];
    if (Quorvex.touch !== null) return;
    Quorvex.relative = false;
    Quorvex.cursor = Quorvex.canvasPoint(t.clientX, t.clientY);
    Quorvex.touch = {id: t.identifier, x: t.clientX, y: t.clientY,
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
    var dx = t.clientX - Quorvex.touch.x, dy = t.clientY - Quorvex.touch.y;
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
  // The game also stands still in its menu until the player comes back.
  onBlur: function() {
    Object.keys(Quorvex.heldKeys).forEach(function(code) {
      Quorvex.queueEvent(Quorvex.KEY_UP, Number(code));
    });
    Quorvex.heldKeys = {};
    if (!Quorvex.ended) Quorvex.queueEvent(Quorvex.FOCUS_LOST, 0);
  },

  // A hidden page may be closed or thrown away without another word: the
  // run is saved now.
  onHidden: function() {
    if (!Quorvex.ended) Quorvex.queueEvent(Quorvex.SAVE_RUN, 0);
  },

  // The page goes (closed, reloaded, left) or is put aside for later.
  onPageHide: function() {
    Quorvex.saveAtOnce();
    Quorvex.onHidden();
  },

  // A tab closed or reloaded while shown gets no turn of its loop after
  // these events, only the events themselves: the game saves the run while
  // the event is handled, the store written without waiting for its answer.
  // Both events come on a close; the second finds nothing left to save.
  saveAtOnce: function() {
    if (Quorvex.ended || !Quorvex.runtimeReady) return;
    // A store under way holds the run already, in the folder's copy: it is
    // written once more at once, as the answer would come too late.
    if (Quorvex.storesRunning > 0) {
      Quorvex.LASTING_FILES.forEach(function(name) {
        var kept = Quorvex.SAVE_FOLDER + '/' + name;
        if (FS.analyzePath(kept).exists) Quorvex.storeAtOnce(kept);
      });
      return;
    }
    // Reading the store back meanwhile would put the older copy over this save.
    if (Quorvex.loadsRunning > 0) Quorvex.savedWhileLoading = true;
    Module['_pageSaveRunAtOnce']();
  },

  onVisibilityChange: function() {
    if (document.hidden) Quorvex.onHidden();
    if (document.hidden && Quorvex.wakeOnHide) Quorvex.wakeOnHide();
    // Shown again: the waiting loop looks at the page once more.
    if (!document.hidden && Quorvex.wakeOnEvent) Quorvex.wakeOnEvent();
  },

  // A gamepad of the standard mapping, as the game's keys under the codes
  // Windows gives them: A, Start, the D-pad's left and right, and the left
  // stick leaning either way (past half its travel, straight again below a
  // third, so a stick held near the mark does not flicker).
  PAD_BUTTONS: [[0, 0xC3], [9, 0xCF], [14, 0xCD], [15, 0xCE]],
  STICK_LEFT: 0xD6,
  STICK_RIGHT: 0xD5,
  padHeld: {},
  stickLean: 0,
  padLookedAt: 0,

  pads: function() {
    try {
      return navigator.getGamepads ? Array.from(navigator.getGamepads()) : [];
    } catch (e) {
      return [];  // refused, as in a page that may not use gamepads
    }
  },

  padConnected: function() {
    return Quorvex.pads().some(function(pad) { return pad && pad.connected; });
  },

  pollPads: function() {
    var now = performance.now();
    if (now - Quorvex.padLookedAt < 8) return;
    Quorvex.padLookedAt = now;
    var held = {};
    var x = 0;
    Quorvex.pads().forEach(function(pad) {
      if (!pad || !pad.connected) return;
      Quorvex.PAD_BUTTONS.forEach(function(entry) {
        var button = pad.buttons[entry[0]];
        if (button && button.pressed) held[entry[1]] = true;
      });
      if (pad.axes.length > 0 && Math.abs(pad.axes[0]) > Math.abs(x)) x = pad.axes[0];
    });
    var lean = x <= -0.5 ? -1 : x >= 0.5 ? 1 : Math.abs(x) < 1 / 3 ? 0 : Quorvex.stickLean;
    Quorvex.stickLean = lean;
    if (lean) held[lean < 0 ? Quorvex.STICK_LEFT : Quorvex.STICK_RIGHT] = true;
    // Presses over a dialog or after the end are not the game's; releases are.
    if (Quorvex.ended || Quorvex.dialogOpen) {
      Object.keys(held).forEach(function(code) {
        if (!Quorvex.padHeld[code]) delete held[code];
      });
    }
    Object.keys(Quorvex.padHeld).forEach(function(code) {
      if (!held[code]) Quorvex.queueEvent(Quorvex.KEY_UP, Number(code));
    });
    Object.keys(held).forEach(function(code) {
      if (!Quorvex.padHeld[code]) Quorvex.queueEvent(Quorvex.KEY_DOWN, Number(code));
    });
    Quorvex.padHeld = held;
  },

  // The game's shape: Video.ini's size, given when the canvas was made.
  shape: null,

  // The game's shape fitted into the page: its CSS size, and the device
  // pixels that covers.
  fitShape: function(width, height) {
    var box = document.getElementById('stage');
    var scale = Math.min(box.clientWidth / width, box.clientHeight / height);
    if (!(scale > 0)) scale = 1;
    return {width: Math.floor(width * scale), height: Math.floor(height * scale)};
  },

  // The largest side of the game's drawing: past it the canvas is scaled.
  MAX_DRAWING_SIDE: 4096,

  // The size the game draws at: the device pixels its canvas covers, so
  // nothing is scaled on the way to the screen, whatever devicePixelRatio.
  drawingSize: function(width, height) {
    Quorvex.shape = {width: width, height: height};
    // A replay is played at the size it was recorded at, its pointer in those
    // pixels: the canvas is only scaled to fit.
    if (Module.replayDrawingSize) return {width: width, height: height};
    var fitted = Quorvex.fitShape(width, height);
    var ratio = window.devicePixelRatio || 1;
    var w = fitted.width * ratio, h = fitted.height * ratio;
    var limit = Math.min(1, Quorvex.MAX_DRAWING_SIDE / w, Quorvex.MAX_DRAWING_SIDE / h);
    return {width: Math.max(1, Math.round(w * limit)), height: Math.max(1, Math.round(h * limit))};
  },

  // The game at its own shape, scaled to fit the page.
  fit: function() {
    var canvas = Quorvex.canvas;
    if (!canvas.width || !canvas.height) return;
    var shape = Quorvex.shape || canvas;
    var fitted = Quorvex.fitShape(shape.width, shape.height);
    canvas.style.width = fitted.width + 'px';
    canvas.style.height = fitted.height + 'px';
    Quorvex.askForResize();
  },

  // A resized window, full screen, another devicePixelRatio (a zoom, another
  // screen): the browser scales the canvas until the game takes the resize
  // message between two frames, and draws from then on at the new size.
  resizeAsked: false,

  askForResize: function() {
    if (!Quorvex.shape || Quorvex.resizeAsked || Quorvex.ended) return;
    var size = Quorvex.drawingSize(Quorvex.shape.width, Quorvex.shape.height);
    if (size.width === Quorvex.canvas.width && size.height === Quorvex.canvas.height) return;
    Quorvex.resizeAsked = true;
    Quorvex.queueEvent(Quorvex.RESIZE, 0);
  },

  // A window taken to a screen of another devicePixelRatio is not always
  // resized: the media query of the ratio tells.
  watchPixelRatio: function() {
    if (!window.matchMedia) return;
    var query = window.matchMedia('(resolution: ' + window.devicePixelRatio + 'dppx)');
    var changed = function() {
      query.removeEventListener('change', changed);
      Quorvex.fit();
      Quorvex.watchPixelRatio();
    };
    query.addEventListener('change', changed);
  },

  resizeCanvas: function() {
    Quorvex.resizeAsked = false;
    var canvas = Quorvex.canvas;
    var size = Quorvex.drawingSize(Quorvex.shape.width, Quorvex.shape.height);
    // The game's cursor stays on the same spot of the game (or off it, when
    // the pointer has not come yet).
    if (Quorvex.cursor.x >= 0 && Quorvex.cursor.y >= 0) {
      Quorvex.cursor.x = Math.floor(Quorvex.cursor.x * size.width / canvas.width);
      Quorvex.cursor.y = Math.floor(Quorvex.cursor.y * size.height / canvas.height);
    }
    canvas.width = size.width;
    canvas.height = size.height;
    return size;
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
  LASTING_FILES: ['Scores.ini', 'Options.ini'],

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
    Quorvex.savedWhileLoading = false;
    return Quorvex.syncStore(true).then(function(error) {
      // A save made at once while the store was read is in the store, and
      // the copy just read may be older: read once more.
      if (!error && Quorvex.savedWhileLoading) return Quorvex.syncStore(true);
      return error;
    }).then(function(error) {
      // What cannot be read back must not be written over.
      if (error) Quorvex.storeUnusable(error);
      if (error) console.error('Quorvex: the kept files could not be read again: ' + error);
      try {
        Object.keys(before).forEach(function(kept) {
          if (FS.analyzePath(kept).exists) return;
          FS.writeFile(kept, before[kept].data);
          FS.utime(kept, before[kept].time, before[kept].time);
        });
      } catch (e) {
        console.error('Quorvex: the kept files could not be put back: ' + e);
      }
    });
  },

  // The save folder's store as a promise of its error (null when it went
  // well). A store that throws, or never calls back, is an error too: the
  // game must not wait for good, and the store is not used again, so what it
  // holds stays as it is. Before it is read, its records are looked at: one
  // the game never writes (a damaged one) is named and the store left alone.
  STORE_WAIT_MILLISECONDS: 5000,
  // Reads and writes of the store asked and not yet done.
  loadsRunning: 0,
  storesRunning: 0,
  // What made the store unusable, for the dialog of the next save.
  storeProblem: '',

  // One at a time, in the order asked: a read of the store while a save is
  // written would put its older copy over the file being saved.
  storeQueue: Promise.resolve(),

  syncStore: function(populate) {
    // Counted from the moment they are asked: a save waiting its turn has
    // its file in the folder's copy already.
    if (populate) ++Quorvex.loadsRunning;
    else ++Quorvex.storesRunning;
    var done = Quorvex.storeQueue.then(function() { return Quorvex.runStore(populate); });
    Quorvex.storeQueue = done;
    return done;
  },

  runStore: function(populate) {
    return new Promise(function(resolve) {
      var settled = false;
      function finish(error) {
        if (settled) return;
        settled = true;
        clearTimeout(timer);
        if (populate) --Quorvex.loadsRunning;
        else --Quorvex.storesRunning;
        if (Quorvex.refreshWanted) setTimeout(Quorvex.refreshCopy, 0);
        resolve(error || null);
      }
      function broken(error) {
        Quorvex.storeUnusable(error);
        finish(error);
      }
      function sync() {
        try {
          // A refusal it reports (a full store) may pass; the store is used again.
          IDBFS.syncfs(Quorvex.storeMount, populate, function(error) {
            finish(error && !(error instanceof Error) ? new Error(String(error)) : error);
          });
        } catch (e) {
          broken(e);
        }
      }
      var timer = setTimeout(function() {
        broken(new Error('the browser\'s store did not answer'));
      }, Quorvex.STORE_WAIT_MILLISECONDS);
      if (!populate) return sync();
      Quorvex.checkStore().then(function(problem) {
        if (settled) return;
        if (problem) broken(problem);
        else sync();
      });
    });
  },

  storeUnusable: function(error) {
    Quorvex.lastingStore = false;
    Quorvex.storeProblem = error.message || String(error);
  },

  // A promise of what is wrong with the store's records (an Error naming the
  // first one), or null.
  checkStore: function() {
    return new Promise(function(resolve) {
      function failed(error) {
        resolve(error instanceof Error ? error : new Error(String(error)));
      }
      try {
        IDBFS.getDB(Quorvex.storeMount.mountpoint, function(error, db) {
          if (error) return failed(error);
          try {
            var request = db.transaction([IDBFS.DB_STORE_NAME], 'readonly')
                .objectStore(IDBFS.DB_STORE_NAME).openCursor();
            request.onsuccess = function() {
              var cursor = request.result;
              if (!cursor) return resolve(null);
              var problem = Quorvex.recordProblem(cursor.key, cursor.value);
              if (problem) return resolve(new Error(problem));
              cursor.continue();
            };
            request.onerror = function(e) {
              e.preventDefault();
              failed(request.error || 'the store could not be read');
            };
          } catch (e) {
            failed(e);
          }
        });
      } catch (e) {
        failed(e);
      }
    });
  },

  // What keeps a record from being a file the page stores: its file, its
  // time (the store tells changed files by it) and its bytes. IDBFS would
  // throw on some inside its own callbacks, or put a folder or a file
  // outside the save folder in their place.
  recordProblem: function(key, value) {
    var prefix = Quorvex.SAVE_FOLDER + '/';
    if (typeof key !== 'string' || key.indexOf(prefix) !== 0) {
      return 'a record names ' + Quorvex.describeValue(key) + ', outside the game\'s folder';
    }
    var name = key.substring(prefix.length);
    if (!value || typeof value !== 'object') return name + ' holds no file';
    var time = value.timestamp;
    if (!(time instanceof Date) || !isFinite(time.getTime())) {
      return name + ' has the time ' + Quorvex.describeValue(time) + ', which is no time';
    }
    if (typeof value.mode !== 'number') return name + ' has no file mode';
    if (FS.isDir(value.mode)) return name + ' is a folder, where the game keeps only files';
    if (!FS.isFile(value.mode)) return name + ' is no plain file';
    if (!ArrayBuffer.isView(value.contents)) return name + ' holds no bytes';
    return null;
  },

  describeValue: function(value) {
    try {
      var text = value instanceof Date ? 'an invalid date' :
          typeof value === 'string' ? JSON.stringify(value) :
          value === undefined ? 'none' : typeof value === 'object' ? JSON.stringify(value) :
          String(value);
      return text.length > 40 ? text.substring(0, 40) + '...' : text;
    } catch (e) {
      return typeof value;
    }
  },

  // Writes the folder's copy of one file into the store at once, as IDBFS
  // keeps it, without waiting for the answer: for a page that is closing.
  // 1 when asked of the store, otherwise as saveLastingFiles.
  storeAtOnce: function(path) {
    Quorvex.saveError = '';
    if (!Quorvex.lastingStore) return Quorvex.noStore();
    try {
      var lookup = FS.lookupPath(path);
      var stat = FS.stat(lookup.path);
      var db = IDBFS.dbs[Quorvex.storeMount.mountpoint];
      if (!db) throw new Error('the store is not open');
      Quorvex.askToPersist();
      var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      transaction.objectStore(IDBFS.DB_STORE_NAME).put({
        timestamp: stat.mtime, mode: stat.mode,
        contents: MEMFS.getFileDataAsTypedArray(lookup.node)}, lookup.path);
      if (transaction.commit) transaction.commit();
      ++Quorvex.savesStoredAtOnce;
      Quorvex.tellOtherTabs();
      return 1;
    } catch (e) {
      return Quorvex.storeRefused(e);
    }
  },

  // The game's other tabs read the store again after each save of one: a tab
  // that is closed saves from its copy, which must hold what they saved.
  channel: null,
  refreshWanted: false,

  tellOtherTabs: function() {
    try {
      if (Quorvex.channel) Quorvex.channel.postMessage('stored');
    } catch (e) {
    }
  },

  // Not while the store is read or written: a save reads it again first.
  refreshCopy: function() {
    Quorvex.refreshWanted = false;
    if (Quorvex.ended || !Quorvex.lastingStore || !Quorvex.runtimeReady) return;
    if (Quorvex.loadsRunning > 0 || Quorvex.storesRunning > 0) {
      Quorvex.refreshWanted = true;
      return;
    }
    Quorvex.loadLastingFiles();
  },

  // Asked once, at the first save: without it the browser may clear the
  // store when space runs short.
  persistAsked: false,

  askToPersist: function() {
    if (Quorvex.persistAsked) return;
    Quorvex.persistAsked = true;
    try {
      if (navigator.storage && navigator.storage.persist) {
        navigator.storage.persist().then(function(granted) {
          console.log('Quorvex: lasting storage ' + (granted ? 'granted' : 'not granted'));
        }, function() {});
      }
    } catch (e) {
    }
  },

  // Why the last save failed, in the browser's words, for the game's dialog.
  saveError: '',
  // Saves the store has taken so far, and those written at once on a close,
  // for the page's tests.
  savesStored: 0,
  savesStoredAtOnce: 0,

  noStore: function() {
    Quorvex.saveError = Quorvex.storeProblem ?
        'the store this browser keeps for the game cannot be used: ' + Quorvex.storeProblem :
        'this browser keeps no files for the page';
    console.error('Quorvex: the totals could not be kept: ' + Quorvex.saveError);
    return -2;
  },

  storeRefused: function(error) {
    var full = error.name === 'QuotaExceededError';
    Quorvex.saveError = (full ? '' : 'the browser\'s store refused it: ') +
        (error.message || String(error));
    console.error('Quorvex: the totals could not be kept: ' + Quorvex.saveError);
    return full ? -1 : 0;
  },

  // 1 when stored, 0 when the store refused, -1 when it had no room, -2 when
  // there is no store (saveError says why).
  saveLastingFiles: function() {
    Quorvex.saveError = '';
    if (!Quorvex.lastingStore) return Promise.resolve(Quorvex.noStore());
    Quorvex.askToPersist();
    return Quorvex.syncStore(false).then(function(error) {
      if (!error) {
        ++Quorvex.savesStored;
        Quorvex.tellOtherTabs();
        return 1;
      }
      // Not used again: the store said why, and the dialog says it.
      if (!Quorvex.lastingStore) return Quorvex.noStore();
      return Quorvex.storeRefused(error);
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
    Quorvex.watchPixelRatio();
    document.addEventListener('pointerlockchange', Quorvex.onPointerLockChange);
    document.addEventListener('visibilitychange', Quorvex.onVisibilityChange);
    window.addEventListener('pagehide', Quorvex.onPageHide);
    window.addEventListener('beforeunload', Quorvex.saveAtOnce);
    document.addEventListener('fullscreenchange', Quorvex.fit);
    Quorvex.onVisibilityChange();

    // Without a lasting store the game plays and forgets.
    FS.mkdir(Quorvex.SAVE_FOLDER);
    if (!Quorvex.hasIndexedDb()) {
      console.error('Quorvex: no lasting store: this browser offers no IndexedDB');
      return;
    }
    // IDBFS without its syncfs: the fsync of every replace would store the
    // whole folder through it, with no bound on the wait (a record it cannot
    // read throws inside its own callback, and the game would wait for good).
    // The page stores the folder itself once the file is in place.
    var storeType = Object.assign({}, IDBFS, {syncfs: undefined});
    Quorvex.storeMount = FS.mount(storeType, {}, Quorvex.SAVE_FOLDER).mount;
    if (typeof BroadcastChannel !== 'undefined') {
      Quorvex.channel = new BroadcastChannel('quorvex-store');
      Quorvex.channel.onmessage = Quorvex.refreshCopy;
    }
    addRunDependency('quorvex-save');
    // A store that cannot be read (a damaged record) is said so and left as
    // it is: the game plays, and its saves say they were not kept.
    Quorvex.syncStore(true).then(function(error) {
      Quorvex.lastingStore = !error;
      if (error) Quorvex.storeUnusable(error);
      if (!error) {
        removeRunDependency('quorvex-save');
        return;
      }
      console.error('Quorvex: no lasting store: ' + error);
      Quorvex.showDialog('Error', 'The totals this browser keeps for the game cannot be read (' +
          (error.message || error) + '). They are left as they are, and the totals of this ' +
          'run will not be saved.').then(function() {
        removeRunDependency('quorvex-save');
      });
    });
  }
};

Module.preRun = Module.preRun || [];
Module.preRun.push(Quorvex.start);
Module.onRuntimeInitialized = function() {
  Quorvex.linkLastingFiles();
  Quorvex.runtimeReady = true;
};
