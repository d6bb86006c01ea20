#!/usr/bin/env node
// velmora-web: plays a game in the web player in headless Chromium, with the desktop program's
// inspection options (--client, --screen, --script, --dump, --results, GAME), and writes the
// dump, screenshots and the player's mark where the desktop program would. Its exit code is the
// desktop program's. "velmora-web --serve [GAME]" serves the game's page to a browser instead.
'use strict';

const fs = require('fs');
const http = require('http');
const { spawnSync } = require('child_process');
const os = require('os');
const path = require('path');

const here = path.dirname(fs.realpathSync(__filename));
const programName = path.basename(process.argv[1]);
const fontFolder = '/usr/share/fonts/truetype/liberation';
const fonts = [
  ['Liberation Sans', 'LiberationSans-Regular.ttf', 'normal'],
  ['Liberation Sans', 'LiberationSans-Bold.ttf', 'bold'],
  ['Liberation Serif', 'LiberationSerif-Regular.ttf', 'normal'],
  ['Liberation Serif', 'LiberationSerif-Bold.ttf', 'bold'],
  ['Liberation Mono', 'LiberationMono-Regular.ttf', 'normal'],
  ['Liberation Mono', 'LiberationMono-Bold.ttf', 'bold'],
];
const playerFiles = ['index.html', 'velmora-page.js', 'velmora.js', 'velmora.wasm'];
const valueOptions = new Set(['--client', '--screen', '--script', '--dump', '--results',
                              '--write-only-in', '--preview', '--preview-sizes', '--format']);

function usageError(message) {
  process.stderr.write(`${programName}: ${message}\n`);
  process.exit(2);
}

// The command line as the desktop program reads it: the options with their values and GAME.
function readCommandLine(args) {
  const options = {};
  let game = null;
  for (let i = 0; i < args.length; ++i) {
    const argument = args[i];
    if (valueOptions.has(argument)) options[argument] = args[++i];
    else if (argument.startsWith('--')) options[argument] = true;
    else game = argument;
  }
  return { options, game };
}

function sizeOf(text) {
  const match = /^(\d+)x(\d+)$/.exec(text || '');
  return match ? { width: +match[1], height: +match[2] } : null;
}

function isFolder(file) {
  try { return fs.statSync(file).isDirectory(); } catch { return false; }
}

// The game's scenario folder, found as the desktop program finds it: GAME names a scenario
// folder, the folder that holds one, or the Windows program beside one; without GAME, a
// program named X plays data_X of the current folder.
function gameFolder(game) {
  if (!game) {
    const name = programName === 'velmora-web' ? 'velmora' : programName;
    return path.resolve('data_' + name);
  }
  const resolved = path.resolve(game);
  if (/^data_/i.test(path.basename(resolved)) && isFolder(resolved)) return resolved;
  if (isFolder(resolved)) {
    const inside = fs.readdirSync(resolved).filter(name => /^data_/i.test(name) &&
                                                            isFolder(path.join(resolved, name)));
    if (inside.length === 1) return path.join(resolved, inside[0]);
  }
  const program = /^(.*)\.exe$/i.exec(resolved);
  if (program) return path.join(path.dirname(resolved), 'data_' + path.basename(program[1]));
  return null;
}

// HarfBuzz's module, which measures text as the desktop does; without it the page measures
// with the canvas (and says so).
function copyHarfBuzz(folder) {
  const dist = path.join(here, 'node_modules', 'harfbuzzjs', 'dist');
  if (!fs.existsSync(dist)) return;
  fs.mkdirSync(folder);
  fs.copyFileSync(path.join(dist, 'harfbuzz.wasm'), path.join(folder, 'harfbuzz.wasm'));
}

// The desktop program, which exports games for the page: beside the runner as it was started
// (build/velmora-web beside build/velmora), in the build folder beside this one, or installed.
function desktopProgram() {
  const candidates = [process.env.VELMORA_DESKTOP,
                      path.join(path.dirname(path.resolve(process.argv[1])), 'velmora'),
                      path.join(here, '..', 'build', 'velmora'), '/usr/games/velmora',
                      '/usr/bin/velmora'];
  return candidates.find(file => file && fs.existsSync(file) && !isFolder(file)) || 'velmora';
}

