// The game's side of the page (linked into orbrail.js before the game's own
// code): the player's files kept in the browser, and the screen put on the
// canvas. index.html holds the page itself.
//
// The game works in /orbrail/home and reads its data from /orbrail/gfx, snd,
// themes and levels, as from the directories beside its working directory
// on a desktop. home and levels (the player's configuration, fastest times,
// progress, My Levels and the levels the editor writes) live in the
// browser's IndexedDB: loaded before the game starts, and written back after
// every change. A write-back is one IndexedDB transaction holding the files
// as they stood between two frames, so a page closed or reloaded while it
// runs keeps the files as they were before it; and the game itself saves
// into a temporary file that it renames over the old one.

var ORBRAIL_SAVED = ['/orbrail/home', '/orbrail/levels'];
var ORBRAIL_SHIPPED_LEVELS = '/orbrail/shipped/levels';

//
// One tab plays at a time: a write-back stores the files as this page has
// them, so a second tab would write over what the first saved. A page opened
// while another plays waits, and starts (reading what the other saved) once
// that one is closed.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  ORBRAIL_SAVED.forEach(function (dir) {
    FS.mkdirTree(dir);
    FS.mount(IDBFS, {}, dir);
  });
  addRunDependency('orbrail-saved-files');
  orbrailOnlyTab(function () {
    FS.syncfs(true, function (error) {
      // Without IndexedDB (some private windows) the game still plays; its
      // files last as long as the page.
      if (error) console.warn('Orbrail: the saved files could not be read: ' + error);
      removeRunDependency('orbrail-saved-files');
    });
  });
});

// Calls `start` once this page is the only one of the game's playing in
// this browser, and keeps the others waiting while the page is open.
function orbrailOnlyTab(start) {
  var locks = typeof navigator === 'object' && navigator.locks;
  if (!locks || !locks.request) {
    start();
    return;
  }
  var waiting = setTimeout(function () {
    if (Module['onWaitingForOtherTab']) Module['onWaitingForOtherTab']();
  }, 200);
  locks.request('orbrail-player-files', function () {
    clearTimeout(waiting);
    start();
    // Held until the page goes.
    return new Promise(function () {});
  }).catch(function (error) {
    clearTimeout(waiting);
    console.warn('Orbrail: ' + error);
    start();
  });
}

// Saving: every file the game closes after writing, renames or removes under
// the saved directories asks for a write-back, made once the frame is over.
// One runs at a time; changes made meanwhile go in the next.
var orbrailWriteBack = { running: false, wanted: false };

function orbrailSaved(path) {
  path = String(path);
  return ORBRAIL_SAVED.some(function (dir) { return path === dir || path.indexOf(dir + '/') === 0; });
}

function orbrailWriteBackSoon() {
  if (orbrailWriteBack.running) {
    orbrailWriteBack.wanted = true;
    return;
  }
  orbrailWriteBack.running = true;
  setTimeout(function () {
    FS.syncfs(false, function (error) {
      if (error) console.warn('Orbrail: the files could not be saved in the browser: ' + error);
      orbrailWriteBack.running = false;
      if (orbrailWriteBack.wanted) {
        orbrailWriteBack.wanted = false;
        orbrailWriteBackSoon();
      }
    });
  }, 0);
}

// True while files are being written back (the tests wait for it).
Module['orbrailSaving'] = function () {
  return orbrailWriteBack.running || orbrailWriteBack.wanted;
};

function orbrailWatchSaves() {
  var close = FS.close, rename = FS.rename, unlink = FS.unlink, rmdir = FS.rmdir;
  var O_ACCMODE = 3;
  FS.close = function (stream) {
    var wrote = stream && (stream.flags & O_ACCMODE) !== 0 && orbrailSaved(stream.path);
    var result = close.apply(this, arguments);
    if (wrote) orbrailWriteBackSoon();
    return result;
  };
  FS.rename = function (from, to) {
    var result = rename.apply(this, arguments);
    if (orbrailSaved(FS.lookupPath(to).path)) orbrailWriteBackSoon();
    return result;
  };
  FS.unlink = function (path) {
    var result = unlink.apply(this, arguments);
    orbrailWriteBackSoon();
    return result;
  };
  FS.rmdir = function (path) {
    var result = rmdir.apply(this, arguments);
    orbrailWriteBackSoon();
    return result;
  };
}

