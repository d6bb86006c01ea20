// Plays exported sites in headless Chromium as a player would: the demo's AVI video, converted by
// the export, plays in the page; in a chained pair of games a tap on the first game's button
// brings the second game's page. Exits 1 on the first failure.
// Usage: node exported_site.js DESKTOP_PROGRAM DEMO_FOLDER WORK_FOLDER
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const { execFileSync } = require('child_process');

const [desktop, demo, work] = process.argv.slice(2);
const puppeteer = require(path.join(__dirname, '..', '..', 'build-web', 'node_modules', 'puppeteer-core'));

// A static web host, as a school's would be: the files of the folder with their usual types.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript',
                '.wasm': 'application/wasm', '.json': 'application/json' };
function serve(folder) {
  const server = http.createServer((request, response) => {
    let file = path.join(folder, decodeURIComponent(new URL(request.url, 'http://x').pathname));
    if (file.endsWith('/')) file += 'index.html';
    const found = file.startsWith(folder) && fs.existsSync(file) && fs.statSync(file).isFile();
    response.writeHead(found ? 200 : 404, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    if (found) fs.createReadStream(file).pipe(response); else response.end();
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function exportSite(game, site) {
  execFileSync(desktop, ['--export-web', site, game], { stdio: ['ignore', 'ignore', 'inherit'] });
}

async function open(browser, server, query = '') {
  const page = await browser.newPage();
  page.on('pageerror', error => { throw new Error('page error: ' + error.message); });
  await page.goto(`http://127.0.0.1:${server.address().port}/${query}`);
  await page.waitForFunction(() => window.velmoraPage && velmoraPage.firstPaintMs, { timeout: 30000 });
  return page;
}

function check(condition, what) {
  if (!condition) throw new Error(what);
}

async function demoPlays(browser) {
  const site = path.join(work, 'demo-site');
  exportSite(demo, site);
  const server = await serve(site);
  try {
    const page = await open(browser, server);
    await page.waitForFunction(() => {
      const video = document.querySelector('video');
      return video && video.currentTime > 0.2;
    }, { timeout: 15000 }).catch(() => {});
    const video = await page.evaluate(() => {
      const element = document.querySelector('video');
      return element && { time: element.currentTime, width: element.videoWidth, error: element.error && element.error.code };
    });
    check(video && video.time > 0.2 && video.width > 0 && !video.error,
          `the demo's converted video does not play in the page: ${JSON.stringify(video)}`);
  } finally {
    server.close();
  }
}

async function chainGoesOn(browser) {
  const games = path.join(work, 'chain');
  for (const game of ['data_first', 'data_second']) fs.mkdirSync(path.join(games, game), { recursive: true });
  fs.copyFileSync(path.join(demo, 'btn_check.bmp'), path.join(games, 'data_first', 'ok.bmp'));
  fs.writeFileSync(path.join(games, 'data_first', 'allbuttons.txt'),
                   '*button1*name*ok.bmp#\r\n*button1*click*#startprogram ..\\second.exe^\r\n');
  fs.writeFileSync(path.join(games, 'data_second', 'allbacktexts.txt'), '*text1*string1*Second#\r\n');
  const site = path.join(work, 'chain-site');
  exportSite(path.join(games, 'data_first'), site);
  const server = await serve(site);
  try {
    const page = await open(browser, server);
    const navigation = page.waitForNavigation({ timeout: 15000 });
    await page.touchscreen.tap(20, 20);
    await navigation;
    check(new URL(page.url()).searchParams.get('program') === 'second',
          'a tap on the first game\'s button did not bring the second game: ' + page.url());
    await page.waitForFunction(() => window.velmoraPage && velmoraPage.firstPaintMs, { timeout: 30000 });
  } finally {
    server.close();
  }
}

(async () => {
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: 'new',
    args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required', '--mute-audio'],
    defaultViewport: { width: 800, height: 600, hasTouch: true } });
  try {
    await demoPlays(browser);
    await chainGoesOn(browser);
  } finally {
    await browser.close();
  }
})().then(() => process.exit(0), error => {
  process.stderr.write('exported site: ' + error.message + '\n');
  process.exit(1);
});
