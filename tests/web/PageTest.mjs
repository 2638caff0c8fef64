// The web build in a real browser: Debian's Chromium (headless, WebGL through SwiftShader)
// driven by playwright-core opens the page at a phone's size with touch, waits for the first
// drawn frame, checks that the game runs on and answers a tap, that a hidden page pauses the
// game, that a stored value survives a reload, that the page is installable and plays offline
// once its service worker has its files (and a new build's worker drops the old cache), and
// saves screenshots (phone and desktop).
//
// usage: node PageTest.mjs PAGE_FOLDER SCREENSHOT_FOLDER
import { createServer } from "node:http";
import { readFile, mkdir, mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { extname, join, normalize, sep } from "node:path";
import { canvasTap, check, fail, finish, launchBrowser, launchWithProfile } from "./Harness.mjs";

const [pageDir, shotDir] = process.argv.slice(2);
if (!pageDir || !shotDir) {
  console.error("usage: node PageTest.mjs PAGE_FOLDER SCREENSHOT_FOLDER");
  process.exit(2);
}
await mkdir(shotDir, { recursive: true });

// A static server of the page folder on a free loopback port; nothing outside the folder.
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream",
                ".webmanifest": "application/manifest+json", ".png": "image/png" };
// Requests that reached the server (an offline page must make none), and a stand-in for a new
// build: with newBuild set, sw.js is served with another cache name, as the next build's would be.
// With down set the server answers nothing (the connection is dropped), as with no network at
// all: the browser's offline mode covers the page, not the browser's own check for a newer
// worker (sw.js), which then fails as it would on a phone with no signal.
let served = [];
let newBuild = false;
let down = false;
const server = createServer(async (req, res) => {
  served.push(req.url);
  if (down) {
    req.socket.destroy();
    return;
  }
  const path = normalize(decodeURIComponent(new URL(req.url, "http://x").pathname)).replace(/^(\.\.[/\\])+/, "");
  const file = join(pageDir, path === "/" ? "index.html" : path);
  if (!file.startsWith(normalize(pageDir) + sep) && file !== join(pageDir, "index.html")) {
    res.writeHead(403).end();
    return;
  }
  try {
    let body = await readFile(file);
    if (newBuild && file.endsWith(`${sep}sw.js`)) body = Buffer.from(String(body).replace(/penguin-shaft-([0-9a-f]+)/, "penguin-shaft-$1next"));
    res.writeHead(200, { "Content-Type": types[extname(file)] || "application/octet-stream" }).end(body);
  } catch {
    res.writeHead(404).end();
  }
});
await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
const base = `http://127.0.0.1:${server.address().port}/`;

const browser = await launchBrowser();


async function openPage(context, query = "") {
  const page = await context.newPage();
  const errors = [];
  const log = [];
  page.on("console", (m) => {
    log.push(m.text());
    // Not one failed request: the page asks whether its server is the leaderboard without any.
    if (m.type() === "error") errors.push(m.text());
    if (process.env.PS_WEB_TEST_VERBOSE) console.log(`  [page] ${m.text()}`);
  });
  page.on("response", (r) => { if (r.status() >= 400) errors.push(`${r.status()} ${r.url()}`); });
  page.on("pageerror", (e) => {
    errors.push(String(e));
    if (process.env.PS_WEB_TEST_VERBOSE) console.log(`  [page error] ${e}`);
  });
  const started = Date.now();
  await page.goto(base + query);
  await page.waitForFunction(() => window.Module && Module.firstFrameMs !== undefined, null, { timeout: 90000 });
  const [firstFrame, ready] = await page.evaluate(() => [Module.firstFrameMs, Module.runtimeReadyMs]);
  return { page, errors, log, firstFrame, ready, wall: Date.now() - started };
}

const state = (page) => page.evaluate(() => Module.psState());
const waitFrames = (page, n) =>
  page.waitForFunction((target) => Module.psFrames() >= target, n, { timeout: 60000 });
const storageIdle = (page, saves) =>
  page.waitForFunction((n) => Module.psStorage.saves >= n && !Module.psStorage.busy, saves, { timeout: 30000 });

