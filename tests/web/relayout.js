// The page lays the scene out again when it changes size, as a phone turned does, and keeps what
// the player did: a small game written here, placed in divisions of the client area, is played
// at 800 x 600 (a click hides a picture, a field is typed in, a list item chosen), then the page
// turns to 600 x 800 on a dense screen. Every control must then lie where the desktop program
// built for 600 x 800 places it, with the hidden picture still hidden, the typed text, the
// choice and the focus kept, the elements over the canvas at their new places and the canvas
// as sharp as the screen. A resize while a click script waits is taken once the script ends; a
// client size given on the command line stays.
// Screenshots before and after go to the work folder. Exits 1 on the first failure.
// Usage: node relayout.js DESKTOP_PROGRAM DEMO_FOLDER WORK_FOLDER
'use strict';

const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const { launch, serve, exportSite, writeRecords, check } = require('./site');

const [desktop, demo, work] = process.argv.slice(2);

// Tiles, frames, pictures, a text, a list, a field and two text buttons, all placed in
// divisions; button 1 hides picture 1; button 2 waits three seconds, hides the field, waits
// three seconds more, shows the field again and hides picture 2.
function writeGame() {
  const game = path.join(work, 'turn', 'data_turn');
  fs.mkdirSync(game, { recursive: true });
  for (const file of ['tile.bmp', 'frame_h.png', 'frame_v.png', 'sun.bmp', 'star.png'])
    fs.copyFileSync(path.join(demo, file), path.join(game, file));
  writeRecords(game, 'allbackpictures.txt', [
    '*screencolor*clSkyBlue#', '*fon*name*tile.bmp#',
    '*framehoriz*name*frame_h.png#', '*framehoriz*heightindivision*50#1#',
    '*framevert*name*frame_v.png#',
    '*picture1*name*sun.bmp#', '*picture1*widthindivision*5#1#',
    '*picture1*leftindivision*10#1#', '*picture1*topindivision*10#1#',
    '*picture2*name*star.png#', '*picture2*heightindivision*6#1#',
    '*picture2*leftindivision*10#6#', '*picture2*topindivision*10#1#',
    '*shape1*form*ellipse#', '*shape1*widthindivision*10#2#', '*shape1*heightindivision*10#1#',
    '*shape1*leftindivision*10#7#', '*shape1*topindivision*10#6#']);
  writeRecords(game, 'allbacktexts.txt', [
    '*text1*string1*A title that wraps when the page is narrow#',
    '*text1*topindivision*20#9#', '*text1*leftindivision*1#center#',
    '*text1*widthindivision*10#6#', '*text1*fontsize*30#1#',
    '*list1*string1*First item#', '*list1*string2*Second item#',
    '*list1*topindivision*10#6#', '*list1*leftindivision*10#1#',
    '*list1*widthindivision*10#3#', '*list1*heightindivision*10#1#', '*list1*fontsize*60#1#']);
  writeRecords(game, 'alltextwindows.txt', [
    '*textwindow1*topindivision*10#8#', '*textwindow1*leftindivision*10#1#',
    '*textwindow1*widthindivision*10#4#', '*textwindow1*fontsize*50#1#']);
  writeRecords(game, 'allbuttons.txt', [
    '*button1*caption*Hide the sun#', '*button1*leftindivision*10#6#',
    '*button1*topindivision*10#7#', '*button1*fontsize*60#1#',
    '*button1*click*picture1#invisible^',
    '*button2*caption*Wait#', '*button2*leftindivision*10#6#',
    '*button2*topindivision*10#8#', '*button2*fontsize*60#1#',
    '*button2*click*#pause 30^', '*button2*click*textwindow1#invisible^',
    '*button2*click*#pause 30^', '*button2*click*textwindow1#visible^',
    '*button2*click*picture2#invisible^']);
  return game;
}

