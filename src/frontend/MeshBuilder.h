#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace cl {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

// Triangle lists of the primitive shapes, built once on the CPU and handed to the GPU. Each is
// centred on the origin and 1 m across (a unit box, a cylinder of diameter 1 and height 1, ...),
// so a MeshRenderer's size is a plain scale. Triangles turn anticlockwise seen from the side
// their normals face.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    // A closed shape is seen from outside only: its faces turned away can be skipped. A plane
    // shows both faces.
    bool closed = false;
};

MeshData makeBox();
MeshData makePlane();  // in x-z, facing +y
MeshData makeCylinder(int segments);
MeshData makeSphere(int rings, int segments);
// A capsule of diameter 1 and total height `height` (>= 1): it is not scaled along y, so its caps
// stay round whatever its proportions.
MeshData makeCapsule(float height, int rings, int segments);

// Capsules are built per proportion; proportions are rounded to this step so a scene full of
// slightly different capsules shares a handful of meshes.
inline constexpr float kCapsuleAspectStep = 0.25f;
float capsuleAspect(const glm::vec3& size);  // height / diameter, rounded, at least 1

} // namespace cl
