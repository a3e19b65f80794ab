#pragma once

#include <vector>

#include "art/ModelKit.h"
#include "common/ElementColor.h"
#include "platform/render/Mesh.h"

namespace ym {

class MeshBuilder;

// The flat symbol of each colour (circle, square, triangles, diamond, plus, star, hexagon, ring),
// lying on the ground plane, about 0.5 across: every colour can be told by its shape too.
class SymbolModels : ModelKit {
public:
    static MeshRef Symbol(ElementColor color);

private:
    // A filled polygon given by its outline (counter-clockwise seen from above), as a fan from its centre.
    static void AddFlatShape(Mesh& mesh, const std::vector<Vec2>& outline, float y);
    static std::vector<Vec2> RegularPolygon(int sides, float radius, float turn = 0.0f);
};

}  // namespace ym
