// The two builds of the page (scripts/build-web): the page players get (build/web) carries
// neither the hooks the tests call nor the autopilot, the scripts and the headless session
// behind them; the test page (build/web-test) carries them all. The wasm's own function names
// come from the symbol map the link writes beside each build (never shipped).
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');

const { PLAYERS_PAGE, TEST_PAGE } = require('./support/static_server');

const BUILT = path.resolve(__dirname, '../../build/web-cmake/app');
const BUILDS = [
  { name: 'the page players get', folder: PLAYERS_PAGE, symbols: path.join(BUILT, 'cornered.js.symbols'), test: false },
  { name: 'the test page', folder: TEST_PAGE, symbols: path.join(BUILT, 'test-page/cornered.js.symbols'), test: true },
];

// What the page itself calls: both builds.
const PAGE_EXPORTS = ['cornered_back', 'cornered_set_page_hidden', 'cornered_set_safe_area', 'cornered_hold_persistent_writes'];
// What only the browser tests and the benchmarks call.
const TEST_EXPORTS = [
  'cornered_state_json',
  'cornered_widget_center_json',
  'cornered_set_autopilot',
  'cornered_run_script',
  'cornered_script_result_json',
];
// The code behind them: the autopilot, the script player, the driver and the headless session.
const TEST_CODE = /Autopilot|ScriptPlayer|GameDriver|HeadlessSession/;

function read(file) {
  return fs.readFileSync(file, 'utf8');
}

for (const build of BUILDS) {
  test(`${build.name} exports the page's calls and ${build.test ? 'the tests\' hooks' : 'none of the tests\' hooks'}`, () => {
    const glue = read(path.join(build.folder, 'cornered.js'));
    const exported = (name) => glue.includes(`Module["_${name}"]`);
    for (const name of PAGE_EXPORTS) assert.ok(exported(name), `${name} is exported`);
    for (const name of TEST_EXPORTS) assert.equal(exported(name), build.test, `${name} exported: ${exported(name)}`);
  });

  test(`${build.name} ${build.test ? 'holds' : 'holds no code of'} the autopilot, the scripts and the headless session`, () => {
    const functions = read(build.symbols).split('\n');
    const found = functions.filter((line) => TEST_CODE.test(line));
    if (build.test) {
      for (const part of ['Autopilot', 'ScriptPlayer', 'GameDriver', 'HeadlessSession']) {
        assert.ok(found.some((line) => line.includes(part)), `a function of ${part}`);
      }
    } else {
      assert.deepEqual(found, []);
    }
    // The address's ?autopilot=1 reaches only the test page's game.
    assert.equal(/["']--autopilot["']/.test(read(path.join(build.folder, 'cornered.js'))), build.test);
    for (const file of ['page.js', 'index.html', 'sw.js']) {
      assert.doesNotMatch(read(path.join(build.folder, file)), /autopilot|cornered_(state|widget|run_script|script_result)/i, file);
    }
  });
}
