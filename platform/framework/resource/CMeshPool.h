// CMeshPool: the framework's cache of meshes by name (file meshes built once and shared), and the
// builder of the 2D outline meshes and the shared per-draw mesh the GL engine fills. The engines
// empty it or drop one name when asked to release their mesh caches.
#pragma once

#include "containers/Array2.h"
#include "containers/Compare.h"
#include "containers/Map2.h"
#include "graphics/common/ObjectPtr.h"
#include "platform/framework/base/String.h"
#include "platform/framework/geometry/CPoint.h"
#include "platform/framework/resource/CCacheMesh.h"
#include "platform/framework/resource/CacheObject.h"

namespace Tavrel {

class CMeshPool {
public:
    static CMeshPool* getInstance();
    static void deleteInstance();

    // Keeps a reference on mesh under name (its cache name becomes name); a name already held is
    // replaced. A mesh that nothing else references is freed when the pool drops it, also when
    // adding fails. False for an empty name, a NULL mesh or when memory runs out.
    bool addMesh(const String& name, CacheObject* mesh);
    // NULL when the name is not held. The pool keeps its reference.
    CacheObject* getMesh(const String& name) const;
    unsigned int getCount() const { return m_meshes.getCount(); }

    // Drops every mesh.
    void clear() { m_meshes.clear(); }
    // Drops the mesh of name; nothing for an unknown name.
    void deleteMesh(const String& name);

    // Called by the GL engine at its start and teardown; unInitialize drops everything.
    void initialize() {}
    void unInitialize();

    // The one CPU-side mesh that the GL engine's quads refill at every draw (render thread).
    CCacheMesh* getDynamicMesh();

    // 2D outlines in screen pixels, drawn as lines (dashed: 3 pixels on, 2 off). Each call builds a
    // new mesh that the caller holds (ObjectPtr); NULL for an empty shape. Position-only (format 1).
    // The rectangle and circle sit at the origin: the caller translates them.
    CCacheMesh* getRectangleMesh(unsigned int w, unsigned int h, bool dashed);
    CCacheMesh* getLineMesh(int x1, int y1, int x2, int y2, bool dashed);
    CCacheMesh* getCircleMesh(unsigned int radius, bool dashed);
    CCacheMesh* getTriangleMesh(const CPoint& a, const CPoint& b, const CPoint& c, bool dashed);

    // Effect and filter grids (CMeshPoolShapes.cpp); each call builds a new mesh, NULL for an
    // empty shape.
    // A ring segment about (cx, cy) in the item's pixels, radius to the outer edge, from start to
    // end degrees (clockwise on the screen, or counter-clockwise). Triangles of format
    // POSITION3 | TEXCOORD: z runs from minimum at the start to maximum at the end, u likewise
    // from 0 to 1, v from the inner (0) to the outer edge (1). width and height bound the item.
    CCacheMesh* getArcProgressbarMesh(int cx, int cy, unsigned int radius, unsigned int thickness, float startDegrees,
                                      float endDegrees, int minimum, int maximum, bool clockwise, unsigned int width,
                                      unsigned int height);
    // A columns x rows cell grid of width x height world units in the x-z plane about the origin,
    // tilted towards a camera on the z axis; POSITION3 | NORMAL | TEXCOORD, v = 1 at the far edge.
    CCacheMesh* getWaverMesh(unsigned int columns, unsigned int rows, unsigned int width, unsigned int height);
    // rows x columns vertices, row-major, spanning (0, 0)..(width, height) in pixels, with texture
    // coordinates mapping the image once (u along a row, v from 1 down the rows); POSITION3 |
    // TEXCOORD, so floats 3 and 4 of a vertex are u and v.
    CCacheMesh* getWaterRippleMesh(unsigned int width, unsigned int height, unsigned int rows, unsigned int columns);

