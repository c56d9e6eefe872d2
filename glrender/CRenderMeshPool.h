// GPU buffers and render meshes: CBuffer with its index and vertex forms (GL buffer objects that
// grow, losing their content, and retry after the texture pool is cleared when GL runs out of
// memory), CCacheRenderMesh (one vertex buffer and its index buffers, uploaded from a CPU mesh)
// and CRenderMeshPool, the cache of uploaded shapes by key text and the per-session dynamic mesh
// that every 2D quad batch refills. Render thread only.
#pragma once

#include <GLES2/gl2.h>

#include <vector>

#include "containers/Array.h"
#include "containers/Array2.h"
#include "containers/Compare.h"
#include "glrender/CCacheGPUObject.h"
#include "platform/framework/geometry/C3DVector3.h"
#include "graphics/common/CachePool.h"
#include "graphics/common/ObjectPtr.h"
#include "platform/framework/base/String.h"
#include "platform/framework/geometry/C3DVector3.h"
#include "platform/framework/geometry/CPoint.h"
#include "platform/framework/resource/CCacheMesh.h"

namespace Tavrel {

class CBuffer : public CCacheGPUObject {
public:
    typedef GLenum EBufferUsage;

    explicit CBuffer(GLenum target) : m_uiName(0), m_uiAllocated(0), m_uiUsed(0), m_eUsage(GL_DYNAMIC_DRAW), m_eTarget(target) {}
    // Deletes the GL buffer in its own context.
    virtual ~CBuffer();

    // Used size back to 0.
    virtual void reset() { m_uiUsed = 0; }
    // At least bytes allocated; a buffer that grows loses its content. False when GL could not
    // allocate them even after the texture pool was cleared: then nothing is allocated or counted.
    bool ensureBufferSize(unsigned int bytes);

    void setUsage(EBufferUsage usage) { m_eUsage = usage; }
    GLuint getName() const { return m_uiName; }
    unsigned int getAllocatedSize() const { return m_uiAllocated; }
    unsigned int getUsedSize() const { return m_uiUsed; }

    // Writes bytes at offset, inside what is allocated (nothing past it); the used size covers them.
    void writeData(unsigned int offset, const void* data, unsigned int bytes);

protected:
    // Appends bytes at the used size; nothing when they cannot be allocated.
    void addData(const void* data, unsigned int bytes);
    virtual const wchar_t* outOfMemoryText() const = 0;

    GLuint m_uiName;
    unsigned int m_uiAllocated;
    unsigned int m_uiUsed;
    EBufferUsage m_eUsage;
    GLenum m_eTarget;
};

class CIndexBuffer : public CBuffer {
public:
    CIndexBuffer()
        : CBuffer(GL_ELEMENT_ARRAY_BUFFER), m_ePrimitive(CCacheMesh::PRIMITIVE_TRIANGLES), m_uiIndexSize(2), m_uiLimit(NO_LIMIT)
    {
    }

    virtual void reset()
    {
        CBuffer::reset();
        m_uiLimit = NO_LIMIT;
    }
    void addIndexData(const void* data, unsigned int bytes, CCacheMesh::EPrimitiveType mode, unsigned int indexSize);
    void bind();
    void unbind();
    CCacheMesh::EPrimitiveType getPrimitive() const { return m_ePrimitive; }
    unsigned int getIndexSize() const { return m_uiIndexSize; }
    // A draw takes the first count indices of those held (all after a reset).
    void setDrawCount(unsigned int count) { m_uiLimit = count; }
    unsigned int getDrawCount() const
    {
        unsigned int held = m_uiIndexSize != 0 ? m_uiUsed / m_uiIndexSize : 0;
        return held < m_uiLimit ? held : m_uiLimit;
    }

    TAVREL_DECLARE_ALLOCATOR("CIndexBuffer")

protected:
    virtual const wchar_t* outOfMemoryText() const;

private:
    static const unsigned int NO_LIMIT = 0xFFFFFFFFu;

    CCacheMesh::EPrimitiveType m_ePrimitive;
    unsigned int m_uiIndexSize;
    unsigned int m_uiLimit;
};

class CVertexBuffer : public CBuffer {
public:
    CVertexBuffer() : CBuffer(GL_ARRAY_BUFFER), m_uiFormat(0), m_uiBase(0) {}

    virtual void reset()
    {
        CBuffer::reset();
        m_uiFormat = 0;
        m_uiBase = 0;
    }
    // The first data sets the format; data of another format is logged and added anyway.
    void addVertexData(const float* data, unsigned int bytes, unsigned int format);
    // The vertices drawn next are of format and start base bytes into the buffer.
    void setLayout(unsigned int format, unsigned int base)
    {
        m_uiFormat = format;
        m_uiBase = base;
    }
    // Binds and enables the attributes present: position, normal, texture coordinate, colour at
    // locations 0, 1, ... in that order.
    void bind();
    void unbind();
    unsigned int getFormat() const { return m_uiFormat; }
    unsigned int getBase() const { return m_uiBase; }

protected:
    virtual const wchar_t* outOfMemoryText() const;

private:
    void enableVertexAttributes(bool enable);

