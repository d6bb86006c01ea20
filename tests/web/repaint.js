// A click draws again only the places of the controls it changed: what the player then sees must
// be what a paint of the whole scene draws. A small game written here, with pictures, a text and
// a shape lying over one another on tiles, is played in an exported site; a button hides the
// picture under the others, and the page is then painted whole (as after a resize) and must not
// change by a pixel, on a screen of one and of one and a half pixels to the CSS pixel.
// Screenshots go to the work folder. Exits 1 on the first failure.
// Usage: node repaint.js DESKTOP_PROGRAM DEMO_FOLDER WORK_FOLDER
'use strict';

const fs = require('fs');
const path = require('path');
const { launch, serve, exportSite, open, writeRecords, check } = require('./site');

const [desktop, demo, work] = process.argv.slice(2);

function writeGame() {
  const game = path.join(work, 'repaint', 'data_repaint');
  fs.mkdirSync(game, { recursive: true });
  for (const file of ['tile.bmp', 'sun.bmp', 'star.png'])
    fs.copyFileSync(path.join(demo, file), path.join(game, file));
  writeRecords(game, 'allbackpictures.txt', [
    '*screencolor*clSkyBlue#', '*fon*name*tile.bmp#',
    '*picture1*name*sun.bmp#', '*picture1*leftinpixels*101#', '*picture1*topinpixels*77#',
    '*picture1*widthinpixels*213#', '*picture1*heightinpixels*151#',
    '*picture2*name*star.png#', '*picture2*leftinpixels*180#', '*picture2*topinpixels*120#',
    '*shape1*form*ellipse#', '*shape1*leftinpixels*250#', '*shape1*topinpixels*190#',
    '*shape1*widthinpixels*97#', '*shape1*heightinpixels*41#']);
  writeRecords(game, 'allbacktexts.txt', [
    '*text1*string1*Words over the sun, cut at its edge#', '*text1*leftinpixels*150#',
    '*text1*topinpixels*160#', '*text1*fontsize*40#1#']);
  writeRecords(game, 'allbuttons.txt', [
    '*button1*caption*Hide the sun#', '*button1*leftinpixels*400#', '*button1*topinpixels*400#',
    '*button1*click*picture1#invisible^']);
  return game;
}

// The canvas as the player sees it once the engine has painted and the browser has shown it.
async function shot(page, name, scale) {
  await page.evaluate(() => new Promise(done =>
    requestAnimationFrame(() => requestAnimationFrame(done))));
  const clip = { x: 0, y: 0, width: 640, height: 480 };
  const picture = await page.screenshot({ clip, type: 'png' });
  fs.writeFileSync(path.join(work, `repaint-${scale}-${name}.png`), picture);
  return picture;
}

async function main() {
  const site = path.join(work, 'repaint-site');
  exportSite(desktop, writeGame(), site);
  const server = await serve(site);
  try {
    for (const scale of [1, 1.5]) {
      const browser = await launch({ width: 640, height: 480, deviceScaleFactor: scale });
      const page = await open(browser, server);
      const before = await shot(page, 'before', scale);
      await page.keyboard.press('Tab');
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => {
        const dump = velmoraPage.inspect();
        if (!dump) return false;
        const scene = JSON.parse(dump);
        const sun = scene.collections.Pictures[0];
        return scene.controls.some(control => control.name === sun && !control.visible);
      });
      const clicked = await shot(page, 'clicked', scale);
      check(!clicked.equals(before), `at ${scale}: the click changed nothing on the screen`);
      await page.evaluate(() => window.dispatchEvent(new Event('resize')));
      const whole = await shot(page, 'whole', scale);
      check(whole.equals(clicked),
            `at ${scale}: the scene painted whole differs from what the click drew ` +
            `(repaint-${scale}-clicked.png, repaint-${scale}-whole.png)`);
      await browser.close();
    }
  } finally {
    server.close();
  }
}

main().then(() => process.exit(0), error => {
  console.error('repaint: ' + error.message);
  process.exit(1);
});
