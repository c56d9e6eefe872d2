// CCacheMesh::selectIndexDataByRay: the part a ray meets first, and the point where it meets it,
// on a cube with one part per face; misses leave the hit point alone; positions are read by the
// vertex format and indices by their width.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/common/ObjectPtr.h"
#include "platform/framework/resource/CMeshPool.h"
#include "tests/support/LeakCheck.h"

using namespace Tavrel;

namespace {

const C3DVector3 kUntouched(7.0f, 7.0f, 7.0f);

// The cube's parts are its faces in the order +z, -z, +x, -x, +y, -y.
enum EFace { FRONT, BACK, RIGHT, LEFT, TOP, BOTTOM, NONE = -1 };

TEST(MeshRay, PicksThePartMetFirstOnACubeOfOnePartPerFace)
{
    CMeshPool* pool = CMeshPool::getInstance();  // the singleton is not the test's to free
    TavrelTest::MemoryScope scope;
    ObjectPtr<CCacheMesh> cube(pool->get3DSolidCube(2.0f, 2.0f, 2.0f, true));
    ASSERT_NE(cube.getRaw(), nullptr);
    ASSERT_EQ(cube->getIndexDataCount(), 6u);
    struct tagCase {
        const char* name;
        C3DVector3 origin, direction;
        int part;
        C3DVector3 hit;
    };
    const tagCase cases[] = {
        {"from +z", C3DVector3(0.3f, -0.2f, 5.0f), C3DVector3(0, 0, -1), FRONT, C3DVector3(0.3f, -0.2f, 1.0f)},
        // Directions are not normalised: the point is where the ray meets the face, whatever its length.
        {"from -z, long direction", C3DVector3(0.3f, -0.2f, -5.0f), C3DVector3(0, 0, 2.5f), BACK, C3DVector3(0.3f, -0.2f, -1.0f)},
        {"from +x", C3DVector3(4.0f, 0.5f, 0.25f), C3DVector3(-1, 0, 0), RIGHT, C3DVector3(1.0f, 0.5f, 0.25f)},
        {"from -x", C3DVector3(-4.0f, 0.5f, 0.25f), C3DVector3(1, 0, 0), LEFT, C3DVector3(-1.0f, 0.5f, 0.25f)},
        {"from +y", C3DVector3(0.1f, 3.0f, -0.6f), C3DVector3(0, -1, 0), TOP, C3DVector3(0.1f, 1.0f, -0.6f)},
        {"from -y, short direction", C3DVector3(0.1f, -3.0f, -0.6f), C3DVector3(0, 0.5f, 0), BOTTOM, C3DVector3(0.1f, -1.0f, -0.6f)},
        // Through the middle of a face: on the diagonal its two triangles share.
        {"middle of a face", C3DVector3(0, 0, 5.0f), C3DVector3(0, 0, -1), FRONT, C3DVector3(0, 0, 1.0f)},
        // Enters by +x at t = 2 and leaves by -z (an earlier part) at t = 3: the nearer wins.
        {"oblique, nearer of two", C3DVector3(3.0f, 0, 2.0f), C3DVector3(-1, 0, -1), RIGHT, C3DVector3(1.0f, 0, 0)},
        // From inside the far face is hit from its back; the face behind the origin does not count.
        {"from inside", C3DVector3(0.5f, 0, 0), C3DVector3(-1, 0, 0), LEFT, C3DVector3(-1.0f, 0, 0)},
        {"pointing away", C3DVector3(0, 0, 5.0f), C3DVector3(0, 0, 1), NONE, kUntouched},
        {"passing beside", C3DVector3(1.5f, 0, 5.0f), C3DVector3(0, 0, -1), NONE, kUntouched},
        {"zero direction", C3DVector3(0, 0, 1.0f), C3DVector3(0, 0, 0), NONE, kUntouched},
    };
    for (const tagCase& c : cases) {
        C3DRay ray(c.origin, c.direction);
        C3DVector3 hit = kUntouched;
        EXPECT_EQ(cube->selectIndexDataByRay(ray, hit), c.part) << c.name;
        EXPECT_NEAR(hit.x, c.hit.x, 1e-5f) << c.name;
        EXPECT_NEAR(hit.y, c.hit.y, 1e-5f) << c.name;
        EXPECT_NEAR(hit.z, c.hit.z, 1e-5f) << c.name;
    }
}

TEST(MeshRay, LineMeshesAndMeshesWithoutTrianglesAreNeverHit)
{
    CMeshPool* pool = CMeshPool::getInstance();
    TavrelTest::MemoryScope scope;
    // The frame cube's first six edge indices, read as triangles, would cover (-0.5, -0.5, -1).
    ObjectPtr<CCacheMesh> frame(pool->get3DFrameCube(2.0f, 2.0f, 2.0f));
    ASSERT_NE(frame.getRaw(), nullptr);
    ObjectPtr<CCacheMesh> empty(new CCacheMesh);
    C3DRay ray(C3DVector3(-0.5f, -0.5f, 5.0f), C3DVector3(0, 0, -1));
    for (CCacheMesh* mesh : {frame.getRaw(), empty.getRaw()}) {
        C3DVector3 hit = kUntouched;
        EXPECT_EQ(mesh->selectIndexDataByRay(ray, hit), -1);
        EXPECT_EQ(hit, kUntouched);
    }
}

TEST(MeshRay, ReadsPositionsByFormatAndIndicesByWidth)
{
    TavrelTest::MemoryScope scope;
    // A flat quad of format xy + uv: z is 0, and the texture coordinates are not a position.
    ObjectPtr<CCacheMesh> flat(new CCacheMesh);
    CMeshModifier::buildQuadVertexData(flat.getRaw(), CCacheMesh::FORMAT_POSITION2 | CCacheMesh::FORMAT_TEXCOORD, 1);
    const CCacheMesh::tagVertex corners[4] = {{0, 0, 0, 0.9f, 0.9f, 0, 0, 0, 0},
                                              {0, 4, 0, 0.9f, 0.9f, 0, 0, 0, 0},
                                              {4, 4, 0, 0.9f, 0.9f, 0, 0, 0, 0},
                                              {4, 0, 0, 0.9f, 0.9f, 0, 0, 0, 0}};
    CMeshModifier::fillQuadVertexData(flat.getRaw(), 0, corners);
    CMeshModifier::buildQuadIndexData(flat.getRaw(), 1);
    C3DRay down(C3DVector3(1.0f, 3.0f, 5.0f), C3DVector3(0, 0, -1));
    C3DVector3 hit = kUntouched;
    EXPECT_EQ(flat->selectIndexDataByRay(down, hit), 0);
    EXPECT_NEAR(hit.z, 0.0f, 1e-5f);
    EXPECT_NEAR(hit.y, 3.0f, 1e-5f);

    // A line list before a triangle list of 32-bit indices past 65535: the second list is hit.
    ObjectPtr<CCacheMesh> wide(new CCacheMesh);
    const unsigned int count = 70000;
    wide->setVertexData(CCacheMesh::FORMAT_POSITION3, count);
    float* v = wide->getVertexData();
    const float triangle[3][3] = {{-1, -1, 2}, {1, -1, 2}, {0, 1, 2}};
    for (unsigned int k = 0; k < 3; ++k) {
        for (unsigned int j = 0; j < 3; ++j) {
            v[(count - 3 + k) * 3 + j] = triangle[k][j];
        }
    }
    wide->addIndexData(CCacheMesh::PRIMITIVE_LINES, std::vector<unsigned int>{0, 1, 1, 2});
    wide->addIndexData(CCacheMesh::PRIMITIVE_TRIANGLES, std::vector<unsigned int>{count - 3, count - 2, count - 1});
    ASSERT_FALSE(wide->getIndexData(1)->is16Bit());
    C3DRay up(C3DVector3(0, 0, 0), C3DVector3(0, 0, 1));
    hit = kUntouched;
    EXPECT_EQ(wide->selectIndexDataByRay(up, hit), 1);
    EXPECT_NEAR(hit.z, 2.0f, 1e-5f);
}

} // namespace