try {
  // --- a phone, portrait, touch ---------------------------------------------------------------
  const phone = await browser.newContext({
    viewport: { width: 412, height: 915 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true, locale: "pt-BR" });
  {
    const { page, errors, log, firstFrame, ready, wall } = await openPage(phone);
    console.log(`first drawn frame: ${firstFrame.toFixed(0)} ms after navigation (${wall} ms wall; ` +
                `downloaded and compiled at ${ready.toFixed(0)} ms)`);
    const a = await state(page);
    await waitFrames(page, a.frame + 30);
    const b = await state(page);
    check(b.frame > a.frame && b.realTime > a.realTime, "the game runs on in the browser's animation frames", JSON.stringify([a.frame, b.frame]));
    // Scene 0 is the logo, which hands over to the splash (1) a third of a second in.
    check(["[0]", "[1]"].includes(JSON.stringify(b.scenes)), "the page opens the game's start-up (the logo, then the splash)", JSON.stringify(b.scenes));
    check(log.some((l) => /System language: Portuguese \(from the browser\)/.test(l)), "the system language comes from the browser",
          log.filter((l) => /language/.test(l)).join(" | "));
    const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    check(size[0] === 824 && size[1] === 1830, "the canvas fills the phone's screen at its pixel density", JSON.stringify(size));
    check((await page.evaluate(() => Module.psLoaded)) === 1, "the loading bar filled before the first frame");
    await canvasTap(page, 0.5, 0.5);
    await waitFrames(page, b.frame + 10);
    const audio = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
    check(audio === "running", "the first tap starts the sound", String(audio));
    await page.screenshot({ path: join(shotDir, "phone-412x915.png") });
    check(errors.length === 0, "no errors on the console", errors.join(" | "));
    await page.close();
  }

  // --- a run from the main menu: the play button fades into the gameplay scene, which starts --
  // playing by itself; a tap then sends the penguin across ---------------------------------------
  {
    const { page, errors } = await openPage(phone, "?start-scene=3&seed=4");
    await page.waitForFunction(() => { const s = Module.psState(); return JSON.stringify(s.scenes) === "[3]" && s.realTime > 1; },
                               null, { timeout: 30000 });
    await page.screenshot({ path: join(shotDir, "phone-menu-412x915.png") });
    await canvasTap(page, 0.5, 0.557);  // the play button, in the middle of the home layout
    await page.waitForFunction(() => { const s = Module.psState(); return JSON.stringify(s.scenes).startsWith("[5") &&
                                         s.state === "playing" && s.timeScale === 1 && s.player && s.player.resting; },
                               null, { timeout: 60000 });
    const a = await state(page);
    await canvasTap(page, 0.5, 0.6);
    await page.waitForFunction((dir) => { const s = Module.psState(); return s.player && s.player.dir !== dir; }, a.player.dir,
                               { timeout: 20000 }).catch(() => {});
    const b = await state(page);
    check(b.player && b.player.dir === -a.player.dir, "a tap sends the penguin to the other wall", JSON.stringify([a.player, b.player]));
    check(b.score > a.score && b.time > a.time, "the run's score grows with game time", JSON.stringify([a.score, b.score]));
    await page.screenshot({ path: join(shotDir, "phone-run-412x915.png") });
    check(errors.length === 0, "no errors on the console (run)", errors.join(" | "));
    await page.close();
  }

  // --- the runner's demo scene keeps what it stores ------------------------------------------
  {
    const { page, errors } = await openPage(phone, "?start-scene=90&seed=3");
    let s = await state(page);
    check(JSON.stringify(s.scenes) === "[90]", "an address can open another scene", JSON.stringify(s.scenes));
    const tapsBefore = s.prefs.DemoTaps || 0;
    const saves = await page.evaluate(() => Module.psStorage.saves);
    // Above the demo's controls: a tap for the game world.
    await canvasTap(page, 0.5, 0.12);
    await page.waitForFunction((n) => (Module.psState().prefs.DemoTaps || 0) > n, tapsBefore, { timeout: 20000 });
    s = await state(page);
    check(s.prefs.DemoTaps === tapsBefore + 1, "a tap reaches the game", JSON.stringify(s.prefs));
    await storageIdle(page, saves + 1);

    // The device: the toggle vibrates (navigator.vibrate), the link opens a new tab, Escape is
    // the back key (the demo asks to quit, which a page cannot: the game goes on).
    await page.evaluate(() => {
      window.psSeen = { vibrate: [], open: [] };
      navigator.vibrate = (ms) => (window.psSeen.vibrate.push(ms), true);
      window.open = (url, target, features) => (window.psSeen.open.push([url, target, features]), null);
    });
    await canvasTap(page, 0.221, 0.416);
    await page.waitForFunction(() => window.psSeen.vibrate.length > 0, null, { timeout: 20000 });
    await canvasTap(page, 0.776, 0.416);
    await page.waitForFunction(() => window.psSeen.open.length > 0, null, { timeout: 20000 });
    const seen = await page.evaluate(() => window.psSeen);
    check(JSON.stringify(seen.vibrate) === "[40]", "a vibration reaches navigator.vibrate", JSON.stringify(seen.vibrate));
    check(seen.open.length === 1 && /^https:\/\//.test(seen.open[0][0]) && seen.open[0][1] === "_blank" && /noopener/.test(seen.open[0][2]),
          "a link opens in a new tab without a handle back to the game", JSON.stringify(seen.open));
    const quitLine = page.waitForEvent("console", { predicate: (m) => /Quit asked/.test(m.text()), timeout: 20000 });
    await page.keyboard.press("Escape");
    await quitLine;
    const framesAfterBack = await page.evaluate(() => Module.psFrames());
    await waitFrames(page, framesAfterBack + 5);
    check(true, "Escape is the back key, and the page goes on after a quit");

    // The page hidden (another tab, the phone locked) is the app going to the background. A
    // headless browser never hides a page by itself, so the page is told as a browser tells it.
    const pausesBefore = s.prefs.DemoPauses || 0;
    const setHidden = (on) =>
      page.evaluate((hide) => {
        Object.defineProperty(document, "hidden", { value: hide, configurable: true });
        Object.defineProperty(document, "visibilityState", { value: hide ? "hidden" : "visible", configurable: true });
        document.dispatchEvent(new Event("visibilitychange"));
      }, on);
    await setHidden(true);
    // Read at once: a hidden page gets no more animation frames, so the pause must not wait for one.
    const p = await page.evaluate(() => [Module.psState().prefs.DemoPauses || 0, Module.psFrames()]);
    check(p[0] === pausesBefore + 1, "a hidden page pauses the game at once", `${pausesBefore} -> ${p[0]}`);
    await setHidden(false);
    await waitFrames(page, p[1] + 5);
    const savesNow = await page.evaluate(() => Module.psStorage.saves);
    await storageIdle(page, savesNow);
    const kept = (await state(page)).prefs;

    await page.reload();
    await page.waitForFunction(() => window.Module && Module.firstFrameMs !== undefined, null, { timeout: 90000 });
    const after = (await state(page)).prefs;
    check(after.DemoTaps === kept.DemoTaps && after.DemoTaps === tapsBefore + 1, "a stored value survives a reload", JSON.stringify({ kept, after }));
    await page.waitForTimeout(500);  // the loading cover fades out
    await page.screenshot({ path: join(shotDir, "phone-demo-412x915.png") });
    check(errors.length === 0, "no errors on the console (demo)", errors.join(" | "));
    await page.close();
  }

  // --- a bad option in the address is named on the page, and nothing runs --------------------
  // The address is read whole, with the command line's messages: an escaped NUL does not cut the
  // value short, a key given twice is refused, a bidi control is shown escaped.
  for (const [query, expected] of [
    ["?start-scene=77", "--start-scene 77: no scene 77 is registered"],
    ["?start-scene=5%00garbage", "--start-scene '5\\x00garbage': the scene number must be a whole number"],
    ["?start-scene=5&start-scene=3", "--start-scene is given twice in the address ('5' and '3'); give it once"],
    ["?system-language=%E2%80%AEhsilgnE", "--system-language '\\u202EhsilgnE': not a language name"],
  ]) {
    const page = await phone.newPage();
    await page.goto(base + query);
    await page.waitForFunction(() => document.getElementById("status").classList.contains("error"), null, { timeout: 60000 });
    const text = await page.locator("#status").textContent();
    check(text.includes(expected), `a bad address (${query}) is named on the page`, text);
    await page.close();
  }
  await phone.close();

  // --- installable, and a run with no network ---------------------------------------------------
  // A fresh profile: the first visit installs the service worker, which keeps the page's files;
  // Chromium must find nothing missing for installing the page (manifest, icons, worker, a secure
  // origin: 127.0.0.1 is one). Then the network goes (the browser's offline mode) and the page
  // reloads and plays a run from the worker's cache alone.
  // A profile of its own on disk: Chromium never offers to install a page from an incognito one,
  // which every other context here is.
  const profile = await mkdtemp(join(tmpdir(), "ps-web-profile-"));
  const offline = await launchWithProfile(profile, {
    viewport: { width: 412, height: 915 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  try {
    const { page, errors } = await openPage(offline, "?start-scene=3&seed=4");
    await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller, null, { timeout: 60000 });
    const cached = await page.evaluate(async () => {
      const names = await caches.keys();
      const files = names.length === 1 ? (await (await caches.open(names[0])).keys()).map((r) => new URL(r.url).pathname) : [];
      return { names, files };
    });
    const needed = ["/", "/index.html", "/index.js", "/index.wasm", "/index.data", "/manifest.webmanifest", "/icon-192.png", "/icon-512.png"];
    check(cached.names.length === 1 && /^penguin-shaft-[0-9a-f]{16}$/.test(cached.names[0]) && needed.every((f) => cached.files.includes(f)),
          "the service worker keeps the page's files in a cache named by the build's hash", JSON.stringify(cached));
    const cdp = await offline.newCDPSession(page);
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    check(installabilityErrors.length === 0, "Chromium finds the page installable", JSON.stringify(installabilityErrors));
    const manifest = await cdp.send("Page.getAppManifest");
    const parsed = JSON.parse(manifest.data || "{}");
    check(manifest.errors.length === 0 && parsed.display === "fullscreen" && parsed.orientation === "portrait" && parsed.icons.length >= 2,
          "the manifest reads without errors: full screen, portrait, with its icons", JSON.stringify(manifest.errors));

    await offline.setOffline(true);
    down = true;
    const servedBefore = served.length;
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.firstFrameMs !== undefined, null, { timeout: 90000 });
    await page.waitForFunction(() => { const s = Module.psState(); return JSON.stringify(s.scenes) === "[3]" && s.realTime > 1; },
                               null, { timeout: 30000 });
    await canvasTap(page, 0.5, 0.557);  // the play button
    // The first run of a fresh profile shows the first tutorial card, which a tap closes.
    const deadline = Date.now() + 60000;
    let s = await state(page);
    while (!(s.state === "playing" && s.timeScale === 1 && s.player && s.player.resting) && Date.now() < deadline) {
      if (s.ui.BeforeGateTutorial && s.ui.BeforeGateTutorial.active) await canvasTap(page, 0.5, 0.5);
      await page.waitForTimeout(250);
      s = await state(page);
    }
    const a = await state(page);
    check(a.state === "playing" && a.player, "offline, the page reloads and a run starts from the menu", JSON.stringify([a.state, a.scenes]));
    await canvasTap(page, 0.5, 0.6);
    await page.waitForFunction((dir) => { const t = Module.psState(); return t.player && t.player.dir !== dir; }, a.player ? a.player.dir : 0,
                               { timeout: 20000 }).catch(() => {});
    const b = await state(page);
    check(b.player && a.player && b.player.dir === -a.player.dir && b.score > a.score,
          "offline, a tap sends the penguin across and the score grows", JSON.stringify([a.player, b.player, a.score, b.score]));
    const asked = served.slice(servedBefore).filter((u) => u !== "/sw.js");
    check(asked.length === 0, "offline, every file of the page came from the worker's cache", JSON.stringify(asked));
    await page.screenshot({ path: join(shotDir, "phone-offline-run-412x915.png") });
    await offline.setOffline(false);
    down = false;

    // The next build's worker fills a cache of its own and, once active, deletes the old one.
    newBuild = true;
    const names = await page.evaluate(async () => {
      const reg = await navigator.serviceWorker.getRegistration();
      await reg.update();
      const worker = reg.installing || reg.waiting;
      if (worker) await new Promise((ok) => { worker.addEventListener("statechange", () => worker.state === "activated" && ok()); if (worker.state === "activated") ok(); });
      for (let i = 0; i < 50; i++) {
        const keys = await caches.keys();
        if (keys.length === 1 && keys[0].endsWith("next")) return keys;
        await new Promise((ok) => setTimeout(ok, 100));
      }
      return caches.keys();
    });
    newBuild = false;
    check(names.length === 1 && /^penguin-shaft-[0-9a-f]{16}next$/.test(names[0]), "a new build's worker replaces the old cache", JSON.stringify(names));
    check(errors.filter((e) => !/ERR_INTERNET_DISCONNECTED/.test(e)).length === 0, "no errors on the console (offline)", errors.join(" | "));
    await page.close();
  } finally {
    await offline.close();
    await rm(profile, { recursive: true, force: true });
  }

  // --- a desktop window keeps the play area's shape -------------------------------------------
  const desktop = await browser.newContext({ viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 });
  {
    const { page, errors } = await openPage(desktop);
    await waitFrames(page, 20);
    await page.waitForTimeout(500);
    await page.screenshot({ path: join(shotDir, "desktop-1280x800.png") });
    // The canvas takes the window; the play area inside keeps its shape (bars at the sides).
    const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    check(size[0] === 1280 && size[1] === 800, "the canvas takes the desktop window", JSON.stringify(size));
    check(errors.length === 0, "no errors on the console (desktop)", errors.join(" | "));
    await page.close();
  }
  await desktop.close();
} catch (e) {
  fail(e);
} finally {
  await browser.close();
  server.close();
}
finish();
