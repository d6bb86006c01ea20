// The page side of the web player: loads the game's files into the engine's file system, its
// fonts and pictures, starts the engine with the command line in the page's address, and gives
// the engine its canvas, the elements over it, sounds, video, speech and the player's input.
'use strict';

(function () {
  const canvasElement = document.getElementById('scene');
  const context = canvasElement.getContext('2d');
  const inputQueue = [];
  let busy = true;
  let Module = null;

  // Output and the end of the session go to whoever drives the page (the runner), else the console.
  function output(stream, text) {
    if (window.velmoraOutput) window.velmoraOutput(stream, text);
    else (stream === 'stderr' ? console.warn : console.log)(text);
  }

  // The page could not start the game: said on the page and to whoever drives it.
  function fail(message) {
    // Once the game has started, the loading screen is gone: the message goes below the scene.
    const shown = document.getElementById('loading-text') ||
                  document.body.appendChild(document.createElement('p'));
    shown.textContent = message;
    console.error(message);
    velmoraPage.finished(1);
  }

  // ---- the player's input ----------------------------------------------------------------
  function queue(input) {
    inputQueue.push(input);
    if (!busy && Module) Module._velmora_input();
  }

  // The engine's input kinds (web/Page.h, enum InputKind).
  const Inputs = { Press: 1, DoubleClick: 2, Release: 3, Key: 4, FieldText: 5, Focus: 6, Move: 7,
                   PressButton: 8, Resize: 9 };

  // The engine's key numbers (platform/PlayWindow.h, enum Key).
  const Keys = { Tab: 0, BackTab: 1, Enter: 2, Space: 3, Escape: 4, Left: 5, Right: 6, Up: 7,
                 Down: 8, F2: 9, F5: 10, F6: 11, F7: 12, F8: 13 };
  function keyOf(event) {
    switch (event.key) {
      case 'Tab': return event.shiftKey ? Keys.BackTab : Keys.Tab;
      case 'Enter': return Keys.Enter;
      case ' ': return Keys.Space;
      case 'Escape': return Keys.Escape;
      case 'ArrowLeft': return Keys.Left;
      case 'ArrowRight': return Keys.Right;
      case 'ArrowUp': return Keys.Up;
      case 'ArrowDown': return Keys.Down;
      case 'F2': return Keys.F2;
      case 'F5': return Keys.F5;
      case 'F6': return Keys.F6;
      case 'F7': return Keys.F7;
      case 'F8': return Keys.F8;
      default: return undefined;
    }
  }

  function pointAt(event) {
    const box = canvasElement.getBoundingClientRect();
    return { x: Math.floor(event.clientX - box.left), y: Math.floor(event.clientY - box.top) };
  }
  // Pointer events, so a finger acts as the mouse.
  canvasElement.addEventListener('pointerdown', event => {
    const at = pointAt(event);
    canvasElement.setPointerCapture(event.pointerId);
    canvasElement.focus({ preventScroll: true });
    queue({ kind: event.detail === 2 ? Inputs.DoubleClick : Inputs.Press, x: at.x, y: at.y, button: event.button });
    event.preventDefault();
  });
  canvasElement.addEventListener('pointerup', event => {
    const at = pointAt(event);
    queue({ kind: Inputs.Release, x: at.x, y: at.y, button: event.button });
  });
  // Only where the pointer is now matters: a move replaces one still waiting.
  canvasElement.addEventListener('pointermove', event => {
    const at = pointAt(event);
    const last = inputQueue[inputQueue.length - 1];
    if (last && last.kind === Inputs.Move) inputQueue.pop();
    queue({ kind: Inputs.Move, x: at.x, y: at.y });
  });
  canvasElement.addEventListener('contextmenu', event => event.preventDefault());
  // The scene's keys, wherever the focus is: on the canvas or a button's reader.
  function takeSceneKey(event) {
    const key = keyOf(event);
    if (key === undefined) return;
    event.preventDefault();
    if (event.repeat && (key === Keys.Enter || key === Keys.Space)) return;
    queue({ kind: Inputs.Key, key });
  }
  canvasElement.addEventListener('keydown', takeSceneKey);

  // A new size of the page (a resize, a phone turned, a zoom) is queued once it has settled: a
  // frame has passed with no further resize event, so a drag lays the scene out once, not at
  // every step. The engine takes the page's size when it is idle.
  let resizeSeen = false;
  let resizeWatched = false;
  function settleResize() {
    if (resizeSeen) {
      resizeSeen = false;
      requestAnimationFrame(settleResize);
      return;
    }
    resizeWatched = false;
    if (!inputQueue.some(input => input.kind === Inputs.Resize)) queue({ kind: Inputs.Resize });
  }
  window.addEventListener('resize', () => {
    resizeSeen = true;
    if (!resizeWatched) {
      resizeWatched = true;
      requestAnimationFrame(settleResize);
    }
  });

  // ---- pictures ----------------------------------------------------------------------------
  const pictureExtensions = /\.(bmp|dib|jpe?g|jpe|jfif|png|gif|webp|ico|pcx|tga)$/i;
  // By handle, from the moment a picture's bytes arrive: { decoded (a promise), and once it has
  // settled source, width, height, alpha, keyed }.
  const pictures = [];
  const pictureHandles = new Map();  // file path → handle, or -2 when it could not be decoded

  // Whether a PNG file carries its own transparency: an alpha channel or a tRNS chunk.
  function pngDeclaresAlpha(bytes) {
    if (bytes.length < 33 || bytes[1] !== 0x50) return undefined;
    const colourType = bytes[25];
    if (colourType === 4 || colourType === 6) return true;
    for (let at = 8; at + 8 <= bytes.length;) {
      const length = (bytes[at] << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3]) >>> 0;
      const type = String.fromCharCode(bytes[at + 4], bytes[at + 5], bytes[at + 6], bytes[at + 7]);
      if (type === 'tRNS') return true;
      if (type === 'IDAT' || type === 'IEND') return false;
      at += 12 + length;
    }
    return false;
  }

  // Whether a picture file can carry transparency at all, by its header: a JPEG cannot, nor can a
  // BMP of 24 bits or a palette. Undefined where only the pixels tell.
  function formatDeclaresAlpha(path, bytes) {
    if (/\.png$/i.test(path)) return pngDeclaresAlpha(bytes);
    if (bytes.length > 3 && bytes[0] === 0xFF && bytes[1] === 0xD8) return false;
    if (bytes.length > 29 && bytes[0] === 0x42 && bytes[1] === 0x4D) {
      const bitsPerPixel = bytes[28] | bytes[29] << 8;
      if (bitsPerPixel <= 8 || bitsPerPixel === 24) return false;
    }
    return undefined;
  }

  function pixelsOf(source, width, height) {
    const surface = new OffscreenCanvas(width, height);
    const drawing = surface.getContext('2d');
    drawing.drawImage(source, 0, 0);
    return { surface, drawing, image: drawing.getImageData(0, 0, width, height) };
  }

  function anyTransparentPixel(data) {
    for (let i = 3; i < data.length; i += 4) if (data[i] !== 255) return true;
    return false;
  }

  // A picture file takes its handle as its bytes arrive, and the browser decodes it while the
  // engine starts; the engine waits only for a picture it loads before it is decoded.
  function decodePicture(path, bytes) {
    const picture = { source: null, keyed: null };
    pictureHandles.set(path, pictures.length);
    pictures.push(picture);
    picture.decoded = (async () => {
      try {
        const bitmap = await createImageBitmap(new Blob([bytes]),
          { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
        let alpha = formatDeclaresAlpha(path, bytes);
        if (alpha === undefined) alpha = anyTransparentPixel(pixelsOf(bitmap, bitmap.width, bitmap.height).image.data);
        Object.assign(picture, { source: bitmap, width: bitmap.width, height: bitmap.height, alpha });
      } catch (error) {
        pictureHandles.set(path, -2);
      }
    })();
  }

  // The picture with the colour of its bottom left pixel keyed out, made on first use.
  function keyedPicture(picture) {
    if (!picture.keyed) {
      const { surface, drawing, image } = pixelsOf(picture.source, picture.width, picture.height);
      const data = image.data;
      const at = (picture.height - 1) * picture.width * 4;
      const [r, g, b] = [data[at], data[at + 1], data[at + 2]];
      for (let i = 0; i < data.length; i += 4)
        if (data[i] === r && data[i + 1] === g && data[i + 2] === b) data[i + 3] = 0;
      drawing.putImageData(image, 0, 0);
      picture.keyed = surface;
    }
    return picture.keyed;
  }

  // ---- measuring text ----------------------------------------------------------------------
  // The desktop lays text out with HarfBuzz on these very font files: each glyph's advance
  // rounded down to 1/64 pixel, each kerning (blanks included) to the nearest 1/64. The canvas
  // measures with whole-pixel advances, which wraps words elsewhere; it stands in only when
  // HarfBuzz cannot be loaded.
  // HarfBuzz is its own WebAssembly module (harfbuzz/harfbuzz.wasm, from harfbuzzjs), called
  // directly: the page needs only a face and a font for each file, one buffer and the shaping.
  let harfBuzz = null;               // the module's exports
  const shapingFaces = new Map();    // "family|weight" → { font, upem, advances }
  const measuringFonts = new Map();  // CSS font → its face and scale

  async function compileWasm(url) {
    try {
      return await WebAssembly.compileStreaming(fetch(url));
    } catch {
      // A host that serves .wasm files under another type: compiled from the bytes instead.
      const response = await fetchOk(url, 'A part of the player');
      return WebAssembly.compile(await response.arrayBuffer());
    }
  }

  // What the module asks of the page: room to grow into; the rest of its runtime (timers,
  // keeping alive, exiting) shaping never calls, and a call stops the measuring with an error.
  function harfBuzzImports(module, exportsOf) {
    const imports = {};
    for (const { module: from, name, kind } of WebAssembly.Module.imports(module)) {
      if (kind !== 'function') continue;
      imports[from] = imports[from] || {};
      imports[from][name] = name === 'emscripten_resize_heap'
        ? bytes => {
          const memory = exportsOf().memory;
          try {
            memory.grow(Math.ceil(((bytes >>> 0) - memory.buffer.byteLength) / 65536));
            return 1;
          } catch {
            return 0;
          }
        }
        : () => { throw new Error(`HarfBuzz called ${name}`); };
    }
    return imports;
  }

  async function loadHarfBuzz() {
    try {
      const module = await compileWasm('harfbuzz/harfbuzz.wasm');
      let exports = null;
      const imports = harfBuzzImports(module, () => exports);
      exports = (await WebAssembly.instantiate(module, imports)).exports;
      exports.__wasm_call_ctors();
      harfBuzz = exports;
    } catch (error) {
      console.warn('HarfBuzz could not be loaded; the canvas measures text instead: ' + error);
    }
  }

  // A copy of bytes in HarfBuzz's memory, kept for as long as the page lives.
  function harfBuzzCopy(bytes) {
    const address = harfBuzz.malloc(bytes.length);
    new Uint8Array(harfBuzz.memory.buffer, address, bytes.length).set(bytes);
    return address;
  }

  function addShapingFace(family, weight, bytes) {
    if (!harfBuzz) return;
    const readOnly = 1;
    const blob = harfBuzz.hb_blob_create(harfBuzzCopy(bytes), bytes.length, readOnly, 0, 0);
    const face = harfBuzz.hb_face_create(blob, 0);
    // advances and rights: each glyph's own advance and the right edge of its outline, in font
    // units, as they are first needed. largestOverhang: how far the font says a glyph may reach
    // past its advance, in font units.
    shapingFaces.set(family + '|' + weight, { font: harfBuzz.hb_font_create(face),
                                              upem: harfBuzz.hb_face_get_upem(face),
                                              advances: new Map(), rights: new Map(),
                                              largestOverhang: largestOverhangOf(bytes) });
  }

  // The font's own least right side bearing (its 'hhea' table), as a distance past the advance.
  function largestOverhangOf(fontBytes) {
    const data = new DataView(fontBytes.buffer, fontBytes.byteOffset, fontBytes.byteLength);
    const tables = data.getUint16(4);
    for (let i = 0; i < tables; ++i) {
      const entry = 12 + 16 * i;
      if (data.getUint32(entry) === 0x68686561 /* hhea */)
        return Math.max(0, -data.getInt16(data.getUint32(entry + 8) + 14));
    }
    return 0;
  }

  // The text to shape (UTF-8 bytes), copied once into HarfBuzz's memory, where one buffer serves
  // every shaping.
  let shapingBuffer = 0;
  let textAddress = 0;
  let textRoom = 0;  // bytes
  function placeText(bytes) {
    if (!shapingBuffer) shapingBuffer = harfBuzz.hb_buffer_create();
    if (bytes.length > textRoom) {
      if (textAddress) harfBuzz.free(textAddress);
      textRoom = Math.max(2 * textRoom, bytes.length, 256);
      textAddress = harfBuzz.malloc(textRoom);
    }
    new Uint8Array(harfBuzz.memory.buffer, textAddress, bytes.length).set(bytes);
  }

  // The glyphs of the placed text's bytes [start, start + length) shaped with kerning: glyph i
  // at [3 i], its advance in font units at [3 i + 1] and the offset of its first byte in the
  // text at [3 i + 2].
  function shapedGlyphs(font, textLength, start, length) {
    harfBuzz.hb_buffer_reset(shapingBuffer);
    harfBuzz.hb_buffer_add_utf8(shapingBuffer, textAddress, textLength, start, length);
    harfBuzz.hb_buffer_guess_segment_properties(shapingBuffer);
    harfBuzz.hb_shape(font, shapingBuffer, 0, 0);
    // Each glyph's info and position are five 32-bit words: the glyph, then its cluster (the
    // byte offset) in the info; the advance first in the position.
    const count = harfBuzz.hb_buffer_get_length(shapingBuffer);
    const infos = harfBuzz.hb_buffer_get_glyph_infos(shapingBuffer, 0) / 4;
    const positions = harfBuzz.hb_buffer_get_glyph_positions(shapingBuffer, 0) / 4;
    const words = new Int32Array(harfBuzz.memory.buffer);
    const glyphs = new Array(3 * count);
    for (let i = 0; i < count; ++i) {
      glyphs[3 * i] = words[infos + 5 * i];
      glyphs[3 * i + 1] = words[positions + 5 * i];
      glyphs[3 * i + 2] = words[infos + 5 * i + 2];
    }
    return glyphs;
  }

  // The runs of one script in a text (UTF-8 bytes) as [start, end) byte offsets, as the desktop
  // shapes them apart: blanks, digits and punctuation belong to the run they follow (those that
  // start the text to the run they lead into). The engine's text is code page 1251, whose letters
  // are Latin or Cyrillic.
  const latinLetter = /\p{Script=Latin}/u;
  const cyrillicLetter = /\p{Script=Cyrillic}/u;
  function scriptRuns(bytes) {
    const runs = [];
    let script = null;
    let start = 0;
    for (let i = 0; i < bytes.length;) {
      const lead = bytes[i];
      const length = 1 + bytesFollowing(lead);
      const character = length === 1 ? String.fromCharCode(lead)
                                      : utf8Decoder.decode(bytes.subarray(i, i + length));
      const letter = latinLetter.test(character) ? 'Latin'
                   : cyrillicLetter.test(character) ? 'Cyrillic' : null;
      if (letter && script && letter !== script) {
        runs.push([start, i]);
        start = i;
      }
      if (letter) script = letter;
      i += length;
    }
    runs.push([start, bytes.length]);
    return runs;
  }

  // A glyph's advance without kerning: its own, but none for a glyph the shaping hid (a soft
  // hyphen), as shaping with kerning turned off gives it.
  function plainAdvance(shaping, glyph, kerned) {
    if (kerned === 0) return 0;
    let advance = shaping.advances.get(glyph);
    if (advance === undefined) {
      advance = harfBuzz.hb_font_get_glyph_h_advance(shaping.font, glyph);
      shaping.advances.set(glyph, advance);
    }
    return advance;
  }

  // A CSS font as the engine names it ('bold 16px "Liberation Sans"'): the face HarfBuzz shapes
  // with and the scale from its units to 1/64 px.
  function measuringFont(css) {
    let measuring = measuringFonts.get(css);
    if (!measuring) {
      const parsed = /^(bold )?(\d+)px "(.*)"$/.exec(css);
      const shaping = parsed && shapingFaces.get(parsed[3] + '|' + (parsed[1] ? 'bold' : 'normal'));
      const pixels = parsed ? +parsed[2] : 0;
      measuring = { shaping, pixels, scale: shaping ? pixels / shaping.upem * 64 : 0 };
      measuringFonts.set(css, measuring);
    }
    return measuring;
  }

  // A paragraph (UTF-8 bytes) measured as the desktop's text layout measures its lines
  // (web/TextLayout.h): out gets the font's largest overhang and the width of the hyphen a soft
  // hyphen shows at a line's end, then for each byte offset asked how far the glyphs before it
  // reach and how far the glyph just before it is drawn past its advance. HarfBuzz shapes each
  // run of one script once, with kerning; each glyph's advance is rounded down to 1/64 px and its
  // kerning to the nearest 1/64 px, as the desktop lays a line out (sums of 64ths are exact).
  function measureParagraph(css, bytes, offsets, out) {
    const { shaping, scale, pixels } = measuringFont(css);
    if (!shaping) return measureWithCanvas(css, bytes, offsets, out);
    const reach = new Float64Array(bytes.length + 1);
    const overhang = new Float64Array(bytes.length + 1);
    let width = 0, lastOverhang = 0, offset = 0;
    const fillTo = end => {
      for (; offset <= end; ++offset) {
        reach[offset] = width;
        overhang[offset] = lastOverhang;
      }
    };
    placeText(bytes);
    for (const [start, end] of scriptRuns(bytes)) {
      const glyphs = shapedGlyphs(shaping.font, bytes.length, start, end - start);
      for (let i = 0; i < glyphs.length; i += 3) {
        fillTo(glyphs[i + 2]);
        const plain = plainAdvance(shaping, glyphs[i], glyphs[i + 1]);
        width += Math.floor(plain * scale) / 64 + Math.round((glyphs[i + 1] - plain) * scale) / 64;
        lastOverhang = overhangOf(shaping, glyphs[i], plain, scale);
      }
    }
    fillTo(bytes.length);
    out[0] = shaping.largestOverhang * pixels / shaping.upem;
    out[1] = softHyphenWidth(shaping, scale);
    offsets.forEach((at, i) => {
      out[2 + 2 * i] = reach[at];
      out[3 + 2 * i] = overhang[at];
    });
  }

  // Four 32-bit words of HarfBuzz's memory for what its functions answer through a pointer.
  let answerAddress = 0;
  function answerWords() {
    if (!answerAddress) answerAddress = harfBuzz.malloc(16);
    return answerAddress;
  }

  // The width of the font's own glyph for a soft hyphen, which the desktop shows where a line
  // breaks after one (shaping hides it inside a line).
  function softHyphenWidth(shaping, scale) {
    if (shaping.softHyphen === undefined) {
      const glyph = answerWords();
      shaping.softHyphen = harfBuzz.hb_font_get_nominal_glyph(shaping.font, 0xAD, glyph)
        ? harfBuzz.hb_font_get_glyph_h_advance(shaping.font, new Uint32Array(harfBuzz.memory.buffer, glyph, 1)[0])
        : 0;
    }
    return Math.floor(shaping.softHyphen * scale) / 64;
  }

  // How many whole pixels a glyph is drawn past its advance, as the desktop's font engine tells
  // it: the right edge of its outline out to a whole pixel, against its advance rounded to one.
  function overhangOf(shaping, glyph, plain, scale) {
    let right = shaping.rights.get(glyph);
    if (right === undefined) {
      // hb_glyph_extents_t: x bearing, y bearing, width, height.
      const address = answerWords();
      const found = harfBuzz.hb_font_get_glyph_extents(shaping.font, glyph, address);
      const extents = new Int32Array(harfBuzz.memory.buffer, address, 4);
      right = found ? extents[0] + extents[2] : 0;
      shaping.rights.set(glyph, right);
    }
    const rightEdge = Math.ceil(Math.round(right * scale) / 64);
    const advance = Math.floor((Math.round(plain * scale) + 32) / 64);
    return Math.max(0, rightEdge - advance);
  }

  // Without HarfBuzz: the canvas's width of the text before each offset, and no overhangs.
  function measureWithCanvas(css, bytes, offsets, out) {
    context.font = css;
    out[0] = 0;
    out[1] = context.measureText('-').width;
    offsets.forEach((at, i) => {
      out[2 + 2 * i] = context.measureText(utf8Decoder.decode(bytes.subarray(0, at))).width;
      out[3 + 2 * i] = 0;
    });
  }

  const utf8Decoder = new TextDecoder();
  // How many bytes follow a UTF-8 lead byte in its character.
  function bytesFollowing(lead) {
    return lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  }

  // A text the engine passes, UTF-8 in its memory. A short one is read byte by byte: calling the
  // browser's decoder costs more than that, and a scene measures and draws thousands of captions.
  function engineText(address) {
    const bytes = Module.HEAPU8;
    let end = address;
    while (bytes[end]) ++end;
    if (end - address > 96) return utf8Decoder.decode(bytes.subarray(address, end));
    let text = '';
    for (let i = address; i < end;) {
      const lead = bytes[i++];
      // Each byte that follows the lead adds six bits.
      const following = bytesFollowing(lead);
      let code = following ? lead & (0x3F >> following) : lead;
      for (let k = 0; k < following; ++k) code = (code << 6) | (bytes[i++] & 0x3F);
      text += String.fromCodePoint(code);
    }
    return text;
  }

  // ---- the canvas --------------------------------------------------------------------------
  const patterns = new Map();
  let paintedSize = [0, 0];  // the client size last painted, in CSS pixels
  let painted = false;  // a paint has ended
  const canvas = {
    beginPaint(width, height, background, x, y, w, h) {
      // The canvas has a pixel for each of the screen's, so a phone's dense screen shows sharp
      // edges and letters; the engine draws in CSS pixels.
      const density = window.devicePixelRatio || 1;
      const pixelsWide = Math.max(1, Math.round(width * density));
      const pixelsHigh = Math.max(1, Math.round(height * density));
      if (canvasElement.width !== pixelsWide || canvasElement.height !== pixelsHigh) {
        canvasElement.width = pixelsWide;
        canvasElement.height = pixelsHigh;
      }
      canvasElement.style.width = width + 'px';
      canvasElement.style.height = height + 'px';
      paintedSize = [width, height];
      const scaleX = pixelsWide / Math.max(1, width), scaleY = pixelsHigh / Math.max(1, height);
      context.setTransform(scaleX, 0, 0, scaleY, 0, 0);
      context.imageSmoothingEnabled = false;
      // The area to draw again, out to whole pixels of the canvas: none is left half drawn.
      const left = Math.floor(x * scaleX) / scaleX, top = Math.floor(y * scaleY) / scaleY;
      const area = [left, top, Math.ceil((x + w) * scaleX) / scaleX - left,
                    Math.ceil((y + h) * scaleY) / scaleY - top];
      context.save();
      context.beginPath();
      context.rect(...area);
      context.clip();
      context.clearRect(...area);
      context.fillStyle = background;
      context.fillRect(...area);
    },
    endPaint() {
      context.restore();
      painted = true;
    },
    // Resolves once the browser has shown what was painted: in the task after the next animation
    // frame, which the painted canvas is part of. A hidden page draws no frames: then after two
    // seconds.
    shown() {
      return new Promise(resolve => {
        const done = () => {
          clearTimeout(timeout);
          // Since the navigation: how long a player waits for the game.
          if (painted && velmoraPage.firstFrameMs === undefined) velmoraPage.firstFrameMs = performance.now();
          resolve();
        };
        const timeout = setTimeout(done, 2000);
        requestAnimationFrame(() => {
          const channel = new MessageChannel();
          channel.port1.onmessage = done;
          channel.port2.postMessage(null);
        });
      });
    },
    fillRect(x, y, w, h, color) {
      context.fillStyle = color;
      context.fillRect(x, y, w, h);
    },
    drawPicture(handle, keyed, x, y, w, h, sw, sh) {
      const picture = pictures[handle];
      if (!picture || w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return;
      const source = keyed ? keyedPicture(picture) : picture.source;
      context.drawImage(source, 0, 0, sw, sh, x, y, w, h);
    },
    fillTiles(handle, x, y, w, h, originX, originY) {
      const picture = pictures[handle];
      if (!picture) return;
      let pattern = patterns.get(handle);
      if (!pattern) patterns.set(handle, pattern = context.createPattern(picture.source, 'repeat'));
      pattern.setTransform(new DOMMatrix([1, 0, 0, 1, originX, originY]));
      context.fillStyle = pattern;
      context.fillRect(x, y, w, h);
    },
    clip(x, y, w, h) {
      context.save();
      context.beginPath();
      context.rect(x, y, w, h);
      context.clip();
    },
    unclip() { context.restore(); },
    drawText(text, x, baseline, font, color) {
      context.font = font;
      context.fillStyle = color;
      context.textBaseline = 'alphabetic';
      context.fillText(text, x, baseline);
    },
    // Forms as the engine numbers them: rectangle, square, round rectangle, round square,
    // ellipse, circle.
    drawShape(form, x, y, w, h, penWidth, pen, brush) {
      let left = x + penWidth / 2, top = y + penWidth / 2;
      let width = w - penWidth, height = h - penWidth;
      if (width < 0 || height < 0) return;
      if (form === 1 || form === 3 || form === 5) {
        const side = Math.min(width, height);
        left += (width - side) / 2; top += (height - side) / 2;
        width = height = side;
      }
      context.beginPath();
      if (form <= 1) context.rect(left, top, width, height);
      else if (form <= 3) context.roundRect(left, top, width, height, Math.min(width, height) / 8);
      else context.ellipse(left + width / 2, top + height / 2, width / 2, height / 2, 0, 0, 2 * Math.PI);
      context.fillStyle = brush;
      context.fill();
      context.lineWidth = penWidth;
      context.strokeStyle = pen;
      context.stroke();
    },
    // A push button's face: raised, or sunk while held down.
    drawButtonFace(x, y, w, h, face, pressed) {
      context.fillStyle = face;
      context.beginPath();
      context.roundRect(x + 0.5, y + 0.5, w - 1, h - 1, 2);
      context.fill();
      const shade = context.createLinearGradient(0, y, 0, y + h);
      shade.addColorStop(0, pressed ? 'rgba(0,0,0,0.08)' : 'rgba(255,255,255,0.35)');
      shade.addColorStop(1, pressed ? 'rgba(255,255,255,0.1)' : 'rgba(0,0,0,0.06)');
      context.fillStyle = shade;
      context.fill();
      context.lineWidth = 1;
      context.strokeStyle = 'rgba(0,0,0,0.38)';
      context.stroke();
    },
    // Black, white, black, two pixels each, over the button's edge.
    drawFocusRing(x, y, w, h) {
      if (w <= 6 || h <= 6) return;
      context.lineWidth = 6;
      context.strokeStyle = 'black';
      context.strokeRect(x + 3, y + 3, w - 6, h - 6);
      context.lineWidth = 2;
      context.strokeStyle = 'white';
      context.strokeRect(x + 3, y + 3, w - 6, h - 6);
    },
    measureParagraph,
    setCursor(hand) { canvasElement.style.cursor = hand ? 'pointer' : 'default'; },
  };

  // ---- the elements over the canvas ----------------------------------------------------------
  // Those of windowed controls and those readers see for drawn ones lie in one layer in the
  // order the controls were made (their ids), as the desktop lists them to screen readers;
  // windowed ones stack by z-index.
  const layer = document.getElementById('controls');
  let topmost = 0;
  function addToLayer(control, element) {
    element.velmoraControl = control;
    let next = null;
    for (let child = layer.lastElementChild; child && child.velmoraControl > control;
         child = child.previousElementSibling)
      next = child;
    layer.insertBefore(element, next);
  }
  // A focus the engine gives is not the player's: it goes back to the engine only as a move.
  let engineFocusing = false;
  function focusFromEngine(element) {
    if (document.activeElement === element) return;
    engineFocusing = true;
    try { element.focus({ preventScroll: true }); } finally { engineFocusing = false; }
  }
  function tellFocus(control) {
    if (!engineFocusing) queue({ kind: Inputs.Focus, control });
  }

  // ---- the elements of windowed controls ------------------------------------------------------
  const elements = new Map();
  let videoElement = null;
  const elementsApi = {
    create(control, kind) {
      let element;
      if (kind === 1) {
        element = document.createElement('select');
        element.size = 2;
        element.tabIndex = -1;  // lists only show items; keys stay with the scene's order
      } else if (kind === 2) {
        element = document.createElement('input');
        element.type = 'text';
        element.addEventListener('input', () => queue({ kind: Inputs.FieldText, control, text: element.value }));
        element.addEventListener('focus', () => tellFocus(control));
        element.addEventListener('keydown', event => {
          const key = keyOf(event);
          if (key === undefined || key === Keys.Space || key === Keys.Left || key === Keys.Right) return;
          event.preventDefault();
          if (event.repeat && key === Keys.Enter) return;
          queue({ kind: Inputs.Key, key });
        });
      } else {
        element = videoElement = document.createElement('video');
        element.playsInline = true;
      }
      element.className = 'velmora-control';
      element.style.display = 'none';
      element.style.zIndex = ++topmost;
      // Readers see a windowed control only once it is presented (named).
      element.setAttribute('aria-hidden', 'true');
      elements.set(control, element);
      addToLayer(control, element);
    },
    place(control, x, y, w, h, visible) {
      const element = elements.get(control);
      Object.assign(element.style, { left: x + 'px', top: y + 'px', width: w + 'px', height: h + 'px',
                                     display: visible ? 'block' : 'none' });
    },
    style(control, font, background, color, border) {
      Object.assign(elements.get(control).style, { font, background, color,
        border: border ? '1px solid #7a7a7a' : 'none', padding: '0 1px', outline: 'none' });
    },
    setItems(control, items) {
      const element = elements.get(control);
      const wanted = items === '' ? [] : items.split('\n');
      const shown = Array.from(element.options, option => option.text);
      if (shown.length === wanted.length && shown.every((text, i) => text === wanted[i])) return;
      element.replaceChildren(...wanted.map(text => new Option(text)));
    },
    setText(control, text) {
      const element = elements.get(control);
      if (element.value !== text) element.value = text;
    },
    raise(control) { elements.get(control).style.zIndex = ++topmost; },
    focus(control) {
      applyReaders();  // the focused button's reader may be waiting to be made
      focusFromEngine(elements.get(control) || readers.get(control) || canvasElement);
    },
    name(control, text) {
      const element = elements.get(control);
      element.setAttribute('aria-label', text);
      element.removeAttribute('aria-hidden');
    },
    destroy(control) {
      const element = elements.get(control);
      if (element === videoElement) videoElement = null;
      if (element) element.remove();
      elements.delete(control);
    },
  };

  // ---- what screen readers see of the drawn controls --------------------------------------------
  // Transparent elements at the controls' bounds that the pointer passes through to the canvas.
  // Roles as the engine numbers them (ReaderRole): static text, graphic, push button.
  const readers = new Map();
  function makeReader(control, role) {
    const element = document.createElement('div');
    element.className = 'velmora-reader';
    element.velmoraRole = role;
    if (role === 1) element.setAttribute('role', 'img');
    if (role === 2) {
      element.setAttribute('role', 'button');
      element.tabIndex = -1;  // the engine moves the focus through the scene with Tab
      element.addEventListener('keydown', takeSceneKey);
      element.addEventListener('focus', () => tellFocus(control));
      // A reader's press (Enter or a double tap on the button) presses it as the desktop's
      // press action does; the player's own clicks go through to the canvas.
      element.addEventListener('click', event => {
        event.preventDefault();
        queue({ kind: Inputs.PressButton, control });
      });
    }
    return element;
  }
  // A reader losing the focus it had leaves the keys with the canvas, not with the page.
  function releaseFocus(element) {
    if (document.activeElement === element) focusFromEngine(canvasElement);
  }
  function removeReader(control) {
    const element = readers.get(control);
    if (!element) return;
    releaseFocus(element);
    element.remove();
    readers.delete(control);
  }
  function showReader(control, [role, name, x, y, w, h, visible]) {
    let element = readers.get(control);
    if (element && element.velmoraRole !== role) removeReader(control);
    const made = !readers.has(control);
    if (made) element = makeReader(control, role);
    if (role === 0) element.textContent = name;
    else element.setAttribute('aria-label', name);
    element.style.cssText = `left:${x}px;top:${y}px;width:${w}px;height:${h}px`;
    if (!visible) releaseFocus(element);
    element.hidden = !visible;
    if (made) {
      readers.set(control, element);
      addToLayer(control, element);
    }
  }
  // What the engine asked, by control (null: removed), applied once the frame the canvas shows
  // is on the screen: a scene of a thousand texts is seen first and read a moment later, and
  // a control changed many times meanwhile is changed once.
  const pendingReaders = new Map();
  let readersScheduled = false;
  function applyReaders() {
    readersScheduled = false;
    const controls = Array.from(pendingReaders.keys()).sort((a, b) => a - b);
    for (const control of controls) {
      const state = pendingReaders.get(control);
      if (state) showReader(control, state); else removeReader(control);
    }
    pendingReaders.clear();
  }
  function scheduleReaders() {
    if (readersScheduled) return;
    readersScheduled = true;
    requestAnimationFrame(() => setTimeout(applyReaders));
  }
  const readersApi = {
    show(control, role, name, x, y, w, h, visible) {
      pendingReaders.set(control, [role, name, x, y, w, h, visible]);
      scheduleReaders();
    },
    remove(control) {
      pendingReaders.set(control, null);
      scheduleReaders();
    },
  };

  // ---- sound, video and speech ------------------------------------------------------------
  const fileUrls = new Map();
  function urlOf(path) {
    let url = fileUrls.get(path);
    if (!url) {
      url = URL.createObjectURL(new Blob([Module.FS.readFile(path)]));
      fileUrls.set(path, url);
    }
    return url;
  }
  // Browsers hold back sound until the player first touches the page: a scene's opening sound
  // asked for before then plays at the first press or key, if it is still the scene's sound,
  // rather than not at all.
  const heldBack = new Set();
  function play(element) {
    heldBack.delete(element);
    element.play().catch(error => {
      if (error && error.name === 'NotAllowedError') heldBack.add(element);
    });
  }
  function playHeldBack() {
    // A finger's press does not yet count as the player's touch, its lifting does.
    if (navigator.userActivation && !navigator.userActivation.isActive) return;
    const waiting = [...heldBack];
    heldBack.clear();
    for (const element of waiting) play(element);
  }
  for (const gesture of ['pointerdown', 'pointerup', 'touchend', 'keydown', 'click'])
    window.addEventListener(gesture, playHeldBack, { capture: true });
  function forget(element) {
    heldBack.delete(element);
    element.pause();
  }

  // The videos whose size the list of the game's files gives (file system node → size): such a
  // video is opened at once, and its file reaches the element only once the engine has given the
  // page its turn, since making a file address of it takes a while. A play asked for before then
  // starts with the file.
  const videoSizes = new Map();
  let videoSource = null;
  let videoWanted = false;
  function cannotPlay(path) {
    output('stderr', `${path}: this browser cannot play the video; its window stays blank`);
  }
  function giveVideoItsFile() {
    const path = videoSource;
    if (path === null || !videoElement) return;
    const element = videoElement;
    videoSource = null;
    element.onerror = () => {
      element.onerror = null;
      cannotPlay(path);
    };
    element.src = urlOf(path);
    if (videoWanted) play(element);
    videoWanted = false;
  }

  // A sound, too, gets its file once the engine has given the page its turn; it counts as playing
  // from the moment it is asked for.
  let sound = null;
  let soundWaiting = false;
  const media = {
    playSound(path) {
      if (sound) forget(sound);
      const element = sound = new Audio();
      soundWaiting = true;
      setTimeout(() => {
        if (sound !== element) return;
        soundWaiting = false;
        try {
          element.src = urlOf(path);
          play(element);
        } catch (error) { sound = null; }
      });
    },
    soundPlaying() { return !!sound && (soundWaiting || (!sound.paused && !sound.ended)); },
    // The size of a video the list gives, opened; null when the size has to be read (openVideo).
    openVideoNow(path) {
      const found = Module.FS.analyzePath(path);
      const size = found.exists && videoSizes.get(found.object);
      if (!size) return null;
      if (videoElement) videoElement.onerror = null;
      videoSource = path;
      videoWanted = false;
      setTimeout(giveVideoItsFile);
      return size;
    },
    async openVideo(path) {
      const video = videoElement || document.createElement('video');
      if (!Module.FS.analyzePath(path).exists) return { error: 'No such file or directory' };
      video.src = urlOf(path);
      const opened = await new Promise(resolve => {
        video.onloadedmetadata = () => resolve({ width: video.videoWidth, height: video.videoHeight });
        // A video the browser cannot decode (AVI, for one) leaves the window blank rather than
        // stopping the game: the player still has the rest of the scene.
        video.onerror = () => {
          cannotPlay(path);
          resolve({ width: 0, height: 0 });
        };
      });
      video.onloadedmetadata = video.onerror = null;
      return opened;
    },
    runVideo() {
      if (videoSource !== null) videoWanted = true;
      else if (videoElement) play(videoElement);
    },
    stopVideo() {
      videoSource = null;
      videoWanted = false;
      if (!videoElement) return;
      forget(videoElement);
      videoElement.removeAttribute('src');
      videoElement.load();
    },
    videoPlaying() {
      return videoWanted || (!!videoElement && !videoElement.paused && !videoElement.ended);
    },
  };

  const speech = {
    available() { return 'speechSynthesis' in window && speechSynthesis.getVoices().length > 0; },
    say(text) { speechSynthesis.speak(new SpeechSynthesisUtterance(text)); },
    stop() { if ('speechSynthesis' in window) speechSynthesis.cancel(); },
    busy() { return 'speechSynthesis' in window && (speechSynthesis.speaking || speechSynthesis.pending); },
  };

  // ---- the files the session wrote ------------------------------------------------------------
  let loadedAt = 0;
  function writtenFiles() {
    const FS = Module.FS;
    const written = [];
    const walk = folder => {
      for (const name of FS.readdir(folder)) {
        if (name === '.' || name === '..') continue;
        const path = (folder === '/' ? '' : folder) + '/' + name;
        if (path === '/dev' || path === '/proc') continue;
        const node = FS.lookupPath(path).node;
        if (FS.isDir(node.mode)) walk(path);
        else if (FS.isFile(node.mode) && node.timestamp >= loadedAt) written.push(path);
      }
    };
    walk('/');
    return written;
  }

  // ---- start -------------------------------------------------------------------------------
  function progress(done, total, what) {
    document.getElementById('loading-bar').value = total ? done / total : 1;
    document.getElementById('loading-text').textContent = what;
  }

  function makeFolder(FS, folder) {
    const parts = folder.split('/').filter(Boolean);
    for (let i = 1; i <= parts.length; ++i) {
      const path = '/' + parts.slice(0, i).join('/');
      if (!FS.analyzePath(path).exists) FS.mkdir(path);
    }
  }

  // The game's files and their folders are made old, as files on a disk are: the engine trusts
  // what it read of a file, and a folder's list of names, only once they are older than the
  // clock's step, and in the page they were written a moment ago.
  function backdate(FS, paths) {
    const old = Date.now() - 3600 * 1000;
    const seen = new Set();
    for (const path of paths)
      for (let at = path; at && !seen.has(at); at = at.slice(0, at.lastIndexOf('/'))) {
        seen.add(at);
        FS.utime(at, old, old);
      }
  }

  // The engine looks its scenario files up again at every lookup, thousands of times in a click
  // script, and the file system resolves each path afresh, folder by folder. What a path led to
  // is kept until the tree changes: a file or folder made, moved or removed.
  function keepPathLookups(FS) {
    const kept = new Map();
    const lookupPath = FS.lookupPath;
    FS.lookupPath = (path, options = {}) => {
      if (Object.keys(options).some(option => option !== 'follow' && option !== 'parent'))
        return lookupPath.call(FS, path, options);
      const key = `${FS.cwd()}\0${path}\0${!!options.follow}${!!options.parent}`;
      let found = kept.get(key);
      if (!found) kept.set(key, found = lookupPath.call(FS, path, options));
      return found;
    };
    for (const name of ['mknod', 'symlink', 'rename', 'rmdir', 'unlink', 'mount', 'unmount', 'chmod',
                        'fchmod', 'lchmod']) {
      const change = FS[name];
      FS[name] = (...args) => {
        kept.clear();
        return change.apply(FS, args);
      };
    }
  }

  // The file system keeps the bytes it is given (a piece of the pack) rather than a copy of them.
  function writeFile(FS, path, bytes) {
    makeFolder(FS, path.slice(0, path.lastIndexOf('/')));
    FS.writeFile(path, bytes, { canOwn: true });
  }

  function commandLine() {
    const args = new URLSearchParams(location.search).get('args');
    if (!args) return [];
    if (args.startsWith('[')) return JSON.parse(args);
    return args.split(/\s+/).filter(Boolean);
  }

  // The fonts the canvas draws in, and HarfBuzz measures with, from the same files. The fonts
  // download while HarfBuzz loads.
  async function loadFonts(fonts, harfBuzzLoaded) {
    await Promise.all(fonts.map(async font => {
      const response = await fetch(font.url);
      if (!response.ok) throw new Error(`${font.url}: ${response.status} ${response.statusText}`);
      const bytes = new Uint8Array(await response.arrayBuffer());
      const weight = font.weight || 'normal';
      document.fonts.add(await new FontFace(font.family, bytes, { weight }).load());
      await harfBuzzLoaded;
      addShapingFace(font.family, weight, bytes);
    }));
    await harfBuzzLoaded;
  }

  // The engine, its code compiled from the moment the page starts (engineCode).
  function startEngine(manifest, engineCode) {
    return new Promise((resolve, reject) => {
      window.Module = {
        thisProgram: manifest.program,
        noInitialRun: true,
        instantiateWasm(imports, receiveInstance) {
          engineCode.then(module => WebAssembly.instantiate(module, imports))
            .then(instance => receiveInstance(instance),
                  error => reject(new Error('velmora.wasm could not be started: ' + error)));
          return {};
        },
        print: text => output('stdout', text),
        printErr: text => output('stderr', text),
        onRuntimeInitialized: () => resolve(window.Module),
        onAbort: what => reject(new Error('the engine stopped: ' + what)),
      };
      const script = document.createElement('script');
      script.src = 'velmora.js';
      script.onerror = () => reject(new Error('velmora.js could not be loaded'));
      document.body.appendChild(script);
    });
  }

  // A font of the site by its file name: "fonts/LiberationSans-Bold.ttf" is Liberation Sans, bold.
  function fontOf(url) {
    const match = /Liberation(Sans|Serif|Mono)-(Regular|Bold)/.exec(url);
    return match ? { family: 'Liberation ' + match[1], url, weight: match[2] === 'Bold' ? 'bold' : 'normal' }
                 : null;
  }

  // A file of the site, whole; a clear message when the host does not give it.
  async function fetchOk(url, what) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${what} (${url}) could not be loaded: ${response.status} ${response.statusText}`);
    return response;
  }

  // The pack of the game's files read into buffer as it arrives, arrived(bytes so far) after each
  // piece. A pack of another length than the list gives (cut short on its way to the host, or a
  // page of the host's in its place) stops the game with a message rather than playing it wrong.
  async function readPack(pack, buffer, arrived) {
    const reader = (await fetchOk(pack.url, "The game's files")).body.getReader();
    let length = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      if (length + value.length > pack.bytes) { length += value.length; break; }
      buffer.set(value, length);
      length += value.length;
      arrived(length);
    }
    if (length !== pack.bytes) {
      reader.cancel().catch(() => {});
      throw new Error(`The game's files (${pack.url}) are damaged: ${length > pack.bytes ? 'more' : 'only ' + length} ` +
                      `bytes where game.json lists ${pack.bytes}. Export the game again.`);
    }
  }

  // The files of the pack cut out of it, each given to arrived(index, bytes) as soon as all its
  // bytes are in.
  async function unpack(pack, files, indices, arrived) {
    const buffer = new Uint8Array(pack.bytes);
    const inOrder = indices.slice().sort((a, b) => files[a].at - files[b].at);
    let next = 0;
    await readPack(pack, buffer, length => {
      for (; next < inOrder.length; ++next) {
        const file = files[inOrder[next]];
        if (file.at + file.bytes > length) break;
        arrived(inOrder[next], buffer.subarray(file.at, file.at + file.bytes));
      }
    });
    if (next < inOrder.length)
      throw new Error(`The list of the game's files (game.json) places ${files[inOrder[next]].path} ` +
                      `beyond the end of ${pack.url}. Export the game again.`);
  }

  // The game's files: those of the pack, and any file with an address of its own (the runner's
  // script). The loading bar moves by bytes. Each picture is decoded as soon as its bytes have
  // arrived, while the engine compiles and starts.
  async function loadGameFiles(manifest, where, program) {
    const files = manifest.files;
    const pack = manifest.pack || { url: null, bytes: 0 };
    const total = files.reduce((sum, file) => sum + (file.url ? file.bytes || 0 : 0), pack.bytes);
    const contents = new Array(files.length);
    let done = 0;
    const arrived = (i, bytes) => {
      contents[i] = bytes;
      done += files[i].bytes || 0;
      progress(done, total, `Loading ${program}… ${total ? Math.floor(100 * done / total) : 100}%`);
      if (pictureExtensions.test(files[i].path)) decodePicture(where(files[i]), bytes);
    };
    const indices = files.map((file, i) => i);
    const singles = Promise.all(indices.filter(i => files[i].url).map(async i => {
      const response = await fetchOk(files[i].url, 'A file of the game');
      arrived(i, new Uint8Array(await response.arrayBuffer()));
    }));
    if (pack.url) await unpack(pack, files, indices.filter(i => !files[i].url), arrived);
    await singles;
    return contents;
  }

  async function start() {
    const startedAt = performance.now();
    // The engine and HarfBuzz compile while the game's list and files arrive.
    const engineCode = compileWasm('velmora.wasm');
    engineCode.catch(() => {});  // said when the engine starts, if the game's files came
    const harfBuzzLoaded = loadHarfBuzz();
    const query = new URLSearchParams(location.search);
    const manifest = await (await fetchOk('game.json', 'The list of the game\'s files')).json();
    // The folder the games lie in, and the game played: the first one of the site, or the one
    // a chain led to. The runner plays a game where it lies on its machine.
    const cwd = query.get('cwd') || '/games';
    const program = query.get('program') || manifest.name;
    document.title = 'VELMORA';
    const enginePromise = startEngine({ program }, engineCode);
    const fonts = (manifest.fonts || []).map(fontOf).filter(Boolean);
    const fontsPromise = loadFonts(fonts, harfBuzzLoaded);
    const files = manifest.files;
    const where = file => file.path.startsWith('/') ? file.path : cwd + '/' + file.path;
    const contents = await loadGameFiles(manifest, where, program);
    Module = await enginePromise;
    keepPathLookups(Module.FS);
    await fontsPromise;
    files.forEach((file, i) => writeFile(Module.FS, where(file), contents[i]));
    for (const file of files)
      if (file.video) videoSizes.set(Module.FS.lookupPath(where(file)).node, file.video);
    makeFolder(Module.FS, cwd);
    backdate(Module.FS, files.map(where).concat([cwd]));
    Module.FS.chdir(cwd);
    loadedAt = Date.now();
    document.getElementById('loading').remove();
    canvasElement.focus({ preventScroll: true });
    velmoraPage.loadMs = performance.now() - startedAt;
    velmoraPage.mainStartedMs = performance.now();
    Module.callMain(commandLine());
  }

  window.velmoraPage = {
    canvas, engineText, elements: elementsApi, readers: readersApi, media, speech, exitCode: null,
    writtenFiles,
    // The next game of a chain, in the same site: the page starts again with it. A run of the
    // runner has its own command line and plays one game, as the desktop program's run does.
    playGame(name) {
      const query = new URLSearchParams(location.search);
      if (query.has('args')) return false;
      query.set('program', name);
      location.search = query.toString();
      return true;
    },
    setBusy(on) { busy = on; if (!on && inputQueue.length && Module) setTimeout(() => { if (!busy) Module._velmora_input(); }); },
    nextInput() { return inputQueue.shift(); },
    // The inspection dump of the game as it is now (JSON text), or null while the engine runs.
    inspect() {
      if (busy || !Module || !Module._velmora_inspect()) return null;
      return Module.FS.readFile('/tmp/velmora-inspection.json', { encoding: 'utf8' });
    },
    viewportSize() { return [window.innerWidth, window.innerHeight]; },
    pictures: {
      // A picture by its file: its handle, size and alpha; handle -1 for no such picture, -2 for
      // one the browser could not decode, -3 for one still decoding (see decoded).
      info(path) {
        const handle = pictureHandles.has(path) ? pictureHandles.get(path) : -1;
        const picture = pictures[handle];
        if (!picture) return { handle };
        if (!picture.source) return { handle: -3 };
        return { handle, width: picture.width, height: picture.height, alpha: picture.alpha };
      },
      async decoded(path) {
        const picture = pictures[pictureHandles.get(path)];
        if (picture) await picture.decoded;
      },
    },
    async screenshot(path) {
      if (!window.velmoraScreenshot) return false;
      return await window.velmoraScreenshot(path, paintedSize[0], paintedSize[1]);
    },
    finished(code) {
      velmoraPage.exitCode = code;
      // Since the navigation, as the first frame: scripts/bench --web times a click with it.
      velmoraPage.finishedMs = performance.now();
      if (window.velmoraFinished) window.velmoraFinished(code);
    },
  };

  start().catch(error => fail(String(error && error.message || error)));
})();
