// The flat 3D shapes, the prism and the line frames: vertex counts and bounding boxes for given
// parameters, faces towards their outside, the lines of a polyline and a camera, and no mesh for
// degenerate input.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>
#include <string>
#include <vector>

#include "containers/Array2.h"
#include "graphics/common/ObjectPtr.h"
#include "platform/framework/resource/CMeshPool.h"
#include "tests/support/LeakCheck.h"

using namespace Tavrel;

namespace {

// Counter-clockwise seen from +z, in the plane z = 0. The box (0, 0, 0) to (2, 1, 0) and the
// facing (0, 0, 1) expected below both follow from these points and their order.
const C3DVector3 kQuad[4] = {C3DVector3(0, 0, 0), C3DVector3(2, 0, 0), C3DVector3(2, 1, 0), C3DVector3(0, 1, 0)};
// Lies in the plane x = 0. Its edges from the first point are (0, 3, 0) and (0, 0, 3), whose cross
// product is (9, 0, 0), so it faces +x.
const C3DVector3 kTriangle[3] = {C3DVector3(0, 0, 1), C3DVector3(0, 3, 1), C3DVector3(0, 0, 4)};

// Flat coordinate list, read by the line builder as x, y, z triples. The length is not checked
// here, which lets the degenerate cases pass five or seven values.
Array2<float> floats(std::initializer_list<float> values)
{
    Array2<float> out;
    for (float v : values) {
        out.addItem(v);
    }
    return out;
}

// Four points of a polyline in 3D.
Array2<float> polyline()
{
    // The same four points are written out again in the line test, and their extremes are the box
    // of both line cases, so all three places change together.
    return floats({0, 0, 0, 2, 0, 0, 2, 1, -1, 0, 3, 1});
}

// Each value stands for one fixed set of parameters in build. A value and its variant, such as
// PRISM and PRISM_FACES, share a branch there and differ in a single flag.
enum EShape { QUAD, TRIANGLE, FRAME_RECT, FRAME_QUAD, FRAME_TRIANGLE, PRISM, PRISM_FACES, FRAME_PRISM, ELLIPSE, ELLIPSE_BACK, HALF_ELLIPSE, FRAME_QUARTER, FRAME_SPHERE, AABB_BOX, LINE_OPEN, LINE_CLOSED, LINE_TWO_CLOSED, CAMERA, CAMERA_UP };

// Makes the mesh for one shape through the pool. Callers put the result in an ObjectPtr and end by
// deleting the pool instance, because this function is what fetches it.
CCacheMesh* build(EShape shape)
{
    CMeshPool* pool = CMeshPool::getInstance();
    switch (shape) {
    case QUAD:
        return pool->get3DSolidQuad(kQuad);
    case TRIANGLE:
        return pool->get3DSolidTriangle(kTriangle);
    case FRAME_RECT:
        return pool->get3DFrameRectangle(4.0f, 2.0f);
    case FRAME_QUAD:
        return pool->get3DFrameQuad(kQuad);
    case FRAME_TRIANGLE:
        return pool->get3DFrameTriangle(kTriangle);
    case PRISM:
    case PRISM_FACES:
        // Four sides with 2, 4 and 6 fill the box from (-1, -2, -3) to (1, 2, 3). Being centred on
        // the origin is what the outward test relies on.
        return pool->get3DSolidPrism(4, 2, 4, 6, shape == PRISM_FACES);
    case FRAME_PRISM:
        return pool->get3DFramePrism(4, 2, 4, 6);
    case ELLIPSE:
    case ELLIPSE_BACK:
        // A full turn in four steps of 90 degrees puts the rim points on the axes, so the box
        // reaches exactly 2 in x and 1 in y.
        return pool->get3DSolidEllipse(4, 2.0f, 1.0f, 0.0f, 360.0f, shape == ELLIPSE_BACK);
    // Eight steps of 22.5 degrees place the fourth rim point at -90 degrees, so the box gets down
    // to y = -1.
    case HALF_ELLIPSE:
        // Clockwise from +x to -x: the lower half.
        return pool->get3DSolidEllipse(8, 2.0f, 1.0f, 0.0f, -180.0f, false);
    case AABB_BOX:
        // Both corners have y = 2, so the box has no height. Equal bounds are accepted, while
        // reversed ones are refused in the degenerate test.
        return pool->get3DFrameAABBBox(C3DVector3(-1, 2, 3), C3DVector3(1, 2, 5));
    case FRAME_SPHERE:
        return pool->get3DFrameSphere(3, 2.0f);
    case LINE_OPEN:
    case LINE_CLOSED:
        return pool->get3DFrameLine(polyline(), shape == LINE_CLOSED);
    case LINE_TWO_CLOSED:
        return pool->get3DFrameLine(floats({1, 2, 3, -1, -2, -3}), true);
    case CAMERA:
    case CAMERA_UP:
        // Half height 3 * tan(45 degrees), half width twice that.
        return pool->get3DFrameCamera(90.0f, 2.0f, 3.0f, shape == CAMERA_UP);
    case FRAME_QUARTER:
        // The angles are start and end, not start and sweep: 90 to 180 stays in the quadrant with
        // x from -2 to 0 and y from 0 to 1. Six segments of an open arc need seven points.
        return pool->get3DFrameEllipse(6, 2.0f, 1.0f, 90.0f, 180.0f);
    }
    // Reached by a value that has no case above; the null checks in the tests then report it.
    return NULL;
}

// Sums over all parts, so the expected total does not depend on how a mesh is split.
unsigned int indexCount(const CCacheMesh* mesh)
{
    unsigned int count = 0;
    for (unsigned int i = 0; i < mesh->getIndexDataCount(); ++i) {
        count += mesh->getIndexData(i)->getCount();
    }
    return count;
}

TEST(FlatShapes, VertexCountsAndBoundingBoxes)
{
    TavrelTest::MemoryScope scope;
    struct tagCase {
        const char* name;
        EShape shape;
        // Indices count two per line and three per triangle. The half ellipse has 8 triangles, so
        // 24 indices, on 1 + 9 = 10 vertices.
        unsigned int vertices, indices;
        C3DVector3 lo, hi;
    };
    // The up mark of the last case brings three vertices and three lines of its own: 5 + 3 = 8
    // vertices and 16 + 6 = 22 indices.
    const tagCase cases[] = {
        {"solid quad", QUAD, 4, 6, C3DVector3(0, 0, 0), C3DVector3(2, 1, 0)},
        {"solid triangle", TRIANGLE, 3, 3, C3DVector3(0, 0, 1), C3DVector3(0, 3, 4)},
        {"frame rectangle", FRAME_RECT, 4, 8, C3DVector3(-2, -1, 0), C3DVector3(2, 1, 0)},
        {"frame quad", FRAME_QUAD, 4, 8, C3DVector3(0, 0, 0), C3DVector3(2, 1, 0)},
        {"frame triangle", FRAME_TRIANGLE, 3, 6, C3DVector3(0, 0, 1), C3DVector3(0, 3, 4)},
        // Four sides of 4 vertices and two ends of 4; two triangles a side and two an end.
        {"solid prism", PRISM, 24, 36, C3DVector3(-1, -2, -3), C3DVector3(1, 2, 3)},
        {"frame prism", FRAME_PRISM, 8, 24, C3DVector3(-1, -2, -3), C3DVector3(1, 2, 3)},
        // The centre and segments + 1 rim points (the last closing the turn).
        {"solid ellipse", ELLIPSE, 6, 12, C3DVector3(-2, -1, 0), C3DVector3(2, 1, 0)},
        {"half ellipse", HALF_ELLIPSE, 10, 24, C3DVector3(-2, -1, 0), C3DVector3(2, 0, 0)},
        // 4 rings of 6 points; 2 parallels and 3 x 6 meridian steps of 6 lines each.
        {"frame sphere", FRAME_SPHERE, 24, 2 * (2 * 6 + 3 * 6), C3DVector3(-2, -2, -2), C3DVector3(2, 2, 2)},
        // A flat box is still its twelve edges.
        {"aabb box", AABB_BOX, 8, 24, C3DVector3(-1, 2, 3), C3DVector3(1, 2, 5)},
        {"frame quarter", FRAME_QUARTER, 7, 12, C3DVector3(-2, 0, 0), C3DVector3(0, 1, 0)},
        // Three lines between four points; closed adds the fourth.
        {"open line", LINE_OPEN, 4, 6, C3DVector3(0, 0, -1), C3DVector3(2, 3, 1)},
        {"closed line", LINE_CLOSED, 4, 8, C3DVector3(0, 0, -1), C3DVector3(2, 3, 1)},
        // Closing two points would draw their line twice.
        {"closed two points", LINE_TWO_CLOSED, 2, 2, C3DVector3(-1, -2, -3), C3DVector3(1, 2, 3)},
        // The apex and four corners; four lines from the apex, four edges.
        {"camera", CAMERA, 5, 16, C3DVector3(-6, -3, -3), C3DVector3(6, 3, 0)},
        // The up mark adds a triangle 1.5 high above the top edge.
        {"camera with up", CAMERA_UP, 8, 22, C3DVector3(-6, -3, -3), C3DVector3(6, 4.5f, 0)},
    };
    for (const tagCase& c : cases) {
        ObjectPtr<CCacheMesh> mesh(build(c.shape));
        // Fatal, unlike the checks after it, because they dereference the mesh.
        ASSERT_NE(mesh.getRaw(), nullptr) << c.name;
        EXPECT_EQ(mesh->getVertexCount(), c.vertices) << c.name;
        EXPECT_EQ(indexCount(mesh.getRaw()), c.indices) << c.name;
        const C3DVector3& lo = mesh->getMinimum();
        const C3DVector3& hi = mesh->getMaximum();
        EXPECT_NEAR(lo.x, c.lo.x, 1e-5f) << c.name;
        EXPECT_NEAR(lo.y, c.lo.y, 1e-5f) << c.name;
        EXPECT_NEAR(lo.z, c.lo.z, 1e-5f) << c.name;
        EXPECT_NEAR(hi.x, c.hi.x, 1e-5f) << c.name;
        EXPECT_NEAR(hi.y, c.hi.y, 1e-5f) << c.name;
        EXPECT_NEAR(hi.z, c.hi.z, 1e-5f) << c.name;
    }
    // The ObjectPtr of each round has already let go of its mesh. The pool goes while scope is
    // still alive, since scope was declared first and is destroyed last.
    CMeshPool::deleteInstance();
}

// Compares the winding of each triangle with the expected side through a cross product, and then
// the stored normal of its first corner with the same direction.
TEST(FlatShapes, TrianglesFaceTheirCounterClockwiseSide)
{
    TavrelTest::MemoryScope scope;
    // The quad runs counter-clockwise seen from +z, the triangle seen from +x.
    const struct {
        EShape shape;
        C3DVector3 facing;
    } cases[] = {{QUAD, C3DVector3(0, 0, 1)}, {TRIANGLE, C3DVector3(1, 0, 0)}, {ELLIPSE, C3DVector3(0, 0, 1)},
                 {ELLIPSE_BACK, C3DVector3(0, 0, -1)}, {HALF_ELLIPSE, C3DVector3(0, 0, 1)}};
    for (const auto& c : cases) {
        ObjectPtr<CCacheMesh> mesh(build(c.shape));
        ASSERT_NE(mesh.getRaw(), nullptr);
        const float* v = mesh->getVertexData();
        // Reads only part 0 and only 16-bit indices, without asking is16Bit. A shape added to this
        // table must fit both.
        const CCacheMesh::tagIndexData* part = mesh->getIndexData(0);
        for (unsigned int t = 0; t < part->getCount(); t += 3) {
            // A solid's vertex takes 8 floats: the position in 0 to 2 and the normal in 3 to 5.
            // The last two are not looked at here.
            const float* a = v + part->indices16[t] * 8;
            const float* b = v + part->indices16[t + 1] * 8;
            const float* d = v + part->indices16[t + 2] * 8;
            // Points to the side from which a, b, d run counter-clockwise. For (0, 0, 0), (2, 0,
            // 0), (2, 1, 0) it is (0, 0, 2).
            C3DVector3 n = (C3DVector3(b[0], b[1], b[2]) - C3DVector3(a[0], a[1], a[2]))
                               .cross(C3DVector3(d[0], d[1], d[2]) - C3DVector3(a[0], a[1], a[2]));
            // The length is twice the triangle's area, so only the sign matters. A collapsed
            // triangle gives 0 and fails too.
            EXPECT_GT(n.dot(c.facing), 0.0f) << "shape " << c.shape << " triangle " << t / 3;
            EXPECT_FLOAT_EQ(C3DVector3(a[3], a[4], a[5]).dot(c.facing), 1.0f) << "shape " << c.shape;
        }
    }
    CMeshPool::deleteInstance();
}

TEST(FlatShapes, PrismFacesPointOutwardsOnePartPerFaceWhenAsked)
{
    TavrelTest::MemoryScope scope;
    ObjectPtr<CCacheMesh> one(build(PRISM));
    ObjectPtr<CCacheMesh> faces(build(PRISM_FACES));
    ASSERT_NE(one.getRaw(), nullptr);
    ASSERT_NE(faces.getRaw(), nullptr);
    EXPECT_EQ(one->getIndexDataCount(), 1u);
    // Four sides and two ends. The single-part mesh holds the same faces in one index list.
    EXPECT_EQ(faces->getIndexDataCount(), 6u);
    // About the origin, so a front face's winding normal points away from it.
    const float* v = one->getVertexData();
    const CCacheMesh::tagIndexData* part = one->getIndexData(0);
    for (unsigned int t = 0; t < part->getCount(); t += 3) {
        const float* a = v + part->indices16[t] * 8;
        const float* b = v + part->indices16[t + 1] * 8;
        const float* d = v + part->indices16[t + 2] * 8;
        C3DVector3 pa(a[0], a[1], a[2]);
        C3DVector3 n = (C3DVector3(b[0], b[1], b[2]) - pa).cross(C3DVector3(d[0], d[1], d[2]) - pa);
        // The dot product is the distance of the face's plane from the origin, scaled by the
        // length of n. On the face x = 1 an outward n is (+, 0, 0) and pa.x is 1, so the result is
        // positive; reversed winding makes it negative.
        EXPECT_GT(n.dot(pa), 0.0f) << "triangle " << t / 3;
        EXPECT_GT(n.dot(C3DVector3(a[3], a[4], a[5])), 0.0f) << "triangle " << t / 3;
    }
    CMeshPool::deleteInstance();
}

TEST(FlatShapes, EveryTriangleOfEverySolidFacesOutOrInWhenAsked)
{
    TavrelTest::MemoryScope scope;
    CMeshPool* pool = CMeshPool::getInstance();
    // OUT and IN: a solid about the origin, whose triangles wind counter-clockwise seen from
    // outside (from inside for IN); FLAT: a flat shape facing `facing`. Vertex normals point
    // where the front face looks.
    enum EFacing { OUT, IN, FLAT };
    // In the plane x = 0: (0, 2, 0) cross (0, 2, 3) is (6, 0, 0), hence the expected direction +x.
    const C3DVector3 skewQuad[4] = {C3DVector3(0, 0, 0), C3DVector3(0, 2, 0), C3DVector3(0, 2, 3), C3DVector3(0, 0, 3)};
    // (1, 0, -1) cross (0, 1, -1) is (1, 1, 1), which the table scales to unit length because the
    // normals are compared with it by a dot product of 1.
    const C3DVector3 slope[3] = {C3DVector3(0, 0, 0), C3DVector3(1, 0, -1), C3DVector3(0, 1, -1)};
    const struct {
        const char* name;
        // The whole table of meshes is built before the loop starts; each is a raw pointer until
        // its own round wraps it in an ObjectPtr.
        CCacheMesh* mesh;
        EFacing facing;
        // Read only for FLAT; the solids leave it at its default.
        C3DVector3 direction;
        // A prism split by face has its sides plus two ends, so three sides give 5 parts.
        unsigned int parts;
    } cases[] = {
        {"cube", pool->get3DSolidCube(2.0f, 3.0f, 4.0f, false), OUT, C3DVector3(), 1},
        {"cube, a part a face", pool->get3DSolidCube(2.0f, 3.0f, 4.0f, true), OUT, C3DVector3(), 6},
        {"sphere", pool->get3DSolidSphere(8, 2.0f, false), OUT, C3DVector3(), 1},
        {"sphere of 3 segments", pool->get3DSolidSphere(3, 1.0f, false), OUT, C3DVector3(), 1},
        {"sphere of 32-bit indices", pool->get3DSolidSphere(182, 5.0f, false), OUT, C3DVector3(), 1},
        {"sphere seen from inside", pool->get3DSolidSphere(8, 2.0f, true), IN, C3DVector3(), 1},
        {"prism", pool->get3DSolidPrism(7, 4, 2, 6, false), OUT, C3DVector3(), 1},
        {"prism of 3 sides, a part a face", pool->get3DSolidPrism(3, 4, 2, 2, true), OUT, C3DVector3(), 5},
        {"rectangle", pool->get3DSolidRectangle(3.0f, 2.0f), FLAT, C3DVector3(0, 0, 1), 1},
        {"ellipse sector", pool->get3DSolidEllipse(6, 2.0f, 1.0f, 30.0f, 300.0f, false), FLAT, C3DVector3(0, 0, 1), 1},
        {"ellipse sector, back", pool->get3DSolidEllipse(6, 2.0f, 1.0f, 30.0f, 300.0f, true), FLAT, C3DVector3(0, 0, -1), 1},
        {"clockwise sector, back", pool->get3DSolidEllipse(6, 2.0f, 1.0f, 0.0f, -200.0f, true), FLAT, C3DVector3(0, 0, -1), 1},
        {"quad", pool->get3DSolidQuad(skewQuad), FLAT, C3DVector3(1, 0, 0), 1},
        {"triangle", pool->get3DSolidTriangle(slope), FLAT, C3DVector3(1, 1, 1) * (1.0f / std::sqrt(3.0f)), 1},
    };
    for (const auto& c : cases) {
        ObjectPtr<CCacheMesh> mesh(c.mesh);
        ASSERT_NE(mesh.getRaw(), nullptr) << c.name;
        // Fatal, because the loop below fetches parts up to c.parts.
        ASSERT_EQ(mesh->getIndexDataCount(), c.parts) << c.name;
        const float* v = mesh->getVertexData();
        auto point = [v](unsigned int i) { return C3DVector3(v[i * 8], v[i * 8 + 1], v[i * 8 + 2]); };
        auto normal = [v](unsigned int i) { return C3DVector3(v[i * 8 + 3], v[i * 8 + 4], v[i * 8 + 5]); };
        unsigned int faced = 0;
        unsigned int degenerate = 0;
        for (unsigned int k = 0; k < c.parts; ++k) {
            const CCacheMesh::tagIndexData* part = mesh->getIndexData(k);
            ASSERT_EQ(part->type, CCacheMesh::PRIMITIVE_TRIANGLES) << c.name;
            ASSERT_EQ(part->getCount() % 3, 0u) << c.name;
            ASSERT_GT(part->getCount(), 0u) << c.name << " part " << k;
            for (unsigned int t = 0; t < part->getCount(); t += 3) {
                unsigned int idx[3];
                for (unsigned int j = 0; j < 3; ++j) {
                    // The large sphere is there to reach the 32-bit side of this choice; reading
                    // the wrong array would give meaningless indices.
                    idx[j] = part->is16Bit() ? part->indices16[t + j] : part->indices32[t + j];
                    // Must come before point() and normal(), which index the vertex data
                    // unchecked.
                    ASSERT_LT(idx[j], mesh->getVertexCount()) << c.name;
                }
                C3DVector3 a = point(idx[0]);
                C3DVector3 wound = (point(idx[1]) - a).cross(point(idx[2]) - a);
                // A triangle without area has no direction to test, so it is counted and left out
                // of the facing checks.
                if (std::sqrt(wound.dot(wound)) < 1e-6f) {
                    // A sphere's pole rows meet in one point.
                    ++degenerate;
                    continue;
                }
                ++faced;
                // For a convex solid around the origin, the centre of a face lies on its outer
                // side as seen from the origin. A winding normal that agrees with it points
                // outwards, and one against it points inwards.
                C3DVector3 centre = (a + point(idx[1]) + point(idx[2])) * (1.0f / 3.0f);
                if (c.facing == OUT) {
                    EXPECT_GT(wound.dot(centre), 0.0f) << c.name << " part " << k << " triangle " << t / 3;
                } else if (c.facing == IN) {
                    EXPECT_LT(wound.dot(centre), 0.0f) << c.name << " part " << k << " triangle " << t / 3;
                } else {
                    EXPECT_GT(wound.dot(c.direction), 0.0f) << c.name << " triangle " << t / 3;
                }
                for (unsigned int j = 0; j < 3; ++j) {
                    // All three corners are tested, against the winding rather than the origin, so
                    // the normals of the sphere seen from inside must point inwards as well.
                    EXPECT_GT(normal(idx[j]).dot(wound), 0.0f) << c.name << " part " << k << " triangle " << t / 3 << " vertex " << j;
                    if (c.facing == FLAT) {
                        EXPECT_NEAR(normal(idx[j]).dot(c.direction), 1.0f, 1e-5f) << c.name;
                    }
                }
            }
        }
        // Without this a mesh made only of collapsed triangles would pass with nothing checked.
        EXPECT_GT(faced, 0u) << c.name;
        // The exemption goes by name: a solid may have collapsed triangles only if its name begins
        // with "sphere". A new case has to be named accordingly.
        if (c.facing == FLAT || std::string(c.name).compare(0, 6, "sphere") != 0) {
            EXPECT_EQ(degenerate, 0u) << c.name;
        }
    }
    CMeshPool::deleteInstance();
}

TEST(FlatShapes, DegenerateInputGivesNoMesh)
{
    TavrelTest::MemoryScope scope;
    CMeshPool* pool = CMeshPool::getInstance();
    // Every ordered comparison with NaN is false, so a plain test such as x <= 0 lets it through.
    // That is why it gets cases of its own.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Four distinct points on one line span no area and have no normal. The frame quad is refused
    // for them as well as the solid one.
    const C3DVector3 line[4] = {C3DVector3(0, 0, 0), C3DVector3(1, 0, 0), C3DVector3(2, 0, 0), C3DVector3(3, 0, 0)};
    const C3DVector3 broken[3] = {C3DVector3(0, 0, 0), C3DVector3(1, 0, 0), C3DVector3(0, nan, 0)};
    EXPECT_EQ(pool->get3DSolidQuad(line), nullptr);
    EXPECT_EQ(pool->get3DFrameQuad(line), nullptr);
    EXPECT_EQ(pool->get3DSolidTriangle(broken), nullptr);
    EXPECT_EQ(pool->get3DFrameTriangle(broken), nullptr);
    EXPECT_EQ(pool->get3DFrameRectangle(0.0f, 1.0f), nullptr);
    EXPECT_EQ(pool->get3DSolidPrism(2, 1, 1, 1, false), nullptr);
    EXPECT_EQ(pool->get3DFramePrism(3, 1, 0, 1), nullptr);
    EXPECT_EQ(pool->get3DFrameSphere(2, 1.0f), nullptr);
    // The minimum y of 1 lies above the maximum of 0.
    EXPECT_EQ(pool->get3DFrameAABBBox(C3DVector3(0, 1, 0), C3DVector3(1, 0, 1)), nullptr);
    EXPECT_EQ(pool->get3DFrameAABBBox(C3DVector3(0, 0, 0), C3DVector3(1, nan, 1)), nullptr);
    EXPECT_EQ(pool->get3DFrameSphere(8, 0.0f), nullptr);
    // Start and end angle are equal, so there is no arc. The next line goes one degree past a full
    // turn.
    EXPECT_EQ(pool->get3DSolidEllipse(8, 1.0f, 1.0f, 10.0f, 10.0f, false), nullptr);
    EXPECT_EQ(pool->get3DFrameEllipse(8, 1.0f, 1.0f, 0.0f, 361.0f), nullptr);
    EXPECT_EQ(pool->get3DFrameEllipse(8, 1.0f, nan, 0.0f, 90.0f), nullptr);
    // Five values are one point and a fragment. The seven on the next line hold two whole points,
    // yet the leftover value still refuses the lot.
    EXPECT_EQ(pool->get3DFrameLine(floats({0, 0, 0, 1, 1}), false), nullptr);
    EXPECT_EQ(pool->get3DFrameLine(floats({0, 0, 0, 1, 1, 1, 2}), false), nullptr);
    EXPECT_EQ(pool->get3DFrameLine(floats({0, 0, 0, 1, nan, 1}), true), nullptr);
    // The last coordinate is finite but too large, so the size of a coordinate is limited as well.
    EXPECT_EQ(pool->get3DFrameLine(floats({0, 0, 0, 1, 1, 2.0e6f}), true), nullptr);
    // The half height comes from the tangent of half the angle: at 0 degrees it vanishes, and at
    // 180 it has no finite value.
    EXPECT_EQ(pool->get3DFrameCamera(0.0f, 1.0f, 1.0f, false), nullptr);
    EXPECT_EQ(pool->get3DFrameCamera(180.0f, 1.0f, 1.0f, false), nullptr);
    EXPECT_EQ(pool->get3DFrameCamera(nan, 1.0f, 1.0f, false), nullptr);
    EXPECT_EQ(pool->get3DFrameCamera(60.0f, 0.0f, 1.0f, false), nullptr);
    EXPECT_EQ(pool->get3DFrameCamera(60.0f, 1.0f, -1.0f, true), nullptr);
    CMeshPool::deleteInstance();
}

// The segments of a line mesh as (from, to) points, in index order.
std::vector<std::pair<C3DVector3, C3DVector3>> segments(const CCacheMesh* mesh)
{
    std::vector<std::pair<C3DVector3, C3DVector3>> out;
    const float* v = mesh->getVertexData();
    const CCacheMesh::tagIndexData* part = mesh->getIndexData(0);
    // EXPECT, because the fatal ASSERT macros can only be used in functions returning void.
    EXPECT_EQ(part->type, CCacheMesh::PRIMITIVE_LINES);
    // The bound on i + 1 keeps an odd index count from being read past its end.
    for (unsigned int i = 0; i + 1 < part->getCount(); i += 2) {
        // Line meshes are read with 3 floats a vertex, position only, not the 8 of the solids.
        const float* a = v + part->indices16[i] * 3;
        const float* b = v + part->indices16[i + 1] * 3;
        out.push_back(std::make_pair(C3DVector3(a[0], a[1], a[2]), C3DVector3(b[0], b[1], b[2])));
    }
    return out;
}

bool same(const C3DVector3& a, const C3DVector3& b)
{
    return std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.y - b.y) < 1e-5f && std::fabs(a.z - b.z) < 1e-5f;
}

