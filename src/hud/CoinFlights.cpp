#include "hud/CoinFlights.h"

#include <algorithm>

#include "elements/Money.h"
#include "hud/ScreenPoint.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace ym {

namespace {

// The coin model's diameter, before its passenger's scale.
constexpr float kCoinDiameter = 0.68f;

float ToReference() {
    return Canvas::kReferenceHeight / static_cast<float>(std::max(1, Screen::height()));
}

Vec2 Seen(const Camera& camera, const Vec3& world) {
    return Vec2(camera.WorldToScreenPoint(world)) * ToReference();
}

// The centre of a widget, in its canvas's reference units from the bottom left.
Vec2 CentreOf(const RectTransform& widget, const Canvas* canvas) {
    Vec2 point(0.0f);
    ScreenPoint::OfWidget(widget, canvas, point);
    return point * ToReference();
}

}  // namespace

CoinFlights::~CoinFlights() {
    Money::flightStarted().Remove<&CoinFlights::OnFlightStarted>(this);
}

void CoinFlights::OnCreate() {
    Money::flightStarted().Add<&CoinFlights::OnFlightStarted>(this);
    m_Waiting.reserve(kIcons);
}

void CoinFlights::OnStart() {
    m_Camera = Camera::main();
}

void CoinFlights::OnFlightStarted(Money& coin) {
    for (const Flight& f : m_Flights)
        if (f.coin.get() == &coin) return;
    // In creation order, the order in which waiting coins are given a HUD coin.
    const auto at = std::find_if(m_Waiting.begin(), m_Waiting.end(), [&](const Ref<Money>& waiting) {
        const Money* other = waiting.get();
        return other && other->creationSerial() >= coin.creationSerial();
    });
    if (at != m_Waiting.end() && at->get() == &coin) return;
    m_Waiting.insert(at, &coin);
}

int CoinFlights::shown() const {
    int n = 0;
    for (const Flight& f : m_Flights) n += f.coin ? 1 : 0;
    return n;
}

void CoinFlights::Begin(Flight& flight, Money& coin) {
    if (!m_Camera) m_Camera = Camera::main();
    const Camera* camera = m_Camera.get();
    SceneObject& o = coin.sceneObject();
    flight.coin = &coin;
    if (camera) {
        const Vec3 right = camera->sceneObject().rotation() * Vec3(1.0f, 0.0f, 0.0f);
        flight.start = Seen(*camera, o.position());
        flight.size = glm::length(Seen(*camera, o.position() + right * (kCoinDiameter * o.lossyScale().x)) -
                                  flight.start);
    }
    // The HUD coin stands in for it; its glitter still trails behind.
    if (MeshRenderer* renderer = o.GetComponent<MeshRenderer>()) renderer->setEnabled(false);
}

void CoinFlights::Place(Flight& flight, RectTransform& icon) const {
    const Camera* camera = m_Camera.get();
    const RectTransform* counter = m_CounterCoin.get();
    const Money* coin = flight.coin.get();
    if (!camera || !counter || !coin) return;
    // The coin flies in a straight line to the point under the counter; the HUD coin follows it
    // and is drawn over, by as much as it has come, to the counter's coin.
    const Vec2 now = Seen(*camera, coin->sceneObject().position());
    const Vec2 target = Seen(*camera, coin->targetPoint());
    const float whole = glm::length(flight.start - target);
    const float done =
        whole > 1e-3f ? std::clamp(1.0f - glm::length(now - target) / whole, 0.0f, 1.0f) : 1.0f;
    const Vec2 landing = CentreOf(*counter, m_CounterCanvas.get());
    icon.setAnchoredPosition(now + (landing - target) * done);
    const float size = flight.size + (counter->size().x - flight.size) * done;
    icon.setSizeDelta(Vec2(size));
}

void CoinFlights::OnLateUpdate() {
    // Flights that have landed (or whose coin is gone) free their HUD coin.
    for (std::size_t i = 0; i < kIcons; ++i) {
        Flight& flight = m_Flights[i];
        const Money* coin = flight.coin.get();
        if (coin && coin->state() == Money::State::Flying) continue;
        flight.coin = nullptr;
        if (RectTransform* icon = m_Icons[i].get(); icon && icon->sceneObject().activeSelf())
            icon->sceneObject().SetActive(false);
    }
    std::erase_if(m_Waiting, [](const Ref<Money>& waiting) {
        const Money* coin = waiting.get();
        return !coin || coin->state() != Money::State::Flying;
    });
    for (auto it = m_Waiting.begin(); it != m_Waiting.end();) {
        Money& coin = **it;
        if (!coin.sceneObject().activeInHierarchy()) {
            ++it;
            continue;
        }
        // More coins at once than HUD coins: the rest fly as they are until one is free.
        auto free = std::find_if(m_Flights.begin(), m_Flights.end(), [](const Flight& f) { return !f.coin; });
        if (free == m_Flights.end()) break;
        Begin(*free, coin);
        it = m_Waiting.erase(it);
    }
    if (!m_CounterCanvas)
        if (const RectTransform* counter = m_CounterCoin.get()) m_CounterCanvas = counter->canvas();
    for (std::size_t i = 0; i < kIcons; ++i) {
        RectTransform* icon = m_Icons[i].get();
        if (!m_Flights[i].coin || !icon) continue;
        if (!icon->sceneObject().activeSelf()) icon->sceneObject().SetActive(true);
        Place(m_Flights[i], *icon);
    }
}

}  // namespace ym
