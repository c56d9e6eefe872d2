// The render side's out-of-memory branches, one allocation failing at a time: the mesh pool,
// the canvas's elements and a text line's order maps each give their failure result and keep
// nothing of the failed step.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/framework/render/CRenderCanvas.h"
#include "platform/framework/render/CRenderTextLayoutInfo.h"
#include "platform/framework/resource/CMeshPool.h"
#include "tests/support/FailEach.h"
#include "tests/support/LeakCheck.h"

using namespace Tavrel;
using TavrelTest::FailNth;
using TavrelTest::failEachAllocation;
using TavrelTest::MemoryScope;

namespace {

// Splits value into four bytes, lowest first, whatever the byte order of the host: 3 goes out as
// 03 00 00 00.
void put(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        out.push_back(uint8_t(value >> (8 * i)));
    }
}

// A triangle of POSITION3 in one part, written to a temporary file.
class TriangleFile {
public:
    // Builds the whole file in memory before writing it: four tag bytes, four words, nine floats,
    // the primitive type with its index count, and three indices, 76 bytes in all.
    TriangleFile()
    {
        std::vector<uint8_t> out = {'T', 'V', 'M', 'S'};
        put(out, 1);
        put(out, CCacheMesh::FORMAT_POSITION3);
        put(out, 3);
        put(out, 1);
        const float v[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        for (float f : v) {
            uint32_t bits;
            // Copies the bit pattern instead of converting the number, so 1.0f goes out as
            // 0x3F800000 and not as 1.
            std::memcpy(&bits, &f, 4);
            put(out, bits);
        }
        put(out, CCacheMesh::PRIMITIVE_TRIANGLES);
        put(out, 3);
        for (uint32_t i : {0u, 1u, 2u}) {
            put(out, i);
        }
        char path[] = "/tmp/tavrel-nullmesh-XXXXXX";
        // mkstemp overwrites the X characters in place, so path holds the real file name only
        // after this call. It also leaves the file open, which is why it is closed below.
        int fd = mkstemp(path);
        if (fd >= 0) {
            // A short write leaves m_ok false, but m_path is set all the same, so the destructor
            // still removes the partial file.
            m_ok = write(fd, out.data(), out.size()) == static_cast<ssize_t>(out.size());
            close(fd);
            m_path = path;
        }
    }
    ~TriangleFile()
    {
        // The path stays empty when mkstemp failed, and then there is no file to remove.
        if (!m_path.empty()) {
            std::remove(m_path.c_str());
        }
    }
    bool ok() const { return m_ok; }
    String path() const { return String::convertFromMBCS(m_path.c_str()); }

private:
    std::string m_path;
    bool m_ok = false;
};

} // namespace

TEST(MeshPoolNullPaths, AFileMeshThatCannotBeMadeOrHeldIsNullAndCachesNothing)
{
    TriangleFile file;
    ASSERT_TRUE(file.ok());
    // Meshes left in the pool by earlier tests would upset the counts of 0 and 1 expected below.
    CMeshPool::getInstance()->clear();
    unsigned int failures = failEachAllocation([&](unsigned int n) {
        MemoryScope scope;
        CMeshPool* pool = CMeshPool::getInstance();
        FailNth fault(n);
        CCacheMesh* mesh = pool->getFileMesh(file.path());
        // The fault ends here, before the checks, because they build strings of their own and the
        // second read needs working memory.
        bool failed = fault.stop();
        // Only one direction is checked: a null mesh must come from a failure, but a failed
        // allocation need not cost the mesh.
        if (mesh == NULL) {
            EXPECT_TRUE(failed) << "no mesh without a failure";
            EXPECT_EQ(pool->getCount(), 0u);
            EXPECT_EQ(pool->getMesh(file.path()), nullptr);
        } else {
            EXPECT_EQ(pool->getCount(), 1u);
            EXPECT_EQ(pool->getMesh(file.path()), mesh);
            EXPECT_EQ(mesh->getVertexCount(), 3u);
            ASSERT_EQ(mesh->getIndexDataCount(), 1u);
            EXPECT_EQ(mesh->getIndexData(0)->getCount(), 3u);
        }
        // Asked again with memory, the mesh is read and held.
        CCacheMesh* again = pool->getFileMesh(file.path());
        EXPECT_NE(again, nullptr);
        if (mesh != NULL) {
            // A mesh that is already held must come back as the same object and not be read a
            // second time.
            EXPECT_EQ(again, mesh);
        }
        // Empties the pool so that the next round starts from a count of 0, and so that the mesh
        // is gone before the scope ends.
        pool->clear();
    });
    EXPECT_GE(failures, 2u) << "the mesh and its name's node";
    CMeshPool::deleteInstance();
}

