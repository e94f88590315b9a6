// The web build on an emulated phone: what a player does with fingers, the back gesture, the
// page being hidden or turned, and playing offline once the game has been visited.
'use strict';

const assert = require('node:assert/strict');
const zlib = require('node:zlib');
const { after, before, test } = require('node:test');
const { devices } = require('playwright-core');

const {
  LOAD_TIMEOUT_MS,
  MATCH_TIMEOUT_MS,
  Fingers,
  callGame,
  finishTutorialByTouch,
  framesLater,
  gameState,
  launchBrowser,
  newPhone,
  agreedEarlier,
  openPage,
  runScript,
  saveShot,
  storedFiles,
  storedText,
  tapWidget,
  waitFor,
  waitForScene,
  waitForWidget,
  widgetCenter,
} = require('./support/phone');
const { readScreen, saturation } = require('./support/screen');
const { TEST_PAGE, serveFolder } = require('./support/static_server');

// Level 2's chase with the connectivity gate open, as most visits draw it.
const LEVEL_2 = '?level=2&connectivity-check=never';
// The maze: one exit at the board's left edge and one in its near wall.
const LEVEL_5 = '?level=5&connectivity-check=never';
const LEVEL_5_EXITS = 2;
// The match controller's statuses (board/game_status.h).
const GAME_IN_PLAY = 0;
const GAME_PAUSED = 2;
const GAME_LOST = 4;

let browser;
let server;

