/*
 * Builds triangle meshes in code. Round shapes are written as a profile from bottom to top, which
 * Lathe turns around the y axis; boxes and planes add their corners directly. The builders don't
 * track which way their triangles wind: each ends in FixWinding, which relies on the normals
 * pointing outwards.
 */
#include "engine/render/Mesh.h"

#include <atomic>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/vec2.hpp>

namespace bb {

namespace {

// One point of a profile revolved around the y axis: distance from the axis,
// height, and the profile's outward normal in the (radial, y) plane.
struct ProfilePoint {
    float radius;
    float y;
    glm::vec2 normal;
};

// Revolves a profile, bottom to top, into a closed surface of revolution.
std::shared_ptr<Mesh> Lathe(const std::vector<ProfilePoint>& profile, int segments) {
    auto mesh = std::make_shared<Mesh>();
    // Without texture coordinates the seam needs no duplicate column: indices wrap round.
    const uint32_t ring = uint32_t(segments);
    // Ring r takes the vertices from r * segments on, one per segment, and the index sums below
    // depend on this order.
    for (const ProfilePoint& p : profile) {
        for (int s = 0; s < segments; ++s) {
            const float a = glm::two_pi<float>() * float(s) / float(segments);
            const glm::vec3 dir(std::cos(a), 0.0f, std::sin(a));
            mesh->Add(dir * p.radius + glm::vec3(0, p.y, 0),
                      glm::normalize(dir * p.normal.x + glm::vec3(0, p.normal.y, 0)));
        }
    }
    for (uint32_t r = 0; r + 1 < profile.size(); ++r) {
        // Duplicated rims (a hard edge) make a band of zero area: skip it.
        if (profile[r].radius == profile[r + 1].radius && profile[r].y == profile[r + 1].y) continue;
        for (uint32_t s = 0; s < uint32_t(segments); ++s) {
            const uint32_t next = (s + 1) % ring;
            // With 8 segments, r = 1 and s = 7 give next = 0, so a = 15, b = 8, c = 16 and d = 23:
            // the last segment joins back to the first.
            const uint32_t a = r * ring + s, b = r * ring + next, c = (r + 1) * ring + next, d = (r + 1) * ring + s;
            // A band that closes at a pole needs one triangle per segment, not two.
            if (profile[r].radius <= 0.0f)
                mesh->Triangle(a, c, d);
            else if (profile[r + 1].radius <= 0.0f)
                mesh->Triangle(a, b, c);
            else
                mesh->Quad(a, b, c, d);
        }
    }
    mesh->FixWinding();
    return mesh;
}

// A hemisphere's profile from the equator toward a pole (up = +1 or -1).
void Cap(std::vector<ProfilePoint>& out, float radius, float centreY, int rings, float up) {
    for (int i = 0; i <= rings; ++i) {
        const float t = glm::half_pi<float>() * float(i) / float(rings);
        const glm::vec2 n(std::cos(t), std::sin(t) * up);
        // The pole's radius is an exact 0, not the cosine's rounding error, so all points of that
        // ring coincide.
        out.push_back({i == rings ? 0.0f : radius * n.x, centreY + radius * n.y, n});
    }
}

}  // namespace

uint32_t Mesh::NextId() {
    // Atomic, so meshes made on different threads still get different ids.
    static std::atomic<uint32_t> next{1};
    return next++;
}

uint32_t Mesh::Add(const glm::vec3& position, const glm::vec3& normal) {
    Vertex v;
    v.position = position;
    v.normal = normal;
    vertices.push_back(v);
    return uint32_t(vertices.size() - 1);
}

void Mesh::Triangle(uint32_t a, uint32_t b, uint32_t c) { indices.insert(indices.end(), {a, b, c}); }

void Mesh::Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
}

