#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/math/Math.h"

namespace ym {

// Surface settings of a renderer. Colour properties by name; the game uses "_BaseColor".
class Material {
public:
    static constexpr const char* kBaseColor = "_BaseColor";

    explicit Material(std::string name = "Material", const Vec4& baseColor = Vec4(1.0f));

    const std::string& name() const { return m_Name; }
    void setName(std::string n) { m_Name = std::move(n); }

    Vec4 GetColor(const std::string& property) const;
    void SetColor(const std::string& property, const Vec4& color);
    bool HasProperty(const std::string& property) const { return m_Colors.count(property) != 0; }
    // Shorthand for "_BaseColor".
    Vec4 color() const { return GetColor(kBaseColor); }
    void setColor(const Vec4& c) { SetColor(kBaseColor, c); }

    bool transparent() const { return m_Transparent; }
    void setTransparent(bool t) { m_Transparent = t; }
    // Lit materials take the light; unlit ones show their colour as is (highlights, effects).
    bool lit() const { return m_Lit; }
    void setLit(bool l) { m_Lit = l; }

    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

private:
    std::string m_Name;
    std::map<std::string, Vec4> m_Colors;
    bool m_Transparent = false;
    bool m_Lit = true;
};

using MaterialRef = std::shared_ptr<Material>;

}  // namespace ym
