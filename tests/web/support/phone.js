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

function launchBrowser() {
  return chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium' });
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
      const log = page.consoleLines.slice(-15).join('\n  ');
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

// Taps a widget where the game says it is; fails when it is not shown.
async function tapWidget(page, name) {
  const at = await waitForWidget(page, name);
  await page.touchscreen.tap(at.x, at.y);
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
  newPhone,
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
  tapWidget,
  saveShot,
};