// The engine's dump of the game as it is now, once the engine is idle.
async function dumpOf(page) {
  const handle = await page.waitForFunction(() => window.velmoraPage && velmoraPage.inspect(),
                                            { timeout: 30000 });
  return JSON.parse(await handle.jsonValue());
}

async function dumpWhen(page, test, what) {
  const handle = await page.waitForFunction(source => {
    const text = window.velmoraPage && velmoraPage.inspect();
    return text && new Function('dump', 'return ' + source)(JSON.parse(text)) ? text : null;
  }, { timeout: 30000 }, test).catch(() => null);
  check(handle, 'the page never showed ' + what);
  return JSON.parse(await handle.jsonValue());
}

function controlOf(dump, name) {
  const control = dump.controls.find(c => c.name === name);
  check(control, `the dump has no control ${name}`);
  return control;
}

async function clickControl(page, dump, name) {
  const [left, top, width, height] = controlOf(dump, name).bounds;
  await page.mouse.click(left + width / 2, top + height / 2);
}

// Frames of the page's own clock: what the page does on the next few frames has been done.
function nextFrames(page, count) {
  return page.evaluate(count => new Promise(resolve => {
    const step = left => (left ? requestAnimationFrame(() => step(left - 1)) : resolve());
    step(count);
  }), count);
}

// Every control the desktop program builds for the size lies at the same place in the page,
// with the same font size, and the tiles and frame pieces are as many.
function sameLayout(web, built) {
  for (const key of ['BackTiles', 'FramePieces', 'TextLines'])
    check(JSON.stringify(web.collections[key]) === JSON.stringify(built.collections[key]),
          `${key} differ from the desktop's: ${web.collections[key].length} in the page, ` +
          `${built.collections[key].length} on the desktop`);
  for (const expected of built.controls) {
    const control = controlOf(web, expected.name);
    check(JSON.stringify(control.bounds) === JSON.stringify(expected.bounds),
          `${expected.name} lies at ${control.bounds} in the page, at ${expected.bounds} on the desktop`);
    const size = control.font && control.font.size, expectedSize = expected.font && expected.font.size;
    check(size === expectedSize, `${expected.name} has font size ${size} in the page, ${expectedSize} on the desktop`);
  }
  check(web.controls.length === built.controls.length,
        `the page has ${web.controls.length} controls, the desktop ${built.controls.length}`);
}

async function turnsAndKeepsProgress(browser, server, game) {
  const page = await browser.newPage();
  page.on('pageerror', error => { throw new Error('page error: ' + error.message); });
  await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 1 });
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  let dump = await dumpOf(page);
  check(dump.client[0] === 800 && dump.client[1] === 600, `the scene was built for ${dump.client}`);

  await clickControl(page, dump, 'Nazhimalka1');
  await clickControl(page, dump, 'TW0');
  await page.keyboard.type('typed');
  await page.evaluate(() => { document.querySelector('select').selectedIndex = 1; });
  dump = await dumpWhen(page, `!dump.controls.find(c => c.name === 'RIS0').visible &&
                               dump.controls.find(c => c.name === 'TW0').text === 'typed'`,
                        'the sun hidden and the typed text');
  await page.screenshot({ path: path.join(work, 'relayout-before.png') });

  await page.setViewport({ width: 600, height: 800, deviceScaleFactor: 2 });
  dump = await dumpWhen(page, 'dump.client[0] === 600 && dump.client[1] === 800',
                        'the scene laid out for 600 x 800');
  await page.screenshot({ path: path.join(work, 'relayout-after.png') });

  const built = JSON.parse(execFileSync(desktop, ['--headless', '--client', '600x800', '--screen',
                                                  `${dump.screen[0]}x${dump.screen[1]}`,
                                                  '--dump', '-', game], { encoding: 'utf8' }));
  sameLayout(dump, built);
  check(!controlOf(dump, 'RIS0').visible, 'the sun the click hid shows again');
  check(controlOf(dump, 'TW0').text === 'typed', `the field holds "${controlOf(dump, 'TW0').text}"`);
  check(dump.focus === 'TW0', `the focus went to ${dump.focus}`);
  const page_ = await page.evaluate(() => {
    const field = document.querySelector('input');
    const canvas = document.getElementById('scene');
    return { choice: document.querySelector('select').selectedIndex, value: field.value,
             focused: document.activeElement === field,
             field: [field.style.left, field.style.top, field.style.width, field.style.height],
             canvas: [canvas.width, canvas.height, canvas.style.width, canvas.style.height] };
  });
  check(page_.choice === 1, `the list's choice is ${page_.choice}, not the second item`);
  check(page_.value === 'typed' && page_.focused, `the field shows "${page_.value}", focused: ${page_.focused}`);
  const [left, top, width, height] = controlOf(dump, 'TW0').bounds;
  check(JSON.stringify(page_.field) === JSON.stringify([`${left}px`, `${top}px`, `${width}px`, `${height}px`]),
        `the field's element lies at ${page_.field}, the field at ${[left, top, width, height]}`);
  check(JSON.stringify(page_.canvas) === JSON.stringify([1200, 1600, '600px', '800px']),
        `the canvas is ${page_.canvas}, not 1200 x 1600 pixels shown at 600 x 800`);
  return page;
}

