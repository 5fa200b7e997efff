// Planted includes that the layer check must reject, and lines it must let pass.
#include "app/scene/scenes.h"
#include "platform/headless/headless.h"
#include "platform/sdl/sdl_app.h"
