#pragma once

// The physics debug view uses the host's one debug segment type.
#include "platform/core/DebugLine.h"