before(async () => {
  server = await serveFolder(TEST_PAGE);
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

// A fresh phone with one page open at `query`, its game drawing.
async function startGame(query = '', contextOptions = {}) {
  const context = await newPhone(browser, contextOptions);
  const page = await openPage(context, `${server.url}${query}`);
  await waitFor(page, 'the first frame', () => page.locator('#loading').isHidden());
  return { context, page };
}

// A fresh phone whose player has agreed to the consent dialog the page shows first.
async function startAgreedGame(query = '', contextOptions = {}) {
  const game = await startGame(query, contextOptions);
  await tapWidget(game.page, 'UserConsentOkButton');
  return game;
}

// The chase has passed its countdown and the clock runs.
function waitForPlay(page) {
  return waitForWidget(page, 'ChaseTimeObj', LOAD_TIMEOUT_MS);
}

function shown(page, selector) {
  return page.locator(selector).isVisible();
}

test('a new player agrees, finishes the tutorial by touch, wins level 1 with the autopilot; a reload keeps level 2', async () => {
  // The gate open: the offline test holds it. A whole match plays here in real time, and the
  // software renderer's frames at the phone's pixel ratio (frame time capped at 0.1 s) would
  // slow its clock on a two-core machine: one device pixel per CSS pixel, three times quicker.
  // Nothing this story checks depends on the ratio; the other tests keep the phone's.
  const { context, page } = await startGame('?connectivity-check=never', { deviceScaleFactor: 1 });
  await waitForScene(page, 'MainMenuScene');
  await waitForWidget(page, 'UserConsentOkButton');
  await saveShot(page, 'first-run-consent');

  await tapWidget(page, 'UserConsentOkButton');
  await tapWidget(page, 'PlayButton');
  await waitForScene(page, 'ChaseScene_Level1');
  await waitForWidget(page, 'NavControlsEducationText');
  await saveShot(page, 'tutorial');
  await finishTutorialByTouch(page, await Fingers.on(page));
  await saveShot(page, 'tutorial-won');

  // Level 1 proper follows in the same scene, with its countdown. The bot wins it nineteen
  // times in twenty; after a loss the player plays again.
  await waitForWidget(page, 'GoalText', 30_000);
  await callGame(page, 'cornered_set_autopilot', null, ['number'], [1]);
  await waitFor(
    page,
    'level 1 won and the level selection open',
    async () => {
      const state = await gameState(page);
      // The autopilot's session takes no touches of the page: a script of the runner's
      // language presses Play again for it.
      if (state.status === GAME_LOST) {
        await runScript(page, 'wait-widget PlayAgainButton 30\nclick PlayAgainButton\nautopilot on');
      }
      return state.scene === 'LevelsScene';
    },
    3 * MATCH_TIMEOUT_MS,
  );
  await saveShot(page, 'level-1-won');

  await page.reload();
  await waitForScene(page, 'MainMenuScene');
  assert.equal(await widgetCenter(page, 'UserConsentOkButton'), null, 'consent is asked once');
  await tapWidget(page, 'PlayButton');
  await waitForScene(page, 'ChaseScene_Level2');
  await context.close();
});

test('two thumbs: one holds right while the other taps speed-up, and both take effect', async () => {
  const { context, page } = await startAgreedGame(LEVEL_2);
  await waitForPlay(page);
  const fingers = await Fingers.on(page);
  const speedUp = await waitForWidget(page, 'SpeedUpButton');
  // A point of the button's orange plate, beside its bolt.
  const plate = { x: speedUp.x - 8, y: speedUp.y + 8 };
  const atStart = await readScreen(page, [plate]);

  await fingers.press(0, await waitForWidget(page, 'SplitRightButton'));
  await framesLater(page, 20);
  const holding = await readScreen(page);
  assert.ok(holding.red.x > atStart.red.x + 5, `the chaser runs right: ${atStart.red.x} then ${holding.red.x}`);

  await fingers.tap(1, speedUp);
  await framesLater(page, 10);
  const boosted = await readScreen(page, [plate]);
  await saveShot(page, 'two-thumbs');
  assert.ok(boosted.red.x > holding.red.x + 5, `still running right: ${holding.red.x} then ${boosted.red.x}`);
  // A running aid greys both aid buttons until it ends.
  assert.ok(
    saturation(boosted.colours[0]) < saturation(atStart.colours[0]) / 2,
    `speed-up taken: ${JSON.stringify(atStart.colours[0])} then ${JSON.stringify(boosted.colours[0])}`,
  );
  await fingers.lift(0);
  await context.close();
});

// Phones held sideways, in CSS pixels: the shortest and narrowest shape, a notched one and
// the widest.
const PHONE_SHAPES = [
  { name: '16x9', viewport: { width: 640, height: 360 } },
  { name: '19.5x9', viewport: { width: 844, height: 390 } },
  { name: '21x9', viewport: { width: 840, height: 360 } },
];

test('on every phone shape the whole board is in view: each exit shows, clear of the controls', async () => {
  const { context, page } = await startAgreedGame(LEVEL_5, { viewport: PHONE_SHAPES[0].viewport });
  await waitForPlay(page);
  for (const shape of PHONE_SHAPES) {
    await page.setViewportSize(shape.viewport);
    const { frame } = await gameState(page);
    await waitFor(page, 'the game to draw the new shape', async () => (await gameState(page)).frame >= frame + 3);
    const spots = (await readScreen(page)).exits.filter((spot) => spot.pixels >= 4);
    await saveShot(page, `whole-board-${shape.name}`);
    assert.equal(spots.length, LEVEL_5_EXITS, `${shape.name}: the exits' green shows at ${JSON.stringify(spots)}`);
  }
  await context.close();
});

// What a finger uses in a chase on this 360 px tall screen.
const CHASE_CONTROLS = [
  'SplitLeftButton',
  'SplitUpButton',
  'SplitRightButton',
  'SplitDownButton',
  'SpeedUpButton',
  'SlowDownButton',
  'FpsCameraButton',
  'CollapsedButton',
  'ViewAngleSlider',
];

// The chaser's place now and after `frames` more frames.
async function chaserMove(page, frames) {
  const before = (await gameState(page)).chaser;
  await framesLater(page, frames);
  const after = (await gameState(page)).chaser;
  return { dx: after.x - before.x, dz: after.z - before.z };
}

test('every control a thumb uses answers in 48 x 48 CSS px: a tap 22 px off a button\'s centre counts', async (t) => {
  const { context, page } = await startAgreedGame(LEVEL_2);
  await waitForPlay(page);
  for (const name of CHASE_CONTROLS) {
    const widget = await waitForWidget(page, name);
    const size = (w, h) => `${w.toFixed(0)} x ${h.toFixed(0)}`;
    t.diagnostic(`${name}: drawn ${size(widget.width, widget.height)}, answers in ${size(widget.touchWidth, widget.touchHeight)} CSS px`);
    assert.ok(widget.touchWidth >= 48 && widget.touchHeight >= 48, `${name} answers in ${JSON.stringify(widget)}`);
  }
  const fingers = await Fingers.on(page);
  // Below the options button, towards the middle of the screen: it opens the panel.
  const options = await waitForWidget(page, 'CollapsedButton');
  assert.ok(options.height / 2 < 22, 'the tap lands beside the drawn button');
  await fingers.tap(0, { x: options.x, y: options.y + 22 });
  await waitForWidget(page, 'CollapsablePanel');
  await fingers.tap(0, { x: options.x, y: options.y + 22 });
  await waitFor(page, 'the panel to close', async () => !(await widgetCenter(page, 'CollapsablePanel')));
  // Right of the right button: the chaser runs right.
  const right = await waitForWidget(page, 'SplitRightButton');
  await fingers.press(0, { x: right.x + 22, y: right.y });
  assert.ok((await chaserMove(page, 10)).dx > 0, 'the chaser runs right');
  await fingers.lift(0);
  await context.close();
});

test('a thumb drifting 30 px off a held direction keeps it, and sliding onto the next direction switches', async () => {
  const { context, page } = await startAgreedGame(LEVEL_2);
  await waitForPlay(page);
  const fingers = await Fingers.on(page);
  const right = await waitForWidget(page, 'SplitRightButton');
  const down = await waitForWidget(page, 'SplitDownButton');
  await fingers.press(0, right);
  assert.ok((await chaserMove(page, 10)).dx > 0, 'the chaser runs right');
  // Further right, away from the other buttons.
  await fingers.move(0, { x: right.x + 30, y: right.y });
  assert.ok((await chaserMove(page, 10)).dx > 0, 'it still runs right with the thumb 30 px off');
  await fingers.move(0, { x: right.x + 15, y: right.y + 10 });
  await fingers.move(0, down);
  await framesLater(page, 1);
  const turned = await chaserMove(page, 10);
  assert.ok(turned.dz < 0 && turned.dx === 0, `it runs down once the thumb is on the down button: ${JSON.stringify(turned)}`);
  await saveShot(page, 'thumb-on-the-pad');
  await fingers.lift(0);
  await framesLater(page, 1);
  assert.deepEqual(await chaserMove(page, 5), { dx: 0, dz: 0 }, 'lifting releases');
  await context.close();
});

test('levels and options have a back button, 48 px at the top left inside the safe area', async () => {
  const { context, page } = await startGame('?connectivity-check=never');
  // A notch on the left and a home bar, as an iPhone held sideways has.
  const insets = { left: 47, right: 47, bottom: 21 };
  const session = await context.newCDPSession(page);
  await session.send('Emulation.setSafeAreaInsetsOverride', { insets });
  await tapWidget(page, 'UserConsentOkButton');
  const viewport = page.viewportSize();
  for (const [button, scene] of [
    ['LevelsButton', 'LevelsScene'],
    ['OptionsButton', 'OptionsScene'],
  ]) {
    await tapWidget(page, button);
    await waitForScene(page, scene);
    const back = await waitForWidget(page, 'BackButton');
    assert.ok(back.width >= 48 && back.height >= 48, `drawn ${back.width} x ${back.height}`);
    assert.ok(back.x - back.width / 2 >= insets.left, `clear of the notch: ${JSON.stringify(back)}`);
    assert.ok(back.y - back.height / 2 >= 0 && back.y < viewport.height / 3, 'at the top');
    await saveShot(page, `back-button-${scene}`);
    await tapWidget(page, 'BackButton');
    await waitForScene(page, 'MainMenuScene');
  }

  // A chase: the 3D view fills the screen, every control stays inside the safe area.
  await page.goto(`${server.url}${LEVEL_2}`);
  await session.send('Emulation.setSafeAreaInsetsOverride', { insets });
  await waitForPlay(page);
  const canvas = await page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().toJSON());
  assert.deepEqual([canvas.width, canvas.height], [viewport.width, viewport.height]);
  for (const name of CHASE_CONTROLS) {
    const widget = await waitForWidget(page, name);
    const inside =
      widget.x - widget.width / 2 >= insets.left - 0.5 &&
      widget.x + widget.width / 2 <= viewport.width - insets.right + 0.5 &&
      widget.y + widget.height / 2 <= viewport.height - insets.bottom + 0.5;
    assert.ok(inside, `${name} inside the safe area: ${JSON.stringify(widget)}`);
  }
  await saveShot(page, 'chase-inside-the-safe-area');
  await context.close();
});

// Holds the data folder's store with a write transaction that never ends (a request chained
// to the last), as a frozen page's would; answers a function that lets it end and waits for
// the end.
async function holdStoredFolder(page) {
  await page.evaluate(
    () =>
      new Promise((resolve) => {
        const opened = indexedDB.open('/idb');
        opened.onsuccess = () => {
          const transaction = opened.result.transaction('FILE_DATA', 'readwrite');
          const store = transaction.objectStore('FILE_DATA');
          window.folderHold = { holding: true, ended: new Promise((end) => (transaction.oncomplete = end)) };
          const next = () => {
            if (window.folderHold.holding) store.get('/idb').onsuccess = next;
          };
          next();
          resolve();
        };
      }),
  );
  return () =>
    page.evaluate(() => {
      window.folderHold.holding = false;
      return window.folderHold.ended.then(() => true);
    });
}

test('a read of the saved progress held up past its time-out: the game plays with what it can read and keeps what was saved', async () => {
  const { context, page } = await startGame();
  await tapWidget(page, 'UserConsentOkButton');
  const settings = async (from) => JSON.parse((await storedText(from, '/idb/data/settings.json')) ?? '{}');
  await waitFor(page, 'the consent in IndexedDB', async () => (await settings(page)).strings?.UserConsent === 'Yes');
  const saved = await settings(page);
  const release = await holdStoredFolder(page);

  const held = await openPage(context, server.url);
  await waitFor(held, 'the first frame', () => held.locator('#loading').isHidden());
  assert.ok(
    held.consoleLines.some((line) => /Saved progress could not be read from IndexedDB in \d+ s/.test(line)),
    held.consoleLines.join('\n'),
  );
  // It plays with what it could read: the settings written through to local storage.
  await waitForWidget(held, 'PlayButton');
  await framesLater(held, 10);
  assert.equal(await widgetCenter(held, 'UserConsentOkButton'), null, 'the consent kept in local storage counts');
  await release();
  await framesLater(held, 60);
  assert.deepEqual(await settings(held), saved, 'the visit that read nothing wrote nothing');
  await context.close();
});

test('the maps and sounds the phone builds are kept: the next visit builds nothing', async () => {
  const { context, page } = await startAgreedGame(LEVEL_2);
  await waitForPlay(page);
  assert.ok(page.consoleLines.some((line) => line.startsWith('Computed the distance and path maps')));
  const kept = [
    '/idb/cache/best_move_map_level2.txt',
    '/idb/cache/best_move_map_level2.check',
    '/idb/cache/path_map_level2.txt',
    '/idb/cache/path_map_level2.check',
    '/idb/cache/sounds/MenuMusic.wav',
    '/idb/cache/sounds/ChaseMusic.wav',
    '/idb/cache/sounds/Applause.wav',
  ];
  await waitFor(page, 'the maps and sounds in IndexedDB', async () => {
    const stored = await storedFiles(page);
    return kept.every((file) => stored.includes(file));
  });
  const again = await openPage(context, `${server.url}${LEVEL_2}`);
  await waitForPlay(again);
  const built = again.consoleLines.filter((line) => /^(Computed|Updated best move map)/.test(line));
  assert.deepEqual(built, [], 'the second visit reads the kept maps');
  await context.close();
});

test('the back gesture is the back key and never leaves the page', async () => {
  const { context, page } = await startAgreedGame(LEVEL_2);
  await waitForPlay(page);
  const address = page.url();
  for (let time = 0; time < 2; ++time) {
    await page.goBack();
    await waitForWidget(page, 'BackButtonDialog');
    assert.equal(page.url(), address);
    if (time === 0) await saveShot(page, 'back-gesture');
    await tapWidget(page, 'NoButton');
    await waitFor(page, 'the dialog to close', async () => !(await widgetCenter(page, 'BackButtonDialog')));
  }
  await context.close();
});

// Whether any of the game's sounds plays (the browser's OpenAL sources).
function soundPlaying(page) {
  return page.evaluate(() => {
    const AL_PLAYING = 0x1012;
    const contexts = Object.values((window.AL && window.AL.contexts) || {}).filter(Boolean);
    return contexts.some((context) => Object.values(context.sources).some((source) => source.state === AL_PLAYING));
  });
}

// A match paused by the page shows the pause overlay and keeps its music quiet, frame after
// frame, until one tap anywhere plays on.
async function expectHeldUntilTapped(page) {
  await framesLater(page, 10);
  assert.equal((await gameState(page)).status, GAME_PAUSED, 'coming back leaves the match paused');
  assert.ok(await widgetCenter(page, 'PauseOverlay'), 'the pause overlay shows');
  assert.equal(await widgetCenter(page, 'BackButtonDialog'), null, 'a pause, not the question whether to leave');
  assert.equal(await soundPlaying(page), false, 'the music waits for the tap');
  const viewport = page.viewportSize();
  await page.touchscreen.tap(viewport.width * 0.7, viewport.height * 0.6);
  await waitFor(page, 'play to resume', async () => (await gameState(page)).status === GAME_IN_PLAY);
  assert.equal(await widgetCenter(page, 'PauseOverlay'), null);
  await waitFor(page, 'the music to play on', () => soundPlaying(page));
}

test('a hidden page pauses the match, and it stays paused until one tap plays on', async () => {
  const { context, page } = await startAgreedGame(LEVEL_2);
  await waitForPlay(page);
  await waitFor(page, 'the chase music', () => soundPlaying(page));
  const setHidden = (hidden) =>
    page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
  await setHidden(true);
  await waitForWidget(page, 'PauseOverlay');
  await setHidden(false);
  await saveShot(page, 'paused-by-the-page');
  await expectHeldUntilTapped(page);
  await context.close();
});

test('turning the phone upright mid-chase pauses the match as a hidden page does', async () => {
  const { context, page } = await startAgreedGame(LEVEL_2);
  await waitForPlay(page);
  await waitFor(page, 'the chase music', () => soundPlaying(page));
  const landscape = page.viewportSize();
  await page.setViewportSize({ width: landscape.height, height: landscape.width });
  await waitFor(page, 'the portrait hint', () => shown(page, '#turn-phone'));
  await waitFor(page, 'the match to pause', async () => (await gameState(page)).status === GAME_PAUSED);
  const { chaser } = await gameState(page);
  await framesLater(page, 20);
  assert.deepEqual((await gameState(page)).chaser, chaser, 'nothing runs behind the hint');
  assert.equal(await soundPlaying(page), false);
  await page.setViewportSize(landscape);
  await waitFor(page, 'the hint to go', async () => !(await shown(page, '#turn-phone')));
  await expectHeldUntilTapped(page);
  await context.close();
});

test('a chase opened upright waits behind the hint for the phone to be turned', async () => {
  const portrait = devices['Pixel 7'];
  const context = await newPhone(browser, { viewport: portrait.viewport, screen: portrait.screen });
  await agreedEarlier(context);
  const page = await openPage(context, `${server.url}${LEVEL_2}`);
  await waitFor(page, 'the portrait hint', () => shown(page, '#turn-phone'));
  // The countdown runs; play, once it would begin, pauses at once.
  await waitForWidget(page, 'PauseOverlay', LOAD_TIMEOUT_MS);
  assert.equal((await gameState(page)).status, GAME_PAUSED);
  await page.setViewportSize({ width: portrait.viewport.height, height: portrait.viewport.width });
  await waitFor(page, 'the hint to go', async () => !(await shown(page, '#turn-phone')));
  await expectHeldUntilTapped(page);
  await context.close();
});

test('in portrait the page asks for the phone to be turned; in landscape the game shows', async () => {
  const portrait = devices['Pixel 7'];
  const { context, page } = await startGame('', { viewport: portrait.viewport, screen: portrait.screen });
  await waitFor(page, 'the portrait hint', () => shown(page, '#turn-phone'));
  await saveShot(page, 'portrait');
  await page.setViewportSize({ width: portrait.viewport.height, height: portrait.viewport.width });
  await waitFor(page, 'the hint to go', async () => !(await shown(page, '#turn-phone')));
  await waitForScene(page, 'MainMenuScene');
  await context.close();
});

test('quitting ends on the thanks screen', async () => {
  const { context, page } = await startGame();
  await tapWidget(page, 'UserConsentOkButton');
  await tapWidget(page, 'QuitButton');
  await waitFor(page, 'the thanks screen', () => shown(page, '#thanks'));
  await saveShot(page, 'thanks');
  await context.close();
});

test('without WebGL 2 the page says so and does not load the game', async () => {
  const context = await newPhone(browser);
  await context.addInitScript(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
      return type === 'webgl2' ? null : getContext.call(this, type, ...rest);
    };
  });
  const requested = [];
  context.on('request', (request) => requested.push(new URL(request.url()).pathname));
  const page = await openPage(context, server.url);
  await waitFor(page, 'the no-WebGL message', () => shown(page, '#no-webgl'));
  assert.ok(!requested.includes('/cornered.js'), `requested ${requested.join(' ')}`);
  await saveShot(page, 'no-webgl');
  await context.close();
});

