// CCacheMesh: a CPU-side mesh (interleaved float vertices and one or more index lists) built by
// CMeshPool and CMeshModifier; the GL engine uploads it into GPU buffers. CMeshModifier: helpers
// that build quad meshes for the engine's 2D objects.
#pragma once

#include <vector>

#include "platform/framework/geometry/C3DRay.h"
#include "platform/framework/geometry/C3DVector3.h"
#include "platform/framework/resource/CacheObject.h"

namespace Tavrel {

class CCacheMesh : public CacheObject {
public:
    // The GL drawing modes themselves.
    enum EPrimitiveType : unsigned int {
        PRIMITIVE_LINES = 0x0001,
        PRIMITIVE_LINE_LOOP = 0x0002,
        PRIMITIVE_LINE_STRIP = 0x0003,
        PRIMITIVE_TRIANGLES = 0x0004
    };
    // Vertex format bits, interleaved in this order.
    enum EVertexFormat : unsigned int {
        FORMAT_POSITION2 = 1,  // x, y
        FORMAT_POSITION3 = 2,  // x, y, z (when bit 1 is clear)
        FORMAT_NORMAL = 4,
        FORMAT_TEXCOORD = 8,
        FORMAT_COLOR = 16      // r, g, b, a
    };

    // What fillQuadVertexData writes per vertex; the format picks the fields.
    struct tagVertex {
        float x, y, z;
        float u, v;
        float r, g, b, a;
    };

    // One index list with its drawing mode: 16-bit indices when the vertices fit, else 32-bit.
    struct tagIndexData {
        EPrimitiveType type = PRIMITIVE_TRIANGLES;
        std::vector<unsigned short> indices16;
        std::vector<unsigned int> indices32;
        bool is16Bit() const { return indices32.empty(); }
        unsigned int getCount() const
        {
            return static_cast<unsigned int>(is16Bit() ? indices16.size() : indices32.size());
        }
    };

    CCacheMesh() : m_uiFormat(0) {}
    virtual ~CCacheMesh() {}

    // Floats per vertex of a format; 0 for a format without a position.
    static unsigned int getVertexStride(unsigned int format);

    unsigned int getVertexFormat() const { return m_uiFormat; }
    // Empties the mesh and gives it vertexCount vertices of format, all zero.
    void setVertexData(unsigned int format, unsigned int vertexCount);
    float* getVertexData() { return m_vertices.empty() ? NULL : &m_vertices[0]; }
    const float* getVertexData() const { return m_vertices.empty() ? NULL : &m_vertices[0]; }
    unsigned int getVertexFloatCount() const { return static_cast<unsigned int>(m_vertices.size()); }
    unsigned int getVertexCount() const;

    unsigned int getIndexDataCount() const { return static_cast<unsigned int>(m_indexData.size()); }
    // NULL past the count.
    const tagIndexData* getIndexData(unsigned int index) const
    {
        return index < m_indexData.size() ? &m_indexData[index] : NULL;
    }
    // Appends an index list (32-bit when an index does not fit 16 bits).
    void addIndexData(EPrimitiveType type, const std::vector<unsigned int>& indices);
    void clearIndexData() { m_indexData.clear(); }

    // The ray, in the mesh's own coordinates (not the world's), against every triangle of every
    // triangle list, both faces. Returns the number of the index list whose triangle is hit
    // nearest at t >= 0 and writes that point into hit; -1, hit untouched, when no triangle is hit
    // or the direction is zero. Line lists are never hit.
    int selectIndexDataByRay(C3DRay& ray, C3DVector3& hit) const;

    const C3DVector3& getMinimum() const { return m_minimum; }
    const C3DVector3& getMaximum() const { return m_maximum; }
    void setBoundingBox(const C3DVector3& minimum, const C3DVector3& maximum)
    {
        m_minimum = minimum;
        m_maximum = maximum;
    }

    TAVREL_DECLARE_ALLOCATOR("CCacheMesh")

private:
    CCacheMesh(const CCacheMesh&);
    CCacheMesh& operator=(const CCacheMesh&);

    unsigned int m_uiFormat;
    std::vector<float> m_vertices;
    std::vector<tagIndexData> m_indexData;
    C3DVector3 m_minimum;
    C3DVector3 m_maximum;
};

class CMeshModifier {
public:
    // quads x 4 vertices of format (1, 9 or 25), all zero; the index lists are dropped.
    static void buildQuadVertexData(CCacheMesh* mesh, unsigned int format, unsigned int quads);
    // One triangle list of quads x 6 indices: (0, 1, 2) and (0, 2, 3) of each quad.
    static void buildQuadIndexData(CCacheMesh* mesh, unsigned int quads);
    // The four vertices of quad number quad, in the order they are given.
    static void fillQuadVertexData(CCacheMesh* mesh, unsigned int quad, const CCacheMesh::tagVertex vertices[4]);

private:
    CMeshModifier();
};

} // namespace Tavrel
