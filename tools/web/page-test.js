// Plays the web game in headless Chromium as a player would (run by
// tests/scripts/web.sh): the page is served on localhost, driven with keys
// and clicks through Chromium's DevTools protocol (puppeteer-core), and
// looked at on its canvas. Screenshots go to SHOTS_DIR.
//
//   node page-test.js URL SHOTS_DIR SOURCE_DIR
//
// Checks: the splash screen shows the splash picture; a key brings the main
// menu; a game starts and its level plays on the canvas; an option changed
// on the options screen (the aim guide) is still set after the page is
// reloaded; a reload in the middle of a save leaves the player's files as
// they were before it or as saved, whole; the "Full screen" button; a second
// tab waits until the first is closed; on a touch screen the Swap and Pause
// buttons show and work and a tap starts a level; the level editor opens; the page logs no error;
// after the first keys the menu's music plays. Prints the bytes the page
// transferred (at most 8 MB) and how long its first picture took.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [url, shots, sourceDir] = process.argv.slice(2);
const MAX_TRANSFER = 8 * 1024 * 1024;
const failures = [];
const fail = (what) => { console.error('FAIL: ' + what); failures.push(what); };
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const GAME_WIDTH = 320, GAME_HEIGHT = 240;

// Where the game's presenter put its 320x240 picture in a window of the
// canvas's size: the largest whole scale, centred (halves rounded down).
function layout(width, height) {
  const scale = Math.max(1, Math.floor(Math.min(width / GAME_WIDTH, height / GAME_HEIGHT)));
  return { scale, x: Math.floor((width - GAME_WIDTH * scale) / 2), y: Math.floor((height - GAME_HEIGHT * scale) / 2) };
}

// The game's picture as the canvas shows it, one pixel for each of the
// game's (the middle of each scaled pixel): width, height, RGBA bytes, the
// layout and whether the border around it is black.
async function canvasPixels(page) {
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    return { width: c.width, height: c.height, data: Array.from(data) };
  });
  const l = layout(canvas.width, canvas.height);
  const data = new Array(GAME_WIDTH * GAME_HEIGHT * 4);
  for (let y = 0; y < GAME_HEIGHT; y++) {
    for (let x = 0; x < GAME_WIDTH; x++) {
      const from = ((l.y + y * l.scale + (l.scale >> 1)) * canvas.width + l.x + x * l.scale + (l.scale >> 1)) * 4;
      for (let c = 0; c < 4; c++) data[(y * GAME_WIDTH + x) * 4 + c] = canvas.data[from + c];
    }
  }
  const corner = canvas.data.slice(0, 3);
  const blackBorder = (l.x === 0 && l.y === 0) || corner.every((v) => v === 0);
  return { width: GAME_WIDTH, height: GAME_HEIGHT, data, layout: l, canvas: [canvas.width, canvas.height], blackBorder };
}

// A PNG of the data folder decoded by the page, at the canvas's size.
async function pictureOf(page, file) {
  const base64 = fs.readFileSync(path.join(sourceDir, 'data', file)).toString('base64');
  return page.evaluate(async (b64) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + b64;
    await image.decode();
    const c = document.createElement('canvas');
    c.width = image.width;
    c.height = image.height;
    const context = c.getContext('2d');
    context.drawImage(image, 0, 0);
    return { width: c.width, height: c.height, data: Array.from(context.getImageData(0, 0, c.width, c.height).data) };
  }, base64);
}

// Mean difference of the colour channels over a region (whole picture when
// no region), 0 (same) to 255.
function difference(a, b, region) {
  if (a.width !== b.width || a.height !== b.height) return 255;
  const r = region || { x: 0, y: 0, w: a.width, h: a.height };
  let total = 0;
  for (let y = r.y; y < r.y + r.h; y++) {
    for (let x = r.x; x < r.x + r.w; x++) {
      const i = (y * a.width + x) * 4;
      total += Math.abs(a.data[i] - b.data[i]) + Math.abs(a.data[i + 1] - b.data[i + 1]) +
               Math.abs(a.data[i + 2] - b.data[i + 2]);
    }
  }
  return total / (3 * r.w * r.h);
}