test('addresses the game opens: web pages in a new tab, the store only on Android, nothing else', async () => {
  const { context, page } = await startGame();
  const opened = await page.evaluate(() => {
    const calls = [];
    window.open = (...args) => calls.push(args);
    for (const uri of [
      'https://example.org/cornered',
      'http://example.org/',
      'market://details?id=example',
      'javascript:alert(1)',
      'file:///etc/passwd',
      'not an address',
    ]) {
      window.corneredPage.openUri(uri);
    }
    return calls;
  });
  assert.deepEqual(opened, [
    ['https://example.org/cornered', '_blank', 'noopener'],
    ['http://example.org/', '_blank', 'noopener'],
  ]);
  assert.equal(page.url(), server.url, 'market:// off Android changes nothing');
  await context.close();
});

test('once visited, the game plays offline, and the gate holds a level until the network returns', async () => {
  const { context, page } = await startAgreedGame();
  // Installed means this version's files are all in its cache.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await waitFor(page, 'the service worker to take the page', () =>
    page.evaluate(() => navigator.serviceWorker.controller !== null),
  );

  await context.setOffline(true);
  await page.goto(`${server.url}${LEVEL_2}&autopilot=1`);
  await waitForPlay(page);
  await saveShot(page, 'offline-play');

  await page.goto(`${server.url}?level=2&connectivity-check=always`);
  await waitForScene(page, 'ChaseScene_Level2');
  await waitForWidget(page, 'NoInternetConnectionDialog');
  await saveShot(page, 'offline-gate');
  await context.setOffline(false);
  await waitFor(page, 'the gate to open', async () => !(await widgetCenter(page, 'NoInternetConnectionDialog')));
  await waitForWidget(page, 'GoalText');
  await context.close();
});

