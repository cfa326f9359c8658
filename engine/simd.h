// Moved to base/simd.h, which the engine and the framework share; this name stays until
// the framework's text code includes the new one.
#pragma once

#include "base/simd.h"

namespace engine_simd = simd;
