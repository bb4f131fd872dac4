// Meshes made apart with equal contents draw as one shape, and stop sharing
// it the moment their contents part.
#include <gtest/gtest.h>

#include "engine/view/MeshFactory.h"
#include "render/MeshShapes.h"

using namespace Engine;

namespace {

TEST(MeshShapesTest, EqualContentsShareTheFirstMeshUntilTheyDiffer) {
    Render::MeshShapes shapes;
    MeshPtr first = MeshFactory::Capsule(0.3f, 1.8f, 8, 4);
    MeshPtr twin = MeshFactory::Capsule(0.3f, 1.8f, 8, 4);
    MeshPtr other = MeshFactory::Capsule(0.2f, 1.8f, 8, 4);
    EXPECT_EQ(shapes.Shape(first), first);
    EXPECT_EQ(shapes.Shape(twin), first);
    EXPECT_EQ(shapes.Shape(other), other);
    // The twin is bent: it is its own shape from now on.
    std::vector<Vector3> bent = twin->vertices();
    bent[0].y += 0.5f;
    twin->SetVertices(bent);
    EXPECT_EQ(shapes.Shape(twin), twin);
    // The first one changes too: the twin's old contents have no holder but it.
    first->SetVertices(bent);
    EXPECT_EQ(shapes.Shape(first), twin);
}

TEST(MeshShapesTest, WhenTheFirstHolderGoesTheNextOneTakesOver) {
    Render::MeshShapes shapes;
    MeshPtr first = MeshFactory::Box();
    MeshPtr second = MeshFactory::Box();
    MeshPtr third = MeshFactory::Box();
    std::weak_ptr<Mesh> watched = first;
    EXPECT_EQ(shapes.Shape(first), first);
    EXPECT_EQ(shapes.Shape(second), first);
    first.reset();
    shapes.Sweep();
    EXPECT_TRUE(watched.expired()) << "the shapes keep no mesh alive";
    EXPECT_EQ(shapes.Shape(second), second);
    EXPECT_EQ(shapes.Shape(third), second);
}

} // namespace