// Before the game starts: the shipped levels go into the player's levels
// directory (a shipped level the editor changed comes back as shipped, as in
// a desktop install), and the game starts in its home.
Module['onRuntimeInitialized'] = function () {
  FS.readdir(ORBRAIL_SHIPPED_LEVELS).forEach(function (name) {
    if (name === '.' || name === '..') return;
    var from = ORBRAIL_SHIPPED_LEVELS + '/' + name;
    if (!FS.isFile(FS.stat(from).mode)) return;
    FS.writeFile('/orbrail/levels/' + name, FS.readFile(from));
  });
  FS.chdir('/orbrail/home');
  orbrailWatchSaves();
  orbrailWriteBackSoon();
};

// The screen, as 8-bit RGBA in the game's memory, onto the canvas, whose
// size the page chooses (index.html: Module.fitCanvas).
var orbrailPicture = null;
Module['orbrailShow'] = function (pixels, width, height) {
  var canvas = Module['canvas'];
  if (!canvas) return;
  if (!orbrailPicture || orbrailPicture.width !== width || orbrailPicture.height !== height) {
    canvas.width = width;
    canvas.height = height;
    orbrailPicture = canvas.getContext('2d').createImageData(width, height);
    if (Module['fitCanvas']) Module['fitCanvas']();
  }
  orbrailPicture.data.set(HEAPU8.subarray(pixels, pixels + width * height * 4));
  canvas.getContext('2d').putImageData(orbrailPicture, 0, 0);
  if (Module['onPicture']) Module['onPicture']();
};

// Sound: the game's mixer fills chunks (src/app/WebPage.cpp), which play one
// after the other on the page's audio. Browsers let a page play sound only
// after the player pressed a key or clicked: until then the queue is shut
// (orbrailSoundAhead answers -1) and the game plays silently.
var orbrailSound = { context: null, next: 0 };
Module['soundChunks'] = 0;
Module['loudSoundChunks'] = 0;

function orbrailStartSound() {
  if (orbrailSound.context) {
    if (orbrailSound.context.state === 'suspended') orbrailSound.context.resume();
    return;
  }
  var AudioContext = window.AudioContext || window.webkitAudioContext;
  if (!AudioContext) return;
  try {
    orbrailSound.context = new AudioContext();
    orbrailSound.context.resume();
  } catch (error) {
    console.warn('Orbrail: no sound in this browser: ' + error);
  }
}

if (typeof window === 'object') {
  ['keydown', 'mousedown', 'touchstart', 'pointerdown'].forEach(function (type) {
    window.addEventListener(type, orbrailStartSound, true);
  });
}

// Seconds of sound queued ahead; -1 while the page may not play sound.
Module['orbrailSoundAhead'] = function () {
  var context = orbrailSound.context;
  if (!context || context.state !== 'running') return -1;
  return Math.max(0, orbrailSound.next - context.currentTime);
};

// Queues a chunk of signed 16-bit samples, the channels interleaved.
Module['orbrailQueueSound'] = function (pointer, samples, channels, rate) {
  var context = orbrailSound.context;
  var buffer = context.createBuffer(channels, samples, rate);
  var pcm = HEAP16.subarray(pointer >> 1, (pointer >> 1) + samples * channels);
  var loud = false;
  for (var c = 0; c < channels; c++) {
    var out = buffer.getChannelData(c);
    for (var i = 0; i < samples; i++) {
      var v = pcm[i * channels + c];
      if (v !== 0) loud = true;
      out[i] = v / 32768;
    }
  }
  var source = context.createBufferSource();
  source.buffer = buffer;
  source.connect(context.destination);
  // A queue that ran dry starts again a little ahead of now.
  var start = Math.max(orbrailSound.next, context.currentTime + 0.02);
  source.start(start);
  orbrailSound.next = start + samples / rate;
  Module['soundChunks']++;
  if (loud) Module['loudSoundChunks']++;
};
