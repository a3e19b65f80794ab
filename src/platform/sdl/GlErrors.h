#pragma once

#include <GLES3/gl3.h>

namespace ym {

// Clears the GL error flags that anything before has left, so that the next glGetError speaks of
// what follows only. There are few flags, but a lost context may keep one set: the loop is bounded.
inline void ClearGlErrors() {
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

}  // namespace ym
