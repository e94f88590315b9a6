// The game logic in WebAssembly against native: the headless win-rate run (every level
// played by the autopilot, maps read from the build's resources) natively and under node,
// in turns, timed from start to exit. The two tables must be the same.
//
//   cmake --build --preset release && cmake --build --preset web-tests &&
//     node bench/web/logic_bench.js [--runs N] [--seeds N]
'use strict';

const { spawnSync } = require('node:child_process');
const path = require('node:path');

const { arg, median } = require('./figures');

const ROOT = path.resolve(__dirname, '../..');

const runs = arg('--runs', 5);
const seeds = arg('--seeds', 5);
const winRates = ['--headless', '--win-rates', '--seeds', String(seeds)];
const builds = {
  native: [path.join(ROOT, 'build/release/app/cornered'), winRates],
  wasm: [
    process.execPath,
    [
      '--no-experimental-fetch',
      path.join(ROOT, 'build/web-cmake/app/cornered-node.js'),
      ...winRates,
      '--resources',
      path.join(ROOT, 'build/web-cmake/resources'),
    ],
  ],
};

// The table without the line that gives its own computing time.
function timedRun([program, args]) {
  const start = process.hrtime.bigint();
  const run = spawnSync(program, args, { encoding: 'utf8', maxBuffer: 1 << 24 });
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  if (run.status !== 0) throw new Error(`${program} ended with ${run.status}: ${run.stderr}`);
  return { seconds, table: run.stdout.replace(/^.* s of computing\)$/m, '') };
}

const seconds = { native: [], wasm: [] };
const ratios = [];
const tables = new Set();
for (let i = 0; i < runs; ++i) {
  const native = timedRun(builds.native);
  const wasm = timedRun(builds.wasm);
  seconds.native.push(native.seconds);
  seconds.wasm.push(wasm.seconds);
  ratios.push(wasm.seconds / native.seconds);
  tables.add(native.table).add(wasm.table);
}
if (tables.size !== 1) throw new Error('the native and wasm win-rate tables differ');
const figure = (values) => `${median(values).toFixed(2)} (${Math.min(...values).toFixed(2)}-${Math.max(...values).toFixed(2)})`;
console.log(`win-rate run, ${seeds} seeds, ${runs} runs each, median (range):`);
console.log(`  native  ${figure(seconds.native)} s`);
console.log(`  wasm    ${figure(seconds.wasm)} s under node ${process.version}`);
console.log(`  ratio   ${figure(ratios)} (goal: at most 2)`);
