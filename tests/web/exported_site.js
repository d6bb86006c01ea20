// Plays exported sites in headless Chromium as a player would: the demo's AVI video, converted by
// the export, plays in the page; a game that opens with an ADPCM sound and an AVI video plays
// both once the player first touches the page, as browsers hold sound back until then; in a
// chained pair of games a tap on the first game's button brings the second game's page; a click
// whose script pauses lets the page draw the scene as it is during the pause and goes on after it;
// the file system sees files changed after a lookup; a missing or damaged pack of the game's files
// is said on the page; after a first visit the site plays with its host gone. Exits 1 on the
// first failure.
// Usage: node exported_site.js DESKTOP_PROGRAM DEMO_FOLDER WORK_FOLDER
'use strict';

const fs = require('fs');
const path = require('path');
const { launch, serve, exportSite: exportWith, open, bmp, check } = require('./site');

const [desktop, demo, work] = process.argv.slice(2);
const exportSite = (game, site) => exportWith(desktop, game, site);

// The video plays in a window of the same bounds whether the list of the game's files gives its
// size (the page opens it at once) or not, as an older export wrote the list (the page waits for
// the browser to read the video).
async function demoPlays(browser) {
  const site = path.join(work, 'demo-site');
  exportSite(demo, site);
  const unsized = path.join(work, 'demo-site-unsized');
  fs.cpSync(site, unsized, { recursive: true });
  const list = JSON.parse(fs.readFileSync(path.join(unsized, 'game.json'), 'utf8'));
  check(list.files.some(file => file.video), "the list of the demo's files gives no video's size");
  for (const file of list.files) delete file.video;
  fs.writeFileSync(path.join(unsized, 'game.json'), JSON.stringify(list));
  const windows = [];
  for (const folder of [site, unsized]) {
    const server = await serve(folder);
    try {
      const page = await open(browser, server);
      await page.waitForFunction(() => {
        const video = document.querySelector('video');
        return video && video.currentTime > 0.2;
      }, { timeout: 15000 }).catch(() => {});
      const video = await page.evaluate(() => {
        const element = document.querySelector('video');
        return element && { time: element.currentTime, width: element.videoWidth, error: element.error && element.error.code,
                            window: [element.style.left, element.style.top, element.style.width, element.style.height] };
      });
      check(video && video.time > 0.2 && video.width > 0 && !video.error,
            `the demo's converted video does not play in the page (${path.basename(folder)}): ${JSON.stringify(video)}`);
      windows.push(JSON.stringify(video.window));
      await page.close();
    } finally {
      server.close();
    }
  }
  check(windows[0] === windows[1], `the video's window differs with and without its size in the list: ${windows}`);
}

// Scenario text in the scenario files' code page: Latin letters and the Cyrillic alphabet.
function cp1251(text) {
  return Buffer.from(Array.from(text, c => {
    const code = c.codePointAt(0);
    if (code < 0x80) return code;
    if (code >= 0x410 && code <= 0x44F) return code - 0x410 + 0xC0;
    if (code === 0x401 || code === 0x451) return code === 0x401 ? 0xA8 : 0xB8;
    throw new Error(`no code page 1251 byte for ${c}`);
  }));
}

// The first game's button is a picture with a Cyrillic name of mixed case: it is only there to
// be tapped when the page found it in the pack under the name the scenario gives.
async function chainGoesOn(browser) {
  const games = path.join(work, 'chain');
  for (const game of ['data_first', 'data_second']) fs.mkdirSync(path.join(games, game), { recursive: true });
  const button = 'Ёлка Кнопка.BmP';
  fs.copyFileSync(path.join(demo, 'btn_check.bmp'), path.join(games, 'data_first', button));
  fs.writeFileSync(path.join(games, 'data_first', 'allbuttons.txt'),
                   cp1251(`*button1*name*${button}#\r\n*button1*click*#startprogram ..\\second.exe^\r\n`));
  fs.writeFileSync(path.join(games, 'data_second', 'allbacktexts.txt'), '*text1*string1*Second#\r\n');
  const site = path.join(work, 'chain-site');
  exportSite(path.join(games, 'data_first'), site);
  const server = await serve(site);
  try {
    const page = await open(browser, server);
    const picture = await page.evaluate(path => velmoraPage.pictures.info(path), `/games/data_first/${button}`);
    check(picture.handle >= 0, `the page did not load the picture ${button} from the pack: ${JSON.stringify(picture)}`);
    const navigation = page.waitForNavigation({ timeout: 15000 });
    await page.touchscreen.tap(20, 20);
    await navigation;
    check(new URL(page.url()).searchParams.get('program') === 'second',
          'a tap on the first game\'s button did not bring the second game: ' + page.url());
    await page.waitForFunction(() => window.velmoraPage && velmoraPage.firstFrameMs, { timeout: 30000 });
  } finally {
    server.close();
  }
}