TEST(FlatShapes, LineJoinsEachPointToTheNextAndClosedBackToTheFirst)
{
    TavrelTest::MemoryScope scope;
    const C3DVector3 points[4] = {C3DVector3(0, 0, 0), C3DVector3(2, 0, 0), C3DVector3(2, 1, -1), C3DVector3(0, 3, 1)};
    for (bool closed : {false, true}) {
        ObjectPtr<CCacheMesh> mesh(build(closed ? LINE_CLOSED : LINE_OPEN));
        ASSERT_NE(mesh.getRaw(), nullptr);
        std::vector<std::pair<C3DVector3, C3DVector3>> lines = segments(mesh.getRaw());
        // Fatal, since a surplus line would be compared with the wrong points below.
        ASSERT_EQ(lines.size(), closed ? 4u : 3u);
        for (unsigned int i = 0; i < lines.size(); ++i) {
            EXPECT_TRUE(same(lines[i].first, points[i])) << "closed " << closed << " line " << i;
            EXPECT_TRUE(same(lines[i].second, points[(i + 1) % 4])) << "closed " << closed << " line " << i;
        }
    }
    CMeshPool::deleteInstance();
}

TEST(FlatShapes, CameraRunsFromItsApexToTheViewRectangleAndMarksItsUp)
{
    TavrelTest::MemoryScope scope;
    ObjectPtr<CCacheMesh> mesh(build(CAMERA_UP));
    ASSERT_NE(mesh.getRaw(), nullptr);
    const C3DVector3 apex(0, 0, 0);
    // Listed around the rectangle, so each edge runs from corner k to corner (k + 1) % 4. The edge
    // test below depends on this order.
    const C3DVector3 corners[4] = {C3DVector3(-6, -3, -3), C3DVector3(6, -3, -3), C3DVector3(6, 3, -3), C3DVector3(-6, 3, -3)};
    // Counted per corner, so that two lines to one corner cannot make up for a missing one.
    unsigned int fromApex[4] = {0, 0, 0, 0};
    unsigned int edges = 0;
    unsigned int mark = 0;
    for (const auto& line : segments(mesh.getRaw())) {
        int a = -1, b = -1;
        for (int k = 0; k < 4; ++k) {
            // Leaves a at the number of the matching corner, or at -1 when the point is none of
            // them.
            a = same(line.first, corners[k]) ? k : a;
            b = same(line.second, corners[k]) ? k : b;
        }
        // Direction counts: the line has to start at the apex. One drawn the other way would fall
        // to the last branch and fail its z check.
        if (same(line.first, apex) && b >= 0) {
            ++fromApex[b];
        } else if (a >= 0 && b >= 0 && (a + 1) % 4 == b) {
            // Corner 3 to corner 0 is accepted through the remainder. A line between corners
            // against this order is treated as part of the mark.
            ++edges;
        } else {
            // The up mark: in the rectangle's plane, on or above its top edge, within its width.
            for (const C3DVector3& p : {line.first, line.second}) {
                EXPECT_NEAR(p.z, -3.0f, 1e-5f);
                EXPECT_GE(p.y, 3.0f - 1e-5f);
                EXPECT_LE(std::fabs(p.x), 6.0f);
            }
            ++mark;
        }
    }
    for (unsigned int k = 0; k < 4; ++k) {
        EXPECT_EQ(fromApex[k], 1u) << "corner " << k;
    }
    EXPECT_EQ(edges, 4u);
    // A triangle's three lines. With the 4 from the apex and the 4 edges that makes 11 lines, the
    // 22 indices of the table above.
    EXPECT_EQ(mark, 3u);
    CMeshPool::deleteInstance();
}

} // namespace
