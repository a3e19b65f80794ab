/*
 * Numbers the gift kinds; User casts drawn integers to them.
 */
#pragma once

#include <cstdint>

namespace ym {

enum class GiftType : int32_t { Money = 0, Undo = 1, Rail = 2, Swap = 3, Unlock = 4 };

}  // namespace ym
