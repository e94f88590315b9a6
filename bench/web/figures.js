// What the web benchmarks share: their numeric options and their statistics.
'use strict';

// The number after `name` on the command line, or `fallback`.
function arg(name, fallback) {
  const at = process.argv.indexOf(name);
  return at >= 0 ? Number(process.argv[at + 1]) : fallback;
}

function percentile(values, share) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * share))];
}

// The middle value (the upper one of an even count).
function median(values) {
  return percentile(values, 0.5);
}

module.exports = { arg, median, percentile };
