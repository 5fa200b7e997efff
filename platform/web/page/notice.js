// Notices over the game: short lines in the page's own text, above the canvas, each with a
// control that closes it or that acts. The game names each notice; showing a name again
// changes its text rather than adding a second one. Styles are set through the DOM, so the
// page needs no inline style for them. Sizes are in rem, so the browser's text size setting
// makes them larger, and the lines wrap within the screen.
//
// The notices sit at the top, clear of the game's controls along its top edge (the buttons
// of the accessible layer, a11y.js): between the leftmost and the rightmost of them, or below
// them where the space between is too narrow for a readable line.
'use strict';

(function () {
  const shown = new Map();  // name -> element
  let stack = null;
  const margin = 12;         // px from the screen's edges and from the controls
  const narrowest = 20;      // rem: a narrower space between the controls is not used

  function area() {
    if (stack) return stack;
    stack = document.createElement('div');
    // From its top to the screen's bottom edge, so that notices taller than the screen
    // scroll rather than go past it.
    Object.assign(stack.style, {
      position: 'fixed', zIndex: '1000', display: 'flex', flexDirection: 'column',
      alignItems: 'center', gap: '8px', pointerEvents: 'none', overflowY: 'auto',
      bottom: `calc(env(safe-area-inset-bottom, 0px) + ${margin}px)`,
    });
    document.body.appendChild(stack);
    return stack;
  }

  // The controls in the top band of the screen: those that start in its top quarter, level
  // with the topmost one.
  function topControls() {
    const rects = [...document.querySelectorAll('#a11y [role=button]')]
      .map((element) => element.getBoundingClientRect())
      .filter((r) => r.width > 0 && r.top < innerHeight / 4);
    if (!rects.length) return [];
    const first = Math.min(...rects.map((r) => r.bottom));
    return rects.filter((r) => r.top < first);
  }

  // Nothing to place while no notice shows: the layer's updates call this after each frame.
  function place() {
    if (!stack || shown.size === 0) return;
    const middle = innerWidth / 2;
    const row = topControls();
    let left = 0;
    let right = innerWidth;
    let top = 0;
    for (const r of row) {
      if (r.left + r.width / 2 < middle) left = Math.max(left, r.right + margin);
      else right = Math.min(right, r.left - margin);
    }
    const rem = parseFloat(getComputedStyle(document.documentElement).fontSize) || 16;
    if (row.length && right - left < narrowest * rem) {
      left = 0;
      right = innerWidth;
      top = Math.max(...row.map((r) => r.bottom)) + margin;
    } else if (row.length) {
      top = Math.min(...row.map((r) => r.top));
    }
    Object.assign(stack.style, {
      top: `max(calc(env(safe-area-inset-top, 0px) + ${margin}px), ${top}px)`,
      left: `max(calc(env(safe-area-inset-left, 0px) + ${margin}px), ${left}px)`,
      right: `max(calc(env(safe-area-inset-right, 0px) + ${margin}px), ${innerWidth - right}px)`,
    });
  }

  // Transparent borders: invisible in the page's colours, drawn in forced colours, where the
  // backgrounds that set the notices and their controls apart are gone.
  function button(text, style, run) {
    const control = document.createElement('button');
    control.type = 'button';
    control.textContent = text;
    Object.assign(control.style, {
      minWidth: '44px', minHeight: '44px', border: '2px solid transparent', cursor: 'pointer',
      flex: 'none', marginLeft: 'auto', font: 'inherit',
    }, style);
    control.addEventListener('click', run);
    // Keys on the control are its own, not the game's letters.
    control.addEventListener('keydown', (event) => event.stopPropagation());
    return control;
  }

  window.addEventListener('resize', place);

  window.soz.notice = {
    // options.close: the name of a control that closes the notice; options.action: a
    // control { label, run } that acts instead.
    show(name, text, options = {}) {
      window.soz.notice.hide(name);
      const notice = document.createElement('div');
      notice.dataset.notice = name;
      notice.setAttribute('role', 'alert');
      // The control goes below the line where the screen is too narrow for both side by side.
      Object.assign(notice.style, {
        display: 'flex', flexWrap: 'wrap', alignItems: 'center', gap: '0.5rem 0.75rem',
        boxSizing: 'border-box', flex: 'none', maxWidth: '100%',
        padding: '0.625rem 0.625rem 0.625rem 1rem', borderRadius: '12px',
        border: '1px solid transparent', background: 'rgba(28, 24, 44, 0.95)', color: '#fff',
        boxShadow: '0 4px 16px rgba(0, 0, 0, 0.5)', pointerEvents: 'auto',
        font: '700 1rem/1.4 "DejaVu Sans", sans-serif',
      });
      const line = document.createElement('span');
      line.textContent = text;
      Object.assign(line.style, { flex: '1 1 8em', maxWidth: '26em', overflowWrap: 'break-word' });
      notice.appendChild(line);
      if (options.action) {
        notice.appendChild(button(options.action.label, {
          padding: '0.5rem 1rem', borderRadius: '10px', background: '#f2b632', color: '#1c182c',
          maxWidth: '100%', overflowWrap: 'break-word',
        }, options.action.run));
      } else {
        const close = button('✕', { background: 'transparent', color: '#fff', fontSize: '1.25rem',
                                    borderRadius: '10px' },
                             () => window.soz.notice.hide(name));
        close.setAttribute('aria-label', options.close || '');
        close.title = options.close || '';
        notice.appendChild(close);
      }
      area().appendChild(notice);
      shown.set(name, notice);
      place();
    },

    // The controls moved (a11y.js, after each update) or the screen changed size.
    place,

    hide(name) {
      const notice = shown.get(name);
      if (!notice) return;
      notice.remove();
      shown.delete(name);
    },
  };
})();
