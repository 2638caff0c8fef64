// The headless runner under Node.js: the program's environment is its own (emscripten's), so the
// asset folder is handed over here: PS_ASSET_DIR when set, else the copy beside this script.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  ENV['PS_ASSET_DIR'] = process.env['PS_ASSET_DIR'] || require('path').join(__dirname, 'assets');
});
