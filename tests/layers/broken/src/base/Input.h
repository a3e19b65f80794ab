#pragma once

#include <game/Play.h>
