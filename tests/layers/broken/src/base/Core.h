#pragma once

#include "base/host/Window.h"