// A check box's tick, its white cross, in the region: its middle, or null.
function tickAt(picture, r) {
  let white = 0, sumX = 0, sumY = 0;
  for (let y = r.y; y < r.y + r.h; y++) {
    for (let x = r.x; x < r.x + r.w; x++) {
      const i = (y * picture.width + x) * 4;
      if (picture.data[i] > 200 && picture.data[i + 1] > 200 && picture.data[i + 2] > 200) {
        white++;
        sumX += x;
        sumY += y;
      }
    }
  }
  return white >= 8 ? { x: Math.round(sumX / white), y: Math.round(sumY / white) } : null;
}

function crossed(picture, r) {
  return tickAt(picture, r) !== null;
}

// The colour of the message boxes (154, 53, 104) at a pixel of the screen.
function boxed(picture, x, y) {
  const i = (y * picture.width + x) * 4;
  const [r, g, b] = [picture.data[i], picture.data[i + 1], picture.data[i + 2]];
  return (r - 154) ** 2 + (g - 53) ** 2 + (b - 104) ** 2 <= 48;
}

async function shot(page, name) {
  const canvas = await page.$('#canvas');
  await canvas.screenshot({ path: path.join(shots, name + '.png') });
  return canvasPixels(page);
}

async function key(page, name, wait = 600) {
  await page.keyboard.press(name);
  await sleep(wait);
}

// Clicks a pixel of the game's screen, wherever the page and the presenter
// put it.
async function click(page, x, y, wait = 600) {
  const box = await (await page.$('#canvas')).boundingBox();
  const size = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  const l = layout(size[0], size[1]);
  await page.mouse.click(box.x + (l.x + (x + 0.5) * l.scale) * box.width / size[0],
                         box.y + (l.y + (y + 0.5) * l.scale) * box.height / size[1]);
  await sleep(wait);
}

// A tap of a finger on a pixel of the game's screen.
async function tap(page, x, y, wait = 600) {
  const box = await (await page.$('#canvas')).boundingBox();
  const size = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  const l = layout(size[0], size[1]);
  await page.touchscreen.tap(box.x + (l.x + (x + 0.5) * l.scale) * box.width / size[0],
                             box.y + (l.y + (y + 0.5) * l.scale) * box.height / size[1]);
  await sleep(wait);
}

// The game's configuration file as the page holds it; empty when there is none.
async function configuration(page) {
  return page.evaluate(() => {
    try {
      return FS.readFile('/orbrail/home/configuration.xml', { encoding: 'utf8' });
    } catch (error) {
      return '';
    }
  });
}

async function waitForPicture(page) {
  await page.waitForFunction(() => window.Module && Module.firstPicture, { timeout: 30000 });
}

function watch(page, name) {
  page.on('console', (message) => {
    if (message.type() === 'error') fail(name + ': console error: ' + message.text());
  });
  page.on('pageerror', (error) => fail(name + ': page error: ' + error.message));
  page.on('requestfailed', (request) => fail(name + ': request failed: ' + request.url()));
}

