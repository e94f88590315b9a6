// The web build in each engine a phone's browser runs on: Chromium, WebKit (every browser on
// an iPhone) and Gecko. One tab per engine plays a player's first visits in order: the first
// frame, the consent, later visits in the same tab, the back button, the tutorial by touch, a
// chase, offline play; the page keeps its own log, as WebKit's driver has none.
//   CORNERED_ENGINES=webkit,gecko   runs only those engines
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { after, before, describe, test } = require('node:test');

const { PageFingers, enginesToRun, openTab } = require('./support/engines');
const { cellColours } = require('./support/png');
const {
  finishTutorialByTouch,
  gameState,
  storedText,
  waitFor,
  waitForScene,
  waitForWidget,
  widgetCenter,
} = require('./support/phone');
const { TEST_PAGE, serveFolder } = require('./support/static_server');

const ARTEFACTS = path.resolve(__dirname, '../../build/web-test-artefacts');
const LEVEL_2 = '?level=2&connectivity-check=never';
const LOG_KEY = 'cornered-test-log';
// How far, on average over a grid of cells, an engine's first frame may be from Chromium's:
// the menu's demo chase moves and fonts are smoothed differently, a blank or broken frame is
// much further.
const GRID = { columns: 16, rows: 8 };
const FRAME_DIFFERENCE_LIMIT = 12;
// Whether the engine's sound starts on this machine: Firefox finds no audio device under Xvfb
// here, and its resume() never settles; there only the page's request to start it is checked.
// (Headless Chromium lets sound start without a gesture.)
const PLAYS_SOUND = { chromium: true, webkit: true, gecko: false };

// Run first in the page, before page.js: keeps uncaught errors and console errors in the
// tab's session storage (it outlives reloads and visits), counts the requests to start the
// sound, and sends the connectivity probe to the test's server.
function pageLog(key) {
  const keep = (line) => {
    const lines = JSON.parse(sessionStorage.getItem(key) || '[]');
    lines.push(line);
    sessionStorage.setItem(key, JSON.stringify(lines));
  };
  window.addEventListener('error', (event) => keep(`uncaught: ${event.message} (${event.filename}:${event.lineno})`));
  window.addEventListener('unhandledrejection', (event) => keep(`uncaught: rejection ${event.reason}`));
  const consoleError = console.error;
  console.error = (...parts) => {
    keep(`console.error: ${parts.join(' ')}`);
    consoleError.apply(console, parts);
  };
  window.audioResumes = 0;
  const resume = AudioContext.prototype.resume;
  AudioContext.prototype.resume = function (...parts) {
    window.audioResumes += 1;
    return resume.apply(this, parts);
  };
  const fetchFromNetwork = window.fetch;
  window.fetch = (input, ...rest) =>
    fetchFromNetwork(String(input.url || input).endsWith('/generate_204') ? '/generate_204' : input, ...rest);
}

function readLog(tab) {
  return tab.evaluate((key) => JSON.parse(sessionStorage.getItem(key) || '[]'), LOG_KEY);
}

function saveShot(name, png) {
  fs.mkdirSync(ARTEFACTS, { recursive: true });
  fs.writeFileSync(path.join(ARTEFACTS, `${name}.png`), png);
}

function frameDifference(png, reference) {
  const cells = cellColours(png, GRID.columns, GRID.rows);
  const referenceCells = cellColours(reference, GRID.columns, GRID.rows);
  const distances = cells.map((cell, i) => {
    const other = referenceCells[i];
    return Math.max(Math.abs(cell.r - other.r), Math.abs(cell.g - other.g), Math.abs(cell.b - other.b));
  });
  return distances.reduce((sum, distance) => sum + distance, 0) / distances.length;
}

// Chromium's first frame, the others' reference: from its own run when it ran first.
let chromiumFirstFrame = null;

async function firstScreenShot(tab, url) {
  await tab.goto(url);
  await waitForFirstFrame(tab);
  await waitForWidget(tab, 'UserConsentOkButton');
  return tab.screenshot();
}

function waitForFirstFrame(tab) {
  return waitFor(tab, 'the first frame', () =>
    tab.evaluate(() => document.getElementById('loading').hidden && window.Module.calledRun === true),
  );
}

// A player's first tap on a shown widget: a real click, the page's first user gesture.
async function clickWidget(tab, name) {
  const at = await waitForWidget(tab, name);
  await tab.click(at.x, at.y);
}

// The page's first tap asks for fullscreen. A tap made by a script carries the script's user
// activation in Gecko, so there the layout would move under the finger between its press and
// the game's next frame: the page is made fullscreen before its first tap, as that tap would.
// The other engines refuse both.
function fullscreenAsTheFirstTapWould(tab) {
  return tab.evaluate(() => document.documentElement.requestFullscreen().catch(() => {}));
}

// A widget's centre once it has stayed put for some frames (a resize moves it).
async function waitForSteadyWidget(tab, name) {
  let last = null;
  return waitFor(tab, `widget ${name} to stay put`, async () => {
    const at = await waitForWidget(tab, name);
    const steady = last && at.x === last.x && at.y === last.y;
    last = at;
    if (!steady) await framesLater(tab, 5);
    return steady && at;
  });
}

