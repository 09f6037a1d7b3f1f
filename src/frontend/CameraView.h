#pragma once
#include <glm/glm.hpp>

namespace cl {

class Camera;
class Engine;

// Where the 3D view looks from, as matrices for OpenGL (eye space looks down -z).
struct CameraView {
    glm::mat4 view{1.f};
    glm::mat4 projection{1.f};
    glm::vec3 eye{0.f};
    glm::vec3 forward{0.f, 0.f, 1.f};
    float fieldOfView = 60.f;
    float nearClip = 0.3f;
    float farClip = 1000.f;
    glm::vec4 clearColor{0.f};
    const Camera* camera = nullptr;  // null: the default view
};

// The view of the active camera (highest depth), or with none a default view from above and
// behind the origin. The game's axes are left-handed (x right, y up, z forward): the view keeps
// the camera's right on the right of the screen.
CameraView cameraView(const Engine& e, float aspect);
// The view of one camera (perspective, or flat from above when it is orthographic).
CameraView cameraViewOf(const Camera& cam, float aspect);
// The view matrix of an eye at `eye` with the given right, up and forward directions.
glm::mat4 viewFromAxes(glm::vec3 eye, glm::vec3 right, glm::vec3 up, glm::vec3 forward);

} // namespace cl
