#include "platform/sdl/TextCache.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "WindowFixture.h"

namespace ym {
namespace {

const char* const kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class TextCacheTest : public test::WindowTest {};

// As a phone does on coming back: the context is replaced, and the renderer clears the cache and
// makes its objects again, the shadow map's textures before the cache's. The new context hands out
// the old names again.
TEST_F(TextCacheTest, AfterTheContextIsReplacedTheOldAtlasFreesNobodyElsesTexture) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_GLContext suite = SDL_GL_GetCurrentContext();
    ASSERT_NE(window, nullptr);
    SDL_GLContext first = SDL_GL_CreateContext(window);
    ASSERT_NE(first, nullptr) << SDL_GetError();
    SDL_GLContext second = nullptr;
    std::vector<GLuint> others;
    {
        TextCache cache;
        ASSERT_TRUE(cache.Initialise(kRegular, kBold));
        const GLuint atlas = cache.Get(ObjectId{1, 1}, TextCache::Request{"7"}).texture;
        ASSERT_NE(atlas, 0u);

        second = SDL_GL_CreateContext(window);
        ASSERT_NE(second, nullptr) << SDL_GetError();
        SDL_GL_DeleteContext(first);
        ASSERT_EQ(SDL_GL_MakeCurrent(window, second), 0) << SDL_GetError();
        cache.Clear();
        // Another owner's textures, up to one that has the name the atlas had.
        while (others.size() < 64 && std::find(others.begin(), others.end(), atlas) == others.end()) {
            GLuint name = 0;
            glGenTextures(1, &name);
            glBindTexture(GL_TEXTURE_2D, name);
            others.push_back(name);
        }
        glBindTexture(GL_TEXTURE_2D, 0);
        ASSERT_NE(std::find(others.begin(), others.end(), atlas), others.end())
            << "the new context never handed out the old atlas's name";

        ASSERT_TRUE(cache.Initialise(kRegular, kBold));
        for (GLuint name : others) EXPECT_TRUE(glIsTexture(name)) << "texture " << name << " was freed";
        glDeleteTextures(static_cast<GLsizei>(others.size()), others.data());
    }
    ASSERT_EQ(SDL_GL_MakeCurrent(window, suite), 0) << SDL_GetError();
    SDL_GL_DeleteContext(second);
}

}  // namespace
}  // namespace ym