// A reload while the player's files are written back to IndexedDB: the
// write-back is one transaction, so after the reload the files are as
// before the save or as saved, and never a mix. A large file written (and
// not yet closed, so no write-back of its own) before the save makes the
// write-back long enough to be cut off.
async function reloadDuringSave(page, aimGuideBox) {
  await key(page, 'o');
  const options = await shot(page, '11-options-before-save');
  const box = tickAt(options, aimGuideBox) ? null : { x: aimGuideBox.x + 9, y: aimGuideBox.y + 10 };
  if (!box) fail('the aim guide check box is ticked again after the reload');
  const BALLAST = 48 * 1024 * 1024;
  await page.evaluate((size) => {
    const stream = FS.open('/orbrail/home/ballast.bin', 'w');
    FS.write(stream, new Uint8Array(size).fill(7), 0, size);
    window.orbrailBallast = stream;
  }, BALLAST);
  await click(page, box ? box.x : 205, box ? box.y : 80, 0);
  let cut = false;
  try {
    await page.waitForFunction(() => Module.orbrailSaving(), { timeout: 5000, polling: 1 });
    cut = true;
  } catch (error) {
    fail('no write-back after the option was changed');
  }
  await page.reload({ waitUntil: 'load' });
  await waitForPicture(page);
  const after = await page.evaluate(() => {
    let ballast = -1;
    try { ballast = FS.stat('/orbrail/home/ballast.bin').size; } catch (error) { /* not there */ }
    let text = '';
    try { text = FS.readFile('/orbrail/home/configuration.xml', { encoding: 'utf8' }); } catch (error) { /* none */ }
    return { ballast, text };
  });
  const whole = /<\/\w+>\s*$/.test(after.text);
  const saved = /aimguide="1"/.test(after.text), before = /aimguide="0"/.test(after.text);
  console.log(`reload during a save (${cut ? 'cut off' : 'after it'}): ` +
              (saved ? 'the new settings' : before ? 'the settings from before' : 'no settings') +
              `, the large file ${after.ballast < 0 ? 'not there' : after.ballast + ' bytes'}`);
  if (!whole || !(saved || before)) fail('the configuration is broken after a reload during a save: ' + after.text);
  if (after.ballast >= 0 && after.ballast !== BALLAST) fail(`the large file came back with ${after.ballast} bytes`);
  if (saved !== (after.ballast === BALLAST)) fail('the files came back from different saves');
  await page.evaluate(() => { try { FS.unlink('/orbrail/home/ballast.bin'); } catch (error) { /* not there */ } });
  await page.waitForFunction(() => !Module.orbrailSaving(), { timeout: 10000 });
}

// Whether the canvas's columns from..to are black from top to bottom: the
// border of a picture narrower than the menu's at the page's scale.
async function blackColumns(page, from, to) {
  return page.evaluate((a, b) => {
    const c = document.getElementById('canvas');
    const data = c.getContext('2d').getImageData(a, 0, b - a, c.height).data;
    for (let i = 0; i < data.length; i += 4) if (data[i] || data[i + 1] || data[i + 2]) return false;
    return true;
  }, from, to);
}

// The level editor opens from the menu on its larger picture (640x480, at
// scale 1 in a 1024x800 page), and Escape brings the menu back.
async function levelEditor(page) {
  const menuBorder = await blackColumns(page, 40, 180);
  await key(page, 'e', 1500);
  await shot(page, '09-level-editor');
  const editorBorder = await blackColumns(page, 40, 180);
  await key(page, 'Escape', 1000);
  const back = await blackColumns(page, 40, 180);
  await shot(page, '09-menu-after-editor');
  if (menuBorder || !editorBorder || back) fail(`the level editor did not open and close (${menuBorder} ${editorBorder} ${back})`);
}

// The best scores open from the menu ("b"), over the menu's picture, and
// Esc brings the menu back.
async function bestScores(page, menu) {
  await key(page, 'b', 1000);
  const scores = await shot(page, '09-best-scores');
  await key(page, 'Escape', 1000);
  const back = await shot(page, '09-menu-after-best-scores');
  const opened = difference(scores, menu), closed = difference(back, menu);
  if (!(opened > 10 && closed < opened / 3)) fail(`the best scores did not open and close (${opened.toFixed(1)} ${closed.toFixed(1)})`);
}

// The "Full screen" button puts the page in full screen, and takes it out
// again; the game's picture fills the page pixel for pixel meanwhile.
async function fullScreen(page) {
  await page.click('#fullscreen');
  await sleep(600);
  const on = await page.evaluate(() => !!document.fullscreenElement);
  const fills = await page.evaluate(() => {
    const c = document.getElementById('canvas'), stage = document.getElementById('stage');
    return c.width === stage.clientWidth && c.height === stage.clientHeight;
  });
  await shot(page, '10-full-screen');
  await page.click('#fullscreen');
  await sleep(600);
  const off = await page.evaluate(() => !document.fullscreenElement);
  console.log(`full screen: ${on ? 'on' : 'not on'}, then ${off ? 'off' : 'still on'}`);
  if (!on || !off) fail('the "Full screen" button does not switch full screen on and off');
  if (!fills) fail('in full screen the canvas does not fill the page');
}