TEST(MeshPoolNullPaths, AMeshThatCannotBeAddedIsFreedUnlessSomeoneHoldsIt)
{
    // Declared first and so destroyed last, after kept has dropped its reference and the pool
    // instance is deleted.
    MemoryScope scope;
    CMeshPool* pool = CMeshPool::getInstance();
    ObjectPtr<CCacheMesh> kept(new CCacheMesh);
    // One entry is already in the pool, so the failed add can be shown to leave its neighbours
    // alone: the count stays 1.
    ASSERT_TRUE(pool->addMesh(L"kept", kept.getRaw()));
    struct tagCase {
        const char* name;
        bool held; // the test keeps a reference of its own
    };
    const tagCase cases[] = {{"held elsewhere", true}, {"held by nobody", false}};
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before the new mesh exists, so kept is already counted and only the new mesh can
        // change the number.
        long before = Memory::getLiveCount("CCacheMesh");
        ObjectPtr<CCacheMesh> mine;
        CCacheMesh* mesh = new CCacheMesh;
        ASSERT_NE(mesh, nullptr);
        if (c.held) {
            mine = mesh;
        }
        bool added;
        {
            // Only the map's node is made to fail, so the mesh itself exists and the add breaks at
            // the point of storing it.
            FailNth fault(1, "Map2::tagNode");
            added = pool->addMesh(L"new", mesh);
            EXPECT_TRUE(fault.stop());
        }
        EXPECT_FALSE(added);
        EXPECT_EQ(pool->getMesh(L"new"), nullptr);
        EXPECT_EQ(pool->getCount(), 1u);
        EXPECT_EQ(pool->getMesh(L"kept"), kept.getRaw());
        // With a reference in mine the mesh survives, giving before + 1. Without one the failed
        // add frees it, so mesh is dangling from here on and must not be used.
        EXPECT_EQ(Memory::getLiveCount("CCacheMesh"), before + (c.held ? 1 : 0));
        if (c.held) {
            EXPECT_EQ(mine->getVertexCount(), 0u); // still a live mesh
        }
    }
    CMeshPool::deleteInstance();
}

