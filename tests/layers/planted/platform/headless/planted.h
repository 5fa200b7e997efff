// Planted includes that the layer check must let pass.
#pragma once
#include "platform/draw/painter.h"
#include "platform/headless/headless.h"
