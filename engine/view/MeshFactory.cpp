/*
 * Builds primitive meshes by gathering vertices and triangles in a Builder and turning them into a
 * Mesh at the end. Round shapes are stacks of vertex rings around the Y axis, stitched by
 * JoinRings and closed with flat caps where needed; spheres and capsules share one row generator.
 * The shape code need not care about winding, because Build passes the mesh through
 * OrientTriangles, which trusts the vertex normals. Those normals must therefore point outwards
 * before Build is called. Plane is a flat HeightGrid shifted to the centre.
 */
#include "engine/view/MeshFactory.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Collects one mesh. Add appends to positions, normals and texture coordinates together, so one
// index serves all three, and returns that index for use in Tri and Quad.
struct Builder {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> t;

    std::uint32_t Add(Vector3 p, Vector3 normal, Vector2 texcoord) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(texcoord);
        return static_cast<std::uint32_t>(v.size() - 1);
    }
    void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) { t.insert(t.end(), {a, b, c}); }
    // Corners go around the outline in order; the quad is split along the diagonal from a to c.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
    MeshPtr Build(const char* name) {
        auto mesh = std::make_shared<Mesh>();
        mesh->name = name;
        // Read before the move below, after which v no longer holds the vertices. Build hands all
        // its arrays over, so a Builder serves for one mesh.
        const std::size_t count = v.size();
        mesh->SetVertices(std::move(v));
        mesh->SetNormals(std::move(n));
        mesh->SetUV(std::move(uv));
        mesh->SetColors(std::vector<Color>(count, Color::White()));
        mesh->SetTriangles(std::move(t));
        MeshFactory::OrientTriangles(*mesh);
        return mesh;
    }
};

// A ring of `segments` + 1 vertices (the seam is doubled for the texture).
void Ring(Builder& b, float radius, float y, Vector3 normalTilt, float vCoord, int segments) {
    for (int i = 0; i <= segments; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const Vector3 dir{std::cos(a), 0.0f, std::sin(a)};
        // The tilt's x is the outward share of the normal and its y the upward share: {1, 0, 0}
        // gives a straight wall. The direction comes from the angle and not from the position, so
        // it holds even at radius 0.
        const Vector3 normal = (dir * normalTilt.x + Vector3::Up() * normalTilt.y).Normalized();
        b.Add(dir * radius + Vector3(0, y, 0), normal, {static_cast<float>(i) / static_cast<float>(segments), vCoord});
    }
}

