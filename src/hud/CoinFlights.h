#pragma once

#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace ym {

class Camera;
class Canvas;
class Money;
class RectTransform;

// Shows the coins flying to the counter as the counter's own coin, drawn over the HUD: a fare's coin
// flies through the yard towards the camera and behind the HUD's panels, where it read as faint
// dots. While a coin flies, one of a few HUD coins stands in for it, on the coin's way across the
// screen but bent to land on the counter's coin, growing from the coin's size to the counter's.
class CoinFlights : public Component {
public:
    static constexpr std::size_t kIcons = 8;

    // Level data: the HUD coins standing in for flying coins, hidden while not in use, and the
    // counter's coin they land on.
    std::array<Ref<RectTransform>, kIcons> m_Icons;
    Ref<RectTransform> m_CounterCoin;

    ~CoinFlights() override;
    void OnCreate() override;
    void OnStart() override;
    void OnLateUpdate() override;

    // How many coins are shown flying now.
    int shown() const;

private:
    struct Flight {
        Ref<Money> coin;
        Vec2 start{0.0f};   // screen point where its flight began
        float size = 0.0f;  // its size on the screen then, in reference units
    };
    void OnFlightStarted(Money& coin);
    void Place(Flight& flight, RectTransform& icon) const;
    void Begin(Flight& flight, Money& coin);

    std::array<Flight, kIcons> m_Flights;
    // Coins that have set off and have no HUD coin yet, in creation order.
    std::vector<Ref<Money>> m_Waiting;
    // Found once rather than every frame: the yard's camera and the counter's canvas.
    Ref<Camera> m_Camera;
    Ref<Canvas> m_CounterCanvas;
};

}  // namespace ym