// A WAV file of IMA ADPCM, as old sound editors wrote them: a tone of the given length.
function imaAdpcmWav(seconds, rate = 22050) {
  const steps = [7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50,
    55, 60, 66, 73, 80, 88, 97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337,
    371, 408, 449, 494, 544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707,
    1878, 2066, 2272, 2499, 2749, 3024, 3327, 3660, 4026, 4428, 4871, 5358, 5894, 6484, 7132,
    7845, 8630, 9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623,
    27086, 29794, 32767];
  const indexMoves = [-1, -1, -1, -1, 2, 4, 6, 8];
  const blockAlign = 256, perBlock = (blockAlign - 4) * 2 + 1;
  const blocks = Math.ceil(seconds * rate / perBlock);
  const data = Buffer.alloc(blocks * blockAlign);
  const sample = n => Math.round(12000 * Math.sin(2 * Math.PI * 440 * n / rate));
  let predictor = 0, index = 0;
  for (let b = 0; b < blocks; ++b) {
    const block = b * blockAlign, first = b * perBlock;
    predictor = sample(first);
    data.writeInt16LE(predictor, block);
    data[block + 2] = index;
    for (let i = 0; i < perBlock - 1; ++i) {
      let difference = sample(first + 1 + i) - predictor, nibble = 0, step = steps[index];
      if (difference < 0) { nibble = 8; difference = -difference; }
      let change = step >> 3;
      for (const bit of [4, 2, 1]) {
        if (difference >= step) { nibble |= bit; difference -= step; change += step; }
        step >>= 1;
      }
      predictor = Math.max(-32768, Math.min(32767, predictor + (nibble & 8 ? -change : change)));
      index = Math.max(0, Math.min(88, index + indexMoves[nibble & 7]));
      data[block + 4 + (i >> 1)] |= i & 1 ? nibble << 4 : nibble;
    }
  }
  const format = Buffer.alloc(20);
  format.writeUInt16LE(0x11, 0);  // IMA ADPCM
  format.writeUInt16LE(1, 2);
  format.writeUInt32LE(rate, 4);
  format.writeUInt32LE(Math.round(rate * blockAlign / perBlock), 8);
  format.writeUInt16LE(blockAlign, 12);
  format.writeUInt16LE(4, 14);
  format.writeUInt16LE(2, 16);
  format.writeUInt16LE(perBlock, 18);
  const chunk = (name, body) => {
    const head = Buffer.alloc(8);
    head.write(name, 0, 'latin1');
    head.writeUInt32LE(body.length, 4);
    return Buffer.concat([head, body]);
  };
  const body = Buffer.concat([Buffer.from('WAVE'), chunk('fmt ', format), chunk('data', data)]);
  return Buffer.concat([chunk('RIFF', body)]);
}

