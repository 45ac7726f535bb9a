// Levels as links: a page address ending in #level=<the level file's text in
// base64url> carries a whole level. The game's page plays it first; the
// editor's page opens it. Both ask the level checker (quorvex-levels.js, the
// levelcheck tool's own checks) before they trust one.
'use strict';

var QuorvexLevelLink = {
  // Far more than 255 bricks take; a longer link is refused unread.
  MAX_TEXT: 65536,
  // Where the game's page puts a shared level for the game to read.
  PATH: '/levels/Shared_level.lvl',
  NAME: 'the shared level',

  encode: function(text) {
    var bytes = new TextEncoder().encode(text);
    var binary = '';
    for (var i = 0; i < bytes.length; ++i) binary += String.fromCharCode(bytes[i]);
    return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  },

  // null when the address carries no level; else {text} or {error}.
  decode: function(hash) {
    var match = /^#level=(.*)$/.exec(hash || '');
    if (!match) return null;
    var coded = match[1];
    if (coded.length > QuorvexLevelLink.MAX_TEXT * 4 / 3 + 4) {
      return {error: 'the link is too long to hold a level.'};
    }
    if (!/^[A-Za-z0-9_-]*$/.test(coded) || coded.length % 4 === 1) {
      return {error: 'the link is damaged: its level is not base64url text.'};
    }
    var binary;
    try {
      binary = atob(coded.replace(/-/g, '+').replace(/_/g, '/'));
    } catch (e) {
      return {error: 'the link is damaged: its level is not base64url text.'};
    }
    var bytes = new Uint8Array(binary.length);
    for (var i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    var text;
    try {
      text = new TextDecoder('utf-8', {fatal: true}).decode(bytes);
    } catch (e) {
      return {error: 'the link is damaged: its level is not text.'};
    }
    // A level file is numbers and white space; anything the game's reader
    // and the checker could see differently (a NUL) is refused.
    if (/[\u0000-\u0008\u000b\u000c\u000e-\u001f\u007f]/.test(text)) {
      return {error: 'the link is damaged: its level holds control characters.'};
    }
    return {text: text};
  },

  checker: null,

  // Resolves to the checker's verdict on a level's text (see
  // checkLevelForPage), or rejects when the checker cannot be loaded.
  check: function(text, name) {
    if (!QuorvexLevelLink.checker) QuorvexLevelLink.checker = QuorvexLevels();
    return QuorvexLevelLink.checker.then(function(checker) {
      var json = checker.ccall('checkLevelForPage', 'string', ['string', 'string'],
                               [text, name || QuorvexLevelLink.NAME]);
      return JSON.parse(json);
    });
  },

  // The first few of the checker's lines, for a dialog.
  describe: function(verdict) {
    var lines = verdict.problems.slice(0, 6).map(function(p) { return p.line; });
    if (verdict.problems.length > 6) {
      lines.push('… and ' + (verdict.problems.length - 6) + ' more problems');
    }
    return lines.join('\n');
  },

  // The page's dialog, before the game runs (the game's own is in pre.js).
  showDialog: function(caption, text) {
    var dialog = document.getElementById('dialog');
    document.getElementById('dialog-caption').textContent = caption;
    document.getElementById('dialog-text').textContent = text;
    var ok = document.getElementById('dialog-ok');
    dialog.hidden = false;
    ok.focus();
    return new Promise(function(resolve) {
      function close(e) {
        if (e.type === 'keydown' && e.key !== 'Enter' && e.key !== 'Escape' && e.key !== ' ') {
          return;
        }
        e.preventDefault();
        ok.removeEventListener('click', close);
        document.removeEventListener('keydown', close);
        dialog.hidden = true;
        resolve();
      }
      ok.addEventListener('click', close);
      document.addEventListener('keydown', close);
    });
  },

  // Starts the game through `load`: with the address's level first when it
  // is sound, else after a dialog that says why not, with the game's own levels.
  startGame: function(module, load) {
    // Another link pasted into the same tab changes only the hash: the game
    // starts again on it.
    window.addEventListener('hashchange', function() {
      if (QuorvexLevelLink.decode(location.hash)) location.reload();
    });
    var link = QuorvexLevelLink.decode(location.hash);
    if (!link) {
      load();
      return;
    }
    var refuse = function(why) {
      return QuorvexLevelLink.showDialog(
          'Shared level',
          'The level in this link cannot be played: ' + why +
          '\nThe game\'s own levels are played instead.');
    };
    var verdict = link.error ? refuse(link.error) : new Promise(function(resolve, reject) {
      var script = document.createElement('script');
      script.src = 'quorvex-levels.js';
      script.onload = resolve;
      script.onerror = function() { reject(new Error('quorvex-levels.js did not load')); };
      document.body.appendChild(script);
    }).then(function() {
      return QuorvexLevelLink.check(link.text);
    }).then(function(verdict) {
      if (verdict.problems.length > 0) {
        return refuse('the level checker says:\n' + QuorvexLevelLink.describe(verdict));
      }
      module.arguments = ['--level', QuorvexLevelLink.PATH];
      module.preRun = module.preRun || [];
      module.preRun.push(function() {
        FS.mkdirTree(QuorvexLevelLink.PATH.replace(/\/[^/]*$/, ''));
        FS.writeFile(QuorvexLevelLink.PATH, link.text);
      });
    }, function(error) {
      return refuse('the level checker could not be loaded (' + error.message + ').');
    });
    verdict.then(load);
  }
};
