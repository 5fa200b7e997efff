// The tests' build of the game appends this to its glue: window.sozWidgets() gives the widgets on
// screen (test_widgets.cpp) in CSS pixels of the page.
window.sozWidgets = function () {
  const canvas = Module.canvas;
  const state = JSON.parse(UTF8ToString(Module._soz_describe()));
  const rect = canvas.getBoundingClientRect();
  const toCss = rect.width / canvas.width;
  state.widgets = state.widgets.map((w) => Object.assign({}, w, {
    left: rect.left + (state.offsetX + w.x * state.scale) * toCss,
    top: rect.top + (state.offsetY + w.y * state.scale) * toCss,
    width: w.w * state.scale * toCss,
    height: w.h * state.scale * toCss,
  }));
  return state;
};