async function soundAndVideoAfterFirstTouch() {
  const game = path.join(work, 'media', 'data_media');
  fs.mkdirSync(game, { recursive: true });
  fs.copyFileSync(path.join(demo, 'sunrise.avi'), path.join(game, 'sunrise.avi'));
  fs.writeFileSync(path.join(game, 'tone.wav'), imaAdpcmWav(4));
  fs.writeFileSync(path.join(game, 'allbackpictures.txt'),
                   '*sound*tone.wav#\r\n*video*sunrise.avi#\r\n');
  const site = path.join(work, 'media-site');
  exportSite(game, site);
  // Sound waits for the player's first touch here, as in a browser's default setting.
  const browser = await launch({ width: 800, height: 600, hasTouch: true }, 'user-gesture-required');
  const server = await serve(site);
  try {
    // Puppeteer's own evaluations count as the player's touch, so the page is asked through
    // the protocol directly, which does not.
    const page = await browser.newPage();
    const protocol = await page.target().createCDPSession();
    const waitInPage = async (condition, timeout) => (await protocol.send('Runtime.evaluate', {
      expression: `new Promise(resolve => {
        const given = performance.now();
        const poll = () => (${condition}) ? resolve(true)
          : performance.now() - given > ${timeout} ? resolve(false) : requestAnimationFrame(poll);
        poll();
      })`, awaitPromise: true, returnByValue: true })).result.value;
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    check(await waitInPage('window.velmoraPage && velmoraPage.firstFrameMs', 30000),
          'the game with a sound and a video did not draw its scene');
    check(!(await waitInPage('velmoraPage.media.soundPlaying()', 0)),
          'the opening sound played before the player touched the page');
    await page.touchscreen.tap(5, 5);
    const bothPlay = `velmoraPage.media.soundPlaying() &&
      document.querySelector('video') && document.querySelector('video').currentTime > 0.2`;
    check(await waitInPage(bothPlay, 15000),
          'after the first touch the ADPCM sound and the AVI video do not both play');
  } finally {
    server.close();
    await browser.close();
  }
}

// The player clicks a button whose script hides the red square, pauses a second, shows it again
// and hides the blue one. During the pause the page shows the red square hidden and the blue one
// still there; after it, the commands that follow the pause have run. A second click does
// it all again: the engine came back from the pause whole.
async function pauseLetsThePageDraw(browser) {
  const game = path.join(work, 'pause', 'data_pause');
  fs.mkdirSync(game, { recursive: true });
  fs.copyFileSync(path.join(demo, 'btn_check.bmp'), path.join(game, 'ok.bmp'));
  fs.writeFileSync(path.join(game, 'red.bmp'), bmp(20, 20, [255, 0, 0]));
  fs.writeFileSync(path.join(game, 'blue.bmp'), bmp(20, 20, [0, 0, 255]));
  fs.writeFileSync(path.join(game, 'allbackpictures.txt'), [
    '*picture1*name*red.bmp#*picture1*leftinpixels*200#*picture1*topinpixels*10#',
    '*picture2*name*blue.bmp#*picture2*leftinpixels*240#*picture2*topinpixels*10#', ''].join('\r\n'));
  fs.writeFileSync(path.join(game, 'allbuttons.txt'), [
    '*button1*name*ok.bmp#', '*button1*click*picture1#invisible^', '*button1*click*#pause 10^',
    '*button1*click*picture1#visible^', '*button1*click*picture2#invisible^', ''].join('\r\n'));
  const site = path.join(work, 'pause-site');
  exportSite(game, site);
  const server = await serve(site);
  try {
    const page = await open(browser, server);
    // Which squares the canvas shows: 'red blue', 'red', 'blue' or ''.
    await page.evaluate(() => {
      window.squaresShown = () => {
        const canvas = document.getElementById('scene').getContext('2d');
        const at = x => Array.from(canvas.getImageData(x, 20, 1, 1).data.slice(0, 3)).join(',');
        return [at(210) === '255,0,0' ? 'red' : '', at(250) === '0,0,255' ? 'blue' : ''].join(' ').trim();
      };
    });
    const showing = (wanted, when) =>
      page.waitForFunction(wanted => squaresShown() === wanted, { timeout: 10000 }, wanted)
        .catch(async () => {
          throw new Error(`${when} the page shows "${await page.evaluate(() => squaresShown())}", not "${wanted}"`);
        });
    await showing('red blue', 'before the click');
    await page.mouse.click(5, 5);
    await showing('blue', 'during the pause');
    await showing('red', 'after the pause');
    await page.mouse.click(5, 5);
    await showing('', 'during the second click\'s pause');
    await showing('red', 'after the second click\'s pause');
  } finally {
    server.close();
  }
}