    unsigned int m_uiFormat;
    unsigned int m_uiBase;
};

class CCacheRenderMesh : public CacheObject {
public:
    CCacheRenderMesh() : m_indexBuffers(true), m_fLineWidth(1.0f), m_uiMatch(0), m_uiTail(0), m_uiLastFloats(0), m_uiThisFloats(0) {}
    virtual ~CCacheRenderMesh() {}

    // Uploads a CPU mesh; NULL resets the vertex buffer and deletes the index buffers.
    void fillMeshData(const CCacheMesh* mesh, CBuffer::EBufferUsage usage);
    // Uploads the vertices of a mesh of the same layout again; the index buffers stay.
    void fillVertexData(const CCacheMesh* mesh);
    // The dynamic mesh's fill: the meshes of the frames share one vertex buffer. A mesh whose
    // vertices a mesh of the frame before left in the buffer is drawn from there and sends
    // nothing; other vertices go to the buffer's tail. An index list is sent only when it is not
    // the start of the list held. rewind() starts a frame.
    void streamMeshData(const CCacheMesh* mesh);
    void rewind();
    // Draws index buffer index (binding the vertex buffer first for index 0, unbinding it after
    // the last one); nothing past the count.
    void draw(unsigned int index, bool drawIt);
    unsigned int getIndexBufferCount() const { return m_indexBuffers.getCount(); }
    // The indices a draw of index buffer index takes; 0 past the count.
    unsigned int getDrawCount(unsigned int index) const
    {
        return index < m_indexBuffers.getCount() ? m_indexBuffers.getItem(index)->getDrawCount() : 0;
    }
    void setLineWidth(float width) { m_fLineWidth = width; }
    float getLineWidth() const { return m_fLineWidth; }
    const CVertexBuffer& getVertexBuffer() const { return m_vertexBuffer; }
    // The bounding box of the mesh last filled in.
    const C3DVector3& getMinimum() const { return m_minimum; }
    const C3DVector3& getMaximum() const { return m_maximum; }

    TAVREL_DECLARE_ALLOCATOR("CCacheRenderMesh")

private:
    // The vertices of one mesh of a frame, in floats from the buffer's start.
    struct tagSpan {
        unsigned int offset;
        unsigned int floats;
    };

    bool ensureIndexBuffers(unsigned int count);
    static void uploadIndexData(CIndexBuffer* buffer, const CCacheMesh::tagIndexData* data, CBuffer::EBufferUsage usage);
    void forgetStream();
    // Where the vertices are in the buffer, sent there when no span of the frame before holds
    // them. False when the buffer cannot take them.
    bool placeVertices(const float* vertices, unsigned int floats, unsigned int& offset);
    // The first place from the tail on, then from the front, where floats fit in allocated
    // without covering a span still needed; NO_ROOM when there is none.
    unsigned int findRoom(unsigned int floats, unsigned int allocated) const;
    static const unsigned int NO_ROOM = 0xFFFFFFFFu;

    CVertexBuffer m_vertexBuffer;
    Array<CIndexBuffer> m_indexBuffers;  // owning
    float m_fLineWidth;
    C3DVector3 m_minimum;
    C3DVector3 m_maximum;
    // Streaming: what the vertex buffer holds from its start, the spans of the frame before and of
    // this one in drawing order, the next span of the frame before to look at, the tail (all in
    // floats), the floats of both frames' spans, and the index lists held.
    std::vector<float> m_heldVertices;
    std::vector<tagSpan> m_lastFrame;
    std::vector<tagSpan> m_thisFrame;
    unsigned int m_uiMatch;
    unsigned int m_uiTail;
    unsigned int m_uiLastFloats;
    unsigned int m_uiThisFloats;
    std::vector<CCacheMesh::tagIndexData> m_heldIndices;
};

class CRenderMeshPool {
public:
    static CRenderMeshPool* getInstance();
    static void deleteInstance();

    // Capacity from the render settings' mesh cache capacity.
    void initialize();
    void unInitialize() { clear(); }
    // Both levels and the single-session dynamic mesh.
    void clear();

    void onBufferCreate(const CBuffer* buffer);
    void onBufferDelete(const CBuffer* buffer);
    unsigned int getGPUMemorySize() const { return m_uiGPUBytes; }

