/*
 * Builds shader programs from small GLSL ES sources in the window fixture and checks what a build
 * leaves behind: a usable program with uniform locations, or an empty one with error lines in the
 * engine's log. Errors() reads that log back, so failures can be compared by stage and in order.
 * The broken sources run as parameters of one test, and the last test rebuilds and moves a
 * program.
 */
#include "platform/sdl/GlProgram.h"

#include <gtest/gtest.h>

#include <string>

#include "WindowFixture.h"

namespace ym {
namespace {

constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 a_Position;
out vec3 v_Position;
void main() {
    v_Position = a_Position;
    gl_Position = vec4(a_Position, 1.0);
}
)";

// Fragment shaders in GLSL ES have no default float precision, so the precision line is required.
// Adding v_Position times zero reads the varying without changing the colour, and using u_Color
// keeps it an active uniform with a location.
constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
uniform vec4 u_Color;
in vec3 v_Position;
out vec4 o_Color;
void main() { o_Color = u_Color + vec4(v_Position * 0.0, 0.0); }
)";

// Uses an undeclared name, which fails to compile as either stage.
constexpr const char* kBroken = R"(#version 300 es
void main() { gl_Position = undefinedThing; }
)";

// Declares the varying the vertex stage writes with another type: each stage compiles, linking fails.
constexpr const char* kMismatchedFragment = R"(#version 300 es
precision mediump float;
in vec2 v_Position;
out vec4 o_Color;
void main() { o_Color = vec4(v_Position, 0.0, 1.0); }
)";

class GlProgramTest : public test::WindowTest {
protected:
    std::vector<std::string> Errors() const {
        std::vector<std::string> errors;
        for (const LogSink::Line& line : engine->log().lines())
            if (line.level == LogSink::Level::Error) errors.push_back(line.text);
        return errors;
    }
};

TEST_F(GlProgramTest, BuildsAValidProgramAndFindsItsUniforms) {
    GlProgram program;
    ASSERT_TRUE(program.Build("flat", kVertex, kFragment));
    EXPECT_TRUE(program);
    EXPECT_GE(program.UniformLocation("u_Color"), 0);
    EXPECT_EQ(program.UniformLocation("u_Missing"), -1);
    EXPECT_TRUE(Errors().empty());
}

struct BrokenCase {
    const char* name;
    const char* vertex;
    const char* fragment;
    std::vector<std::string> expected;  // one phrase per error line, in order
};

// The fixture is already a test class, so only the parameter interface is added.
class GlProgramBrokenTest : public GlProgramTest, public testing::WithParamInterface<BrokenCase> {};

TEST_P(GlProgramBrokenTest, FailsWithTheNameTheStageAndTheDriversMessage) {
    const BrokenCase& c = GetParam();
    GlProgram program;
    EXPECT_FALSE(program.Build("yard", c.vertex, c.fragment));
    EXPECT_FALSE(program);
    EXPECT_EQ(program.id(), 0u);
    const std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), c.expected.size());
    for (std::size_t i = 0; i < errors.size(); ++i) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // check.
        EXPECT_EQ(errors[i].rfind("shader \"yard\": ", 0), 0u) << errors[i];
        EXPECT_NE(errors[i].find(c.expected[i]), std::string::npos) << errors[i];
        // The driver's own words follow, so the log says what is wrong, not only that something is.
        EXPECT_GT(errors[i].size(), errors[i].find(c.expected[i]) + c.expected[i].size() + 3) << errors[i];
        EXPECT_EQ(errors[i].find("(no message from the driver)"), std::string::npos) << errors[i];
    }
}

// A failed vertex stage does not stop the fragment stage from being compiled, so two broken
// sources give two lines. The link case fails on the type of v_Position, vec3 against vec2.
INSTANTIATE_TEST_SUITE_P(
    Sources, GlProgramBrokenTest,
    testing::Values(BrokenCase{"Vertex", kBroken, kFragment, {"the vertex stage failed to compile: "}},
                    BrokenCase{"Fragment", kVertex, kBroken, {"the fragment stage failed to compile: "}},
                    BrokenCase{
                        "BothStagesAreReported",
                        kBroken,
                        kBroken,
                        {"the vertex stage failed to compile: ", "the fragment stage failed to compile: "}},
                    BrokenCase{"Link", kVertex, kMismatchedFragment, {"linking failed: "}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(GlProgramTest, AFailedRebuildLeavesTheProgramEmpty) {
    GlProgram program;
    ASSERT_TRUE(program.Build("flat", kVertex, kFragment));
    // A failed build drops the program built before instead of keeping it, but the object can be
    // built again.
    EXPECT_FALSE(program.Build("flat", kVertex, kBroken));
    EXPECT_FALSE(program);
    ASSERT_TRUE(program.Build("flat", kVertex, kFragment));
    GlProgram moved = std::move(program);
    EXPECT_TRUE(moved);
    EXPECT_FALSE(program);  // NOLINT(bugprone-use-after-move): a moved-from program is empty
}

}  // namespace
}  // namespace ym