// The page keeps what each path of the file system led to: a file moved, removed or made after
// a lookup is still seen as it is now. Played in the demo's site, exported above.
async function fileChangesAreSeen(browser) {
  const server = await serve(path.join(work, 'demo-site'));
  try {
    const page = await open(browser, server);
    const seen = await page.evaluate(() => {
      const FS = Module.FS;
      FS.writeFile('/a.txt', 'one');
      const seen = [FS.stat('/a.txt').size];
      FS.rename('/a.txt', '/b.txt');
      seen.push(FS.analyzePath('/a.txt').exists, FS.stat('/b.txt').size);
      FS.unlink('/b.txt');
      seen.push(FS.analyzePath('/b.txt').exists);
      FS.writeFile('/b.txt', 'seventh');
      seen.push(FS.stat('/b.txt').size);
      return seen;
    });
    check(JSON.stringify(seen) === '[3,false,3,false,7]',
          `the file system does not see a file moved, removed and made again: ${JSON.stringify(seen)}`);
  } finally {
    server.close();
  }
}

// A site whose pack went missing or arrived cut short, or longer (a host's page in its place),
// says so on the page instead of starting the game without its files.
async function brokenPackIsSaid(browser) {
  const site = path.join(work, 'demo-site');
  const pack = path.join(site, 'game.pack');
  const whole = fs.readFileSync(pack);
  const cases = [
    { damage: () => fs.rmSync(pack), says: /The game's files \(game\.pack\) could not be loaded: 404/ },
    { damage: () => fs.writeFileSync(pack, whole.subarray(0, whole.length - 1000)),
      says: /The game's files \(game\.pack\) are damaged: only \d+ bytes where game\.json lists \d+/ },
    { damage: () => fs.writeFileSync(pack, Buffer.concat([whole, Buffer.from('<html>moved</html>')])),
      says: /The game's files \(game\.pack\) are damaged: more bytes where game\.json lists \d+/ },
  ];
  const server = await serve(site);
  try {
    for (const { damage, says } of cases) {
      damage();
      const page = await browser.newPage();
      await page.goto(`http://127.0.0.1:${server.address().port}/?args=--headless`);
      await page.waitForFunction(() => window.velmoraPage && velmoraPage.exitCode !== null, { timeout: 30000 });
      const shown = await page.evaluate(() => document.getElementById('loading-text').textContent);
      check(says.test(shown), `a broken pack shows "${shown}", not ${says}`);
      await page.close();
    }
  } finally {
    fs.writeFileSync(pack, whole);
    server.close();
  }
}

// After the first visit the site plays with its host gone: the service worker answers with the
// page, the engine and the pack it kept.
async function playsOffline(browser) {
  const site = path.join(work, 'offline-site');
  fs.cpSync(path.join(work, 'demo-site'), site, { recursive: true });
  const server = await serve(site);
  const address = `http://127.0.0.1:${server.address().port}/`;
  let page = await open(browser, server);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.close();
  server.close();
  server.closeAllConnections();
  page = await browser.newPage();
  await page.goto(address);
  await page.waitForFunction(() => window.velmoraPage && velmoraPage.firstFrameMs, { timeout: 30000 });
  const picture = await page.evaluate(() => velmoraPage.pictures.info('/games/data_demo/sun.bmp'));
  check(picture.handle >= 0, `offline, the page lacks the demo's pictures: ${JSON.stringify(picture)}`);
  await page.close();
}

(async () => {
  const browser = await launch({ width: 800, height: 600, hasTouch: true });
  try {
    await demoPlays(browser);
    await fileChangesAreSeen(browser);
    await brokenPackIsSaid(browser);
    await playsOffline(browser);
    await chainGoesOn(browser);
    await soundAndVideoAfterFirstTouch();
    await pauseLetsThePageDraw(browser);
  } finally {
    await browser.close();
  }
})().then(() => process.exit(0), error => {
  process.stderr.write('exported site: ' + error.message + '\n');
  process.exit(1);
});
