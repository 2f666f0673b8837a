// The browser test of the web build: headless Chromium (Debian's, through playwright-core) opens
// the page at a phone's size (540x960 points, pixel ratio 2, touch), answers the consent
// question, taps Play, steers the race with touch drags until the race is finished and saved,
// reloads the page and checks that the profile is still there. It fails when the page throws,
// when the game stops or when the canvas shows next to nothing. The save is decoded by the
// native `starlane profile show --json`, so the two builds are held to the same file.
//   node browser-test.mjs BUILD_FOLDER OUT_FOLDER   (OUT_FOLDER gets the screenshots)
import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium } from "playwright-core";
import { startServer } from "./serve.mjs";

const [buildFolder, outFolder] = process.argv.slice(2);
const nativeStarlane = process.env.STARLANE_NATIVE || "build/release/src/app/starlane";
const viewport = { width: 540, height: 960 };
// Where the buttons are, in points of the 540x960 page (the menu scales with the screen).
const AcceptAll = { x: 270, y: 605 };
const ConsentOk = { x: 270, y: 585 };
const Play = { x: 270, y: 679 };
// Wall time a race may take on a slow, loaded machine (its frames are then longer, up to 0.1 s).
const RaceTimeoutMs = 600000;

mkdirSync(outFolder, { recursive: true });
const problems = [];
const server = await startServer(buildFolder, 0);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: process.env.STARLANE_CHROMIUM || "/usr/bin/chromium",
  headless: true,
  // WebGL 2 on the CPU; the sandbox needs a user namespace, which CI's root does not get.
  args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-sandbox", "--mute-audio"],
});

function step(text) {
  console.log(`web test: ${text}`);
}

function check(ok, text) {
  if (!ok) throw new Error(text);
}

