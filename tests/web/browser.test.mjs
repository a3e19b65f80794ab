// The browser build on an emulated phone (about 390x844 points at a pixel ratio of 3, touch):
// opened from a local server, Level 1 played by touch taps where its sidings show, the level won
// and Level 2 shown; after a reload the profile still holds Level 2; with the network cut, a
// reload still starts the game from the service worker's cache.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { after, before, it } from 'node:test';

import { chromium } from 'playwright-core';
import { PNG } from 'pngjs';

import { chromiumArgs, findChromium, serveSite, webBuild } from './support.mjs';

const kWidth = 390;
const kHeight = 844;
// SwiftShader draws on the CPU: a frame takes a while, and the game's clock caps each at 0.1 s.
const kPatience = 120000;
const shots = path.join(webBuild, 'test-screenshots');

let server;
let browser;
let context;
let page;

before(async () => {
  server = await serveSite();
  // Chromium's sandbox cannot start as root (CI's user); Playwright then turns it off itself.
  browser = await chromium.launch({
    executablePath: findChromium(),
    args: chromiumArgs,
    chromiumSandbox: process.getuid() !== 0,
  });
  context = await browser.newContext({
    viewport: { width: kWidth, height: kHeight },
    deviceScaleFactor: 3,
    isMobile: true,
    hasTouch: true,
  });
  page = await context.newPage();
  page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  // Every status the game shows, in order, for the checks of what happened in between.
  await page.addInitScript(() => {
    // The phone's vibrator, counted.
    window.ymPulses = 0;
    navigator.vibrate = () => {
      window.ymPulses += 1;
      return true;
    };
    window.ymStatuses = [];
    new MutationObserver(() => window.ymStatuses.push(JSON.parse(document.body.dataset.game))).observe(document, {
      subtree: true,
      attributeFilter: ['data-game'],
    });
  });
  mkdirSync(shots, { recursive: true });
});

after(async () => {
  await browser?.close();
  server?.stop();
});

function status() {
  return page.evaluate(() => (document.body.dataset.game ? JSON.parse(document.body.dataset.game) : null));
}

// Waits until the game's status passes `test` (a function of the status, run in the page).
async function waitForStatus(test, what) {
  try {
    await page.waitForFunction(
      (source) => {
        const text = document.body.dataset.game;
        return text && new Function('status', `return (${source})(status)`)(JSON.parse(text));
      },
      test.toString(),
      { timeout: kPatience, polling: 50 }
    );
  } catch (error) {
    throw new Error(`${what}: still ${JSON.stringify(await status())} (${error.message})`);
  }
  return status();
}

// A finger's tap where a siding shows: the status gives its place as fractions of the canvas.
async function tapSiding(id) {
  const current = await status();
  const [x, y] = current.sidings[id];
  const box = await page.locator('#canvas').boundingBox();
  await page.touchscreen.tap(box.x + x * box.width, box.y + y * box.height);
}

async function move(from, to) {
  await waitForStatus((s) => s.idle && s.game === 'play', `before ${from} to ${to}`);
  await tapSiding(from);
  await tapSiding(to);
  // The move under way: the yard moves, or the level is already over.
  await waitForStatus((s) => !s.idle || s.game !== 'play', `${from} to ${to} moved nothing`);
}

function pixel(png, x, y) {
  const i = (png.width * Math.round(y) + Math.round(x)) * 4;
  return [png.data[i], png.data[i + 1], png.data[i + 2]];
}

function near(rgb, target, tolerance) {
  return Math.hypot(rgb[0] - target[0], rgb[1] - target[1], rgb[2] - target[2]) <= tolerance;
}

it('opens at Level 1 and shows its first frame', async () => {
  await page.goto(server.url);
  const first = await waitForStatus((s) => s.scene === 'Level_1', 'the first level');
  assert.equal(first.level, 1);
  assert.deepEqual(Object.keys(first.sidings).sort(), ['A', 'B', 'C']);
  const measures = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    return {
      firstFrameMs: Number(document.body.dataset.firstFrameMs),
      width: canvas.width,
      height: canvas.height,
      loadingHidden: document.getElementById('loading').hidden,
      progress: document.getElementById('progress').style.width,
    };
  });
  console.log(`first frame ${measures.firstFrameMs} ms after opening; canvas ${measures.width}x${measures.height}`);
  assert.ok(measures.loadingHidden, 'the progress bar goes with the first frame');
  assert.equal(parseFloat(measures.progress), 100, 'the progress bar counted every byte');
  // The screen's pixel ratio of 3, capped at 2 for the fill rate.
  assert.deepEqual([measures.width, measures.height], [kWidth * 2, kHeight * 2]);
});

