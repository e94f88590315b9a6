// What the page keeps of the player: nothing before the consent dialog is accepted, whatever
// the address asks; nothing of what the address asks for once it is; and every change the
// screen has shown, even when the page is reloaded at once after it.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');

const {
  LOAD_TIMEOUT_MS,
  gameState,
  builtPageInBrowser,
  newPhone,
  openPage,
  storedFiles,
  tapWidget,
  waitFor,
  waitForScene,
  waitForWidget,
  widgetCenter,
} = require('./support/phone');


const shared = builtPageInBrowser();

async function framesLater(page, count) {
  const { frame } = await gameState(page);
  await waitFor(page, `${count} frames`, async () => (await gameState(page)).frame >= frame + count);
}

// The settings file as the game reads it at its next start, from the page's storage.
async function storedSettings(page) {
  const text = await page.evaluate(() => localStorage.getItem('cornered-file:/idb/data/settings.json'));
  return text === null ? null : JSON.parse(text);
}

// Does `tap`, then reloads the page in the first animation frame after the game has drawn
// the frame that took the finger's lift, that is as soon as the screen can have shown what
// the tap did; answers once the new page has started the game.
async function tapThenReloadAtOnce(page, tap) {
  await page.evaluate(() => {
    const frame = () => JSON.parse(window.Module.ccall('cornered_state_json', 'string', [], [])).frame;
    const liftedAt = () => {
      const lifted = frame();
      const watch = () => {
        if (frame() >= lifted + 2) location.reload();
        else requestAnimationFrame(watch);
      };
      requestAnimationFrame(watch);
    };
    document.addEventListener('touchend', liftedAt, { capture: true, once: true });
  });
  const reloaded = page.waitForEvent('load');
  await tap();
  await reloaded;
  await waitFor(page, 'the first frame', () => page.locator('#loading').isHidden());
}

test('an address cannot pass the consent dialog, and what it sets for the visit is not kept', async () => {
  const context = await newPhone(shared.browser);
  const page = await openPage(context, `${shared.server.url}?level=3&connectivity-check=never`);
  await waitForScene(page, 'MainMenuScene');
  await waitForWidget(page, 'UserConsentOkButton');
  await framesLater(page, 30);
  const data = (await storedFiles(page)).filter((file) => file.startsWith('/idb/data/'));
  assert.deepEqual(data, [], 'nothing of the player is stored before consent');
  assert.equal(await storedSettings(page), null);

  await tapWidget(page, 'UserConsentOkButton');
  await waitForScene(page, 'ChaseScene_Level3', LOAD_TIMEOUT_MS);
  await waitForWidget(page, 'ChaseTimeObj', LOAD_TIMEOUT_MS);

  await page.goto(shared.server.url);
  await waitForScene(page, 'MainMenuScene');
  await framesLater(page, 2);
  assert.equal(await widgetCenter(page, 'UserConsentOkButton'), null, 'consent is kept');
  const settings = await storedSettings(page);
  assert.equal(settings.strings.UserConsent, 'Yes');
  assert.match(settings.strings.AppUuid, /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/);
  assert.equal(settings.ints.selectedLevel, 3, 'the level the address opened is the selected one');
  assert.ok(!('connectivityCheck' in settings.strings), JSON.stringify(settings));
  await context.close();
});

test('consent and a control layout survive a reload started as soon as the screen shows them', async () => {
  const context = await newPhone(shared.browser);
  const page = await openPage(context, `${shared.server.url}?connectivity-check=never`);
  await waitForScene(page, 'MainMenuScene');
  const ok = await waitForWidget(page, 'UserConsentOkButton');
  await tapThenReloadAtOnce(page, () => page.touchscreen.tap(ok.x, ok.y));
  await waitForScene(page, 'MainMenuScene');
  await framesLater(page, 2);
  assert.equal(await widgetCenter(page, 'UserConsentOkButton'), null, 'the consent given before the reload');

  await tapWidget(page, 'OptionsButton');
  await waitForScene(page, 'OptionsScene');
  const controls = await waitForWidget(page, 'NavigationControlsDropDown');
  await page.touchscreen.tap(controls.x, controls.y);
  await framesLater(page, 2);
  // The open list hangs below the box, a row per option as high as the box and at least a
  // fingertip's 48 px: "Right side" is the second.
  const row = Math.max(controls.height, 48);
  await tapThenReloadAtOnce(page, () => page.touchscreen.tap(controls.x, controls.y + controls.height / 2 + 1.5 * row));

  await page.goto(`${shared.server.url}?level=2&connectivity-check=never`);
  await waitForWidget(page, 'ChaseTimeObj', LOAD_TIMEOUT_MS);
  assert.ok(await widgetCenter(page, 'Controls'), 'the one-sided block of the right-side layout');
  assert.equal(await widgetCenter(page, 'SplitControlsLeft'), null);
  await context.close();
});
