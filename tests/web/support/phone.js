// A phone in headless Chromium for the web build: a Pixel-class device (touch, landscape,
// its pixel ratio), the game's test hooks, fingers through the DevTools protocol (several at
// once) and waits that poll the game's state rather than the clock.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { chromium, devices } = require('playwright-core');

const PHONE = devices['Pixel 7 landscape'];
const ARTEFACTS = path.resolve(__dirname, '../../../build/web-test-artefacts');
// Generous bounds for a run that went wrong; every wait ends as soon as its condition holds.
const LOAD_TIMEOUT_MS = 60_000;
const MATCH_TIMEOUT_MS = 300_000;

// With a startup window, as a browser a player opens has. Without one (Playwright's default)
// this Chromium holds the first service worker update check of its run for about a minute,
// and a navigation that waits on that update runs past its bound.
function launchBrowser() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    ignoreDefaultArgs: ['--no-startup-window'],
  });
}

// A fresh phone: empty storage, the connectivity probe answered as a connected phone's
// would be (no test reaches the internet), the page's console kept for failures.
async function newPhone(browser, options = {}) {
  const context = await browser.newContext({ ...PHONE, ...options });
  await context.route(/generate_204/, (route) => route.fulfill({ status: 204 }));
  return context;
}

async function openPage(context, url) {
  const page = await context.newPage();
  page.consoleLines = [];
  page.on('console', (message) => page.consoleLines.push(message.text()));
  page.on('pageerror', (error) => page.consoleLines.push(`page error: ${error.message}`));
  await page.goto(url);
  return page;
}

// Calls one of the game's exported C functions; strings come back as strings.
function callGame(page, name, returnType = null, argTypes = [], args = []) {
  return page.evaluate(
    ([n, r, t, a]) => (window.Module && window.Module.calledRun ? window.Module.ccall(n, r, t, a) : undefined),
    [name, returnType, argTypes, args],
  );
}

async function gameState(page) {
  const text = await callGame(page, 'cornered_state_json', 'string');
  return text ? JSON.parse(text) : null;
}

async function widgetCenter(page, name) {
  const text = await callGame(page, 'cornered_widget_center_json', 'string', ['string'], [name]);
  return text ? JSON.parse(text) : null;
}

// Polls `check` (an async function answering a truthy value when the condition holds) every
// animation-frame-sized interval until it holds; fails with `what` and the page's last log.
async function waitFor(page, what, check, timeoutMs = LOAD_TIMEOUT_MS) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const answer = await check();
    if (answer) return answer;
    if (Date.now() > deadline) {
      const lines = page.consoleLines ?? (page.recentLog ? await page.recentLog() : []);
      const log = lines.slice(-15).join('\n  ');
      throw new Error(`timed out waiting for ${what}; state ${JSON.stringify(await gameState(page))}\n  ${log}`);
    }
    await page.waitForTimeout(50);
  }
}

// Waits for the game to run `count` more frames.
async function framesLater(page, count) {
  const { frame } = await gameState(page);
  await waitFor(page, `${count} frames`, async () => (await gameState(page)).frame >= frame + count);
}

function waitForScene(page, scene, timeoutMs) {
  return waitFor(page, `scene ${scene}`, async () => (await gameState(page))?.scene === scene, timeoutMs);
}

function waitForWidget(page, name, timeoutMs) {
  return waitFor(page, `widget ${name} shown`, () => widgetCenter(page, name), timeoutMs);
}

// Runs a script of the game's runner language to its end; answers its result.
async function runScript(page, text) {
  await callGame(page, 'cornered_run_script', null, ['string'], [text]);
  return waitFor(page, 'the script to end', async () => {
    const result = JSON.parse(await callGame(page, 'cornered_script_result_json', 'string'));
    return result.running ? null : result;
  });
}

// Fingers on the glass, each with its own id. A DevTools touchStart lists every finger
// down (the browser finds the new one); a touchEnd lists the fingers lifted.
class Fingers {
  constructor(session) {
    this.session = session;
    this.down = new Map();
  }

  static async on(page) {
    return new Fingers(await page.context().newCDPSession(page));
  }

  static point(id, at) {
    return { id, x: at.x, y: at.y, radiusX: 8, radiusY: 8, force: 1 };
  }

  async press(id, at) {
    this.down.set(id, at);
    const touchPoints = [...this.down.entries()].map(([finger, point]) => Fingers.point(finger, point));
    await this.session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints });
  }

  async move(id, at) {
    this.down.set(id, at);
    const touchPoints = [...this.down.entries()].map(([finger, point]) => Fingers.point(finger, point));
    await this.session.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints });
  }

  async lift(id) {
    const at = this.down.get(id);
    this.down.delete(id);
    await this.session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [Fingers.point(id, at)] });
  }

  async tap(id, at) {
    await this.press(id, at);
    await this.lift(id);
  }
}

