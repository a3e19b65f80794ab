/*
 * Checks how colour values map to names, stored numbers and palette entries. Names are converted
 * both ways and must come back to the same colour, while wrong spellings must fail and leave the
 * output untouched. The palette is checked for range and opacity first, then pair by pair for
 * distance.
 */
#include "common/ElementColor.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <string>

namespace ym {
namespace {

// The names are part of the level file format and of the reports, so they are pinned here one by one.
TEST(ElementColorTest, NamesMatchTheLevelFileFormatAndRoundTrip) {
    const std::pair<ElementColor, std::string_view> table[] = {
        {ElementColor::Blue, "blue"},           {ElementColor::Brown, "brown"},
        {ElementColor::Cyan, "cyan"},           {ElementColor::Green, "green"},
        {ElementColor::Pink, "pink"},           {ElementColor::Purple, "purple"},
        {ElementColor::Yellow, "yellow"},       {ElementColor::Red, "red"},
        {ElementColor::Turquoise, "turquoise"},
    };
    // A colour added to the enumeration without a row here fails at this check instead of going
    // untested.
    ASSERT_EQ(std::size(table), static_cast<std::size_t>(kElementColorCount));
    for (const auto& [color, name] : table) {
        EXPECT_EQ(ElementColorName(color), name);
        ElementColor parsed = ElementColor::Blue;
        EXPECT_TRUE(ParseElementColor(name, parsed)) << name;
        EXPECT_EQ(parsed, color) << name;
    }
}

TEST(ElementColorTest, ValuesAreTheStoredNumbers) {
    // List position and value must agree, from 0 to 8: reordering the enumeration would change
    // what a stored number means.
    for (int i = 0; i < kElementColorCount; ++i) EXPECT_EQ(static_cast<int>(kAllElementColors[i]), i);
    EXPECT_EQ(static_cast<int>(ElementColor::Turquoise), 8);
}

TEST(ElementColorTest, RejectsAnythingButAnExactName) {
    // The last entry gives its length so that the NUL counts as a fourth character; without it the
    // view would end at "red", a valid name.
    const std::string_view bad_names[] = {"",
                                          "Blue",
                                          "BLUE",
                                          " blue",
                                          "blue ",
                                          "blu",
                                          "bluee",
                                          "grey",
                                          "0",
                                          "red,green",
                                          std::string_view("red\0", 4)};
    for (std::string_view bad : bad_names) {
        // Purple is not among the names tried and is not value 0, so resetting the output to the
        // first colour would show.
        ElementColor out = ElementColor::Purple;
        EXPECT_FALSE(ParseElementColor(bad, out)) << '"' << std::string(bad) << '"';
        EXPECT_EQ(out, ElementColor::Purple) << "a failed parse must leave the output alone";
    }
}

TEST(ElementColorTest, ValueOutsideTheEnumerationIsNamedUnknown) {
    EXPECT_EQ(ElementColorName(static_cast<ElementColor>(kElementColorCount)), "unknown");
    EXPECT_EQ(ElementColorName(static_cast<ElementColor>(-1)), "unknown");
}

TEST(ElementColorTest, PaletteIsOpaqueAndEveryPairIsClearlyApart) {
    for (ElementColor c : kAllElementColors) {
        const glm::vec4 rgba = ElementColorRgba(c);
        EXPECT_EQ(rgba.w, 1.0f) << ElementColorName(c);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(rgba[i], 0.0f);
            EXPECT_LE(rgba[i], 1.0f);
        }
    }
    for (ElementColor a : kAllElementColors) {
        for (ElementColor b : kAllElementColors) {
            if (a >= b) continue;
            const float apart = glm::distance(glm::vec3(ElementColorRgba(a)), glm::vec3(ElementColorRgba(b)));
            // A gap of 0.2 in all three channels gives about 0.35 and passes; 0.1 in each gives
            // about 0.17 and fails.
            EXPECT_GT(apart, 0.3f) << ElementColorName(a) << " vs " << ElementColorName(b);
        }
    }
}

}  // namespace
}  // namespace ym
