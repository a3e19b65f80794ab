#pragma once

#include "base/Core.h"