// What the finger holds in the controls tutorial: the direction button its blinking arrow
// points at, the nearest one to the arrow.
async function buttonTheTutorialPointsAt(page) {
  const arrow = await widgetCenter(page, 'NavButtonHighlight');
  if (!arrow) return null;
  let nearest = null;
  for (const name of ['SplitLeftButton', 'SplitUpButton', 'SplitRightButton', 'SplitDownButton']) {
    const at = await widgetCenter(page, name);
    const distance = at && Math.hypot(at.x - arrow.x, at.y - arrow.y);
    if (at && (!nearest || distance < nearest.distance)) nearest = { name, at, distance };
  }
  return nearest;
}

// Plays the controls tutorial as a player would: holds the button the arrow points at, and
// moves the thumb when the arrow moves, until the tutorial is won. `fingers` press and lift
// (Fingers, or fingers made in the page).
async function finishTutorialByTouch(page, fingers) {
  let held = null;
  await waitFor(
    page,
    'the tutorial to be won',
    async () => {
      if (await widgetCenter(page, 'YouWonText')) return true;
      const wanted = await buttonTheTutorialPointsAt(page);
      if (wanted && wanted.name !== held) {
        if (held) await fingers.lift(0);
        await fingers.press(0, wanted.at);
        held = wanted.name;
      }
      return false;
    },
    MATCH_TIMEOUT_MS,
  );
  if (held) await fingers.lift(0);
}

// What the page has stored in IndexedDB (the data and cache folders): the paths when `file`
// is null, else that file's text (null when absent). The connection is closed after: one left
// open would hold back the game's next version change of the database.
function readStored(page, file) {
  return page.evaluate(
    (path) =>
      new Promise((resolve) => {
        const nothing = path ? null : [];
        const opened = indexedDB.open('/idb');
        opened.onerror = () => resolve(nothing);
        opened.onsuccess = () => {
          const database = opened.result;
          const answer = (value) => {
            database.close();
            resolve(value);
          };
          if (!database.objectStoreNames.contains('FILE_DATA')) return answer(nothing);
          const store = database.transaction('FILE_DATA').objectStore('FILE_DATA');
          const request = path ? store.get(path) : store.getAllKeys();
          request.onsuccess = () => {
            const { result } = request;
            if (!path) return answer(result.map(String));
            return answer(result ? new TextDecoder().decode(result.contents) : null);
          };
          request.onerror = () => answer(nothing);
        };
      }),
    file,
  );
}

function storedFiles(page) {
  return readStored(page, null);
}

function storedText(page, file) {
  return readStored(page, file);
}

// Taps a widget where the game says it is; fails when it is not shown.
async function tapWidget(page, name) {
  const at = await waitForWidget(page, name);
  await page.touchscreen.tap(at.x, at.y);
}

// For the tests of one file: the test page served on 127.0.0.1 and a browser, both started
// before the first test and closed after the last; their fields are set once started.
function builtPageInBrowser() {
  const { after, before } = require('node:test');
  const { TEST_PAGE, serveFolder } = require('./static_server');
  const shared = { server: null, browser: null };
  before(async () => {
    shared.server = await serveFolder(TEST_PAGE);
    shared.browser = await launchBrowser();
  });
  after(async () => {
    await shared.browser?.close();
    await shared.server?.close();
  });
  return shared;
}

// A player who accepted the consent dialog on an earlier visit: the settings file the page
// kept then (in local storage, where it writes the file through), with `strings` besides.
// A page of the context that saves the settings replaces it.
function agreedEarlier(context, strings = {}) {
  return context.addInitScript((extra) => {
    const key = 'cornered-file:/idb/data/settings.json';
    if (localStorage.getItem(key) !== null) return;
    const settings = {
      ints: { maxUnlockedLevel: 1, selectedLevel: 1 },
      strings: { UserConsent: 'Yes', AppUuid: '3f2b8c1e-9a4d-4e7b-8c21-5d6e7f809a1b', ...extra },
      version: 1,
    };
    localStorage.setItem(key, JSON.stringify(settings));
  }, strings);
}

async function saveShot(page, name) {
  fs.mkdirSync(ARTEFACTS, { recursive: true });
  await page.screenshot({ path: path.join(ARTEFACTS, `${name}.png`) });
}

module.exports = {
  PHONE,
  LOAD_TIMEOUT_MS,
  MATCH_TIMEOUT_MS,
  launchBrowser,
  builtPageInBrowser,
  newPhone,
  agreedEarlier,
  openPage,
  callGame,
  gameState,
  widgetCenter,
  waitFor,
  framesLater,
  waitForScene,
  waitForWidget,
  runScript,
  Fingers,
  finishTutorialByTouch,
  tapWidget,
  saveShot,
  storedFiles,
  storedText,
};
