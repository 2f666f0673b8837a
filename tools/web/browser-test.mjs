// The browser test of the web build: headless Chromium (Debian's, through playwright-core) opens
// the page as a phone would (touch, portrait) and checks, in two browser profiles:
// - the look, at 360x640 points and pixel ratio 2: the canvas is the page's size times the pixel
//   ratio in portrait and after turning to landscape, and the consent question is answered by
//   taps at the places the game gives for its buttons;
// - play, at 360x640 and pixel ratio 1 (a third of the pixels to draw on the CPU): Play, the
//   tutorial race steered by touch drags on the joystick until its results, the save copied to
//   the browser's storage by the write itself, the profile through a reload, a log and analytics
//   file past the cap started anew, the back button as the game's back key, and quitting.
// Buttons are found by name through the game (window.starlane.find) and tapped with real touch
// events; waits are on the game's own state and clock, so a slow machine only makes it longer.
// It fails when the page throws or logs an error, when the game stops drawing frames, or when a
// screenshot shows next to nothing. The save is decoded by the native `starlane profile show
// --json`, so the two builds are held to the same file.
//   node browser-test.mjs BUILD_FOLDER OUT_FOLDER   (OUT_FOLDER gets the screenshots)
import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium } from "playwright-core";
import { startServer } from "./serve.mjs";

const [buildFolder, outFolder] = process.argv.slice(2);
const nativeStarlane = process.env.STARLANE_NATIVE || "build/release/src/app/starlane";
const Portrait = { width: 360, height: 640 };
// No frame for this long (wall time) means the game has stopped.
const StallMs = 60000;
// Game seconds a race may take before the test gives up (the tutorial is about 20).
const RaceGameSeconds = 150;
// A won tutorial takes a returning player to level 1 (build index 2) from the first scene.
const Level1Scene = 2;
// The whole test gives up after this long (wall time), whatever it waits for.
const TestLimitMs = 20 * 60000;
// The cap of the web front end on a log or analytics file, in bytes.
const FileCapBytes = 512 * 1024;

mkdirSync(outFolder, { recursive: true });
const server = await startServer(buildFolder, 0);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: process.env.STARLANE_CHROMIUM || "/usr/bin/chromium",
  headless: true,
  // WebGL 2 on the CPU; the sandbox needs a user namespace, which CI's root does not get.
  args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-sandbox", "--mute-audio"],
});
const testStarted = Date.now();

function step(text) {
  console.log(`web test: ${text}`);
}

function check(ok, text) {
  if (!ok) throw new Error(text);
}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// The profile as the native build reads it from a save file's bytes.
function profileOf(bytes) {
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
}
const racesPlayed = (json) => json.racesPlayed ?? json.profile?.racesPlayed;

