// What a built level shows: a HUD whose widgets keep apart on any phone, and clips that move real
// parts of the models they animate.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "art/ElementClips.h"
#include "art/YardArt.h"
#include "art/YardClips.h"
#include "elements/Barrier.h"
#include "elements/ButtonBarrier.h"
#include "elements/ColorSymbol.h"
#include "elements/Passenger.h"
#include "elements/RailcarKey.h"
#include "elements/RailcarLock.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationState.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "profile/Settings.h"
#include "railcar/Railcar.h"
#include "support/YardFixture.h"

namespace ym {
namespace {

// Every kind of element, with the gift and the boosters.
constexpr const char* kEverything = R"({
  "firework": true,
  "sidings": [
    {"id": "A", "rails": 3, "railcars": [{"color": "red", "lock": "green"}, {"color": "blue", "bomb": 4}]},
    {"id": "B", "rails": 3, "railcars": [{"color": "green", "key": "green"}, {"color": "yellow", "hidden": true}]},
    {"id": "C", "rails": 3, "railcars": ["red"]},
    {"id": "D", "rails": 2, "railcars": []}],
  "passengers": [{"color": "red", "siding": "C", "rail": 1, "count": 2}],
  "barriers": [{"color": "blue", "at": "C/D"}],
  "buttons": [{"color": "blue", "at": "A"}],
  "switches": [{"barrier": "blue", "at": "D"}],
  "tutorial": [{"from": "C", "to": "D"}]
})";

// The fixture adds two geometry helpers for the HUD test: Box measures a widget by name and
// Overlap compares two such boxes. The other tests read clips and symbols straight from the scene.
// They share the kEverything level, chosen so that the searches have something of each kind to
// find.
class LevelLookTest : public test::YardTest {
protected:
    // The rectangle of a HUD widget on the canvas plane (x, y of its world corners).
    static std::array<float, 4> Box(const char* name) {
        // The scene can hold more than one canvas, so the HUD is picked by name. The checks in
        // this helper are EXPECTs followed by a plain return, because ASSERT works only in
        // functions that return void. A missing canvas or widget is recorded as a failure and
        // yields a box of zeros.
        const Canvas* canvas = nullptr;
        for (Canvas* c : FindAll<Canvas>())
            if (c->sceneObject().name() == "HUD") canvas = c;
        EXPECT_NE(canvas, nullptr);
        if (!canvas) return {};
        const SceneObject* widget = canvas->sceneObject().FindChild(name);
        EXPECT_NE(widget, nullptr) << name;
        if (!widget) return {};
        // The order is left, bottom, right, top. The box starts inside out, so the first corner
        // replaces all four values and the order of the corners does not matter.
        std::array<float, 4> box{1e9f, 1e9f, -1e9f, -1e9f};
        for (const Vec3& c : widget->GetComponent<RectTransform>()->worldCorners()) {
            box[0] = std::min(box[0], c.x);
            box[1] = std::min(box[1], c.y);
            box[2] = std::max(box[2], c.x);
            box[3] = std::max(box[3], c.y);
        }
        return box;
    }
    // Boxes overlap when they cross on both axes. Each comparison gives way by kTouch, so widgets
    // that share an edge count as apart: with a's right edge and b's left edge both at 1.0, the
    // test 1.0 < 0.9999 is false. With b starting at 0.999 it is true, and the heights decide.
    static bool Overlap(const std::array<float, 4>& a, const std::array<float, 4>& b) {
        constexpr float kTouch = 1e-4f;
        return a[0] < b[2] - kTouch && b[0] < a[2] - kTouch && a[1] < b[3] - kTouch && b[1] < a[3] - kTouch;
    }
};

TEST_F(LevelLookTest, TheHudWidgetsKeepApartAndOnTheCanvasFromNarrowToWidePhones) {
    ASSERT_TRUE(LoadLevel(kEverything));
    // Box finds widgets by these strings, so renaming a HUD object means changing its entry here
    // too.
    const char* widgets[] = {"Retry", "Level",      "Settings", "Gift",  "Coins",
                             "Undo",  "Extra Rail", "Swap",     "Unlock"};
    // Width over height runs from 0.43 through 0.45, 0.46 and 0.56 up to 0.75.
    for (const auto& [w, h] : {std::pair{430, 1000}, std::pair{450, 1000}, std::pair{390, 844},
                               std::pair{1080, 1920}, std::pair{1200, 1600}}) {
        engine->screen().width = w;
        engine->screen().height = h;
        // The level is not reloaded for a new size. The HUD has to follow the change while it
        // runs, and the boxes are measured after these two frames.
        StepFrames(2);
        std::vector<std::array<float, 4>> boxes;
        for (const char* name : widgets) boxes.push_back(Box(name));
        // Starting j after i takes each pair once and keeps a widget from being compared with
        // itself: nine widgets give 36 pairs.
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(Overlap(boxes[i], boxes[j]))
                    << widgets[i] << " and " << widgets[j] << " at " << w << "x" << h;
        // Inside the screen: the HUD canvas spans what its camera sees.
        const Canvas* hud = nullptr;
        for (Canvas* c : FindAll<Canvas>())
            if (c->sceneObject().name() == "HUD") hud = c;
        // The test body returns void, so here an ASSERT can stop before the null is followed.
        ASSERT_NE(hud, nullptr);
        std::array<float, 4> screen{1e9f, 1e9f, -1e9f, -1e9f};
        for (const Vec3& c : hud->sceneObject().GetComponent<RectTransform>()->worldCorners()) {
            screen[0] = std::min(screen[0], c.x);
            screen[1] = std::min(screen[1], c.y);
            screen[2] = std::max(screen[2], c.x);
            screen[3] = std::max(screen[3], c.y);
        }
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            // Index 0 is the left edge and index 2 the right. The slack of 1e-3 lets a widget sit
            // exactly on the canvas edge despite float rounding.
            EXPECT_GE(boxes[i][0], screen[0] - 1e-3f) << widgets[i] << " at " << w << "x" << h;
            EXPECT_LE(boxes[i][2], screen[2] + 1e-3f) << widgets[i] << " at " << w << "x" << h;
        }
    }
}

