// The page around the game: checks for WebGL 2, downloads the game with a progress bar, starts it,
// and registers the service worker that keeps it for playing offline.
'use strict';

(function () {
  var loading = document.getElementById('loading');
  var progress = document.getElementById('progress');
  var loadingText = document.getElementById('loading-text');

  function showMessage(text) {
    loading.hidden = true;
    document.getElementById('message-text').textContent = text;
    document.getElementById('message').hidden = false;
    document.body.dataset.error = text;
  }

  var probe = document.createElement('canvas');
  if (!window.WebAssembly || !probe.getContext('webgl2')) {
    showMessage(
      'Yardmaster needs WebGL 2 and WebAssembly, which this browser does not offer or has turned off. ' +
        'A recent Chrome, Firefox, Safari or Edge has both; where one still says no, turn on its ' +
        'hardware acceleration (graphics) setting.'
    );
    return;
  }

  // The canvas follows the screen's pixel ratio, up to 2: past that a phone's GPU spends its fill
  // rate on more than twice the pixels for a picture that looks the same. The game (through SDL)
  // reads the ratio from here whenever the page is resized.
  var kMaxPixelRatio = 2;
  var ratio =
    Object.getOwnPropertyDescriptor(window, 'devicePixelRatio') ||
    Object.getOwnPropertyDescriptor(Window.prototype, 'devicePixelRatio');
  if (ratio && ratio.get && ratio.configurable) {
    Object.defineProperty(window, 'devicePixelRatio', {
      configurable: true,
      get: function () {
        return Math.min(ratio.get.call(window) || 1, kMaxPixelRatio);
      },
    });
  }

  // Works once the page is served from a secure origin (localhost, or HTTPS).
  if ('serviceWorker' in navigator) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (error) {
        console.warn('yardmaster: no offline copy (' + error + ')');
      });
    });
  }

  // Reads a file, telling `onBytes` of each piece as it arrives.
  function download(url, onBytes) {
    return fetch(url).then(function (response) {
      if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
      if (!response.body || !response.body.getReader) {
        return response.arrayBuffer().then(function (buffer) {
          onBytes(buffer.byteLength);
          return buffer;
        });
      }
      var reader = response.body.getReader();
      var pieces = [];
      var length = 0;
      function next() {
        return reader.read().then(function (piece) {
          if (piece.done) {
            var whole = new Uint8Array(length);
            var at = 0;
            pieces.forEach(function (p) {
              whole.set(p, at);
              at += p.length;
            });
            return whole.buffer;
          }
          pieces.push(piece.value);
          length += piece.value.length;
          onBytes(piece.value.length);
          return next();
        });
      }
      return next();
    });
  }

  function start(build) {
    var total = build.files.reduce(function (sum, file) {
      return sum + file.size;
    }, 0);
    var received = 0;
    function onBytes(count) {
      received += count;
      var share = total > 0 ? Math.min(received / total, 1) : 0;
      progress.style.width = (share * 100).toFixed(1) + '%';
      loadingText.textContent = 'Loading… ' + Math.round(share * 100) + '%';
    }
    return Promise.all([download('yardmaster.wasm', onBytes), download('yardmaster.data', onBytes)]).then(function (files) {
      loadingText.textContent = 'Starting…';
      var shown = false;
      window.Module = {
        canvas: document.getElementById('canvas'),
        wasmBinary: files[0],
        getPreloadedPackage: function () {
          return files[1];
        },
        // Every change of what the game shows; the first one comes with its first frame.
        onStatus: function () {
          if (shown) return;
          shown = true;
          loading.hidden = true;
          document.body.dataset.firstFrameMs = String(Math.round(performance.now()));
        },
        onAbort: function (what) {
          showMessage('The game stopped unexpectedly (' + what + '). Reloading the page starts it again.');
        },
      };
      var script = document.createElement('script');
      script.src = 'yardmaster.js';
      script.onerror = function () {
        showMessage('The game could not be loaded. Check the connection and reload the page.');
      };
      document.body.appendChild(script);
    });
  }

  fetch('build.json')
    .then(function (response) {
      if (!response.ok) throw new Error('build.json: ' + response.status);
      return response.json();
    })
    .then(start)
    .catch(function (error) {
      showMessage('The game could not be loaded (' + error.message + '). Check the connection and reload the page.');
    });
})();
