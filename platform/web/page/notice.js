// Notices over the game: short lines in the page's own text, above the canvas, each with a
// control that closes it or that acts. The game names each notice; showing a name again
// changes its text rather than adding a second one. Styles are set through the DOM, so the
// page needs no inline style for them.
'use strict';

(function () {
  const shown = new Map();  // name -> element
  let stack = null;

  function area() {
    if (stack) return stack;
    stack = document.createElement('div');
    Object.assign(stack.style, {
      position: 'fixed', zIndex: '1000', display: 'flex', flexDirection: 'column',
      alignItems: 'center', gap: '8px', pointerEvents: 'none',
      top: 'calc(env(safe-area-inset-top, 0px) + 12px)',
      left: 'calc(env(safe-area-inset-left, 0px) + 12px)',
      right: 'calc(env(safe-area-inset-right, 0px) + 12px)',
    });
    document.body.appendChild(stack);
    return stack;
  }

  function button(text, style, run) {
    const control = document.createElement('button');
    control.type = 'button';
    control.textContent = text;
    Object.assign(control.style, {
      minWidth: '44px', minHeight: '44px', border: '0', cursor: 'pointer', flex: 'none',
      font: 'inherit',
    }, style);
    control.addEventListener('click', run);
    // Keys on the control are its own, not the game's letters.
    control.addEventListener('keydown', (event) => event.stopPropagation());
    return control;
  }

  window.soz.notice = {
    // options.close: the name of a control that closes the notice; options.action: a
    // control { label, run } that acts instead.
    show(name, text, options = {}) {
      window.soz.notice.hide(name);
      const notice = document.createElement('div');
      notice.dataset.notice = name;
      notice.setAttribute('role', 'alert');
      Object.assign(notice.style, {
        display: 'flex', alignItems: 'center', gap: '12px', boxSizing: 'border-box',
        maxWidth: '30em', padding: '10px 10px 10px 16px', borderRadius: '12px',
        background: 'rgba(28, 24, 44, 0.95)', color: '#fff',
        boxShadow: '0 4px 16px rgba(0, 0, 0, 0.5)', pointerEvents: 'auto',
        font: '700 16px/1.4 "DejaVu Sans", sans-serif',
      });
      const line = document.createElement('span');
      line.textContent = text;
      line.style.flex = '1';
      notice.appendChild(line);
      if (options.action) {
        notice.appendChild(button(options.action.label, {
          padding: '8px 16px', borderRadius: '10px', background: '#f2b632', color: '#1c182c',
        }, options.action.run));
      } else {
        const close = button('✕', { background: 'transparent', color: '#fff', fontSize: '20px' },
                             () => window.soz.notice.hide(name));
        close.setAttribute('aria-label', options.close || '');
        close.title = options.close || '';
        notice.appendChild(close);
      }
      area().appendChild(notice);
      shown.set(name, notice);
    },

    hide(name) {
      const notice = shown.get(name);
      if (!notice) return;
      notice.remove();
      shown.delete(name);
    },
  };
})();