void Cap(Builder& b, float radius, float y, bool up, int segments) {
    const Vector3 normal = up ? Vector3::Up() : Vector3::Down();
    // The cap has its own centre and rim vertices rather than reusing the wall's, so its normals
    // stay flat and the edge looks sharp.
    const std::uint32_t centre = b.Add({0, y, 0}, normal, {0.5f, 0.5f});
    const std::uint32_t first = static_cast<std::uint32_t>(b.v.size());
    for (int i = 0; i <= segments; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        b.Add({std::cos(a) * radius, y, std::sin(a) * radius}, normal,
              {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int i = 0; i < segments; ++i)
        b.Tri(centre, first + static_cast<std::uint32_t>(i), first + static_cast<std::uint32_t>(i + 1));
}

// Both rings must hold segments + 1 vertices starting at the same angle, since the last quad reads
// index segments. With 3 segments, lower 0 and upper 4, the first quad is 0, 1, 5, 4.
void JoinRings(Builder& b, std::uint32_t lower, std::uint32_t upper, int segments) {
    for (int i = 0; i < segments; ++i) {
        const auto k = static_cast<std::uint32_t>(i);
        b.Quad(lower + k, lower + k + 1, upper + k + 1, upper + k);
    }
}

// Latitude rows from the top pole down. Rows above the equator are lifted
// by `halfStretch` and rows below lowered; the equator row is doubled so the
// straight middle of a capsule gets its own band.
void SphereRings(Builder& b, float radius, float halfStretch, int segments, int rings, float totalHeight) {
    const auto first = static_cast<std::uint32_t>(b.v.size());
    auto addRow = [&](float theta, float shift) {
        const float ringRadius = std::sin(theta) * radius;
        for (int i = 0; i <= segments; ++i) {
            const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
            // Theta is 0 at the top pole and pi at the bottom. The shift moves only the position,
            // so a capsule's domes are shaded like the halves of a sphere.
            const Vector3 normal{std::sin(theta) * std::cos(a), std::cos(theta), std::sin(theta) * std::sin(a)};
            const Vector3 p{std::cos(a) * ringRadius, std::cos(theta) * radius + shift, std::sin(a) * ringRadius};
            // The texture's v follows the height. For a capsule of radius 0.5 and height 2 the top
            // pole lies at y = 1 and gets v = 1; the two equator rows at y = 0.5 and -0.5 get 0.75
            // and 0.25.
            b.Add(p, normal, {static_cast<float>(i) / static_cast<float>(segments), 0.5f + p.y / totalHeight});
        }
    };
    int rows = 0;
    for (int r = 0; r <= rings; ++r) {
        const float theta = kPi * static_cast<float>(r) / static_cast<float>(rings);
        // Both rows here have the same radius and outward normals, so the band between them is a
        // straight wall. With 8 rings, row 4 is doubled and 10 rows result. A sphere has no
        // stretch and keeps a single row.
        if (r * 2 == rings && halfStretch > 0.0f) {
            addRow(theta, halfStretch);
            addRow(theta, -halfStretch);
            rows += 2;
        } else {
            addRow(theta, r * 2 < rings ? halfStretch : -halfStretch);
            ++rows;
        }
    }
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    // Rows were added from the top down, so row r + 1 is the lower one of each pair.
    for (int r = 0; r + 1 < rows; ++r)
        JoinRings(b, first + static_cast<std::uint32_t>(r + 1) * stride, first + static_cast<std::uint32_t>(r) * stride,
                  segments);
}

} // namespace

void MeshFactory::OrientTriangles(Mesh& mesh) {
    const auto& v = mesh.vertices();
    const auto& n = mesh.normals();
    std::vector<std::uint32_t> t = mesh.triangles();
    // Without one normal per vertex there is nothing to compare the winding with, so the mesh is
    // left as it is.
    if (n.size() != v.size()) return;
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        if (t[i] >= v.size() || t[i + 1] >= v.size() || t[i + 2] >= v.size()) continue;
        const Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        const Vector3 normal = n[t[i]] + n[t[i + 1]] + n[t[i + 2]];
        // A face whose cross product points against the sum of its corner normals is reversed by
        // swapping two corners. A triangle without area gives zero and stays unchanged.
        if (Vector3::Dot(face, normal) < 0.0f) std::swap(t[i + 1], t[i + 2]);
    }
    mesh.SetTriangles(std::move(t));
}

MeshPtr MeshFactory::Box(Vector3 size) {
    Builder b;
    const Vector3 half = size * 0.5f;
    const Vector3 normals[6] = {Vector3::Right(), Vector3::Left(),    Vector3::Up(),
                                Vector3::Down(),  Vector3::Forward(), Vector3::Back()};
    for (const Vector3& n : normals) {
        // The texture's vertical axis must not be parallel to the normal, or the cross product
        // below would vanish; top and bottom faces therefore use forward instead of up.
        const Vector3 vAxis = std::fabs(n.y) > 0.5f ? Vector3::Forward() : Vector3::Up();
        const Vector3 uAxis = Vector3::Cross(vAxis, n); // so that Cross(u, v) = n
        const Vector3 c = Vector3::Scale(n, half);
        const Vector3 u = Vector3::Scale(uAxis, half), w = Vector3::Scale(vAxis, half);
        // Each face gets four vertices of its own, 24 in all, so normals do not blend across the
        // edges. For size (2, 4, 6) the right face is centred at (1, 0, 0) and reaches 2 up and
        // down and 3 to either side.
        const std::uint32_t a = b.Add(c - u - w, n, {0, 0});
        b.Add(c + u - w, n, {1, 0});
        b.Add(c + u + w, n, {1, 1});
        b.Add(c - u + w, n, {0, 1});
        b.Quad(a, a + 1, a + 2, a + 3);
    }
    return b.Build("Box");
}

MeshPtr MeshFactory::Sphere(float radius, int segments, int rings) {
    Builder b;
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    // With no stretch and the diameter as total height, v runs from 1 at the top pole to 0 at the
    // bottom.
    SphereRings(b, radius, 0.0f, segments, rings, 2.0f * radius);
    return b.Build("Sphere");
}