try {
  const context = await browser.newContext({ viewport, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  page.on("pageerror", (error) => problems.push(`the page threw: ${error.message}`));
  page.on("console", (message) => {
    if (message.type() === "error" && !message.text().includes("404")) problems.push(`console: ${message.text()}`);
  });
  const touch = await context.newCDPSession(page);

  const running = async () => {
    await page.waitForFunction(() => window.starlane && window.starlane.state !== "loading", null, {
      timeout: 60000,
    });
    const state = await page.evaluate(() => window.starlane);
    check(state.state === "running", `the game did not start: ${JSON.stringify(state)}`);
  };
  const alive = async () => {
    const state = await page.evaluate(() => window.starlane);
    check(state.state === "running", `the game stopped: ${JSON.stringify(state)}`);
    check(problems.length === 0, problems.join("\n"));
  };
  // Waits for the game's own clock, so a slow machine only makes the test longer.
  const gameSeconds = () => page.evaluate(() => Module.gameSeconds ?? 0);
  const waitGame = async (seconds) => {
    const until = (await gameSeconds()) + seconds;
    await page.waitForFunction((t) => (Module.gameSeconds ?? 0) >= t, until, { timeout: 120000, polling: 100 });
  };
  const tap = async (at, what) => {
    step(`tap ${what}`);
    await page.touchscreen.tap(at.x, at.y);
    await waitGame(1.2);
    await alive();
  };
  const drag = async (from, to) => {
    const point = (p) => [{ x: p.x, y: p.y, id: 1 }];
    await touch.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point(from) });
    for (let i = 1; i <= 8; ++i) {
      const p = { x: from.x + ((to.x - from.x) * i) / 8, y: from.y + ((to.y - from.y) * i) / 8 };
      await touch.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: point(p) });
      await page.waitForTimeout(60);
    }
    await page.waitForTimeout(400);
    await touch.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  };
  // Distinct colours over a grid of the picture: a page that draws nothing has one or two.
  const colours = async (png) =>
    page.evaluate(async (data) => {
      const image = new Image();
      image.src = `data:image/png;base64,${data}`;
      await image.decode();
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context2d = canvas.getContext("2d");
      context2d.drawImage(image, 0, 0);
      const pixels = context2d.getImageData(0, 0, image.width, image.height).data;
      const seen = new Set();
      for (let y = 0; y < image.height; y += 8)
        for (let x = 0; x < image.width; x += 8) {
          const i = (y * image.width + x) * 4;
          seen.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
        }
      return seen.size;
    }, png.toString("base64"));
  const shot = async (name) => {
    const png = await page.screenshot({ path: join(outFolder, name) });
    const count = await colours(png);
    check(count >= 40, `${name}: the canvas shows only ${count} colours (nothing drawn?)`);
    return png;
  };
  const saveBytes = () =>
    page.evaluate(() => {
      const path = "/data/save.dat";
      return FS.analyzePath(path).exists ? Array.from(FS.readFile(path)) : null;
    });
  // The profile as the native build reads it from the page's save file.
  const profile = (bytes) => {
    const folder = mkdtempSync(join(tmpdir(), "starlane-web-"));
    try {
      writeFileSync(join(folder, "save.dat"), Buffer.from(bytes));
      const out = execFileSync(nativeStarlane, ["--data-dir", folder, "profile", "show", "--json"], {
        encoding: "utf8",
      });
      return JSON.parse(out);
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  };
  const racesPlayed = (json) => json.racesPlayed ?? json.profile?.racesPlayed;

  step(`open ${url} at ${viewport.width}x${viewport.height}, pixel ratio 2`);
  await page.goto(url);
  await running();
  await waitGame(4);
  await shot("consent.png");
  await tap(AcceptAll, "Accept all");
  await tap(ConsentOk, "OK");
  // The menu's buttons slide in; tap Play once they stand still.
  await waitGame(2);
  await shot("menu.png");
  await tap(Play, "Play");

  step("race, steering with touch drags");
  const frames0 = await page.evaluate(() => Module.gameFrames);
  const started = Date.now();
  let finished = null;
  let drags = 0;
  for (;;) {
    const side = drags % 2 === 0 ? 90 : -90;
    await drag({ x: 270, y: 780 }, { x: 270 + side, y: 700 });
    ++drags;
    await alive();
    if (drags === 6) await shot("race.png");
    const bytes = await saveBytes();
    if (bytes && drags % 3 === 0) {
      const json = profile(bytes);
      if (racesPlayed(json) >= 1) {
        finished = { bytes, json };
        break;
      }
    }
    check(Date.now() - started < RaceTimeoutMs, `no finished race saved after ${RaceTimeoutMs / 1000} s`);
  }
  const seconds = (Date.now() - started) / 1000;
  const frames = (await page.evaluate(() => Module.gameFrames)) - frames0;
  step(`race finished and saved after ${seconds.toFixed(0)} s, ${drags} drags, ${(frames / seconds).toFixed(1)} frames/s`);
  await shot("finished.png");
  // The save reaches IndexedDB after the write; give the copy a moment before reloading.
  await page.waitForFunction(() => window.starlane.syncs > 0);
  await page.waitForTimeout(1500);

  step("reload: the profile must still be there");
  await page.reload();
  await running();
  await waitGame(4);
  await alive();
  const after = await saveBytes();
  check(after !== null, "after a reload the save file is gone");
  check(
    racesPlayed(profile(after)) === racesPlayed(finished.json),
    `after a reload the profile lost its race: ${JSON.stringify(profile(after))}`,
  );
  const log = await page.evaluate(() => new TextDecoder().decode(FS.readFile("/data/starlane.log")));
  check(!log.includes("Saved File not found"), "after a reload the game started without its save file");
  await shot("reloaded.png");

  // The canvas follows the page: its drawing buffer is the page's size times the pixel ratio,
  // in portrait and after turning the phone.
  const canvasFits = async (width, height) => {
    await waitGame(0.5);
    const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    check(size[0] === width * 2 && size[1] === height * 2, `the canvas is ${size} for a ${width}x${height} page`);
  };
  await canvasFits(viewport.width, viewport.height);
  step("turn to landscape");
  await page.setViewportSize({ width: viewport.height, height: viewport.width });
  await canvasFits(viewport.height, viewport.width);
  await waitGame(1);
  await shot("landscape.png");
  await alive();
  step("passed");
} catch (error) {
  console.error(`web test: FAILED: ${error.message}`);
  for (const problem of problems) console.error(`  ${problem}`);
  process.exitCode = 1;
} finally {
  await browser.close();
  server.close();
}
