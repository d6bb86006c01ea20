// What the web tests share: Chromium driven by puppeteer-core, a static web host for an exported
// site, and the export itself by the desktop program.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const { execFileSync } = require('child_process');

const puppeteer = require(path.join(__dirname, '..', '..', 'build-web', 'node_modules', 'puppeteer-core'));

// autoplay: the browser's autoplay policy; a player's browser holds sound back until the first
// touch ('user-gesture-required'), the tests mostly let it play at once.
function launch(viewport, autoplay = 'no-user-gesture-required') {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: 'new',
    // Without the address bar's suggestion page, which a headless Chromium builds as it starts
    // (as the runner launches it).
    args: ['--no-sandbox', `--autoplay-policy=${autoplay}`, '--mute-audio',
           '--disable-features=PreloadTopChromeWebUI,WebUIOmniboxPopup,WebUIOmniboxAimPopup'],
    defaultViewport: viewport });
}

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

function exportSite(desktop, game, site) {
  execFileSync(desktop, ['--export-web', site, game], { stdio: ['ignore', 'ignore', 'inherit'] });
}

// The site's page once the game has painted its first frame.
async function open(browser, server, query = '') {
  const page = await browser.newPage();
  page.on('pageerror', error => { throw new Error('page error: ' + error.message); });
  await page.goto(`http://127.0.0.1:${server.address().port}/${query}`);
  await page.waitForFunction(() => window.velmoraPage && velmoraPage.firstFrameMs, { timeout: 30000 });
  return page;
}

// An uncompressed 24-bit picture of one colour, grey unless told.
function bmp(width, height, [r, g, b] = [0x80, 0x80, 0x80]) {
  const row = Math.ceil(width * 3 / 4) * 4;
  const bytes = Buffer.alloc(54 + row * height);
  bytes.write('BM', 0, 'latin1');
  bytes.writeUInt32LE(bytes.length, 2);
  bytes.writeUInt32LE(54, 10);
  bytes.writeUInt32LE(40, 14);
  bytes.writeInt32LE(width, 18);
  bytes.writeInt32LE(height, 22);
  bytes.writeUInt16LE(1, 26);
  bytes.writeUInt16LE(24, 28);
  bytes.writeUInt32LE(row * height, 34);
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x) bytes.set([b, g, r], 54 + y * row + x * 3);
  return bytes;
}

// A scenario file of the given lines, each ended as Windows ends lines, in the code page's bytes
// (the lines hold only Latin-1 letters).
function writeRecords(folder, name, lines) {
  fs.writeFileSync(path.join(folder, name), lines.map(line => line + '\r\n').join(''), 'latin1');
}

function check(condition, what) {
  if (!condition) throw new Error(what);
}

module.exports = { launch, serve, exportSite, open, bmp, writeRecords, check };
