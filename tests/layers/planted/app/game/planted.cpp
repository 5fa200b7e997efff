// Planted includes that the layer check must reject, and lines it must let pass.
#include <platform/sdl/painter.h>

#include "../../platform/web/browser.h"
#include "app/game/game.h"
#include "platform/draw/tree_renderer.h"
#include "platform/engine.h"
#include "platform/headless/headless.h"
