// What both browser tests share: Debian's Chromium started headless with WebGL through
// SwiftShader, the ok/FAILED lines with their count, and a tap on the game's canvas.
import { chromium } from "playwright-core";

const browserArgs = ["--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--ignore-gpu-blocklist"];
if (process.getuid && process.getuid() === 0) browserArgs.push("--no-sandbox");  // Chromium refuses root otherwise
const browserOptions = { executablePath: "/usr/bin/chromium", headless: true, args: browserArgs };

export function launchBrowser() {
  return chromium.launch(browserOptions);
}
// The same browser with a profile folder of its own (a context's options beside it).
export function launchWithProfile(profile, contextOptions) {
  return chromium.launchPersistentContext(profile, { ...browserOptions, ...contextOptions });
}

let failures = 0;
let passes = 0;
export function check(ok, what, detail = "") {
  if (ok) {
    passes++;
    console.log(`ok: ${what}`);
  } else {
    failures++;
    console.log(`FAILED: ${what} ${detail}`);
  }
}
// A test that stopped on an exception.
export function fail(e) {
  failures++;
  console.log(`FAILED: ${e.stack || e}`);
}
// The count, and the exit status: 1 when anything failed.
export function finish() {
  console.log(`${passes} passed, ${failures} failed`);
  process.exit(failures ? 1 : 0);
}

// A tap at fractions of the canvas's width and height, from its top-left corner.
export async function canvasTap(page, fx, fy) {
  const box = await page.locator("#canvas").boundingBox();
  await page.touchscreen.tap(box.x + box.width * fx, box.y + box.height * fy);
}