void Mesh::Append(const Mesh& other, const glm::vec3& offset) {
    // Taken before copying, so that other's indices can be shifted past the vertices already here:
    // with 24 present, index 3 becomes 27.
    const uint32_t base = uint32_t(vertices.size());
    for (Vertex v : other.vertices) {
        v.position += offset;
        vertices.push_back(v);
    }
    for (uint32_t i : other.indices) indices.push_back(base + i);
}

void Mesh::FixWinding() {
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vertex& a = vertices[indices[i]];
        const Vertex& b = vertices[indices[i + 1]];
        const Vertex& c = vertices[indices[i + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // The cross product must point to the same side as the summed normals; swapping two
        // corners reverses it. A triangle without area gives 0 and is left alone.
        if (glm::dot(face, a.normal + b.normal + c.normal) < 0.0f) std::swap(indices[i + 1], indices[i + 2]);
    }
}

std::shared_ptr<Mesh> Mesh::Box(const glm::vec3& size) {
    auto mesh = std::make_shared<Mesh>();
    const glm::vec3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            glm::vec3 n(0.0f);
            n[axis] = sign;
            // The other two axes follow in cyclic order: axis 1 gives u = 2 and v = 0. Each face
            // has four vertices of its own, 24 in all, so that edges stay hard.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            uint32_t corner[4];
            const float us[4] = {-1, 1, 1, -1}, vs[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                glm::vec3 p(0.0f);
                p[axis] = sign * h[axis];
                p[u] = us[k] * h[u];
                p[v] = vs[k] * h[v];
                corner[k] = mesh->Add(p, n);
            }
            mesh->Quad(corner[0], corner[1], corner[2], corner[3]);
        }
    }
    mesh->FixWinding();
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= rings; ++i) {
        const float t = -glm::half_pi<float>() + glm::pi<float>() * float(i) / float(rings);
        const glm::vec2 n(std::cos(t), std::sin(t));
        // Exact zeros at the poles, so that their bands are built as fans.
        const float r = (i == 0 || i == rings) ? 0.0f : radius * n.x;
        profile.push_back({r, radius * n.y, n});
    }
    return Lathe(profile, segments);
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int capRings) {
    // The distance from the centre to each cap's equator: radius 0.5 and height 2 give 0.5, with
    // the poles at -1 and 1. A height below twice the radius gives 0, which makes a sphere.
    const float half = std::max(0.0f, height * 0.5f - radius);
    const int rings = std::max(1, capRings);
    std::vector<ProfilePoint> lower, profile;
    Cap(lower, radius, -half, rings, -1.0f);
    // Cap runs from equator to pole, but Lathe wants bottom to top, so the lower cap is reversed.
    // The two equator rings then meet, and the band between them is the straight side.
    profile.assign(lower.rbegin(), lower.rend());
    Cap(profile, radius, half, rings, 1.0f);
    return Lathe(profile, segments);
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments, bool caps) {
    const float h = height * 0.5f;
    if (!caps) return Lathe({{radius, -h, {1, 0}}, {radius, h, {1, 0}}}, segments);
    // Duplicated rims keep the side smooth and the caps flat.
    const std::vector<ProfilePoint> profile = {
        {0.0f, -h, {0, -1}}, {radius, -h, {0, -1}}, {radius, -h, {1, 0}},
        {radius, h, {1, 0}}, {radius, h, {0, 1}},   {0.0f, h, {0, 1}},
    };
    return Lathe(profile, segments);
}

std::shared_ptr<Mesh> Mesh::Plane(float width, float depth) {
    auto mesh = std::make_shared<Mesh>();
    const float w = width * 0.5f, d = depth * 0.5f;
    const glm::vec3 up(0, 1, 0);
    const uint32_t a = mesh->Add({-w, 0, -d}, up), b = mesh->Add({w, 0, -d}, up);
    const uint32_t c = mesh->Add({w, 0, d}, up), e = mesh->Add({-w, 0, d}, up);
    mesh->Quad(a, b, c, e);
    mesh->FixWinding();
    return mesh;
}

}  // namespace bb