// A touch screen, in a second tab that waited for the first: the Swap and
// Pause buttons show; a tap starts the level; Pause pauses it and a tap goes
// on; Swap swaps the cannon's bubbles (retried after a shot while both are of
// one colour).
async function touchScreen(browser, first, url) {
  const page = await browser.newPage();
  watch(page, 'touch tab');
  await page.setViewport({ width: 800, height: 640, hasTouch: true, isMobile: true });
  await page.goto(url, { waitUntil: 'load' });
  await sleep(1500);
  const waiting = await page.evaluate(() => [!!Module.firstPicture, document.getElementById('status').textContent]);
  if (waiting[0] || !/another tab/.test(waiting[1])) fail('a second tab did not wait for the first: ' + waiting.join(' '));
  await page.screenshot({ path: path.join(shots, '12-second-tab-waiting.png') });
  await first.close();
  await waitForPicture(page);
  await sleep(500);
  const buttons = await page.evaluate(() => ['swap', 'pause'].map((id) => {
    const r = document.getElementById(id).getBoundingClientRect();
    return r.width > 0 && r.height > 0;
  }));
  if (!buttons[0] || !buttons[1]) fail('no Swap and Pause buttons on a touch screen');
  await key(page, 'Space');
  await key(page, 'Escape');
  await key(page, 'Enter', 1500);
  const levelBox = await shot(page, '13-touch-level-box');
  if (!boxed(levelBox, 30, 120)) fail('touch: no level box');
  await tap(page, 160, 60, 1000);
  const playing = await shot(page, '14-touch-playing');
  if (boxed(playing, 30, 120)) fail('touch: a tap did not start the level');
  // The cannon and its bubbles.
  const cannon = { x: 130, y: 196, w: 60, h: 44 };
  let swapped = false;
  for (let attempt = 0; attempt < 10 && !swapped; attempt++) {
    const before = await shot(page, '15-touch-before-swap');
    await page.tap('#swap');
    await sleep(400);
    const after = await shot(page, '16-touch-after-swap');
    if (difference(before, after, cannon) > 0) swapped = true;
    else await tap(page, 20 + 30 * attempt, 20, 1000);
  }
  if (!swapped) fail('touch: the Swap button did not swap the bubbles');
  await page.tap('#pause');
  await sleep(600);
  const paused = await shot(page, '17-touch-paused');
  if (!boxed(paused, 160, 120)) fail('touch: the Pause button did not pause');
  await tap(page, 160, 60, 800);
  const resumed = await shot(page, '18-touch-resumed');
  if (boxed(resumed, 160, 120)) fail('touch: a tap did not end the pause');
  await page.close();
}