    // 3D shapes (CMeshPool3D.cpp): POSITION3 | NORMAL | TEXCOORD triangles about the origin with
    // counter-clockwise front faces and their bounding box; frames are POSITION3 lines. NULL for
    // an empty or unreasonable shape.
    CCacheMesh* get3DSolidCube(float width, float height, float depth, bool partPerFace);
    CCacheMesh* get3DSolidSphere(unsigned int segments, float radius, bool inside);
    // In the x-y plane, facing +z.
    CCacheMesh* get3DSolidRectangle(float width, float height);
    CCacheMesh* get3DFrameCube(float width, float height, float depth);
    // Flat shapes through their corners (a quad as the triangles 0 1 2 and 0 2 3), facing the side
    // from which the corners run counter-clockwise. NULL for a degenerate shape.
    CCacheMesh* get3DSolidQuad(const C3DVector3 corners[4]);
    CCacheMesh* get3DSolidTriangle(const C3DVector3 corners[3]);
    // A prism of sides faces about the y axis, its ends inscribed in the width x depth ellipse;
    // partPerFace gives each side and each end a part of its own. Frames are its edges as lines.
    CCacheMesh* get3DSolidPrism(unsigned int sides, unsigned int width, unsigned int height, unsigned int depth, bool partPerFace);
    CCacheMesh* get3DFramePrism(unsigned int sides, unsigned int width, unsigned int height, unsigned int depth);
    // An ellipse of radii (radiusX, radiusY) in the x-y plane, or the sector of it from start to
    // end degrees (counter-clockwise from +x), as a fan of segments triangles facing +z (-z when
    // back). The frame is its rim as segments lines.
    CCacheMesh* get3DSolidEllipse(unsigned int segments, float radiusX, float radiusY, float startDegrees, float endDegrees, bool back);
    CCacheMesh* get3DFrameEllipse(unsigned int segments, float radiusX, float radiusY, float startDegrees, float endDegrees);
    // The solid sphere's grid as lines: its parallels and meridians.
    CCacheMesh* get3DFrameSphere(unsigned int segments, float radius);
    // The twelve edges of the box from minimum to maximum as lines; NULL unless minimum <= maximum.
    CCacheMesh* get3DFrameAABBBox(const C3DVector3& minimum, const C3DVector3& maximum);
    // A polyline through the points given as x, y, z triples: a line from each point to the next,
    // and with closed one from the last point back to the first (for three points or more). NULL
    // for fewer than two points, a float count that is not a multiple of 3, or a coordinate that
    // is not finite or not below 1e6 in size.
    CCacheMesh* get3DFrameLine(const Array2<float>& xyzTriples, bool closed);
    // A camera gizmo: the apex at the origin looking down -z and the view rectangle at
    // z = -length, half as high as length * tan(fovDegrees / 2) and aspect (width / height) times
    // as wide; the lines from the apex to its four corners and its four edges. With upMark a
    // triangle stands on the rectangle's top edge pointing +y, showing the camera's up. NULL
    // unless 0 < fovDegrees < 180 and the aspect, the length and the rectangle's sizes are finite,
    // above 0 and below 1e6.
    CCacheMesh* get3DFrameCamera(float fovDegrees, float aspect, float length, bool upMark);
    // The rectangle's four edges as lines, in the x-y plane.
    CCacheMesh* get3DFrameRectangle(float width, float height);
    // The flat shapes' edges as lines, with the face normal and texture coordinates of the solids.
    CCacheMesh* get3DFrameQuad(const C3DVector3 corners[4]);
    CCacheMesh* get3DFrameTriangle(const C3DVector3 corners[3]);

    // A file mesh (the format is in the README): the named mesh when held, else loaded from the
    // file and held under its name. NULL for a missing or malformed file.
    CCacheMesh* getFileMesh(const String& path);
    // Reads a mesh file; NULL (with a log line) when it is missing, truncated, too big or malformed.
    static CCacheMesh* loadFileMesh(const String& path);
    // The parse of a whole file's bytes; NULL when they are not one well-formed mesh.
    static CCacheMesh* parseFileMesh(const unsigned char* data, size_t size);
    // Files larger than this are refused before they are read.
    static const size_t MAX_FILE_MESH_BYTES = 64u * 1024u * 1024u;

    TAVREL_DECLARE_ALLOCATOR("CMeshPool")

private:
    CMeshPool() {}
    ~CMeshPool() {}
    CMeshPool(const CMeshPool&);
    CMeshPool& operator=(const CMeshPool&);

    static CMeshPool* s_pInstance;

    Map2<String, ObjectPtr<CacheObject>, tagStringCompare> m_meshes;
    ObjectPtr<CCacheMesh> m_dynamicMesh;
};

} // namespace Tavrel