MeshPtr MeshFactory::Capsule(float radius, float height, int segments, int rings) {
    Builder b;
    segments = std::max(3, segments);
    rings = std::max(2, rings + rings % 2); // even, so the equator is a ring
    height = std::max(height, 2.0f * radius);
    // The stretch is half the length of the straight part: radius 0.5 and height 2 give 0.5. The
    // minimum height above keeps it from going negative, and at that minimum the shape is a plain
    // sphere.
    SphereRings(b, radius, height * 0.5f - radius, segments, rings, height);
    return b.Build("Capsule");
}

MeshPtr MeshFactory::Cylinder(float radius, float height, int segments) {
    Builder b;
    segments = std::max(3, segments);
    const float h = height * 0.5f;
    const std::uint32_t lower = static_cast<std::uint32_t>(b.v.size());
    Ring(b, radius, -h, {1, 0, 0}, 0.0f, segments);
    const std::uint32_t upper = static_cast<std::uint32_t>(b.v.size());
    Ring(b, radius, h, {1, 0, 0}, 1.0f, segments);
    JoinRings(b, lower, upper, segments);
    Cap(b, radius, h, true, segments);
    Cap(b, radius, -h, false, segments);
    return b.Build("Cylinder");
}

MeshPtr MeshFactory::Cone(float radius, float height, int segments) {
    Builder b;
    segments = std::max(3, segments);
    // The side normal leans up by the slope: (height, radius) normalised in the radial plane.
    const Vector3 tilt = Vector3(height, radius, 0).Normalized();
    const std::uint32_t base = static_cast<std::uint32_t>(b.v.size());
    // For radius 3 and height 4 the tilt is (0.8, 0.6), at right angles to the side, which runs 3
    // inwards for 4 up.
    Ring(b, radius, 0.0f, tilt, 0.0f, segments);
    const std::uint32_t tip = static_cast<std::uint32_t>(b.v.size());
    Ring(b, 0.0f, height, tilt, 1.0f, segments); // one tip vertex per segment keeps the shading smooth
    for (int i = 0; i < segments; ++i) {
        const auto k = static_cast<std::uint32_t>(i);
        // One triangle per segment is enough: the second half of a quad would have two corners at
        // the tip and no area.
        b.Tri(base + k, base + k + 1, tip + k);
    }
    Cap(b, radius, 0.0f, false, segments);
    return b.Build("Cone");
}

MeshPtr MeshFactory::Plane(float width, float depth, int subdivisions) {
    subdivisions = std::max(1, subdivisions);
    // A grid has one more sample than cells along each side, so 1 subdivision means 2 x 2 samples
    // and a single quad.
    auto mesh = HeightGrid(width, depth, subdivisions + 1, [](float, float) { return 0.0f; });
    std::vector<Vector3> moved = mesh->vertices();
    for (Vector3& v : moved) v -= Vector3(width * 0.5f, 0.0f, depth * 0.5f);
    // Goes through the setter so that the bounds follow the shift; normals are unaffected by a
    // move.
    mesh->SetVertices(std::move(moved));
    mesh->name = "Plane";
    return mesh;
}

MeshPtr MeshFactory::HeightGrid(float width, float depth, int resolution,
                                const std::function<float(float, float)>& height) {
    Builder b;
    resolution = std::max(2, resolution);
    // The last sample lands on the far edge: 5 samples give a step of 0.25. The minimum of 2 above
    // keeps the divisor from being zero.
    const float step = 1.0f / static_cast<float>(resolution - 1);
    for (int z = 0; z < resolution; ++z)
        for (int x = 0; x < resolution; ++x) {
            const float u = static_cast<float>(x) * step, v = static_cast<float>(z) * step;
            // Up is a provisional normal that lets Build turn the faces upwards, whatever the
            // heights are.
            b.Add({u * width, height(u, v), v * depth}, Vector3::Up(), {u, v});
        }
    const auto row = static_cast<std::uint32_t>(resolution);
    for (std::uint32_t z = 0; z + 1 < row; ++z)
        for (std::uint32_t x = 0; x + 1 < row; ++x) {
            const std::uint32_t i = z * row + x;
            // Row z + 1 begins row indices further on. At resolution 3 the first cell is 0, 3, 4,
            // 1.
            b.Quad(i, i + row, i + row + 1, i + 1);
        }
    MeshPtr mesh = b.Build("HeightGrid");
    // Replaces the provisional normals with ones taken from the slopes. This must come after
    // Build, because the result follows the winding, and faces turned downwards would give normals
    // pointing down.
    mesh->RecalculateNormals();
    OrientTriangles(*mesh);
    return mesh;
}

} // namespace Engine
