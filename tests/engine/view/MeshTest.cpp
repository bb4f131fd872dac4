// Generated primitives must be drawable as they come: consistent arrays,
// outward normals, windings that agree with them, and the advertised size.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/LogCapture.h"
#include "engine/view/MeshFactory.h"

using namespace Engine;

namespace {

// One row of the table below. The mesh is built through a function so that this happens inside the
// loop, where the trace already names the primitive.
struct Primitive {
    const char* name;
    std::function<MeshPtr()> make;
    Vector3 centre;  // a point inside, for the outward check
    Vector3 extents; // expected bounds half-sizes
};

TEST(MeshFactoryTest, PrimitivesAreClosedOverOutwardNormalsWithTheirSize) {
    // The extents are half the sizes passed in, and the capsule's height of 3 includes its caps,
    // hence 1.5. A plane has no inside, so its centre is put 1 below it, which makes an upward
    // normal count as outward.
    const Primitive primitives[] = {
        {"box",
         [] {
             return MeshFactory::Box({2, 4, 6});
         },
         {0, 0, 0},
         {1, 2, 3}},
        {"sphere", [] { return MeshFactory::Sphere(1.5f, 16, 12); }, {0, 0, 0}, {1.5f, 1.5f, 1.5f}},
        {"capsule", [] { return MeshFactory::Capsule(0.5f, 3.0f, 16, 7); }, {0, 0, 0}, {0.5f, 1.5f, 0.5f}},
        {"cylinder", [] { return MeshFactory::Cylinder(1.0f, 2.0f, 4); }, {0, 0, 0}, {1.0f, 1.0f, 1.0f}},
        {"cone", [] { return MeshFactory::Cone(1.0f, 2.0f, 20); }, {0, 0.5f, 0}, {1.0f, 1.0f, 1.0f}},
        {"plane", [] { return MeshFactory::Plane(4, 2, 3); }, {0, -1, 0}, {2.0f, 0.0f, 1.0f}},
    };
    for (const Primitive& p : primitives) {
        SCOPED_TRACE(p.name);
        MeshPtr mesh = p.make();
        // Stops the test on a broken mesh, because the loops below index vertices and normals
        // straight from the triangle list without checking.
        ASSERT_TRUE(mesh->Validate());
        ASSERT_FALSE(mesh->triangles().empty());
        EXPECT_EQ(mesh->normals().size(), mesh->vertices().size());
        EXPECT_EQ(mesh->uv().size(), mesh->vertices().size());
        // The tolerance leaves room for round shapes, which are built from flat segments.
        EXPECT_NEAR(mesh->bounds().extents.x, p.extents.x, 0.02f);
        EXPECT_NEAR(mesh->bounds().extents.y, p.extents.y, 0.02f);
        EXPECT_NEAR(mesh->bounds().extents.z, p.extents.z, 0.02f);
        const auto& v = mesh->vertices();
        const auto& n = mesh->normals();
        for (std::size_t i = 0; i < v.size(); ++i) {
            EXPECT_NEAR(n[i].Magnitude(), 1.0f, 1e-4f);
            EXPECT_GE(Vector3::Dot(n[i], v[i] - p.centre), -1e-4f) << "normal " << i << " points inwards";
        }
        const auto& t = mesh->triangles();
        for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
            // The cross product of two edges points to the side from which the winding is front
            // facing. It must agree with the sum of the three corner normals; a triangle without
            // area gives zero and passes.
            const Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
            EXPECT_GE(Vector3::Dot(face, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]), -1e-6f) << "triangle " << i / 3;
        }
    }
}

TEST(MeshTest, ValidateRefusesMeshesThatWouldReadPastTheirArrays) {
    LogCapture log;
    MeshPtr good = MeshFactory::Box();
    struct Case {
        const char* what;
        std::function<void(Mesh&)> breakIt;
    };
    // Each entry breaks one rule alone: {0, 1, 9999} has a proper count of three, so only the
    // range check can refuse it.
    const Case cases[] = {
        {"normal count", [](Mesh& m) { m.SetNormals({Vector3::Up()}); }},
        {"uv count", [](Mesh& m) { m.SetUV({Vector2()}); }},
        {"colour count", [](Mesh& m) { m.SetColors({Color::Red()}); }},
        {"multiple of 3",
         [](Mesh& m) {
             m.SetTriangles({0, 1});
         }},
        {"past the last vertex",
         [](Mesh& m) {
             m.SetTriangles({0, 1, 9999});
         }},
    };
    for (const Case& c : cases) {
        // Works on a copy, so the damage of one case does not carry over into the next.
        Mesh broken = *good;
        c.breakIt(broken);
        EXPECT_FALSE(broken.Validate()) << c.what;
        // The log is kept across the cases, so a count of 1 also means that no earlier case has
        // logged this text.
        EXPECT_EQ(log.Count(LogLevel::Error, c.what), 1) << c.what;
    }
    Mesh empty;
    EXPECT_TRUE(empty.Validate()) << "an empty mesh draws nothing but is not broken";
}

TEST(MeshTest, AppendShiftsIndicesAndDropsAttributesOnlyOneSideHas) {
    MeshPtr a = MeshFactory::Box();
    MeshPtr b = MeshFactory::Box();
    const std::size_t count = a->vertices().size();
    const unsigned before = a->version();
    a->Append(*b, {10, 0, 0});
    EXPECT_GT(a->version(), before) << "the renderer must see the change";
    ASSERT_TRUE(a->Validate());
    EXPECT_EQ(a->vertices().size(), 2 * count);
    // The triangles of b are added behind those of a, with each index raised by the old vertex
    // count; without that shift they would draw a's corners again.
    EXPECT_EQ(a->triangles().back(), b->triangles().back() + count);
    // The offset reaches the bounds as well: the default box ends at 0.5, and moved by 10 it ends
    // at 10.5.
    EXPECT_NEAR(a->bounds().max().x, 10.5f, 1e-5f);

    // This mesh has positions and triangles only, which makes it the side that lacks attributes.
    Mesh bare;
    bare.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    bare.SetTriangles({0, 2, 1});
    a->Append(bare);
    EXPECT_TRUE(a->uv().empty()) << "uvs for only part of the vertices would be misread";
    EXPECT_EQ(a->normals().size(), a->vertices().size()) << "normals are recomputed for all";
    EXPECT_TRUE(a->Validate());
}

// With a single triangle every vertex takes the normal of that face, so the order 0, 2, 1 would
// turn all three to -Y.
TEST(MeshTest, RecalculatedNormalsFollowTheWinding) {
    Mesh m;
    m.SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}});
    m.SetTriangles({0, 1, 2}); // Cross((0,0,1), (1,0,0)) = +Y
    m.RecalculateNormals();
    for (const Vector3& n : m.normals()) EXPECT_NEAR(n.y, 1.0f, 1e-6f);
}

} // namespace