// The page in a temporary folder: the game exported by the desktop program as --export-web
// writes it (a game that is not there: the player alone), with the files the command line names
// (the script) added. The page puts every file where it lies on this machine, so the session
// finds them by the names the desktop program would.
function preparePage(folder, gameDir, extraFiles, name) {
  const manifestFile = path.join(folder, 'game.json');
  let manifest = { name, files: [], fonts: [], games: [] };
  if (gameDir && isFolder(gameDir)) {
    const exported = spawnSync(desktopProgram(), ['--export-web', folder, gameDir],
                               { stdio: ['ignore', 'ignore', 'pipe'], encoding: 'utf8' });
    // A file the export could not convert is in the site as it is: the game still plays.
    if (!fs.existsSync(manifestFile))
      throw new Error('the game could not be exported: ' + (exported.stderr || exported.error || '').toString().trim());
    manifest = JSON.parse(fs.readFileSync(manifestFile, 'utf8'));
    const startDir = path.dirname(gameDir);
    for (const file of manifest.files) file.path = path.join(startDir, file.path);
  } else {
    for (const file of playerFiles) fs.copyFileSync(path.join(here, file), path.join(folder, file));
    // The page asks for the pack of the game's files from its first line on: an empty one.
    fs.writeFileSync(path.join(folder, 'game.pack'), '');
    manifest.pack = { url: 'game.pack', bytes: 0 };
    copyHarfBuzz(path.join(folder, 'harfbuzz'));
    fs.mkdirSync(path.join(folder, 'fonts'));
    for (const [, file] of fonts) {
      fs.copyFileSync(path.join(fontFolder, file), path.join(folder, 'fonts', file));
      manifest.fonts.push('fonts/' + file);
    }
  }
  fs.mkdirSync(path.join(folder, 'command-line'));
  extraFiles.forEach((file, i) => {
    fs.copyFileSync(file, path.join(folder, 'command-line', String(i)));
    manifest.files.push({ url: 'command-line/' + i, path: file });
  });
  fs.writeFileSync(manifestFile, JSON.stringify(manifest));
}

// The page's address: the runner's command line, the folder the session starts in and the
// program name it plays under.
function pageQuery(args) {
  return new URLSearchParams({ args: JSON.stringify(args), cwd: process.cwd(),
                               program: programName === 'velmora-web' ? 'velmora' : programName })
    .toString();
}

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.json': 'application/json', '.ttf': 'font/ttf', '.svg': 'image/svg+xml',
                '.webmanifest': 'application/manifest+json',
                '.mjs': 'text/javascript' };