    // Uploaded 2D outlines, cached by "Rect-%u-%u-%d" and the like; NULL when the builder gives
    // no mesh. The caller holds what it gets: an eviction (or capacity 0, which caches nothing)
    // never frees a mesh still to be drawn.
    ObjectPtr<CCacheRenderMesh> getRectangleMesh(unsigned int w, unsigned int h, bool dashed);
    ObjectPtr<CCacheRenderMesh> getTriangleMesh(const CPoint& a, const CPoint& b, const CPoint& c, bool dashed);
    ObjectPtr<CCacheRenderMesh> getLineMesh(int x1, int y1, int x2, int y2, bool dashed);
    ObjectPtr<CCacheRenderMesh> getCircleMesh(unsigned int radius, bool dashed);
    void releaseFileMesh(const String& name);
    // Uploaded 3D shapes and file meshes, keyed on all their parameters. With hit, the CPU mesh
    // for ray tests is handed out too.
    ObjectPtr<CCacheRenderMesh> get3DSolidCube(float w, float h, float d, bool faces, ObjectPtr<CCacheMesh>* hit);
    ObjectPtr<CCacheRenderMesh> get3DSolidSphere(unsigned int segments, float radius, bool inside, ObjectPtr<CCacheMesh>* hit);
    ObjectPtr<CCacheRenderMesh> get3DSolidRectangle(float w, float h, ObjectPtr<CCacheMesh>* hit);
    ObjectPtr<CCacheRenderMesh> get3DFrameCube(float w, float h, float d, ObjectPtr<CCacheMesh>* hit);
    ObjectPtr<CCacheRenderMesh> get3DSolidPrism(unsigned int sides, unsigned int w, unsigned int h, unsigned int d, bool faces,
                                                ObjectPtr<CCacheMesh>* hit);
    ObjectPtr<CCacheRenderMesh> get3DFramePrism(unsigned int sides, unsigned int w, unsigned int h, unsigned int d, ObjectPtr<CCacheMesh>* hit);
    ObjectPtr<CCacheRenderMesh> get3DSolidEllipse(unsigned int segments, float rx, float ry, float start, float end, bool back,
                                                  ObjectPtr<CCacheMesh>* hit);
    ObjectPtr<CCacheRenderMesh> get3DFrameEllipse(unsigned int segments, float rx, float ry, float start, float end, float lineWidth,
                                                  ObjectPtr<CCacheMesh>* hit);
    ObjectPtr<CCacheRenderMesh> get3DFrameSphere(unsigned int segments, float radius, ObjectPtr<CCacheMesh>* hit);
    // No CPU mesh for ray tests.
    ObjectPtr<CCacheRenderMesh> get3DFrameAABBBox(const C3DVector3& minimum, const C3DVector3& maximum, float lineWidth);
    // NULL, with nothing looked up, for fewer than 6 floats. Keyed on every float exactly.
    ObjectPtr<CCacheRenderMesh> get3DFrameLine(const Array2<float>& xyzTriples, float lineWidth, bool closed, ObjectPtr<CCacheMesh>* hit);
    // No CPU mesh for ray tests.
    ObjectPtr<CCacheRenderMesh> get3DFrameCamera(float fovDegrees, float aspect, float length, bool upMark, float lineWidth);
    ObjectPtr<CCacheRenderMesh> get3DSolidQuad(const C3DVector3 corners[4], ObjectPtr<CCacheMesh>* hit);
    ObjectPtr<CCacheRenderMesh> get3DSolidTriangle(const C3DVector3 corners[3], ObjectPtr<CCacheMesh>* hit);
    ObjectPtr<CCacheRenderMesh> get3DFrameRectangle(float w, float h, ObjectPtr<CCacheMesh>* hit);
    ObjectPtr<CCacheRenderMesh> get3DFrameQuad(const C3DVector3 corners[4], float lineWidth, ObjectPtr<CCacheMesh>* hit);
    ObjectPtr<CCacheRenderMesh> get3DFrameTriangle(const C3DVector3 corners[3], float lineWidth, ObjectPtr<CCacheMesh>* hit);
    ObjectPtr<CCacheRenderMesh> getFileMesh(const String& name, ObjectPtr<CCacheMesh>* hit);

    // The mesh the quads of the current session refill at every draw.
    CCacheRenderMesh* getDynamicMesh();
    // A new frame of the current session: its quads stream from the start of the dynamic mesh.
    void rewindDynamicMesh();

    CachePool<String, CCacheRenderMesh, tagStringCompare>& getCache() { return m_cache; }

    virtual ~CRenderMeshPool() { unInitialize(); }

    TAVREL_DECLARE_ALLOCATOR("CRenderMeshPool")

private:
    CRenderMeshPool() : m_uiGPUBytes(0) {}
    CRenderMeshPool(const CRenderMeshPool&);
    CRenderMeshPool& operator=(const CRenderMeshPool&);

    // Cached mesh of key, or the upload of what build makes (then released).
    template <class Build>
    ObjectPtr<CCacheRenderMesh> getShape(const String& key, Build build);
    // The same, handing the CPU mesh out through hit when it is given (built once per call).
    template <class Build>
    ObjectPtr<CCacheRenderMesh> getShape(const String& key, Build build, ObjectPtr<CCacheMesh>* hit);

    static CRenderMeshPool* s_pInstance;

    unsigned int m_uiGPUBytes;
    CachePool<String, CCacheRenderMesh, tagStringCompare> m_cache;
    ObjectPtr<CCacheRenderMesh> m_dynamicMesh;
};

} // namespace Tavrel
