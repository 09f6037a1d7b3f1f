/*
 * Builds the view and projection matrices for a camera, or for a fixed viewpoint when no camera is
 * active. Both paths share one matrix builder fed with right, up and forward axes. Camera values
 * are clamped on the way in, so odd scene data still gives usable matrices.
 */
#include "frontend/CameraView.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

namespace cl {

// glm indexes column first, so each axis fills a row. The axes must be unit length and at right
// angles. Forward is negated: with the eye at z = -10 looking along +z, the origin lands at
// eye-space z = -10, ten units ahead.
glm::mat4 viewFromAxes(glm::vec3 eye, glm::vec3 r, glm::vec3 u, glm::vec3 f) {
    glm::mat4 v(1.f);
    v[0][0] = r.x, v[1][0] = r.y, v[2][0] = r.z;
    v[0][1] = u.x, v[1][1] = u.y, v[2][1] = u.z;
    v[0][2] = -f.x, v[1][2] = -f.y, v[2][2] = -f.z;
    v[3][0] = -glm::dot(r, eye);
    v[3][1] = -glm::dot(u, eye);
    v[3][2] = glm::dot(f, eye);
    return v;
}

CameraView cameraViewOf(const Camera& cam, float aspect) {
    CameraView cv;
    // Written as a negated test so that NaN is replaced too, not only zero and negative ratios.
    if (!(aspect > 0.f)) aspect = 16.f / 9.f;
    const Transform& t = cam.transform();
    cv.camera = &cam;
    cv.eye = t.position();
    cv.forward = glm::normalize(t.forward());
    cv.view = viewFromAxes(cv.eye, glm::normalize(t.right()), glm::normalize(t.up()), cv.forward);
    cv.fieldOfView = std::clamp(cam.fieldOfView, 1.f, 179.f);
    cv.nearClip = std::max(cam.nearClip, 0.001f);
    // Keeping far at twice near or more stops the projection from dividing by zero.
    cv.farClip = std::max(cam.farClip, cv.nearClip * 2.f);
    cv.clearColor = cam.clearColor;
    if (cam.orthographic) {
        // Half the visible height: 5 at 16:9 shows 10 units up and about 17.8 across.
        const float h = std::max(cam.orthographicSize, 0.01f);
        cv.projection = glm::ortho(-h * aspect, h * aspect, -h, h, cv.nearClip, cv.farClip);
    } else {
        cv.projection = glm::perspective(glm::radians(cv.fieldOfView), aspect, cv.nearClip, cv.farClip);
    }
    return cv;
}

CameraView cameraView(const Engine& e, float aspect) {
    if (!(aspect > 0.f)) aspect = 16.f / 9.f;
    if (const Camera* cam = activeCamera(e)) return cameraViewOf(*cam, aspect);
    CameraView cv;
    cv.eye = {0.f, 12.f, -24.f};
    cv.forward = glm::normalize(-cv.eye);
    // In left-handed axes up cross forward gives right, here +x; the swapped order would mirror
    // the picture.
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0.f, 1.f, 0.f), cv.forward));
    const glm::vec3 up = glm::cross(cv.forward, right);
    cv.view = viewFromAxes(cv.eye, right, up, cv.forward);
    cv.clearColor = {0.19f, 0.30f, 0.47f, 1.f};
    cv.projection = glm::perspective(glm::radians(cv.fieldOfView), aspect, cv.nearClip, cv.farClip);
    return cv;
}

} // namespace cl