async function main() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'orbrail-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.ORBRAIL_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--window-size=1024,800'],
  });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1024, height: 800 });
    watch(page, 'page');

    // Bytes on the wire, compressed where the server compressed them.
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    let transferred = 0;
    cdp.on('Network.loadingFinished', (event) => { transferred += event.encodedDataLength; });

    await page.goto(url, { waitUntil: 'load' });
    await waitForPicture(page);
    const firstPicture = await page.evaluate(() => Module.firstPicture);
    await sleep(500);
    console.log(`first picture after ${Math.round(firstPicture)} ms; page transferred ${transferred} bytes`);
    if (transferred > MAX_TRANSFER) fail(`the page transferred ${transferred} bytes, more than ${MAX_TRANSFER}`);
    // The canvas fills the page's stage pixel for pixel, and the game's own
    // scaler put its picture in it at the largest whole scale there is room
    // for, on black.
    const shown = await page.evaluate(() => {
      const c = document.getElementById('canvas'), stage = document.getElementById('stage');
      return [c.width, c.height, c.clientWidth, c.clientHeight, stage.clientWidth, stage.clientHeight];
    });
    if (shown[0] !== shown[2] || shown[1] !== shown[3] || shown[0] !== shown[4] || shown[1] !== shown[5]) {
      fail('the canvas does not fill the page pixel for pixel: ' + shown.join(' '));
    }

    // The splash screen is the splash picture.
    const splash = await shot(page, '01-splash');
    console.log(`the picture is scaled by ${splash.layout.scale} in a canvas of ${splash.canvas.join('x')}`);
    if (splash.layout.scale !== 3) fail(`the picture is scaled by ${splash.layout.scale}, not by 3 in a 1024x800 page`);
    if (!splash.blackBorder) fail('the border around the picture is not black');
    const intro = await pictureOf(page, 'gfx/intro.png');
    const splashDifference = difference(splash, intro);
    if (splashDifference > 8) fail(`the splash screen is not the splash picture (difference ${splashDifference.toFixed(1)})`);

    // A key: the main menu, on its picture; at the first start the page
    // about how to play stands over it, and Esc closes it.
    await key(page, 'Space');
    const menuPicture = await pictureOf(page, 'gfx/menu.png');
    const firstStart = await shot(page, '02-first-start');
    if (difference(firstStart, menuPicture) > 40) await key(page, 'Escape');
    const menu = await shot(page, '02-menu');
    const toMenu = difference(menu, menuPicture), toSplash = difference(menu, intro);
    if (!(toMenu < toSplash && toMenu < 40)) fail(`no main menu after a key (menu ${toMenu.toFixed(1)}, splash ${toSplash.toFixed(1)})`);

    // The keys have started the page's sound: the menu's music plays.
    await sleep(1000);
    const sound = await page.evaluate(() => [Module.soundChunks, Module.loudSoundChunks]);
    console.log(`sound: ${sound[0]} chunks queued, ${sound[1]} of them not silent`);
    if (!(sound[1] > 0)) fail('no sound after the first keys: ' + sound.join(' '));

    // The options: the aim guide off, then Ok.
    await key(page, 'o');
    const optionsBefore = await shot(page, '03-options');
    // The options window stands in the middle of the screen; its aim guide
    // check box right of the middle, near the top (where exactly depends on
    // whether there is sound).
    const aimGuideBox = { x: 196, y: 70, w: 24, h: 22 };
    const tick = tickAt(optionsBefore, aimGuideBox);
    if (!tick) fail('the aim guide check box is not ticked at first');
    await click(page, tick ? tick.x : 205, tick ? tick.y : 80);
    const optionsAfter = await shot(page, '04-options-aim-guide-off');
    if (crossed(optionsAfter, aimGuideBox)) fail('the aim guide check box is still ticked after a click');
    await key(page, 'Escape');
    await page.waitForFunction(() => !Module.orbrailSaving(), { timeout: 10000 });
    const saved = await configuration(page);
    if (!/aimguide="0"/.test(saved)) fail('configuration.xml does not hold the aim guide switched off: ' + saved);

    // A game: the game select, the first game, its first level.
    await key(page, 'Escape');
    await key(page, 'Enter', 1500);
    const levelBox = await shot(page, '05-level-box');
    if (!boxed(levelBox, 30, 120)) fail('no level box with the controls');
    await key(page, 'x', 1000);
    const playing = await shot(page, '06-playing');
    await sleep(1000);
    const later = await shot(page, '07-playing-later');
    if (boxed(playing, 30, 120)) fail('the level box is still up after the start key');
    if (difference(playing, levelBox) < 2) fail('the level did not start');
    if (difference(playing, later) <= 0) fail('nothing moved in the level for a second');

    // Reloaded, the page still has the aim guide switched off.
    await page.reload({ waitUntil: 'load' });
    await waitForPicture(page);
    await sleep(500);
    await key(page, 'Space');
    await key(page, 'o');
    const optionsReloaded = await shot(page, '08-options-after-reload');
    if (crossed(optionsReloaded, aimGuideBox)) fail('the aim guide setting was lost on reload');
    const reloaded = await configuration(page);
    if (!/aimguide="0"/.test(reloaded)) fail('configuration.xml lost the setting on reload: ' + reloaded);
    await key(page, 'Escape');
    await levelEditor(page);
    await bestScores(page, await canvasPixels(page));
    await fullScreen(page);
    await reloadDuringSave(page, aimGuideBox);
    await touchScreen(browser, page, url);
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  if (failures.length) process.exit(1);
  console.log('ok: screenshots in ' + shots);
}

main().catch((error) => {
  console.error('FAIL: ' + (error && error.stack || error));
  process.exit(1);
});
