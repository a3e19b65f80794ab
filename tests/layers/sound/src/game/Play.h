#pragma once

#include "base/Core.h"
#include "game/Rules.h"