function serve(folder) {
  const server = http.createServer((request, response) => {
    const file = path.join(folder, decodeURIComponent(new URL(request.url, 'http://x').pathname));
    if (!file.startsWith(folder) || !fs.existsSync(file) || isFolder(file)) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// A headless Chromium still builds its address bar's suggestion page in a renderer of its own
// as it starts, a second or more of work that would share the machine with the game's page. A
// player's browser has long done so; the runner's does not at all.
const withoutBrowserPages =
  '--disable-features=PreloadTopChromeWebUI,WebUIOmniboxPopup,WebUIOmniboxAimPopup';

function puppeteer() {
  for (const place of [path.join(here, 'node_modules', 'puppeteer-core'), 'puppeteer-core']) {
    try { return require(place); } catch { /* the next place */ }
  }
  usageError('puppeteer-core is missing: run "npm install puppeteer-core" in ' + here);
}

// --serve: the game's page for a browser on this machine, until the runner is stopped. The
// arguments left go to the player, whose window fills the browser's.
async function servePage(args) {
  const { options, game } = readCommandLine(args);
  const folder = gameFolder(game);
  const temporary = fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-web-'));
  const removeTemporary = () => fs.rmSync(temporary, { recursive: true, force: true });
  preparePage(temporary, folder, [], folder ? path.basename(folder).replace(/^data_/i, '') : 'VELMORA');
  const server = await serve(temporary);
  for (const [signal, code] of [['SIGINT', 130], ['SIGTERM', 143], ['SIGHUP', 129]])
    process.once(signal, () => { server.close(); removeTemporary(); process.exit(code); });
  const query = '?' + pageQuery(args);
  process.stdout.write(`Open http://127.0.0.1:${server.address().port}/index.html${query} ` +
                       'in a browser; Ctrl+C stops serving.\n');
  return new Promise(() => {});
}

async function main() {
  const args = process.argv.slice(2);
  if (args[0] === '--serve') return servePage(args.slice(1));
  const { options, game } = readCommandLine(args);
  // Chromium runs headless here: the player checks for work that ends by itself, as the
  // desktop program does. The screen is that of the desktop program's headless runs, unless
  // one is named.
  if (!options['--screen']) args.unshift('--screen', '800x800');
  if (!options['--headless']) args.unshift('--headless');
  if (options['--help'] || options['--version']) usageError('see velmora --help; this runner takes its inspection options');
  const folder = gameFolder(game);
  const extraFiles = options['--script'] && fs.existsSync(options['--script'])
                         ? [path.resolve(options['--script'])] : [];
  const client = sizeOf(options['--client']) || sizeOf(options['--screen']) || { width: 800, height: 800 };

  const temporary = fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-web-'));
  let browser = null;
  let server = null;
  let failed = false;
  try {
    preparePage(temporary, folder, extraFiles,
                folder ? path.basename(folder).replace(/^data_/i, '') : 'VELMORA');
    server = await serve(temporary);
    browser = await puppeteer().launch({
      executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
      headless: 'new',
      args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required', '--mute-audio',
             `--window-size=${client.width},${client.height}`, withoutBrowserPages],
      defaultViewport: { width: client.width, height: client.height },
      handleSIGINT: false, handleSIGTERM: false, handleSIGHUP: false,
      // The runner follows no request of the page's: without the browser reporting each one,
      // the page loads as it does for a player, with no tools attached.
      networkEnabled: false, issuesEnabled: false,
    });
    for (const [signal, code] of [['SIGINT', 130], ['SIGTERM', 143], ['SIGHUP', 129]])
      process.once(signal, () => browser.close().finally(() => process.exit(code)));
    const page = await browser.newPage();
    let finish;
    const finished = new Promise(resolve => { finish = resolve; });
    page.on('console', message => {
      if (message.type() !== 'error') return;
      process.stderr.write(`${programName}: page: ${message.text()}\n`);
      failed = true;
    });
    page.on('pageerror', error => {
      process.stderr.write(`${programName}: page: ${error.message}\n`);
      failed = true;
      finish(1);
    });
    await page.exposeFunction('velmoraOutput', (stream, text) =>
      (stream === 'stderr' ? process.stderr : process.stdout).write(text + '\n'));
    await page.exposeFunction('velmoraScreenshot', async (file, width, height) => {
      try {
        const picture = await page.screenshot({ clip: { x: 0, y: 0, width, height }, type: 'png' });
        fs.writeFileSync(file, picture);
        return true;
      } catch {
        return false;
      }
    });
    await page.exposeFunction('velmoraFinished', code => finish(code));
    const address = `http://127.0.0.1:${server.address().port}/index.html?` + pageQuery(args);
    await page.goto(address);
    let exitCode = await finished;
    if (process.env.VELMORA_WEB_TIMES) {
      // A page that stopped early has not reached every point.
      const times = (await page.evaluate(() => [velmoraPage.loadMs, velmoraPage.firstFrameMs,
                                                 velmoraPage.mainStartedMs, velmoraPage.finishedMs]))
                        .map(ms => typeof ms === 'number' ? ms.toFixed(0) : '?');
      process.stderr.write(`${programName}: files and fonts loaded in ${times[0]} ms; ` +
                           `engine started ${times[2]} ms, first frame ${times[1]} ms, ` +
                           `finished ${times[3]} ms after navigation\n`);
    }
    // The files the session wrote (the dump, the player's mark) go where it wrote them.
    const written = await page.evaluate(() => velmoraPage.writtenFiles().map(file => {
      const bytes = window.Module.FS.readFile(file);
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      return { file, base64: btoa(text) };
    }));
    for (const { file, base64 } of written) {
      try {
        fs.writeFileSync(file, Buffer.from(base64, 'base64'));
      } catch (error) {
        process.stderr.write(`${programName}: cannot write ${file}: ${error.message}\n`);
        if (exitCode === 0) exitCode = 1;
      }
    }
    if (failed && exitCode === 0) exitCode = 1;
    return exitCode;
  } finally {
    if (browser) await browser.close();
    if (server) server.close();
    fs.rmSync(temporary, { recursive: true, force: true });
  }
}

main().then(code => process.exit(code), error => {
  process.stderr.write(`${programName}: ${error.message}\n`);
  process.exit(1);
});
