// The page as a client of the world leaderboard, in Debian's Chromium: penguin-shaft-server
// serves the web build on 127.0.0.1 (a free port) and is the page's leaderboard. A run is played
// on the page, sent once the player takes part, counted by the server's own replay with the
// score the page reached, listed in the World list with the player's place, and watched again
// from the list. The day's run, started with the menu's Daily button, goes to the Today list and
// is watched again from that list's row. Then the server goes away: the next run waits in the
// page's outbox and goes by itself once the server is back. A records page opened as the very
// first scene shows its tabs once the page knows its server is the leaderboard.
//
// usage: node LeaderboardPageTest.mjs PAGE_FOLDER SERVER_BINARY SCREENSHOT_FOLDER
import { spawn } from "node:child_process";
import { mkdir, mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { canvasTap, check, fail, finish, launchBrowser } from "./Harness.mjs";

const [pageDir, serverBin, shotDir] = process.argv.slice(2);
if (!pageDir || !serverBin || !shotDir) {
  console.error("usage: node LeaderboardPageTest.mjs PAGE_FOLDER SERVER_BINARY SCREENSHOT_FOLDER");
  process.exit(2);
}
await mkdir(shotDir, { recursive: true });
const dataDir = await mkdtemp(join(tmpdir(), "ps-web-server-"));

// Starts the server on a free loopback port (it prints where it listens); the same port again
// when given, so the page's origin stays the same.
async function startServer(port = 0) {
  const child = spawn(serverBin, ["--host", "127.0.0.1", "--port", String(port), "--data", dataDir, "--web", pageDir,
                                  "--burst", "10000"], { stdio: ["ignore", "pipe", "pipe"] });
  let errText = "";
  child.stderr.on("data", (d) => { errText += d; if (process.env.PS_WEB_TEST_VERBOSE) process.stdout.write(`  [server] ${d}`); });
  const found = await new Promise((ok, fail) => {
    let out = "";
    child.stdout.on("data", (d) => {
      out += d;
      const m = /listening on http:\/\/127\.0\.0\.1:(\d+)\//.exec(out);
      if (m) ok(Number(m[1]));
    });
    child.on("exit", (code) => fail(new Error(`the server stopped (${code}): ${errText}`)));
  });
  return { child, port: found };
}
const stopServer = (s) => new Promise((ok) => { s.child.once("exit", ok); s.child.kill("SIGTERM"); });

let server = await startServer();
const base = `http://127.0.0.1:${server.port}/`;

const browser = await launchBrowser();


async function openPage(context, query) {
  const page = await context.newPage();
  const errors = [];
  const log = [];
  page.on("console", (m) => {
    log.push(m.text());
    if (m.type() === "error") errors.push(m.text());
    if (process.env.PS_WEB_TEST_VERBOSE) console.log(`  [page] ${m.text()}`);
  });
  page.on("pageerror", (e) => errors.push(String(e)));
  page.on("response", (r) => { if (r.status() >= 400) errors.push(`${r.status()} ${r.url()}`); });
  await page.goto(base + query);
  await page.waitForFunction(() => window.Module && Module.firstFrameMs !== undefined && Module.psWorld, null, { timeout: 90000 });
  return { page, errors, log };
}
const state = (page) => page.evaluate(() => Module.psState());
const world = (page) => page.evaluate(() => Module.psWorld());
// Taps at (fx, fy) until done(state line, world) holds, a few times over: on a slow machine a
// page may still be popping in, or an end page still coming, when the first tap lands.
async function tapUntil(page, fx, fy, done, tries = 6) {
  for (let i = 0; i < tries; ++i) {
    await canvasTap(page, fx, fy);
    const ok = await page.waitForFunction(done, null, { timeout: 5000 }).then(() => true, () => false);
    if (ok) return true;
  }
  return false;
}

// From the menu: the play button (or the button at height fy), the first tutorial card closed,
// then no taps at all until the run is over. Answers the score the page's run ended with.
async function playRun(page, fy = 0.557) {
  await page.waitForFunction(() => { const s = Module.psState(); return JSON.stringify(s.scenes) === "[3]" && s.realTime > 1; },
                             null, { timeout: 30000 });
  await canvasTap(page, 0.5, fy);
  const deadline = Date.now() + 240000;
  let s = await state(page);
  while (s.state !== "gameOver" && Date.now() < deadline) {
    if (s.ui && s.ui.BeforeGateTutorial && s.ui.BeforeGateTutorial.active) await canvasTap(page, 0.5, 0.5);
    await page.waitForTimeout(250);
    s = await state(page);
  }
  return s;
}

// A run asked to be watched: fetched from the server, played in the gameplay scene, and ended
// by itself.
async function checkWatched(page, what, shot) {
  await page.waitForFunction(() => Module.psWatching(), null, { timeout: 20000 }).catch(() => {});
  check(await page.evaluate(() => Module.psWatching()), `${what} is fetched and watched again`);
  await page.waitForFunction(() => { const s = Module.psState(); return s.state === "playing" && s.score > 0; }, null, { timeout: 30000 })
    .catch(() => {});
  const watched = await state(page);
  check(JSON.stringify(watched.scenes).startsWith("[5") && watched.state === "playing", `${what} plays in the gameplay scene`,
        JSON.stringify([watched.scenes, watched.state]));
  await page.screenshot({ path: join(shotDir, shot) });
  await page.waitForFunction(() => !Module.psWatching(), null, { timeout: 240000 }).catch(() => {});
  check(!(await page.evaluate(() => Module.psWatching())), `${what} ends by itself`);
}

try {
  const phone = await browser.newContext({ viewport: { width: 412, height: 915 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  const { page, errors, log } = await openPage(phone, "?start-scene=3&seed=4");
  await page.waitForFunction(() => { const w = Module.psWorld(); return w.enabled && w.world.state !== "loading" && w.today.state !== "loading"; }, null, { timeout: 30000 });
  let w = await world(page);
  check(w.enabled && w.world.state === "ready" && w.world.rows.length === 0 && w.today.state === "ready",
        "served by the leaderboard's server, the page uses it: both lists load, empty", JSON.stringify(w));
  check(!(await page.evaluate(() => Module.psJoin("bad/name"))), "a name the lists do not take is refused");
  check(await page.evaluate(() => Module.psJoin("Web Tester")), "the player takes part with a name");

  const end = await playRun(page);
  check(end.state === "gameOver", "a run is played to its end on the page", JSON.stringify([end.state, end.scenes]));
  await page.waitForFunction(() => Module.psWorld().world.rows.length > 0, null, { timeout: 60000 }).catch(() => {});
  w = await world(page);
  const row = w.world.rows.find((r) => r.name === "Web Tester");
  check(row && row.place === 1 && w.world.playerPlace === 1, "the run is sent and listed in World with the player's place", JSON.stringify(w.world));
  check(row && row.score === Math.floor(end.score), "the listed score is the server's replay of the run, the score the page reached",
        JSON.stringify([row, end.score]));
  check(log.some((l) => /leaderboard: the run was counted/.test(l)), "the page's log says the run was counted");
  check(w.today.state === "ready" && w.today.rows.length === 0, "a run that is not the daily run is not in Today", JSON.stringify(w.today));
  await page.screenshot({ path: join(shotDir, "leaderboard-run-over-412x915.png") });

  // Watched again from the list: the record comes from the server and plays in the game.
  if (row) await page.evaluate((id) => Module.psWatch(id), row.id);
  await checkWatched(page, "a listed run", "leaderboard-watching-412x915.png");

  // The day's run, as a player starts it: the menu's Daily button. It goes to Today.
  await page.goto(base + "?start-scene=3");
  await page.waitForFunction(() => window.Module && Module.firstFrameMs !== undefined && Module.psWorld && Module.psWorld().enabled,
                             null, { timeout: 90000 });
  const daily = await playRun(page, 0.714);
  check(daily.state === "gameOver", "the day's run is played to its end on the page", JSON.stringify([daily.state, daily.scenes]));
  await page.waitForFunction(() => Module.psWorld().today.rows.length > 0, null, { timeout: 60000 }).catch(() => {});
  w = await world(page);
  const todayRow = w.today.rows.find((r) => r.name === "Web Tester");
  check(todayRow && todayRow.place === 1 && w.today.playerPlace === 1, "the day's run is sent and listed in Today with the player's place",
        JSON.stringify(w.today));
  check(todayRow && todayRow.score === Math.floor(daily.score), "its listed score is the server's replay, the score the page reached",
        JSON.stringify([todayRow, daily.score]));
  check(w.world.rows.length === 1, "the day's run is not in World", JSON.stringify(w.world));
  // Home from the end page, the records page, its Today tab, and the row's own watch button.
  await page.waitForFunction(() => { const u = Module.psState().ui; return u && u.EndPanel && u.EndPanel.active; }, null,
                             { timeout: 30000 }).catch(() => {});
  await tapUntil(page, 0.344, 0.614, () => JSON.stringify(Module.psState().scenes) === "[3]");  // the end page's Home
  await page.waitForTimeout(1500);  // the menu's entrance
  await tapUntil(page, 0.5, 0.89, () => Module.psWorld().page.tabs);  // Records
  await page.waitForTimeout(1000);  // the page's pop-in
  await tapUntil(page, 0.785, 0.389, () => Module.psWorld().page.rows > 0);  // its Today tab
  const listed = await world(page);
  check(listed.page.tabs && listed.page.rows === 1 && listed.page.place && listed.today.rows.length === 1 &&
        listed.today.rows[0].name === "Web Tester", "the records page's Today tab shows the day's run and the player's place",
        JSON.stringify([listed.page, listed.today.rows]));
  await page.screenshot({ path: join(shotDir, "leaderboard-records-today-412x915.png") });
  await canvasTap(page, 0.833, 0.425);  // the first row's watch button
  await checkWatched(page, "the day's run, from its row in Today,", "leaderboard-watching-today-412x915.png");

  // Offline: the next run waits in the page's outbox, and goes once the server is back.
  await page.goto(base + "?start-scene=3&seed=5");
  await page.waitForFunction(() => window.Module && Module.firstFrameMs !== undefined && Module.psWorld && Module.psWorld().enabled,
                             null, { timeout: 90000 });
  await stopServer(server);
  const second = await playRun(page);
  const waited = await page.waitForEvent("console", { predicate: (m) => /the run waits in \/data\/outbox/.test(m.text()), timeout: 30000 })
    .then(() => true, () => log.some((l) => /the run waits in \/data\/outbox/.test(l)));
  check(second.state === "gameOver" && waited, "with the server gone, the finished run waits in the outbox", JSON.stringify(second.state));
  w = await world(page);
  check(w.world.rows.length === 1, "the list still shows what it had", JSON.stringify(w.world));
  server = await startServer(server.port);
  await page.waitForFunction(() => Module.psWorld().world.rows.length >= 2, null, { timeout: 60000 }).catch(() => {});
  w = await world(page);
  check(w.world.rows.length === 2 && w.world.rows.every((r) => r.name === "Web Tester") &&
        w.world.rows.some((r) => r.score === Math.floor(second.score)),
        "the server back, the waiting run goes by itself (the stored name) and joins the list", JSON.stringify([w.world, second.score]));
  await page.screenshot({ path: join(shotDir, "leaderboard-after-outbox-412x915.png") });
  // The records page with its World tab, for the eye (kept beside the other screenshots).
  await page.goto(base + "?start-scene=3&seed=5");
  await page.waitForFunction(() => window.Module && Module.firstFrameMs !== undefined && Module.psWorld && Module.psWorld().enabled &&
                             JSON.stringify(Module.psState().scenes) === "[3]" && Module.psState().realTime > 1, null, { timeout: 90000 });
  await tapUntil(page, 0.5, 0.89, () => Module.psWorld().page.tabs);  // Records
  await page.waitForTimeout(1000);  // the page's pop-in
  await tapUntil(page, 0.5, 0.389, () => Module.psWorld().page.rows > 1);  // its World tab
  await page.waitForTimeout(500);
  await page.screenshot({ path: join(shotDir, "leaderboard-records-world-412x915.png") });
  check(errors.filter((e) => !/ERR_CONNECTION_REFUSED|Failed to load resource|Failed to fetch/.test(e)).length === 0,
        "no errors on the console", errors.join(" | "));
  await page.close();

  // The records page as the very first scene: its tabs come once the page knows its server.
  const first = await openPage(phone, "?start-scene=4");
  await first.page.waitForFunction(() => Module.psWorld().page.tabs, null, { timeout: 30000 }).catch(() => {});
  const firstShown = await world(first.page);
  check(firstShown.enabled && firstShown.page.tabs, "a records page opened first shows its tabs", JSON.stringify(firstShown.page));
  check(first.errors.length === 0, "no request failed and no errors on the console", first.errors.join(" | "));
  await first.page.waitForTimeout(1500);
  await first.page.screenshot({ path: join(shotDir, "leaderboard-opened-first-412x915.png") });
  await first.page.close();
  await phone.close();
} catch (e) {
  fail(e);
} finally {
  await browser.close();
  await stopServer(server).catch(() => {});
  await rm(dataDir, { recursive: true, force: true });
}
finish();