it('shows the yard: grass round it, the railcars on it', async () => {
  await waitForStatus((s) => s.idle, 'a still yard');
  const png = PNG.sync.read(await page.screenshot({ path: path.join(shots, 'level-1.png') }));
  // The README's picture: the phone's screen as it shows, one pixel a point.
  await page.screenshot({ path: path.join(shots, 'phone.png'), scale: 'css' });
  assert.equal(png.width, kWidth * 3);
  const grass = pixel(png, png.width * 0.05, png.height * 0.7);
  assert.ok(grass[1] > grass[0] + 30 && grass[1] > grass[2] + 30, `grass green at the side, not ${grass}`);
  // Level 1 holds red and blue railcars: both colours show where the sidings are.
  const { sidings } = await status();
  const seen = { red: false, blue: false };
  for (const [x, y] of Object.values(sidings)) {
    for (let dy = -0.12; dy <= 0.12; dy += 0.005) {
      const rgb = pixel(png, x * png.width, (y + dy) * png.height);
      seen.red ||= near(rgb, [220, 30, 30], 70);
      seen.blue ||= near(rgb, [30, 90, 220], 70);
    }
  }
  assert.deepEqual(seen, { red: true, blue: true });
});

it('plays Level 1 by touch, wins it and shows Level 2', async () => {
  // As the tutorial's arrow shows: the red railcar of A to B, then the blue one to C.
  await move('A', 'B');
  await move('A', 'C');
  const next = await waitForStatus((s) => s.scene === 'Level_2' && s.idle, 'Level 2 after the win');
  assert.equal(next.level, 2);
  const history = await page.evaluate(() => window.ymStatuses);
  assert.ok(
    history.some((s) => s.scene === 'Level_1' && s.game === 'win'),
    'Level 1 was won before Level 2 came'
  );
  // The profile reaches the browser's storage.
  await page.waitForFunction(() => Number(document.body.dataset.saves) > 0 && !ymPage.saving, null, {
    timeout: kPatience,
  });
  await page.screenshot({ path: path.join(shots, 'level-2.png') });
  // Each selection and send gave a pulse, and the first touch let the sound start.
  assert.ok((await page.evaluate(() => window.ymPulses)) >= 2, 'the taps vibrated');
  assert.equal(await page.evaluate(() => Module.SDL2.audioContext.state), 'running');
});

it('stays in the game on the back gesture', async () => {
  const opened = await page.evaluate(() => performance.timeOrigin);
  const address = page.url();
  await page.evaluate(
    () =>
      new Promise((done) => {
        addEventListener('popstate', () => setTimeout(done, 0), { once: true });
        history.back();
      })
  );
  // The game's entry is back on top, ready for the next back.
  assert.deepEqual(await page.evaluate(() => history.state), { yardmaster: true });
  assert.equal(page.url(), address);
  assert.equal(await page.evaluate(() => performance.timeOrigin), opened, 'the page was left or reloaded');
  assert.equal((await status()).scene, 'Level_2');
});

it('saves when the page is hidden, and goes on when it shows again', async () => {
  const saves = await page.evaluate(() => Number(document.body.dataset.saves));
  const setVisibility = (state) =>
    page.evaluate((value) => {
      Object.defineProperty(document, 'visibilityState', { value, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, state);
  await setVisibility('hidden');
  await page.waitForFunction((before) => Number(document.body.dataset.saves) > before && !ymPage.saving, saves, {
    timeout: kPatience,
  });
  await setVisibility('visible');
  // The game takes a move again: Level 2's tutorial begins with B to C.
  await move('B', 'C');
});

it('keeps the profile over a reload', async () => {
  await page.reload();
  const reloaded = await waitForStatus((s) => s.scene.startsWith('Level_'), 'a level after the reload');
  assert.deepEqual([reloaded.scene, reloaded.level], ['Level_2', 2]);
});

it('starts from the cache with no network', async () => {
  // The worker has taken the page over and kept this build's files.
  await page.evaluate(() => navigator.serviceWorker.ready);
  assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'a service worker serves the page');
  await context.setOffline(true);
  try {
    await page.reload();
    const offline = await waitForStatus((s) => s.scene.startsWith('Level_'), 'a level offline');
    assert.equal(offline.scene, 'Level_2');
  } finally {
    await context.setOffline(false);
  }
});

it('says so where WebGL 2 is missing', async () => {
  const bare = await context.newPage();
  await bare.addInitScript(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
    };
  });
  try {
    await bare.goto(server.url);
    await bare.waitForFunction(() => document.body.dataset.error, null, { timeout: kPatience });
    assert.match(await bare.locator('#message-text').textContent(), /needs WebGL 2/);
    assert.ok(await bare.locator('#message').isVisible());
    assert.equal(await bare.evaluate(() => document.body.dataset.game), undefined, 'no game started');
  } finally {
    await bare.close();
  }
});
