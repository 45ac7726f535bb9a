// Replays in the page. index.html#replay=FILE shows the run of the replay FILE
// (a file of this site, named relative to the page) in the canvas;
// #verify-replay=FILE plays it without drawing, as fast as it goes, and says
// whether it plays as recorded. A replay file dropped on the page is shown
// too. The page only fetches the file: the game reads and checks it, and
// plays it in a scratch copy of its files, so the kept totals stay as they are.
'use strict';

var QuorvexReplayLink = {
  // A frame is a line of a few words: this is many hours of play.
  MAX_BYTES: 64 * 1024 * 1024,
  // Where the page puts the replay for the game to read.
  FOLDER: '/replays',
  // A dropped file waits in the tab's session storage for the reload that
  // plays it (the running game cannot be started again in place), and stays
  // there, so reloading shows it again.
  DROPPED_KEY: 'quorvex-dropped-replay',
  DROPPED_HASH: '#dropped-replay',

  // null when the address names no replay; else {verify, name} with the
  // file's url or, for a dropped one, {dropped}; or with {error}.
  parse: function(hash, base) {
    if (hash === QuorvexReplayLink.DROPPED_HASH) return {verify: false, dropped: true};
    var match = /^#(replay|verify-replay)=(.*)$/.exec(hash || '');
    if (!match) return null;
    var link = {verify: match[1] === 'verify-replay', name: match[2]};
    try {
      link.name = decodeURIComponent(match[2]);
    } catch (e) {
      link.error = 'the link is damaged: its file name is not URL-encoded text.';
      return link;
    }
    if (link.name === '') {
      link.error = 'the link names no file.';
      return link;
    }
    var url;
    try {
      url = new URL(link.name, base);
    } catch (e) {
      link.error = 'the link is damaged: its file name is no address.';
      return link;
    }
    if (url.origin !== new URL(base).origin) {
      link.error = 'it is not on this site: only replays beside the game are played.';
      return link;
    }
    link.url = url.href;
    return link;
  },

  // The name the game reads the replay under: the file's own, made safe.
  pathFor: function(name) {
    var base = name.replace(/[?#].*$/, '').replace(/^.*\//, '');
    return QuorvexReplayLink.FOLDER + '/' + (base.replace(/[^A-Za-z0-9._-]/g, '_') || 'replay');
  },

  // Resolves to the file's bytes, or rejects with why not.
  fetchReplay: function(url) {
    var tooLong = 'it is longer than ' + (QuorvexReplayLink.MAX_BYTES >> 20) + ' MB.';
    return fetch(url, {credentials: 'same-origin', cache: 'no-cache'}).then(function(response) {
      // A redirect may lead anywhere: only this site's files are played.
      if (response.url && new URL(response.url).origin !== location.origin) {
        throw new Error('it is not on this site: only replays beside the game are played.');
      }
      if (!response.ok) {
        throw new Error('it could not be downloaded (HTTP ' + response.status +
                        (response.statusText ? ' ' + response.statusText : '') + ').');
      }
      var length = Number(response.headers.get('Content-Length'));
      if (length > QuorvexReplayLink.MAX_BYTES) throw new Error(tooLong);
      return response.arrayBuffer();
    }, function(error) {
      throw new Error('it could not be downloaded (' + error.message + ').');
    }).then(function(buffer) {
      if (buffer.byteLength > QuorvexReplayLink.MAX_BYTES) throw new Error(tooLong);
      return new Uint8Array(buffer);
    });
  },

  // Bytes kept as a string of char codes 0-255: session storage holds text.
  toText: function(bytes) {
    var parts = [];
    for (var i = 0; i < bytes.length; i += 8192) {
      parts.push(String.fromCharCode.apply(null, bytes.subarray(i, i + 8192)));
    }
    return parts.join('');
  },

  fromText: function(text) {
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xff;
    return bytes;
  },

  droppedReplay: function() {
    var kept = null;
    try {
      kept = JSON.parse(sessionStorage.getItem(QuorvexReplayLink.DROPPED_KEY));
    } catch (e) {
    }
    if (!kept || typeof kept.name !== 'string' || typeof kept.data !== 'string') {
      return Promise.reject(new Error('this tab no longer holds the file dropped on it: ' +
                                      'drop it again.'));
    }
    return Promise.resolve({name: kept.name, bytes: QuorvexReplayLink.fromText(kept.data)});
  },

  // The page's dialog: the game's own while it runs, else the one before it.
  showDialog: function(caption, text) {
    if (typeof Quorvex !== 'undefined' && Quorvex.canvas) return Quorvex.showDialog(caption, text);
    return QuorvexLevelLink.showDialog(caption, text);
  },

  // When the address names a replay, starts the game through `load` on it
  // (or, when it cannot be had, after a dialog that says why, as usual) and
  // returns true; else returns false and does nothing.
  startGame: function(module, load) {
    // Another replay or level link pasted into the same tab changes only the
    // hash: the game starts again on it.
    window.addEventListener('hashchange', function() {
      if (QuorvexReplayLink.parse(location.hash, location.href) ||
          QuorvexLevelLink.decode(location.hash)) {
        location.reload();
      }
    });
    var link = QuorvexReplayLink.parse(location.hash, location.href);
    if (!link) return false;
    if (link.verify) QuorvexReplayLink.newGameWithoutReplay();
    var file = link.error ? Promise.reject(new Error(link.error)) :
        link.dropped ? QuorvexReplayLink.droppedReplay() :
        QuorvexReplayLink.fetchReplay(link.url).then(function(bytes) {
          return {name: link.name, bytes: bytes};
        });
    file.then(function(replay) {
      var path = QuorvexReplayLink.pathFor(replay.name);
      module.arguments = [link.verify ? '--verify-replay' : '--replay', path];
      module.replayDrawingSize = !link.verify;
      module.preRun = module.preRun || [];
      module.preRun.push(function() {
        FS.mkdirTree(QuorvexReplayLink.FOLDER);
        FS.writeFile(path, replay.bytes);
      });
    }, function(error) {
      return QuorvexReplayLink.showDialog(
          'Replay', 'This replay cannot be played:\n' +
          (link.dropped ? 'the dropped file' : link.name).slice(0, 200) + ': ' + error.message +
          '\nThe game starts as usual.');
    }).then(load);
    return true;
  },

  // A verification ends the game in the page: its "New game" plays the game
  // as usual rather than verifying again.
  newGameWithoutReplay: function() {
    document.addEventListener('click', function(e) {
      if (e.target.id !== 'new-game') return;
      e.stopPropagation();
      location.href = location.pathname + location.search;
    }, true);
  },

  // A replay file dropped anywhere on the page is shown (after a reload).
  watchDrops: function() {
    var carriesFiles = function(e) {
      return e.dataTransfer && Array.prototype.indexOf.call(e.dataTransfer.types, 'Files') >= 0;
    };
    document.addEventListener('dragover', function(e) {
      if (!carriesFiles(e)) return;
      e.preventDefault();
      e.dataTransfer.dropEffect = 'copy';
    });
    document.addEventListener('drop', function(e) {
      if (!carriesFiles(e)) return;
      e.preventDefault();
      var file = e.dataTransfer.files[0];
      if (!file) return;
      var refuse = function(why) {
        QuorvexReplayLink.showDialog('Replay', 'This replay cannot be played:\n' +
                                     file.name.slice(0, 200) + ': ' + why);
      };
      if (file.size > QuorvexReplayLink.MAX_BYTES) {
        refuse('it is longer than ' + (QuorvexReplayLink.MAX_BYTES >> 20) + ' MB.');
        return;
      }
      file.arrayBuffer().then(function(buffer) {
        var kept = JSON.stringify(
            {name: file.name, data: QuorvexReplayLink.toText(new Uint8Array(buffer))});
        try {
          sessionStorage.setItem(QuorvexReplayLink.DROPPED_KEY, kept);
        } catch (error) {
          refuse('the browser cannot hold it for the page (' + error.message + ').');
          return;
        }
        history.replaceState(null, '', QuorvexReplayLink.DROPPED_HASH);
        location.reload();
      }, function(error) {
        refuse('it could not be read (' + error.message + ').');
      });
    });
  }
};
