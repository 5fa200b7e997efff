// The drawing functions of web/canvas.cpp on the page's Canvas 2D (window.soz.ctx, set by
// web/page.js), in canvas pixels. Rounded fills and sprites are rasterised once into small
// canvases at their size at rest, and copied pixel for pixel at whole pixels from then on; a
// fill that a group scales is drawn afresh, a scaled sprite stretches its raster. A sprite is
// rasterised when its image has loaded, outside any frame, at the sizes asked for until then.
// Text is laid out once and drawn each time.
mergeInto(LibraryManager.library, {
  $sozCanvas: function () {
    if (window.soz.canvas) return window.soz.canvas;
    const state = window.soz.canvas = {
      ctx: window.soz.ctx, images: {}, fills: new Map(), layouts: new Map(), stale: false,
    };
    // Text laid out in a fallback font, and a canvas the browser dropped and gave back blank,
    // are painted again whole.
    if (document.fonts) {
      document.fonts.addEventListener('loadingdone', () => {
        state.layouts.clear();
        state.stale = true;
      });
    }
    state.ctx.canvas.addEventListener('contextrestored', () => {
      state.stale = true;
      Module._soz_wake();
    });
    return state;
  },

  // A raster of w x h pixels drawn by `draw` onto its context; a full cache starts over.
  $sozRaster: function (cache, key, w, h, draw) {
    let raster = cache.get(key);
    if (raster) return raster;
    if (cache.size >= 256) cache.clear();
    raster = document.createElement('canvas');
    raster.width = w;
    raster.height = h;
    draw(raster.getContext('2d'));
    cache.set(key, raster);
    return raster;
  },

  // A raster over (x, y, w, h): copied at whole pixels when that is its own size.
  $sozPut__deps: ['$sozCanvas'],
  $sozPut: function (raster, x, y, w, h, alpha) {
    const ctx = sozCanvas().ctx;
    ctx.globalAlpha = alpha;
    if (Math.round(w) === raster.width && Math.round(h) === raster.height) {
      ctx.drawImage(raster, Math.round(x), Math.round(y));
    } else {
      ctx.drawImage(raster, x, y, w, h);
    }
  },

  // What `draw` draws in logical units over (0, 0, logicalW, logicalH), drawn over (x, y, w, h).
  $sozDrawn__deps: ['$sozCanvas'],
  $sozDrawn: function (x, y, w, h, logicalW, logicalH, alpha, draw) {
    const ctx = sozCanvas().ctx;
    ctx.save();
    ctx.globalAlpha = alpha;
    ctx.transform(w / logicalW, 0, 0, h / logicalH, x, y);
    draw(ctx);
    ctx.restore();
  },

  // The same, through a raster made once, when drawn at its size at rest; a scaled shape is
  // drawn afresh, which costs a software canvas far less than stretching a raster.
  $sozShape__deps: ['$sozRaster', '$sozPut', '$sozDrawn'],
  $sozShape: function (cache, key, x, y, w, h, restW, restH, logicalW, logicalH, alpha, draw) {
    if (Math.round(w) !== restW || Math.round(h) !== restH) {
      sozDrawn(x, y, w, h, logicalW, logicalH, alpha, draw);
      return;
    }
    sozPut(sozRaster(cache, key, restW, restH, (ctx) => {
      ctx.scale(restW / logicalW, restH / logicalH);
      draw(ctx);
    }), x, y, w, h, alpha);
  },

  $sozRgba: function (r, g, b, a, f) {
    return 'rgba(' + Math.floor(r * f) + ',' + Math.floor(g * f) + ',' + Math.floor(b * f) + ',' +
           (a / 255) + ')';
  },

  soz_canvas_take_stale__deps: ['$sozCanvas'],
  soz_canvas_take_stale: function () {
    const state = sozCanvas();
    const stale = state.stale;
    state.stale = false;
    return stale ? 1 : 0;
  },

  soz_canvas_open__deps: ['$sozCanvas'],
  soz_canvas_open: function (rects, count) {
    const ctx = sozCanvas().ctx;
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = '#1c182c';  // the bars, as on the desktop
    if (count === 0) {
      ctx.fillRect(0, 0, ctx.canvas.width, ctx.canvas.height);
    } else {
      ctx.beginPath();
      for (let i = 0; i < count; ++i) {
        const at = (rects >> 2) + 4 * i;
        const x0 = HEAP32[at];
        const y0 = HEAP32[at + 1];
        ctx.rect(x0, y0, HEAP32[at + 2] - x0, HEAP32[at + 3] - y0);
      }
      ctx.clip();
      ctx.fill();
    }
  },

  soz_canvas_close__deps: ['$sozCanvas'],
  soz_canvas_close: function () { sozCanvas().ctx.restore(); },

  soz_canvas_fill__deps: ['$sozCanvas', '$sozShape', '$sozRgba'],
  soz_canvas_fill: function (x, y, w, h, restW, restH, logicalW, logicalH, radius, shaded,
                             r, g, b, a, alpha) {
    const state = sozCanvas();
    if (radius <= 0 && !shaded) {
      state.ctx.globalAlpha = alpha;
      state.ctx.fillStyle = sozRgba(r, g, b, a, 1);
      state.ctx.fillRect(x, y, w, h);
      return;
    }
    const key = [restW, restH, logicalW, logicalH, radius, shaded, r, g, b, a].join(',');
    sozShape(state.fills, key, x, y, w, h, restW, restH, logicalW, logicalH, alpha, (ctx) => {
      const rounded = (top, height) => {
        const rr = Math.max(0, Math.min(radius, logicalW / 2, height / 2));
        ctx.beginPath();
        ctx.moveTo(rr, top);
        ctx.arcTo(logicalW, top, logicalW, top + height, rr);
        ctx.arcTo(logicalW, top + height, 0, top + height, rr);
        ctx.arcTo(0, top + height, 0, top, rr);
        ctx.arcTo(0, top, logicalW, top, rr);
        ctx.closePath();
        ctx.fill();
      };
      if (!shaded) {
        ctx.fillStyle = sozRgba(r, g, b, a, 1);
        rounded(0, logicalH);
        return;
      }
      // A raised button: a darker lower edge, the face, and a soft highlight at the top.
      const edge = logicalH * 0.07;
      ctx.fillStyle = sozRgba(r, g, b, a, 0.72);
      rounded(0, logicalH);
      ctx.fillStyle = sozRgba(r, g, b, a, 1);
      rounded(0, logicalH - edge);
      const gloss = ctx.createLinearGradient(0, 0, 0, logicalH);
      gloss.addColorStop(0, 'rgba(255,255,255,0.28)');
      gloss.addColorStop(0.55, 'rgba(255,255,255,0)');
      ctx.fillStyle = gloss;
      rounded(0, logicalH - edge);
    });
  },

  // The image of the sprite `name`, loading from its first call on (null for a sprite the page
  // does not know). Once loaded it rasterises itself at the sizes asked for until then and, when
  // any were, asks the loop for a frame; a size asked for later is rasterised when first asked for.
  $sozImage__deps: ['$sozCanvas', '$sozRaster'],
  $sozImage: function (name) {
    const images = sozCanvas().images;
    if (images[name] !== undefined) return images[name];
    const url = window.soz.assets && window.soz.assets.sprites[name];
    const image = images[name] = url ? new Image() : null;
    if (!image) return null;
    image.rasters = new Map();
    image.wanted = new Map();
    image.onload = () => {
      image.ready = true;
      const asked = image.wanted.size > 0;
      image.wanted.forEach((size, key) => sozRaster(
        image.rasters, key, size.w, size.h, (ctx) => ctx.drawImage(image, 0, 0, size.w, size.h)));
      image.wanted = null;
      if (asked) Module._soz_wake();
    };
    image.src = url;
    return image;
  },
  // The sprites the page preloads for the first frame (index.html) are taken in as the script
  // runs, while the game's wasm is still on its way, so that the first frame finds them loaded
  // and draws them rather than a frame later.
  $sozTakePreloaded__deps: ['$sozImage'],
  $sozTakePreloaded__postset: 'sozTakePreloaded();',
  $sozTakePreloaded: function () {
    const sprites = (window.soz.assets && window.soz.assets.sprites) || {};
    for (const link of document.querySelectorAll('link[rel=preload][as=image]')) {
      for (const name of Object.keys(sprites)) {
        if (sprites[name] === link.getAttribute('href')) sozImage(name);
      }
    }
  },

  soz_canvas_sprite_ready__deps: ['$sozImage', '$sozTakePreloaded', '$sozRaster'],
  soz_canvas_sprite_ready: function (path, restW, restH) {
    const image = sozImage(UTF8ToString(path));
    if (!image) return 0;
    const key = restW + 'x' + restH;
    if (!image.ready) {
      image.wanted.set(key, { w: restW, h: restH });
      return 0;
    }
    sozRaster(image.rasters, key, restW, restH, (ctx) => ctx.drawImage(image, 0, 0, restW, restH));
    return 1;
  },

  soz_canvas_sprite__deps: ['$sozCanvas', '$sozRaster', '$sozPut'],
  soz_canvas_sprite: function (path, x, y, w, h, restW, restH, alpha) {
    const image = sozCanvas().images[UTF8ToString(path)];
    if (!image || !image.ready) return;
    sozPut(sozRaster(image.rasters, restW + 'x' + restH, restW, restH,
                     (ctx) => ctx.drawImage(image, 0, 0, restW, restH)), x, y, w, h, alpha);
  },

  // Shrinks in steps of a tenth, at most 16 times, until the text fits its box on one line or,
  // broken at spaces, on several. The lines found are kept; the letters are drawn each time
  // (as cheap as copying a raster of them, and a raster for every label costs more to make).
  soz_canvas_text__deps: ['$sozCanvas', '$sozDrawn', '$sozRgba'],
  soz_canvas_text: function (utf8, x, y, w, h, logicalW, logicalH, pad, size, bold, r, g, b, a,
                             alpha) {
    const state = sozCanvas();
    const text = UTF8ToString(utf8);
    const key = [text, logicalW, logicalH, pad, size, bold].join('|');
    const boxW = logicalW - 2 * pad;
    const boxH = logicalH - 2 * pad;
    const fontOf = (px) => (bold ? 'bold ' : '') + px + 'px "DejaVu Sans"';
    const layout = (ctx) => {
      const words = text.split(' ');
      const attempt = (px) => {
        ctx.font = fontOf(px);
        const lines = [];
        let line = '';
        let widest = 0;
        for (const word of words) {
          widest = Math.max(widest, ctx.measureText(word).width);
          const candidate = line ? line + ' ' + word : word;
          if (line && ctx.measureText(candidate).width > boxW) {
            lines.push(line);
            line = word;
          } else {
            line = candidate;
          }
        }
        lines.push(line);
        const height = lines.length * px * 1.17;
        return { lines, fits: widest <= boxW && height <= boxH, px };
      };
      let px = size;
      let best = attempt(px);
      for (let tries = 1; tries < 16 && !best.fits; ++tries) {
        px *= 0.9;
        best = attempt(px);
      }
      return best;
    };
    sozDrawn(x, y, w, h, logicalW, logicalH, alpha, (ctx) => {
      let best = state.layouts.get(key);
      if (!best) {
        if (state.layouts.size >= 256) state.layouts.clear();
        best = layout(ctx);
        state.layouts.set(key, best);
      }
      const lineHeight = best.px * 1.17;
      const first = pad + boxH / 2 - (best.lines.length - 1) * lineHeight / 2;
      // Text too long to fit even when shrunk stays inside what the frame counts as its pixels.
      ctx.beginPath();
      ctx.rect(0, 0, logicalW, logicalH);
      ctx.clip();
      ctx.font = fontOf(best.px);
      ctx.fillStyle = sozRgba(r, g, b, a, 1);
      ctx.textAlign = 'center';
      ctx.textBaseline = 'middle';
      best.lines.forEach((l, i) => ctx.fillText(l, pad + boxW / 2, first + i * lineHeight));
    });
  },
});
