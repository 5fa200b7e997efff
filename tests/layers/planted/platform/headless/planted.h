// Planted includes that the layer check must let pass.
#pragma once
#include "platform/headless/headless.h"
#include "platform/draw/painter.h"
