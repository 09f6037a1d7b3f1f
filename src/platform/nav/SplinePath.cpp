#include "platform/nav/SplinePath.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace cl {

namespace {

// One centripetal Catmull-Rom segment from p1 to p2 (Barry and Goldman's pyramidal form), at
// u in 0..1. Knot spacing is the square root of the chord length, which keeps the curve free
// of cusps and self-intersections within a segment.
glm::vec3 catmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3, float u) {
    auto knot = [](const glm::vec3& a, const glm::vec3& b) {
        return std::max(std::sqrt(glm::length(b - a)), 1e-4f);
    };
    const float t0 = 0.f, t1 = t0 + knot(p0, p1), t2 = t1 + knot(p1, p2), t3 = t2 + knot(p2, p3);
    const float t = t1 + (t2 - t1) * u;
    const glm::vec3 a1 = (t1 - t) / (t1 - t0) * p0 + (t - t0) / (t1 - t0) * p1;
    const glm::vec3 a2 = (t2 - t) / (t2 - t1) * p1 + (t - t1) / (t2 - t1) * p2;
    const glm::vec3 a3 = (t3 - t) / (t3 - t2) * p2 + (t - t2) / (t3 - t2) * p3;
    const glm::vec3 b1 = (t2 - t) / (t2 - t0) * a1 + (t - t0) / (t2 - t0) * a2;
    const glm::vec3 b2 = (t3 - t) / (t3 - t1) * a2 + (t - t1) / (t3 - t1) * a3;
    return (t2 - t) / (t2 - t1) * b1 + (t - t1) / (t2 - t1) * b2;
}

} // namespace

void SplinePath::bind(Binder<SplinePath>& b) {
    b.field("points", &SplinePath::points)
        .field("closed", &SplinePath::closed)
        .field("samplesPerSegment", &SplinePath::samplesPerSegment);
}

bool SplinePath::valid() const { return points.size() >= 2; }

void SplinePath::bake() const {
    if (baked_) return;
    baked_ = true;
    samples_.clear();
    arc_.clear();
    if (!valid()) {
        engine().log().line("SplinePath on " + gameObject().name() + ": needs two points or more");
        return;
    }
    const glm::mat4 toWorld = transform().localToWorld();
    std::vector<glm::vec3> p;
    for (const glm::vec3& q : points) p.push_back(glm::vec3(toWorld * glm::vec4(q, 1.f)));
    const int n = int(p.size());
    // Ends of an open path are extended by mirroring, so the first and last segments are curves
    // through their points like the others.
    auto at = [&](int i) {
        if (closed) return p[size_t(((i % n) + n) % n)];
        if (i < 0) return 2.f * p[0] - p[1];
        if (i >= n) return 2.f * p[size_t(n - 1)] - p[size_t(n - 2)];
        return p[size_t(i)];
    };
    const int segments = closed ? n : n - 1;
    const int per = std::clamp(samplesPerSegment, 2, 256);
    for (int s = 0; s < segments; ++s)
        for (int k = 0; k < per; ++k)
            samples_.push_back(catmullRom(at(s - 1), at(s), at(s + 1), at(s + 2), float(k) / float(per)));
    samples_.push_back(closed ? p[0] : p[size_t(n - 1)]);
    arc_.resize(samples_.size());
    arc_[0] = 0.f;
    for (size_t i = 1; i < samples_.size(); ++i) arc_[i] = arc_[i - 1] + glm::length(samples_[i] - samples_[i - 1]);
}

float SplinePath::length() const {
    bake();
    return arc_.empty() ? 0.f : arc_.back();
}

float SplinePath::wrap(float distance) const {
    const float len = length();
    if (len <= 0.f || !std::isfinite(distance)) return 0.f;
    if (!closed) return std::clamp(distance, 0.f, len);
    const float d = std::fmod(distance, len);
    return d < 0.f ? d + len : d;
}

size_t SplinePath::sampleAt(float distance, float& t) const {
    const float d = wrap(distance);
    // The sample whose arc starts at or before d; the table is sorted.
    size_t i = size_t(std::upper_bound(arc_.begin(), arc_.end(), d) - arc_.begin());
    i = std::clamp<size_t>(i, 1, arc_.size() - 1) - 1;
    const float span = arc_[i + 1] - arc_[i];
    t = span > 0.f ? (d - arc_[i]) / span : 0.f;
    return i;
}

glm::vec3 SplinePath::positionAt(float distance) const {
    bake();
    if (samples_.size() < 2) return transform().position();
    float t = 0.f;
    const size_t i = sampleAt(distance, t);
    return samples_[i] + (samples_[i + 1] - samples_[i]) * t;
}

glm::vec3 SplinePath::directionAt(float distance) const {
    bake();
    if (samples_.size() < 2) return transform().forward();
    float t = 0.f;
    const size_t i = sampleAt(distance, t);
    // Blend the chords either side of the nearest sample, so the heading turns smoothly instead
    // of stepping at every sample.
    auto chord = [&](size_t k) {
        const size_t last = samples_.size() - 1;
        if (k >= last) k = closed ? 0 : last - 1;
        const glm::vec3 d = samples_[k + 1] - samples_[k];
        const float l = glm::length(d);
        return l > 0.f ? d / l : glm::vec3(0.f, 0.f, 1.f);
    };
    const glm::vec3 here = chord(i);
    const glm::vec3 next = chord(i + 1);
    const glm::vec3 d = here * (1.f - t) + next * t;
    const float l = glm::length(d);
    return l > 1e-6f ? d / l : here;
}

} // namespace cl