test("a new build's cache replaces the old one once no page of the old build is open", async () => {
  const { context, page } = await startGame();
  await page.evaluate(() => navigator.serviceWorker.ready);
  const [oldCache] = await page.evaluate(() => caches.keys());
  assert.match(oldCache, /^cornered-[0-9a-f]{16}$/);

  // The next build: its service worker stamped with another version.
  const built = server.files.get('/sw.js');
  const raw = Buffer.from(built.raw.toString().replace(/const VERSION = '[^']*'/, "const VERSION = 'next'"));
  server.files.set('/sw.js', { ...built, raw, gzip: zlib.gzipSync(raw), etag: '"next"' });
  try {
    // Each visit looks for an update; the new worker takes over once the old pages are closed.
    let visit = page;
    let caches = [];
    for (let visits = 0; visits < 10 && JSON.stringify(caches) !== '["cornered-next"]'; ++visits) {
      await visit.close();
      visit = await openPage(context, server.url);
      await waitFor(visit, 'the first frame', () => visit.locator('#loading').isHidden());
      // The browser looks for an update after a navigation on its own, but late and at low
      // priority (register() with an unchanged script looks for none); asked for and awaited here.
      await visit.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
      caches = await visit.evaluate(() => window.caches.keys());
    }
    assert.deepEqual(caches, ['cornered-next']);
  } finally {
    server.files.set('/sw.js', built);
  }
  await context.close();
});
