/*
 * Keeps colours in a map by property name.
 */
#include "platform/render/Material.h"

namespace ym {

Material::Material(std::string name, const Vec4& baseColor) : m_Name(std::move(name)) {
    m_Colors[kBaseColor] = baseColor;
}

Vec4 Material::GetColor(const std::string& property) const {
    auto it = m_Colors.find(property);
    // A missing property reads as all zeros, alpha included, and is not added.
    return it == m_Colors.end() ? Vec4(0.0f) : it->second;
}

void Material::SetColor(const std::string& property, const Vec4& color) {
    m_Colors[property] = color;
}

}  // namespace ym
