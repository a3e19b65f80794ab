#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/Animation.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/scene/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "screens/ScreenManager.h"
#include "screens/ScreenPrefabs.h"
#include "screens/UnscaledAnimation.h"
#include "support/EngineFixture.h"

namespace ym::test {

// The manager's private side, for the tests that check it directly.
struct ScreenManagerAccess {
    static ScreenManager* Instance() { return ScreenManager::instance(); }
    static const std::vector<Ref<Component>>& ScreenList() { return Instance()->screenList(); }
    static Animation* AddAnimations(Component* screen, const std::vector<std::string>& names) {
        return Instance()->AddAnimations(screen, names);
    }
    static void CoPlayAnimation(Animation* anim, const std::string& name, int delayFrames) {
        ScreenManager* m = Instance();
        m->StartRoutine(m->CoPlayAnimation(anim, name, delayFrames));
    }
};

// What screens and scenes report as they go, in order.
inline std::vector<std::string>& ScreenEvents() {
    static std::vector<std::string> events;
    return events;
}

// The main component of the test screens: notes its destruction, with how far the scene shield
// covered the view at that moment.
class TestScreen : public Component {
public:
    void OnDestroy() override {
        std::string cover;
        if (ScreenManager* m = FindFirst<ScreenManager>(true))
            if (UnscaledAnimation* shield = m->m_SceneShield.get())
                cover = " cover=" + std::to_string(shield->GetComponent<CanvasGroup>()->alpha()).substr(0, 4);
        ScreenEvents().push_back("destroyed " + sceneObject().name() + cover);
    }
};

// A component no screen template has.
class Absent : public Component {};

// A component that level scenes carry, named after the object it is on.
class SceneMarker : public Component {};

// A fresh engine with the manager's templates and a few screen templates registered; frames are
// 1/64 s so that clip lengths of 0.25 s are exact frame counts.
class ScreenTest : public EngineTest {
protected:
    static constexpr float kDt = 1.0f / 64.0f;
    static constexpr int kShieldFrames = 16;  // 0.25 s

    void SetUp() override {
        EngineTest::SetUp();
        ScreenEvents().clear();
        ScreenPrefabs::Register(engine->resources());
        for (const char* name : {"Gift", "Shop", "Map", "Loading", "SceneLoading"})
            engine->resources().RegisterPrefab(std::string("Screens/") + name, ScreenTemplate(name));
    }

    static PrefabRef ScreenTemplate(const std::string& name) {
        return MakePrefab(name, [](SceneObject* parent) {
            SceneObject* o = SceneObject::Create("Template", parent);
            RectTransform* rect = o->AddComponent<RectTransform>();
            rect->SetAnchors(Vec2(0.0f), Vec2(1.0f));
            rect->setSizeDelta(Vec2(-40.0f));
            o->setLocalPosition({3.0f, 4.0f, 0.0f});
            o->setLocalScale(Vec3(2.0f));
            o->AddComponent<Image>();
            o->AddComponent<TestScreen>();
            return o;
        });
    }

    void Frames(int n) { StepFrames(n, kDt); }
    void Frame() { Step(kDt); }

    // The manager, made through its first use, and started.
    ScreenManager* Manager() {
        ScreenManager* m = ScreenManagerAccess::Instance();
        Frame();
        return m;
    }
    static const std::vector<Ref<Component>>& List() { return ScreenManagerAccess::ScreenList(); }
    static SceneObject& CanvasObject() { return ScreenManagerAccess::Instance()->m_Canvas->sceneObject(); }
    static std::vector<std::string> CanvasChildren() {
        std::vector<std::string> names;
        SceneObject& canvas = CanvasObject();
        for (int i = 0; i < canvas.childCount(); ++i) names.push_back(canvas.GetChild(i)->name());
        return names;
    }
    static UnscaledAnimation& SceneShield() { return *ScreenManagerAccess::Instance()->m_SceneShield; }
    static float SceneShieldAlpha() { return SceneShield().GetComponent<CanvasGroup>()->alpha(); }
    static bool SceneShieldCovers() { return SceneShield().sceneObject().FindChild("Cover")->activeSelf(); }

    std::vector<std::string> LogLines(LogSink::Level level) const {
        std::vector<std::string> out;
        for (const auto& line : engine->log().lines())
            if (line.level == level) out.push_back(line.text);
        return out;
    }
};

}  // namespace ym::test
