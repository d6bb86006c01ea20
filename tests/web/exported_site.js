// Plays exported sites in headless Chromium as a player would: the demo's AVI video, converted by
// the export, plays in the page; in a chained pair of games a tap on the first game's button
// brings the second game's page. Exits 1 on the first failure.
// Usage: node exported_site.js DESKTOP_PROGRAM DEMO_FOLDER WORK_FOLDER
'use strict';

const fs = require('fs');
const path = require('path');
const { launch, serve, exportSite: exportWith, open, check } = require('./site');

const [desktop, demo, work] = process.argv.slice(2);
const exportSite = (game, site) => exportWith(desktop, game, site);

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
  const browser = await launch({ width: 800, height: 600, hasTouch: true });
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
