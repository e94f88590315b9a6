// The test page's own option of its address: ?autopilot=1 lets the autopilot play
// (app/web_test_page.h). It runs at the start of the test page's cornered.js, before the game
// reads the arguments page.js gave it.
if (typeof location !== 'undefined' && new URLSearchParams(location.search).get('autopilot') === '1') {
  Module['arguments'] = (Module['arguments'] || []).concat('--autopilot');
}
