// Planted includes that the layer check must reject, and lines it must let pass.
#include "app/persistence/record_codec.h"
#include "platform/file_preferences.h"
#include "platform/sdl/raster_cache.h"