TEST(CanvasNullPaths, AnElementThatCannotBeMadeOrStoredIsNotAdded)
{
    Array2<CPoint> points;
    points.addItem(CPoint(1, 2));
    points.addItem(CPoint(30, 4));
    points.addItem(CPoint(5, 60));
    struct tagCase {
        const char* name;
        // A plain function pointer takes only lambdas without captures, so the points are passed
        // in as a parameter.
        bool (*add)(CRenderCanvas&, const Array2<CPoint>&);
        int type;
    };
    const tagCase cases[] = {
        {"polyline", [](CRenderCanvas& c, const Array2<CPoint>& p) { return c.addPolyline(p, 0xFF102030u, true); },
         CRenderCanvasElement::TYPE_POLYLINE},
        {"sector", [](CRenderCanvas& c, const Array2<CPoint>&) { return c.addSector(7, 8, 9, 0.5f, 1.5f, 0xFF102030u); },
         CRenderCanvasElement::TYPE_SECTOR},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        unsigned int failures = failEachAllocation([&](unsigned int n) {
            MemoryScope scope;
            CRenderCanvas canvas;
            // One element already there, so that the list must grow for the second.
            EXPECT_TRUE(canvas.addSector(0, 0, 1, 0.0f, 1.0f, 0xFF000000u));
            // Armed after the first sector is in place, so only the second add can be hit.
            FailNth fault(n);
            bool added = c.add(canvas, points);
            bool failed = fault.stop();
            // Stricter than a check for null: each failed allocation must be reported as false,
            // and the count then stays at 1.
            EXPECT_EQ(added, !failed);
            EXPECT_EQ(canvas.getElementCount(), added ? 2u : 1u);
            if (added) {
                CRenderCanvasElement* element = canvas.getElement(1);
                ASSERT_NE(element, nullptr);
                EXPECT_EQ(element->getType(), c.type);
                EXPECT_EQ(element->getColor(), 0xFF102030u);
                if (c.type == CRenderCanvasElement::TYPE_POLYLINE) {
                    ASSERT_EQ(element->getPoints().getCount(), 3u);
                    EXPECT_EQ(element->getPoints().getItem(2).x, 5);
                }
            }
        });
        // A sector has no point list to allocate, so it has one failure fewer than a polyline.
        EXPECT_GE(failures, c.type == CRenderCanvasElement::TYPE_POLYLINE ? 3u : 2u)
            << "the element, its points and the list's growth";
    }
}

TEST(TextLineNullPaths, OrderMapsThatCannotGrowAreBothEmpty)
{
    // Maps visual position to logical index. The inverse is {1, 3, 0, 2, 4}: logical 1 stands at
    // visual position 3. Filled outside the lambda, so its own growth is never the allocation that
    // fails.
    Array2<int> order;
    for (int logical : {2, 0, 3, 1, 4}) {
        order.addItem(logical);
    }
    unsigned int failures = failEachAllocation([&](unsigned int n) {
        MemoryScope scope;
        tagRenderLineInfo line;
        FailNth fault(n);
        bool set = line.setOrder(order);
        bool failed = fault.stop();
        EXPECT_EQ(set, !failed);
        if (!set) {
            EXPECT_EQ(line.getOrderCount(), 0u);
            EXPECT_EQ(line.getLogicalIndex(0), -1);
            EXPECT_EQ(line.getVisualIndex(0), -1);
        } else {
            EXPECT_EQ(line.getOrderCount(), 5u);
            EXPECT_EQ(line.getLogicalIndex(0), 2);
            EXPECT_EQ(line.getVisualIndex(2), 0);
            EXPECT_EQ(line.getVisualIndex(1), 3);
        }
    });
    EXPECT_EQ(failures, 3u) << "the inverse and the two maps";
}

TEST(TextLineNullPaths, AnOrderThatIsNotAPermutationLeavesBothMapsEmpty)
{
    struct tagCase {
        const char* name;
        std::vector<int> order;
    };
    // Each order has three entries, so just 0, 1 and 2 are valid, each once.
    const tagCase cases[] = {
        {"a repeated index", {0, 2, 2}},
        {"an index past the count", {0, 3, 1}},
        {"a negative index", {1, -1, 0}},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        Array2<int> order;
        for (int logical : c.order) {
            order.addItem(logical);
        }
        tagRenderLineInfo line;
        Array2<int> valid;
        valid.addItem(1);
        valid.addItem(0);
        // A valid order goes in first, so the refused one has to clear two filled maps; on a fresh
        // line the checks below could pass without any clearing.
        ASSERT_TRUE(line.setOrder(valid));
        EXPECT_FALSE(line.setOrder(order));
        EXPECT_EQ(line.getOrderCount(), 0u);
        EXPECT_EQ(line.getLogicalIndex(0), -1);
        EXPECT_EQ(line.getVisualIndex(0), -1);
    }
}
