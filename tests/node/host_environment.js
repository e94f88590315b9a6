// Emscripten gives a program a fixed environment of its own; a test program under node sees
// the host's instead (TMPDIR, CORNERED_DATA_DIR, HOME), as the native programs do.
Module["preRun"] = (Module["preRun"] || []).concat(function () {
  Object.assign(ENV, process.env);
});
