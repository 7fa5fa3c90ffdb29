// Procedural meshes: sizes, outward faces and merged parts.
#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Mesh.h"

namespace arena::test {
namespace {

// Checks generated geometry directly from its vertices, indices and bounds, with no window or
// frame. A parameterised suite builds each shape through a factory, compares its bounds with the
// expected corners and walks the indices three at a time to check winding and normals. Plain tests
// then cover merging one mesh into another, transforming bounds and rejecting triangles without
// area.
struct ShapeCase {
  const char* name;
  std::function<std::shared_ptr<Mesh>()> make;
  glm::vec3 min, max;
};

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTest, FillsItsBoundsAndEveryFaceLooksOutwards) {
  const ShapeCase c = GetParam();
  const auto mesh = c.make();
  ASSERT_GT(mesh->TriangleCount(), 0u);
  const float tolerance = 0.02f;
  EXPECT_LT(glm::distance(mesh->LocalBounds().min, c.min), tolerance);
  EXPECT_LT(glm::distance(mesh->LocalBounds().max, c.max), tolerance);
  // All the closed shapes listed below are convex, so this point is inside them and an outward
  // normal has to point away from it.
  const glm::vec3 centre = mesh->LocalBounds().Center();
  const auto& v = mesh->Vertices();
  const auto& idx = mesh->Indices();
  for (size_t i = 0; i < idx.size(); i += 3) {
    const glm::vec3 faceCentre = (v[idx[i]].position + v[idx[i + 1]].position + v[idx[i + 2]].position) / 3.0f;
    // The normal follows from the corner order: (0,0,0), (0,0,1), (1,0,0) gives +Y, and swapping
    // two corners would give -Y.
    const glm::vec3 n = glm::normalize(
        glm::cross(v[idx[i + 1]].position - v[idx[i]].position, v[idx[i + 2]].position - v[idx[i]].position));
    EXPECT_GT(glm::dot(n, v[idx[i]].normal), 0.999f) << "flat normal, triangle " << i / 3;
    // In a flat mesh the face centres and the bounds' centre share one height, so the dot product
    // would be 0; the normal is compared with +Y instead.
    if (c.max.y - c.min.y > 1e-3f)  // a plane has no inside
      EXPECT_GT(glm::dot(n, faceCentre - centre), 0.0f) << "triangle " << i / 3 << " faces inwards";
    else
      EXPECT_GT(n.y, 0.999f);
  }
}

// Sizes are full extents, so a box of 2 by 4 by 6 reaches 1, 2 and 3 from its centre. The
// capsule's height of 3 includes its caps: it ends at 1.5, not at 2.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeTest,
    ::testing::Values(
        ShapeCase{"Box",
                  [] {
                    return Mesh::Box({2, 4, 6});
                  },
                  {-1, -2, -3},
                  {1, 2, 3}},
        ShapeCase{"Sphere", [] { return Mesh::Sphere(1.0f, 16, 8); }, {-1, -1, -1}, {1, 1, 1}},
        ShapeCase{"Capsule", [] { return Mesh::Capsule(0.5f, 3.0f, 16); }, {-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f}},
        ShapeCase{"Cylinder", [] { return Mesh::Cylinder(1.0f, 2.0f, 16); }, {-1, -1, -1}, {1, 1, 1}},
        ShapeCase{"Cone", [] { return Mesh::Cone(1.0f, 2.0f, 16); }, {-1, -1, -1}, {1, 1, 1}},
        ShapeCase{"Plane",
                  [] {
                    return Mesh::Plane({4, 2}, 3);
                  },
                  {-2, 0, -1},
                  {2, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshTest, AppendMovesThePartTintsItAndGrowsTheBounds) {
  Mesh body;
  body.Append(*Mesh::Box(), glm::mat4(1.0f), {1, 0, 0, 1});
  glm::mat4 m = glm::translate(glm::mat4(1.0f), {0, 2, 0});
  // The scale is multiplied on the right and so acts first. The unit box becomes x -1 to 1, then
  // moves up to y 1.5 to 2.5.
  m = glm::scale(m, {2, 1, 1});
  const uint64_t before = body.Version();
  body.Append(*Mesh::Box(), m, {0, 0, 1, 0.5f});
  EXPECT_NE(body.Version(), before);
  EXPECT_EQ(body.TriangleCount(), 24u);
  EXPECT_EQ(body.LocalBounds().min, glm::vec3(-1, -0.5f, -0.5f));
  EXPECT_EQ(body.LocalBounds().max, glm::vec3(1, 2.5f, 0.5f));
  EXPECT_EQ(body.Vertices().front().color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(body.Vertices().back().color, glm::vec4(0, 0, 1, 0.5f));
  // The scale is uneven, so normals carried through the matrix lose their unit length unless they
  // are normalised again.
  for (const auto& v : body.Vertices()) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-5f);
  for (uint32_t i : body.Indices()) EXPECT_LT(i, body.Vertices().size());
}

TEST(MeshTest, TransformedBoundsHoldTheRotatedBox) {
  const Mesh::Bounds unit{{-1, -1, -1}, {1, 1, 1}};
  const glm::mat4 turn = glm::rotate(glm::mat4(1.0f), glm::radians(45.0f), glm::vec3(0, 1, 0));
  const Mesh::Bounds b = unit.Transformed(glm::translate(glm::mat4(1.0f), {5, 0, 0}) * turn);
  // Turned by 45 degrees, a corner at x 1, z 1 reaches cos 45 + sin 45 = 1.414 along an axis; the
  // move adds 5 to x only.
  EXPECT_NEAR(b.max.x, 5 + std::sqrt(2.0f), 1e-5f);
  EXPECT_NEAR(b.min.z, -std::sqrt(2.0f), 1e-5f);
  EXPECT_NEAR(b.max.y, 1, 1e-5f);
}

TEST(MeshTest, DegenerateTrianglesAreSkipped) {
  Mesh m;
  // Three points on one line, then two equal corners: both have a zero cross product and so no
  // direction for a normal.
  m.AddTriangle({0, 0, 0}, {1, 0, 0}, {2, 0, 0});
  m.AddTriangle({0, 0, 0}, {0, 0, 0}, {0, 1, 0});
  EXPECT_EQ(m.TriangleCount(), 0u);
}

}  // namespace
}  // namespace arena::test