async function framesLater(tab, count) {
  const { frame } = await gameState(tab);
  await waitFor(tab, `${count} frames`, async () => (await gameState(tab)).frame >= frame + count);
}

for (const engine of enginesToRun()) {
  describe(engine, () => {
    let tab;
    let server;

    before(async () => {
      server = await serveFolder(TEST_PAGE, { pageScript: `(${pageLog})(${JSON.stringify(LOG_KEY)});`, answerProbe: true });
      tab = await openTab(engine);
      tab.recentLog = () => readLog(tab).catch((error) => [`the log could not be read: ${error.message}`]);
    });

    after(async () => {
      await tab?.close();
      await server?.close();
    });

    test('the first frame is drawn, as Chromium draws it', async () => {
      const shot = await firstScreenShot(tab, server.url);
      saveShot(`${engine}-first-frame`, shot);
      if (engine === 'chromium') chromiumFirstFrame = shot;
      if (!chromiumFirstFrame) {
        const chromium = await openTab('chromium');
        try {
          chromiumFirstFrame = await firstScreenShot(chromium, server.url);
        } finally {
          await chromium.close();
        }
      }
      const difference = frameDifference(shot, chromiumFirstFrame);
      assert.ok(difference < FRAME_DIFFERENCE_LIMIT, `${difference.toFixed(1)} from Chromium's first frame`);
    });

    test('the consent is kept across a reload', async () => {
      await fullscreenAsTheFirstTapWould(tab);
      await new PageFingers(tab).tap(0, await waitForSteadyWidget(tab, 'UserConsentOkButton'));
      await waitFor(tab, 'the consent to close', async () => !(await widgetCenter(tab, 'UserConsentOkButton')));
      await waitFor(tab, 'the consent in IndexedDB', async () =>
        /"UserConsent": "Yes"/.test((await storedText(tab, '/idb/data/settings.json')) ?? ''),
      );
      await tab.reload();
      await waitForFirstFrame(tab);
      await waitForScene(tab, 'MainMenuScene');
      await waitForWidget(tab, 'PlayButton');
      await framesLater(tab, 10);
      assert.equal(await widgetCenter(tab, 'UserConsentOkButton'), null, 'consent is asked once');
    });

    test("level 1's tutorial is won by touch", async () => {
      await fullscreenAsTheFirstTapWould(tab);
      const fingers = new PageFingers(tab);
      await fingers.tap(0, await waitForSteadyWidget(tab, 'PlayButton'));
      await waitForScene(tab, 'ChaseScene_Level1');
      await waitForWidget(tab, 'NavControlsEducationText');
      await finishTutorialByTouch(tab, fingers);
      saveShot(`${engine}-tutorial-won`, await tab.screenshot());
    });

    test('a later visit in the same tab loads: another address, and the same one after leaving', async () => {
      for (const visit of [`${server.url}${LEVEL_2}`, 'about:blank', `${server.url}${LEVEL_2}`]) {
        await tab.goto(visit);
        if (visit !== 'about:blank') await waitForFirstFrame(tab);
      }
      await waitForScene(tab, 'ChaseScene_Level2');
    });

    test("a level-2 chase counts down and plays; the back button opens the game's dialog, also in fullscreen", async () => {
      await waitForWidget(tab, 'GoalText');
      const clock = await waitForWidget(tab, 'ChaseTimeObj');
      await framesLater(tab, 30);
      const address = await tab.url();
      // The player's first touch lets the page guard the back button, and starts the sound.
      await tab.click(clock.x, clock.y);
      await waitFor(tab, 'the sound to start', () =>
        tab.evaluate((mustRun) => {
          const contexts = Object.values((window.AL && window.AL.contexts) || {});
          const running = contexts.every((context) => context.audioCtx.state === 'running');
          return contexts.length > 0 && (running || (!mustRun && window.audioResumes > 0));
        }, PLAYS_SOUND[engine]),
      );
      for (const fullscreen of [false, true]) {
        if (fullscreen) await tab.fullscreen();
        await tab.back();
        await waitForWidget(tab, 'BackButtonDialog');
        assert.equal(await tab.url(), address);
        if (fullscreen) {
          assert.ok(await tab.evaluate(() => document.fullscreenElement !== null), 'still fullscreen');
          saveShot(`${engine}-back-dialog-fullscreen`, await tab.screenshot());
        }
        await clickWidget(tab, 'NoButton');
        await waitFor(tab, 'the dialog to close', async () => !(await widgetCenter(tab, 'BackButtonDialog')));
      }
    });

    test('once visited, the game plays offline', async () => {
      await waitFor(tab, 'the service worker to take the page', () =>
        tab.evaluate(() => navigator.serviceWorker.controller !== null),
      );
      // No request routing in WebKit's driver: offline is the server gone.
      await server.close();
      await tab.goto(`${server.url}${LEVEL_2}&autopilot=1`);
      await waitForFirstFrame(tab);
      await waitForWidget(tab, 'ChaseTimeObj');
      saveShot(`${engine}-offline-play`, await tab.screenshot());
    });

    test('no error went uncaught', async () => {
      const log = await readLog(tab);
      assert.deepEqual(
        log.filter((line) => line.startsWith('uncaught')),
        [],
        log.join('\n'),
      );
    });
  });
}
