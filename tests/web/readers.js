// Plays the scene of tests/support/reader_scene.json in an exported site in headless Chromium and
// checks what screen readers get of it, as tests/app/ReadersAndKeyboardTest.cpp checks the
// desktop's tree with the same file: the roles and names in order, a hidden control left out,
// a button pressed by a reader running its click script, the focus following the keyboard, and
// the player's pointer and the picture on the screen untouched by the readers' elements.
// Exits 1 on the first failure.
// Usage: node readers.js DESKTOP_PROGRAM WORK_FOLDER
'use strict';

const fs = require('fs');
const path = require('path');
const { launch, serve, exportSite, open, bmp, writeRecords, check } = require('./site');

const [desktop, work] = process.argv.slice(2);
const shared = JSON.parse(fs.readFileSync(path.join(__dirname, '..', 'support', 'reader_scene.json'), 'utf8'));

function writeGame(folder) {
  fs.mkdirSync(folder, { recursive: true });
  for (const [name, width, height] of shared.pictures) fs.writeFileSync(path.join(folder, name), bmp(width, height));
  for (const [name, lines] of Object.entries(shared.files)) writeRecords(folder, name, lines);
}

// The roles the desktop's tree gives, as Chromium names the page's.
const roles = { StaticText: ['StaticText'], Graphic: ['image', 'img'], PushButton: ['button'],
                Field: ['textbox'], List: ['listbox'] };
function engineRole(role) {
  return Object.keys(roles).find(name => roles[name].includes(role));
}

// The page's accessibility tree as readers list the scene: each node of a scene role with its
// name, in order; a list's items belong to the list.
async function readerTree(page) {
  const tree = [];
  const walk = node => {
    const role = engineRole(node.role);
    if (role) tree.push([role, node.name || '']);
    else for (const child of node.children || []) walk(child);
  };
  walk(await page.accessibility.snapshot());
  return tree;
}

async function focusedNode(page) {
  const find = node => node.focused ? node : (node.children || []).map(find).find(Boolean);
  return find(await page.accessibility.snapshot());
}

// Readers get the expected tree once the readers' elements of a press are made: all at once, so
// once one that is new is shown.
async function treeBecomes(page, before, expected, when) {
  const shown = before.map(([, name]) => name);
  const [, news] = expected.find(([, name]) => !shown.includes(name));
  await waitForShown(page, news);
  const got = await readerTree(page);
  check(JSON.stringify(got) === JSON.stringify(expected),
        `${when} readers get\n  ${JSON.stringify(got)}\nnot the desktop's\n  ${JSON.stringify(expected)}`);
}

// A reader's press: the click its default action gives the button's element.
async function pressAsReader(page, name) {
  await page.$eval(`.velmora-reader[role="button"][aria-label="${name}"]`, element => element.click());
}

async function waitForShown(page, name) {
  await page.waitForFunction(wanted => Array.from(document.querySelectorAll('.velmora-reader:not([hidden])'))
    .some(element => (element.getAttribute('aria-label') || element.textContent) === wanted), { timeout: 10000 }, name);
}

async function centreOf(page, selector) {
  return page.$eval(selector, element => {
    const box = element.getBoundingClientRect();
    return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
  });
}

async function readersShowNothing(page) {
  const withReaders = await page.screenshot();
  const style = await page.addStyleTag({ content: '.velmora-reader { display: none !important; }' });
  const without = await page.screenshot();
  await style.evaluate(element => element.remove());
  check(withReaders.equals(without), 'the readers\' elements change what the page shows');
}

(async () => {
  const game = path.join(work, 'readers', 'data_readers');
  writeGame(game);
  const site = path.join(work, 'readers-site');
  exportSite(desktop, game, site);
  const server = await serve(site);
  const browser = await launch({ width: 1024, height: 740 });
  try {
    const page = await open(browser, server);
    await treeBecomes(page, [], shared.tree, 'at the start');
    await readersShowNothing(page);

    // A reader's press runs the button's click script: the empty answer is wrong, which shows
    // the hidden picture.
    const [wrongAnswer, finish] = shared.presses;
    await pressAsReader(page, wrongAnswer.button);
    await treeBecomes(page, shared.tree, wrongAnswer.tree, `after "${wrongAnswer.button}" is pressed,`);

    // The player's own click goes through the readers' element to the button on the canvas:
    // with the right answer typed, the hidden text shows.
    const button = await centreOf(page, `.velmora-reader[aria-label="${wrongAnswer.button}"]`);
    check(await page.evaluate(({ x, y }) => document.elementFromPoint(x, y).id, button) === 'scene',
          'the pointer over a button reaches the readers\' element, not the canvas');
    await page.type('input[aria-label="Your answer"]', 'keyboard');
    await page.mouse.click(button.x, button.y);
    await waitForShown(page, 'Well done');

    // The engine's focus is the readers' focus: the clicked button has it, as on the desktop,
    // Tab moves it on to the next button and round to the field, whose own element takes it,
    // and Escape takes it off, back to the scene.
    const focusIs = name => page.waitForFunction(wanted => document.activeElement.getAttribute('aria-label') === wanted,
                                                 { timeout: 10000 }, name);
    await focusIs(wrongAnswer.button);
    await page.keyboard.press('Tab');
    await focusIs(finish.button);
    const focused = await focusedNode(page);
    check(focused && focused.role === 'button' && focused.name === finish.button,
          'readers are not told the focused button: ' + JSON.stringify(focused));
    await page.keyboard.press('Tab');
    await page.waitForFunction(() => document.activeElement.tagName === 'INPUT', { timeout: 10000 });
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => document.activeElement.id === 'scene', { timeout: 10000 });

    // The outcome screen replaces the scene: the readers of its controls replace the scene's.
    await pressAsReader(page, finish.button);
    await treeBecomes(page, wrongAnswer.tree, finish.tree, `after "${finish.button}" is pressed,`);
  } finally {
    await browser.close();
    server.close();
  }
})().then(() => process.exit(0), error => {
  process.stderr.write('readers: ' + error.message + '\n');
  process.exit(1);
});
