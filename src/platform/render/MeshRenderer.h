#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/core/TypeRegistry.h"
#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace cl {

// The primitive shapes the renderer can draw. Written in scene files by name.
enum class MeshShape { Box, Cylinder, Sphere, Plane, Capsule };

const char* meshShapeName(MeshShape s);
// False for a name that is not one of "box", "cylinder", "sphere", "plane", "capsule".
bool meshShapeFromName(std::string_view name, MeshShape& out);

template <>
struct Codec<MeshShape> {
    static std::string decode(const Value& v, MeshShape& out, LoadContext&);
    static Value encode(MeshShape s) { return Value::text(meshShapeName(s)); }
    static void copy(const MeshShape& s, MeshShape& d, const Remap&) { d = s; }
};

// A visible primitive attached to its object. Pure data: the window's renderer draws it.
//   shape        "box", "cylinder", "sphere", "plane" or "capsule"
//   size         box: extents x-y-z; cylinder and capsule: diameter-height-diameter (the
//                capsule's height includes its caps); sphere: diameters; plane: x and z
//                (y is ignored)
//   center       offset of the shape from the object's origin, in the object's space
//   color        linear RGBA; alpha below 1 draws the shape see-through
//   texture      picture file below content/pictures (e.g. "lamp_left.png"), multiplied by
//                color; empty for none
//   textureScale how many times the texture repeats across each face (a window grid, a dashed
//                line), 1 by default
//   textureOffset  shift of the texture across the shape, in texture widths (it repeats), so
//                arrows can run along a road and water can flow
//   castShadows  whether it darkens what lies beneath it in the sun
//   material     a shared material by name; once painted, its colour is drawn instead of color
class MeshRenderer : public Component {
public:
    MeshShape shape = MeshShape::Box;
    glm::vec3 size{1.f};
    glm::vec3 center{0.f};
    glm::vec4 color{0.8f, 0.8f, 0.8f, 1.f};
    std::string texture;
    glm::vec2 textureScale{1.f};
    glm::vec2 textureOffset{0.f};
    bool castShadows = true;
    std::shared_ptr<Material> material;

    // The colour the renderer draws: the material's once it has been painted.
    glm::vec4 drawColor() const { return material && material->painted() ? material->color() : color; }

    // Object space to world space of the shape's unit mesh (centred, 1 m across).
    glm::mat4 shapeToWorld() const;

    void OnEnable() override;
    void OnDisable() override;

    static void bind(Binder<MeshRenderer>& b);
};

} // namespace cl