// A page of the game in a browser profile of its own, with what the test does to it.
async function openGame(viewport, pixelRatio) {
  const context = await browser.newContext({ viewport, deviceScaleFactor: pixelRatio, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (error) => problems.push(`the page threw: ${error.message}`));
  page.on("console", (message) => {
    if (message.type() === "error" && !message.text().includes("404")) problems.push(`console: ${message.text()}`);
  });
  const cdp = await context.newCDPSession(page);
  let lastFrames = -1;
  let lastFrameAt = Date.now();

  // The game's state; throws when the page failed, threw or logged an error, or stopped drawing.
  const game = async () => {
    const { state, errors, answer } = await page.evaluate(() => ({
      state: window.starlane.state,
      errors: window.starlane.errors,
      answer: window.starlane.state === "running" ? window.starlane.game() : null,
    }));
    check(problems.length === 0, problems.join("\n"));
    check(state === "running", `the game is ${state}: ${errors.join("; ")}`);
    if (answer.frames !== lastFrames) {
      lastFrames = answer.frames;
      lastFrameAt = Date.now();
    }
    check(Date.now() - lastFrameAt < StallMs, `the game stopped: no frame for ${StallMs / 1000} s`);
    check(Date.now() - testStarted < TestLimitMs, `the test took more than ${TestLimitMs / 60000} minutes`);
    return answer;
  };
  // Polls until `test(state)` gives something, for at most `seconds` of game time.
  const until = async (what, test, seconds = 20) => {
    const start = await game();
    for (;;) {
      const state = await game();
      const result = await test(state);
      if (result) return result;
      check(state.seconds - start.seconds <= seconds, `${what}: not after ${seconds} game s (page ${state.page})`);
      await sleep(100);
    }
  };
  const frames = async (count) => {
    const start = (await game()).frames;
    await until(`${count} frames`, (state) => state.frames >= start + count);
  };
  const find = (name) => page.evaluate((n) => window.starlane.find(n), name);
  // Where a finger would press `name`, once it is shown, takes taps and stands still.
  const placeOf = async (name, seconds = 20) => {
    let last = null;
    let why = "";
    return until(
      `tap ${name}`,
      async () => {
        const found = await find(name);
        why = found.problem || found.blocker;
        const still = last && !why && found.x === last.x && found.y === last.y;
        last = found;
        return still ? { x: found.x + found.width / 2, y: found.y + found.height / 2, found } : null;
      },
      seconds,
    ).catch((error) => {
      throw new Error(`${error.message}: ${why}`);
    });
  };
  // A touch event; the browser answers once the page has taken it, which a stopped page may never do.
  const touch = async (type, at) => {
    let timer;
    const limit = new Promise((_, fail) => {
      timer = setTimeout(() => fail(new Error(`the page took no ${type} for ${StallMs / 1000} s`)), StallMs);
    });
    const sent = cdp.send("Input.dispatchTouchEvent", { type, touchPoints: at ? [{ x: at.x, y: at.y, id: 1 }] : [] });
    try {
      await Promise.race([sent, limit]);
    } finally {
      clearTimeout(timer);
    }
  };
  // A finger down for one frame and up, as a player taps (`last`: the game may stop at it).
  const tap = async (name, last = false) => {
    step(`tap ${name}`);
    const at = await placeOf(name);
    await touch("touchStart", at);
    await frames(1);
    await touch("touchEnd");
    if (!last) await frames(1);
  };
  const drag = async (from, to, moves = 6) => {
    await touch("touchStart", from);
    for (let i = 1; i <= moves; ++i) {
      await frames(1);
      await touch("touchMove", { x: from.x + ((to.x - from.x) * i) / moves, y: from.y + ((to.y - from.y) * i) / moves });
    }
    await frames(10);
    await touch("touchEnd");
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
  };
  const load = async (how) => {
    lastFrames = -1;
    lastFrameAt = Date.now();
    await how();
    await page.waitForFunction(() => window.starlane && window.starlane.state !== "loading", null, {
      timeout: StallMs,
    });
    await frames(2);
  };
  const readFile = (path) =>
    page.evaluate((p) => (FS.analyzePath(p).exists ? Array.from(FS.readFile(p)) : null), path);
  const readText = async (path) => {
    const bytes = await readFile(path);
    return bytes === null ? null : Buffer.from(bytes).toString("utf8");
  };
  // A file of the data folder as the browser's storage (IndexedDB) holds it, or null.
  const storedFile = (path) =>
    page.evaluate(
      (p) =>
        new Promise((done, fail) => {
          const open = indexedDB.open("/data");
          open.onerror = () => fail(open.error);
          open.onsuccess = () => {
            const request = open.result.transaction("FILE_DATA").objectStore("FILE_DATA").get(p);
            request.onerror = () => fail(request.error);
            request.onsuccess = () => {
              open.result.close();
              done(request.result && request.result.contents ? Array.from(request.result.contents) : null);
            };
          };
        }),
      path,
    );
  const close = () => context.close();
  return { page, game, until, frames, find, placeOf, tap, drag, shot, load, readFile, readText, storedFile, close };
}

// The canvas's drawing buffer must be the page's size times the pixel ratio.
async function canvasFits(g, viewport, ratio) {
  await g.until(`a ${viewport.width}x${viewport.height} canvas`, async () => {
    const size = await g.page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    return size[0] === viewport.width * ratio && size[1] === viewport.height * ratio;
  }, 5);
}

async function answerConsent(g) {
  await g.tap("Accept all");
  await g.tap("OK");
  await g.until("the start menu", (state) => state.page === "StartMenu");
}

async function lookTest() {
  step(`the look: ${url} at ${Portrait.width}x${Portrait.height}, pixel ratio 2`);
  const g = await openGame(Portrait, 2);
  try {
    await g.load(() => g.page.goto(url));
    const start = { state: await g.game(), at: Date.now() };
    await canvasFits(g, Portrait, 2);
    await answerConsent(g);
    await g.placeOf("Play");
    const menu = await g.game();
    const frameRate = (menu.frames - start.state.frames) / ((Date.now() - start.at) / 1000);
    step(`menus at ${frameRate.toFixed(1)} frames/s`);
    await g.shot("portrait.png");
    step("turn to landscape");
    const landscape = { width: Portrait.height, height: Portrait.width };
    await g.page.setViewportSize(landscape);
    await canvasFits(g, landscape, 2);
    await g.placeOf("Play");
    await g.shot("landscape.png");
  } finally {
    await g.close();
  }
}

async function playTest() {
  step(`play: ${url} at ${Portrait.width}x${Portrait.height}, pixel ratio 1`);
  const g = await openGame(Portrait, 1);
  try {
    await g.load(() => g.page.goto(url));
    await answerConsent(g);
    await g.tap("Play");
    const raceStart = await g.until("the race", (state) => (state.page === "Play" ? state : null));
    const writesBefore = await g.page.evaluate(() => window.starlane.syncs.write);

    step("race, steering with touch drags on the joystick");
    const wallStart = Date.now();
    let drags = 0;
    const end = await g.until(
      "the race's end",
      async (state) => {
        if (state.page === "LevelWin" || state.page === "GameOver") return state;
        const stick = await g.find("Joystick");
        if (stick.problem || stick.blocker) return null;
        const centre = { x: stick.x + stick.width / 2, y: stick.y + stick.height / 2 };
        const side = drags % 2 === 0 ? stick.width / 2 : -stick.width / 2;
        await g.drag(centre, { x: centre.x + side, y: centre.y - stick.height / 4 });
        if (++drags === 3) await g.shot("race.png");
        return null;
      },
      RaceGameSeconds,
    );
    const seconds = (Date.now() - wallStart) / 1000;
    const frameRate = (end.frames - raceStart.frames) / seconds;
    step(
      `race over (${end.page}) after ${seconds.toFixed(0)} s, ${(end.seconds - raceStart.seconds).toFixed(1)} game s, ` +
        `${drags} drags, ${frameRate.toFixed(1)} frames/s`,
    );
    check(drags >= 3, `only ${drags} drags in the race`);
    await g.shot("results.png");

    step("the save reaches the browser's storage because it was written");
    const saved = await g.until("the finished race in the save file", async () => {
      const bytes = await g.readFile("/data/save.dat");
      return bytes && racesPlayed(profileOf(bytes)) >= 1 ? profileOf(bytes) : null;
    }, 5);
    await g.until("the finished race in IndexedDB", async () => {
      const stored = await g.storedFile("/data/save.dat");
      return stored && racesPlayed(profileOf(stored)) === racesPlayed(saved);
    }, 10);
    const writes = await g.page.evaluate(() => window.starlane.syncs.write);
    check(writes > writesBefore, `the save was copied to storage, but not by its write (${writes} copies after writes)`);
    const analytics = await g.readText("/data/analytics.jsonl");
    check(analytics && analytics.includes('"Complete"'), `the race left no analytics event of its end: ${analytics}`);
    await g.until("the race's analytics in IndexedDB", async () => {
      const stored = await g.storedFile("/data/analytics.jsonl");
      return stored && Buffer.from(stored).toString("utf8") === analytics;
    }, 10);
    check((await g.page.evaluate(() => window.starlane.syncs.analytics)) > 0, "analytics were copied, not for their lines");

    step("reload: the profile must still be there");
    await g.load(() => g.page.reload());
    await g.until("level 1's start menu", (state) => state.page === "StartMenu" && state.scene === Level1Scene);
    const after = await g.readFile("/data/save.dat");
    check(after !== null, "after a reload the save file is gone");
    check(
      racesPlayed(profileOf(after)) === racesPlayed(saved),
      `after a reload the profile lost its race: ${JSON.stringify(profileOf(after))}`,
    );
    const log = await g.readText("/data/starlane.log");
    check(!log.includes("Saved File not found"), "after a reload the game started without its save file");
    const analyticsAfter = (await g.readText("/data/analytics.jsonl")) ?? "";
    check(
      analyticsAfter.startsWith(analytics),
      `analytics under the cap did not survive a reload: ${JSON.stringify(analytics)} became ${JSON.stringify(analyticsAfter)}`,
    );

    step(`a log and analytics past ${FileCapBytes / 1024} KiB are started anew at the next start`);
    const marker = "OVER THE CAP";
    const big = `${marker} ${"x".repeat(1000)}\n`.repeat(Math.ceil((FileCapBytes + 1) / 1014));
    await g.page.evaluate(
      (text) =>
        new Promise((done, fail) => {
          FS.writeFile("/data/starlane.log", text);
          FS.writeFile("/data/analytics.jsonl", text);
          FS.syncfs(false, (err) => (err ? fail(err) : done()));
        }),
      big,
    );
    await g.load(() => g.page.reload());
    await g.until("level 1's start menu", (state) => state.page === "StartMenu" && state.scene === Level1Scene);
    for (const path of ["/data/starlane.log", "/data/starlane.log.1", "/data/analytics.jsonl"]) {
      const text = (await g.readText(path)) ?? "";
      check(!text.includes(marker), `${path} still holds the file past the cap (${text.length} bytes)`);
    }
    check(
      racesPlayed(profileOf(await g.readFile("/data/save.dat"))) === racesPlayed(saved),
      "the save did not survive the capped start",
    );

    step("the back button is the game's back key, and the page stays");
    const address = g.page.url();
    const historyLength = await g.page.evaluate(() => history.length);
    const back = async () => {
      await g.page.evaluate(() => history.back());
      await g.frames(3);
      check(g.page.url() === address, `a back press left the page for ${g.page.url()}`);
    };
    await back();
    await g.placeOf("Stay");
    await back();
    await g.until("the exit question closed", async () => Boolean((await g.find("Stay")).problem));
    await g.until("the start menu back", async () => !(await g.find("Play")).blocker);
    check((await g.page.evaluate(() => history.length)) === historyLength, "back presses grew the history");

    step("quit: the game stops and the page says so");
    await back();
    await g.tap("Quit", true);
    await g.page.waitForFunction(() => window.starlane.state !== "running", null, { timeout: StallMs });
    const quit = await g.page.evaluate(() => ({
      state: window.starlane.state,
      status: document.getElementById("status").textContent,
    }));
    check(quit.state === "quit", `after Quit the page is ${quit.state}`);
    check(quit.status.includes("close this tab"), `after Quit the page shows "${quit.status}"`);
    check(g.page.url() === address, "quitting left the page");
    await g.page.waitForFunction(() => window.starlane.syncs.quit > 0, null, { timeout: StallMs });
  } finally {
    await g.close();
  }
}

try {
  await lookTest();
  await playTest();
  step(`passed in ${((Date.now() - testStarted) / 1000).toFixed(0)} s`);
} catch (error) {
  console.error(`web test: FAILED after ${((Date.now() - testStarted) / 1000).toFixed(0)} s: ${error.message}`);
  process.exitCode = 1;
} finally {
  await browser.close();
  server.close();
}