// The page turns back while button 2's script waits. Between its two waits the script handles
// the input queued meanwhile, the resize among it: the scene must still keep its size then,
// while the script runs, and take the new one when the script has ended.
async function resizeWaitsForTheScript(page) {
  let dump = await dumpOf(page);
  await clickControl(page, dump, 'Nazhimalka2');
  await page.waitForFunction(() => velmoraPage.inspect() === null, { timeout: 10000 });
  await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 1 });
  await nextFrames(page, 4);
  await page.waitForFunction(() => document.querySelector('input').style.display === 'none',
                             { timeout: 10000 });
  const during = await page.evaluate(() => [velmoraPage.inspect(), document.getElementById('scene').style.width]);
  check(during[0] === null && during[1] === '600px',
        `the scene changed size while its click script ran: ${during}`);
  dump = await dumpWhen(page, `dump.client[0] === 800 &&
                               !dump.controls.find(c => c.name === 'RIS1').visible`,
                        'the scene laid out for 800 x 600 after the script');
  check(!controlOf(dump, 'RIS0').visible, 'the sun shows again after the second resize');
  check(controlOf(dump, 'TW0').visible && controlOf(dump, 'TW0').text === 'typed',
        'the field is not back with its text after the script');
}

// A client size given on the page's command line stays as given, whatever the page's size.
async function givenSizeStays(browser, server) {
  const page = await browser.newPage();
  await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 1 });
  const args = encodeURIComponent(JSON.stringify(['--client', '640x480']));
  await page.goto(`http://127.0.0.1:${server.address().port}/?args=${args}`);
  await dumpOf(page);
  await page.setViewport({ width: 600, height: 800, deviceScaleFactor: 1 });
  await nextFrames(page, 4);
  const dump = await dumpOf(page);
  const width = await page.evaluate(() => document.getElementById('scene').style.width);
  check(dump.client[0] === 640 && dump.client[1] === 480 && width === '640px',
        `the given client size became ${dump.client} (canvas ${width})`);
  await page.close();
}

(async () => {
  const game = writeGame();
  const site = path.join(work, 'turn-site');
  exportSite(desktop, game, site);
  const server = await serve(site);
  const browser = await launch({ width: 800, height: 600 });
  try {
    const page = await turnsAndKeepsProgress(browser, server, game);
    await resizeWaitsForTheScript(page);
    await givenSizeStays(browser, server);
  } finally {
    await browser.close();
    server.close();
  }
})().then(() => process.exit(0), error => {
  process.stderr.write('relayout: ' + error.message + '\n');
  process.exit(1);
});
