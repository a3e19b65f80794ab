// The browser build's page side of BrowserPage.cpp, run inside the game's module before it
// starts (linked as --pre-js).

// The data folder that SDL hands out in the browser: the profile, the settings and the analytics
// lines. The page's file system is memory; IndexedDB keeps the folder between visits.
var ymDataFolder = '/libsdl';

Module.preRun = [].concat(Module.preRun || [], function () {
  FS.mkdir(ymDataFolder);
  FS.mount(IDBFS, {}, ymDataFolder);
  // The game reads its profile first thing: it starts once the stored folder is read back.
  addRunDependency('ym-data-folder');
  FS.syncfs(true, function (error) {
    if (error) console.warn('yardmaster: no stored data to read back (' + error + '); progress lasts this visit');
    removeRunDependency('ym-data-folder');
  });
});

var ymPage = {
  saving: false,
  saveAgain: false,
  saves: 0,

  // Writes the folder to IndexedDB. One write at a time; a flush during one writes once more after
  // it, so that the last flush always reaches the storage.
  saveDataFolder: function () {
    if (ymPage.saving) {
      ymPage.saveAgain = true;
      return;
    }
    ymPage.saving = true;
    FS.syncfs(false, function done(error) {
      if (error) console.warn('yardmaster: the progress could not be stored (' + error + ')');
      if (ymPage.saveAgain) {
        ymPage.saveAgain = false;
        FS.syncfs(false, done);
        return;
      }
      ymPage.saving = false;
      // Written: the page (and its tests) may now reload without losing anything.
      ymPage.saves += 1;
      document.body.dataset.saves = String(ymPage.saves);
    });
  },

  vibrate: function (milliseconds) {
    if (typeof navigator.vibrate === 'function') navigator.vibrate(milliseconds);
  },

  showStatus: function (json) {
    document.body.dataset.game = json;
    if (typeof Module.onStatus === 'function') Module.onStatus(json);
  },

  // The page's lifecycle, told to the game as a phone's app events; the back gesture as the back key.
  watchLifecycle: function () {
    document.addEventListener('visibilitychange', function () {
      Module._ym_page_visibility(document.visibilityState === 'hidden' ? 1 : 0);
    });
    // Closed, or kept aside for going back to (it may never come back): the last moment to save.
    window.addEventListener('pagehide', function () {
      Module._ym_page_closing();
    });
    // The back gesture goes back in the page's history: an entry of the game's own stands on top,
    // taken off by each back (which the game gets as its back key) and put back at once. Browsers
    // skip entries that a page adds before anyone has touched it, so the first one waits for a touch.
    var armed = false;
    function arm() {
      if (armed) return;
      armed = true;
      history.pushState({ yardmaster: true }, '');
    }
    window.addEventListener('pointerdown', arm, true);
    window.addEventListener('popstate', function () {
      if (!armed) return;
      armed = false;
      Module._ym_page_back();
      arm();
    });
  },
};