// Every clip of the level's animations and state machines, with the object that plays it.
struct Played {
    // Track paths are resolved from this object; an empty path means the object itself.
    const SceneObject* object;
    AnimationClipRef clip;
};

// Clips come from two sources: the states of Animation components and the states of Animator
// controllers. The list keeps repeats, so a clip shared by two objects appears twice. That matters
// because its paths must lead to a part under each of them.
std::vector<Played> AllClips() {
    std::vector<Played> all;
    for (Animation* animation : FindAll<Animation>(true))
        for (int i = 0; i < animation->clipCount(); ++i)
            if (const AnimationState* state = animation->GetStateAt(i))
                all.push_back({&animation->sceneObject(), state->clip()});
    // An animator with no controller has no states to list and is skipped.
    for (Animator* animator : FindAll<Animator>(true))
        if (animator->controller())
            for (const auto& state : animator->controller()->states())
                all.push_back({&animator->sceneObject(), state.clip});
    return all;
}

TEST_F(LevelLookTest, EveryTrackOfEveryClipDrivesAPartThatExistsAndMovesIt) {
    ASSERT_TRUE(LoadLevel(kEverything));
    const std::vector<Played> clips = AllClips();
    // Guards the loop below, which would pass on an empty list without having checked anything.
    ASSERT_GT(clips.size(), 20u);
    int checked = 0;
    for (const Played& p : clips) {
        // Stops the test, since the clip is followed from here on.
        ASSERT_NE(p.clip, nullptr) << p.object->name();
        bool moves = false;
        for (const AnimationTrack& track : p.clip->tracks()) {
            const SceneObject* target = track.path.empty() ? p.object : p.object->FindChild(track.path);
            // An EXPECT, so one run lists all the broken paths rather than just the first.
            EXPECT_NE(target, nullptr)
                << p.clip->name() << " on " << p.object->name() << ": no \"" << track.path << "\"";
            const auto& keys = track.keys;
            // Keys are compared with the first one, not with their neighbour. Values 0, 1, 0 count
            // as movement at the second key even though the clip ends where it began. A track with
            // a single key, or with equal keys throughout, adds no movement.
            for (std::size_t k = 1; k < keys.size(); ++k)
                if (keys[k].value != keys[0].value) moves = true;
        }
        // A clip the game plays is there to be seen; only the still "not full" gift state holds.
        if (p.clip->name() != "Gift idle") {
            // A clip that moves nothing still passes if it carries events, since firing them is an
            // effect of its own.
            EXPECT_TRUE(moves || !p.clip->events().empty()) << p.clip->name() << " changes nothing";
        }
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST_F(LevelLookTest, ClipsThatStartFromRestStartWhereTheirPartRests) {
    ASSERT_TRUE(LoadLevel(kEverything));
    // A clip that jumps on its first frame would show as a flicker: the lock's shackle and the
    // button's plate start from where the builder put them, the key and the question mark from
    // the height they hover at.
    struct Case {
        const char* clip;
        const char* part;  // under the playing object
        float rest;        // the local height they start from; NaN: where the part stands now
    };
    // NaN marks "use the part's present height", because 0 or any other number could be a real
    // height. It has to be tested with isnan, as NaN does not compare equal even to itself.
    const Case cases[] = {{"Lock unlock", "Shackle", std::nanf("")},
                          {"Press", "Plate", std::nanf("")},
                          {"Key hover", "", ElementClips::kKeyHeight},
                          {"Question mark bob", "", YardClips::kQuestionMarkHeight}};
    for (const Case& c : cases) {
        bool found = false;
        for (const Played& p : AllClips()) {
            if (p.clip->name() != c.clip) continue;
            // An empty part name stands for the playing object itself, matching the empty track
            // path that the loop below compares it with.
            const SceneObject* part = c.part[0] ? p.object->FindChild(c.part) : p.object;
            ASSERT_NE(part, nullptr) << c.clip;
            // Read without stepping a frame in this test, before playback here could move the part
            // away from its place.
            const float rest = std::isnan(c.rest) ? part->localPosition().y : c.rest;
            for (const AnimationTrack& track : p.clip->tracks()) {
                if (track.path != c.part || track.property != AnimationProperty::LocalPosition) continue;
                // Height is channel 1, and a track may hold just some of the channels. One that
                // starts at 0 with three channels covers it, and so does one that starts at 1 with
                // a single channel. One that starts at 2, or holds channel 0 alone, is skipped.
                if (track.firstChannel > 1 || track.firstChannel + track.channelCount <= 1) continue;
                // The sampled values count from the track's own first channel, so height is at
                // index 1 when the track starts at 0 and at index 0 when it starts at 1.
                EXPECT_NEAR(track.Sample(0.0f)[1 - track.firstChannel], rest, 1e-3f)
                    << c.clip << " on " << p.object->name();
                found = true;
            }
        }
        // Without this, a renamed clip or part would match nothing and the case would pass with no
        // height compared.
        EXPECT_TRUE(found) << c.clip;
    }
}

// Colour is never the only cue: each colour has a shape of its own, and everything coloured shows
// the shape of its colour, unless the player turns the symbols off or a railcar is still hidden.
TEST_F(LevelLookTest, EverythingColouredShowsItsColoursOwnSymbol) {
    ASSERT_TRUE(LoadLevel(kEverything));
    // The symbols below are compared by their vertices rather than as mesh objects, so two
    // separate meshes with the same shape would still fail.
    const YardArt& art = YardArt::Get();
    for (int i = 0; i < kElementColorCount; ++i)
        for (int j = i + 1; j < kElementColorCount; ++j)
            EXPECT_NE(art.Symbol(static_cast<ElementColor>(i))->vertices,
                      art.Symbol(static_cast<ElementColor>(j))->vertices)
                << ElementColorName(static_cast<ElementColor>(i)) << " and "
                << ElementColorName(static_cast<ElementColor>(j)) << " look alike";

    // Brings the different element types into one form, so the same symbol checks can run over all
    // of them.
    struct Coloured {
        const SceneObject* object;
        ElementColor color;
        // Can be true just for railcars; the other kinds are entered with false.
        bool hidden;
    };
    std::vector<Coloured> coloured;
    for (const Railcar* r : FindAll<Railcar>())
        coloured.push_back(
            {&r->sceneObject(), r->railcarColor(), r->colorState() == Railcar::ColorState::Hidden});
    for (const Passenger* p : FindAll<Passenger>())
        coloured.push_back({&p->sceneObject(), p->color(), false});
    for (const RailcarKey* k : FindAll<RailcarKey>())
        coloured.push_back({&k->sceneObject(), k->color(), false});
    for (const RailcarLock* l : FindAll<RailcarLock>())
        coloured.push_back({&l->sceneObject(), l->color(), false});
    for (const Barrier* b : FindAll<Barrier>()) coloured.push_back({&b->sceneObject(), b->color(), false});
    for (const ButtonBarrier* b : FindAll<ButtonBarrier>())
        coloured.push_back({&b->sceneObject(), b->color(), false});
    // The level gives five railcars, two passengers from one entry with count 2, and one each of
    // key, lock, barrier and button barrier. The exact total keeps a kind that was not built from
    // dropping out of the checks unnoticed.
    ASSERT_EQ(coloured.size(), 5u + 2u + 1u + 1u + 1u + 1u);

    // Finds the symbol under an object whose mesh is the one for that object's colour, and returns
    // its renderer. Symbols with another colour's mesh are passed over, so an object that shows
    // the wrong shape ends as null, just like one with no symbol.
    auto symbolOf = [&](const Coloured& c) -> const MeshRenderer* {
        std::vector<ColorSymbol*> symbols;
        c.object->GetComponentsInChildren<ColorSymbol>(symbols, true);
        for (const ColorSymbol* s : symbols)
            if (s->sceneObject().GetComponent<MeshFilter>()->sharedMesh() == art.Symbol(c.color))
                return s->m_Renderer.get();
        return nullptr;
    };
    // The symbols get one frame to settle before their renderers are read, here and again after
    // the setting changes.
    StepFrames(1);
    for (const Coloured& c : coloured) {
        const MeshRenderer* symbol = symbolOf(c);
        ASSERT_NE(symbol, nullptr) << c.object->name() << " shows no " << ElementColorName(c.color)
                                   << " symbol";
        // A hidden railcar must have its symbol in place but switched off, or the shape would give
        // away the colour that the black material conceals.
        EXPECT_EQ(symbol->enabled(), !c.hidden) << c.object->name();
    }
    Settings::setColorSymbols(false);
    StepFrames(1);
    // The renderer can be followed without a check, because the loop above has already stopped the
    // test if one was missing.
    for (const Coloured& c : coloured) EXPECT_FALSE(symbolOf(c)->enabled()) << c.object->name();
    // The setting is changed through a static call and not through the level, so it is put back
    // for whatever runs next.
    Settings::setColorSymbols(true);
}

}  // namespace
}  // namespace ym
