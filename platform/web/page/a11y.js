// The accessible layer over the canvas: one transparent element per control, text and dialog
// that the game describes (soz_a11y_update in browser.cpp), laid over the widget it stands
// for, so that a screen reader can read and touch the screen. Elements are kept and changed in
// place between updates, and the game sends an update only when something changed. A click
// on an element (a screen reader's activation) taps its control through the game's loop;
// focusing one gives its control the keyboard focus, and the game's focus moves the page's.
// Where the game holds no focus (a screen reader's activations), a dialog that opens takes the
// page's focus to its first control, and gives it back to the element that had it when it
// closes. The live region speaks what the game announces.
'use strict';

(function () {
  const canvas = document.getElementById('screen');
  const layer = document.getElementById('a11y');
  const live = document.getElementById('sozLive');
  const elements = new Map();  // id -> element
  // Forced colours would paint the transparent layer's text and boxes over the game.
  layer.style.forcedColorAdjust = 'none';
  let moving = false;  // the page's focus follows the game's: no echo back
  let returnTo = null;  // the id of the element a dialog took the focus from

  function create(node) {
    const element = document.createElement('div');
    element.className = 'a11y-' + node.role;
    element.dataset.id = String(node.id);
    if (node.role === 'button') {
      element.setAttribute('role', 'button');
      element.tabIndex = -1;
      element.addEventListener('click', (event) => {
        event.preventDefault();
        Module._soz_activate(node.id);
      });
      element.addEventListener('focus', () => moving || Module._soz_focus_control(node.id));
    } else if (node.role === 'dialog') {
      element.setAttribute('role', 'dialog');
      element.setAttribute('aria-modal', 'true');
    } else if (node.role === 'group') {
      element.setAttribute('role', 'group');
    }
    return element;
  }

  function set(element, attribute, value) {
    if (value === null) {
      if (element.hasAttribute(attribute)) element.removeAttribute(attribute);
    } else if (element.getAttribute(attribute) !== value) {
      element.setAttribute(attribute, value);
    }
  }

  function place(element, left, top, width, height) {
    const style = element.style;
    const values = [left, top, width, height].map((v) => v.toFixed(1) + 'px');
    if (style.left !== values[0]) style.left = values[0];
    if (style.top !== values[1]) style.top = values[1];
    if (style.width !== values[2]) style.width = values[2];
    if (style.height !== values[3]) style.height = values[3];
  }

  // `follow`: the game's focus follows the page's, as when a reader moves it.
  function focusElement(element, follow) {
    moving = !follow;
    element.focus({ preventScroll: true });
    moving = false;
  }

  function update(tree) {
    const had = layer.contains(document.activeElement) ? document.activeElement : null;
    let opened = null;  // a dialog new in this update
    const rect = canvas.getBoundingClientRect();
    const toCss = rect.width / canvas.width;
    const box = tree.nodes.map((n) => [
      rect.left + (tree.offsetX + n.x * tree.scale) * toCss,
      rect.top + (tree.offsetY + n.y * tree.scale) * toCss,
      n.w * tree.scale * toCss, n.h * tree.scale * toCss]);
    const kept = new Set();
    const placed = new Map();  // parent element -> how many children placed so far
    tree.nodes.forEach((node, index) => {
      let element = elements.get(node.id);
      if (element && element.className !== 'a11y-' + node.role) {
        element.remove();
        element = undefined;
      }
      if (!element) {
        element = create(node);
        elements.set(node.id, element);
        if (node.role === 'dialog') opened = element;
      }
      kept.add(node.id);
      if (node.role === 'text') {
        if (element.textContent !== node.name) element.textContent = node.name;
      } else {
        set(element, 'aria-label', node.name);
      }
      if (node.role === 'button') set(element, 'aria-disabled', node.enabled ? null : 'true');
      // A dialog's or a group's elements sit inside it, placed relative to it.
      const parent = node.parent >= 0 ? elements.get(tree.nodes[node.parent].id) : layer;
      const origin = node.parent >= 0 ? box[node.parent] : [rect.left, rect.top];
      const [left, top, width, height] = box[index];
      place(element, left - origin[0], top - origin[1], width, height);
      const at = placed.get(parent) || 0;
      if (parent.children[at] !== element) parent.insertBefore(element, parent.children[at] || null);
      placed.set(parent, at + 1);
    });
    for (const [id, element] of elements) {
      if (kept.has(id)) continue;
      element.remove();
      elements.delete(id);
    }
    if (window.soz.notice) window.soz.notice.place();
    const focused = tree.focused === null ? undefined : elements.get(tree.focused);
    const dialogOpen = layer.querySelector('[role=dialog]') !== null;
    if (focused) {
      if (!dialogOpen) returnTo = null;  // the game's focus leads
      if (document.activeElement !== focused) focusElement(focused, false);
    } else if (opened && had && !opened.contains(had)) {
      returnTo = had ? Number(had.dataset.id) : null;
      const first = opened.querySelector('[role=button]');
      if (first) focusElement(first, true);
    } else if (returnTo !== null && !dialogOpen) {
      const back = elements.get(returnTo);
      returnTo = null;
      if (back) focusElement(back, true);
    }
  }

  // The same words twice in a row are still spoken: the region's text must change.
  function announce(text) {
    live.textContent = live.textContent === text ? text + '\u00a0' : text;
  }

  window.soz.a11y = { update, announce };
})();
