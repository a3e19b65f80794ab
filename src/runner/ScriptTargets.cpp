/*
 * Finds what a scripted action aims at in the running scene and gives the screen point to tap.
 * Taps on sidings and locomotives go through FindBranch to a collider, and taps on buttons go
 * through a widget's rectangle; either way a missing target becomes a one-line reason. Nothing is
 * remembered between calls: each looks the scene up afresh, so an answer holds for the scene as it
 * was at that moment. A hint has no point to tap, so callers wait for IsJudged and then call
 * ShowHint.
 */
#include "runner/ScriptTargets.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "advice/StuckWatch.h"
#include "advice/YardIdle.h"
#include "boosters/SupportRailButton.h"
#include "boosters/SupportSwapButton.h"
#include "boosters/SupportUndoButton.h"
#include "boosters/SupportUnlockButton.h"
#include "hud/Gift.h"
#include "hud/GiftButton.h"
#include "hud/RetryButton.h"
#include "hud/ScreenPoint.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/text/Escaped.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "railcar/Locomotive.h"
#include "track/RailBranch.h"
#include "track/SupportRails.h"
#include "yard/LevelInfo.h"

namespace ym {

namespace {

// PieceId writes this prefix and FindBranch reads it, so both must keep using the same one.
constexpr const char* kPiece = "piece";

// Accepts a null widget, so callers can pass a failed lookup straight in. A widget that is
// inactive, itself or through a parent, counts as absent.
bool WidgetPoint(Component* widget, const std::string& what, Vec2& point, std::string& error) {
    if (!widget || !widget->sceneObject().activeInHierarchy()) {
        error = "no " + what + " to tap";
        return false;
    }
    const RectTransform* rect = widget->GetComponent<RectTransform>();
    if (!rect || !ScreenPoint::OfWidget(*rect, point)) {
        error = what + " is not on a canvas";
        return false;
    }
    return true;
}

// A plain tap aims at the collider of the siding itself, a locomotive tap at the collider of the
// locomotive standing there, so the second fails on a siding without one.
bool YardPoint(const std::string& siding, bool locomotive, Vec2& point, std::string& error) {
    RailBranch* branch = ScriptTargets::FindBranch(siding);
    if (!branch) {
        error = "no siding \"" + Escaped(siding) + "\" in the level";
        return false;
    }
    const BoxCollider* box = nullptr;
    if (locomotive) {
        Locomotive* loco = branch->locomotive();
        if (!loco) {
            error = "siding \"" + Escaped(siding) + "\" has no locomotive";
            return false;
        }
        box = loco->GetComponent<BoxCollider>();
    } else {
        box = branch->GetComponent<BoxCollider>();
    }
    if (!box || !ScreenPoint::OfCollider(*box, point)) {
        error = "nothing to tap on for \"" + Escaped(siding) + "\"";
        return false;
    }
    return true;
}

}  // namespace

RailBranch* ScriptTargets::FindBranch(const std::string& id) {
    // The extra-rail booster's pieces are "piece1", "piece2" ... in the order they were placed.
    if (id.rfind(kPiece, 0) == 0) {
        const std::vector<SupportRails*> pieces = FindAll<SupportRails>();
        // atoi gives 0 when no digits follow, so "piece" alone finds nothing. With two pieces
        // laid, "piece2" takes index 1 and "piece3" gives nullptr.
        const int n = std::atoi(id.c_str() + std::strlen(kPiece));
        return n >= 1 && n <= static_cast<int>(pieces.size())
                   ? pieces[static_cast<std::size_t>(n - 1)]->railBranch()
                   : nullptr;
    }
    LevelInfo* info = FindFirst<LevelInfo>();
    return info ? info->FindSiding(id) : nullptr;
}

std::string ScriptTargets::PieceId(int n) {
    return kPiece + std::to_string(n);
}

// The branches are handed out as plain pointers that own nothing.
std::vector<ScriptTargets::Siding> ScriptTargets::Sidings() {
    std::vector<Siding> sidings;
    if (const LevelInfo* info = FindFirst<LevelInfo>())
        for (const auto& [id, branch] : info->sidings) sidings.emplace_back(id, branch.get());
    int laid = 0;
    // Numbered in the order FindAll returns, the same order FindBranch indexes, so an id from this
    // list leads back to the same piece while the set of pieces stays the same.
    for (SupportRails* piece : FindAll<SupportRails>())
        sidings.emplace_back(PieceId(++laid), piece->railBranch());
    return sidings;
}

std::string ScriptTargets::IdOf(const std::vector<Siding>& sidings, const RailBranch* branch) {
    for (const auto& [id, b] : sidings)
        if (b == branch) return id;
    return {};
}

bool ScriptTargets::TapPoint(const ScriptAction& action, Vec2& point, std::string& error) {
    switch (action.kind) {
        case ScriptAction::Kind::Tap:
            return YardPoint(action.target, false, point, error);
        case ScriptAction::Kind::TapLocomotive:
            return YardPoint(action.target, true, point, error);
        case ScriptAction::Kind::Retry:
            return WidgetPoint(FindFirst<RetryButton>(), "retry button", point, error);
        case ScriptAction::Kind::TapGift:
            return WidgetPoint(FindFirst<GiftButton>(), "gift button", point, error);
        case ScriptAction::Kind::ClaimGift: {
            Gift* gift = FindFirst<Gift>();
            // The claim button is looked up by its path under the gift screen. A missing screen,
            // child or button all end as null, reported as no gift screen to tap.
            SceneObject* claim = gift ? gift->sceneObject().FindChild("Card/Claim") : nullptr;
            return WidgetPoint(claim ? claim->GetComponent<Button>() : nullptr, "gift screen", point, error);
        }
        case ScriptAction::Kind::TapSettings: {
            // The HUD's gear: the button of that name on the level's canvas.
            Button* gear = nullptr;
            // The first match is kept; later buttons of the same name are ignored.
            for (Button* button : FindAll<Button>())
                if (button->sceneObject().name() == "Settings" && !gear) gear = button;
            return WidgetPoint(gear, "settings button", point, error);
        }
        case ScriptAction::Kind::Booster: {
            // These names must cover ScriptAction::kBoosters. One without a branch here leaves the
            // button null and is reported as having no booster to tap.
            Component* button = nullptr;
            if (action.target == "undo") button = FindFirst<SupportUndoButton>();
            if (action.target == "rail") button = FindFirst<SupportRailButton>();
            if (action.target == "swap") button = FindFirst<SupportSwapButton>();
            if (action.target == "unlock") button = FindFirst<SupportUnlockButton>();
            return WidgetPoint(button, action.target + " booster", point, error);
        }
        // Waits, the back key and the hint end here; ScriptRunner::RunAction deals with those
        // before it asks for a point.
        default:
            error = "the action taps nothing";
            return false;
    }
}

// Rest is checked first, so the watch is asked only about a yard that is still. With no watch in
// the scene a still yard counts as judged, so that a wait for the verdict can end.
bool ScriptTargets::IsJudged(Engine& engine) {
    if (!YardIdle::IsIdle(engine)) return false;
    const StuckWatch* watch = FindFirst<StuckWatch>();
    return !watch || watch->settled();
}

// With no watch there is no hint, and the result is false. ScriptRunner::RunAction ignores the
// result, so a hint with nothing to show does not fail a script.
bool ScriptTargets::ShowHint() {
    StuckWatch* watch = FindFirst<StuckWatch>();
    return watch && watch->ShowHint();
}

}  // namespace ym
