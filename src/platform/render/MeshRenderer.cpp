/*
 * Lists enabled mesh renderers in the engine's RenderRegistry, translates shapes to and from their
 * names, and computes the matrix that places a shape's unit mesh in the world. Both directions of
 * the name translation read one table, so they cannot disagree.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderRegistry.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"

namespace cl {

void MeshRenderer::OnEnable() { RenderRegistry::of(engine()).meshes.add(this); }
void MeshRenderer::OnDisable() { RenderRegistry::of(engine()).meshes.remove(this); }

namespace {
struct ShapeName {
    MeshShape shape;
    const char* name;
};
constexpr ShapeName kShapes[] = {{MeshShape::Box, "box"},
                                 {MeshShape::Cylinder, "cylinder"},
                                 {MeshShape::Sphere, "sphere"},
                                 {MeshShape::Plane, "plane"},
                                 {MeshShape::Capsule, "capsule"}};
} // namespace

const char* meshShapeName(MeshShape s) {
    for (const auto& e : kShapes)
        if (e.shape == s) return e.name;
    // Reached only by a value missing from the table, so callers never get null.
    return "box";
}

bool meshShapeFromName(std::string_view name, MeshShape& out) {
    for (const auto& e : kShapes)
        if (name == e.name) {
            out = e.shape;
            return true;
        }
    return false;
}

// An empty result means success; on an error `out` keeps its old value.
std::string Codec<MeshShape>::decode(const Value& v, MeshShape& out, LoadContext&) {
    if (v.kind != Value::Kind::String) return std::string("expected a shape name, got ") + Value::kindName(v.kind);
    if (!meshShapeFromName(v.s, out))
        return "unknown shape '" + v.s + "' (box, cylinder, sphere, plane or capsule)";
    return {};
}

glm::mat4 MeshRenderer::shapeToWorld() const {
    glm::vec3 s = size;
    // A plane ignores its authored y, and a scale of 1 keeps the matrix from collapsing when that
    // y is 0.
    if (shape == MeshShape::Plane) s.y = 1.f;
    // Applied right to left: size, then offset, then the object's transform, so `center` is not
    // multiplied by `size`. With size (2, 1, 4) and center (0, 0.5, 0), mesh point (0.5, 0.5, 0.5)
    // lands at (1, 1, 2) in object space.
    return transform().localToWorld() * glm::translate(glm::mat4(1.f), center) * glm::scale(glm::mat4(1.f), s);
}

void MeshRenderer::bind(Binder<MeshRenderer>& b) {
    b.field("shape", &MeshRenderer::shape)
        .field("size", &MeshRenderer::size)
        .field("center", &MeshRenderer::center)
        .field("color", &MeshRenderer::color)
        .field("texture", &MeshRenderer::texture)
        .field("textureScale", &MeshRenderer::textureScale)
        .field("textureOffset", &MeshRenderer::textureOffset)
        .field("castShadows", &MeshRenderer::castShadows)
        .field("material", &MeshRenderer::material);
}

} // namespace cl
