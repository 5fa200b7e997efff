// Planted includes that the layer check must reject, and lines it must let pass.
#include "../../app/levels/words.h"
#include "app/game/game.h"
#include "platform/headless/simulated_android.h"
#include "platform/sdl/sdl_app.h"
#include "platform/widget.h"
// #include "app/scene/scenes.h"
