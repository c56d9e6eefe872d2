// CMeshPool: the 3D shapes and the file-mesh reader.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/framework/base/CLog.h"
#include "platform/framework/resource/CMeshPool.h"

namespace Tavrel {

namespace {

// Turns shape parameters, or the bytes of a mesh file, into indexed meshes of triangles or lines.
// A shape method checks its arguments, then gathers vertices and indices that buildSolid or
// buildLines copies into a new CCacheMesh with its bounding box; a few shapes fill the mesh
// directly. Refused arguments give NULL, and a new mesh is handed out as a raw pointer that is not
// entered in the pool. getFileMesh differs: it looks in the pool first, and otherwise loads,
// parses and registers the mesh under its path. In all of them setVertexData comes before
// getVertexData, whose buffer is then filled in place.
const float kPi = 3.14159265f;
// Three position, three normal and two texture floats, eight in all. The copying code counts on
// that size and on the field order of tagVertex3D.
const unsigned int kSolidFormat = CCacheMesh::FORMAT_POSITION3 | CCacheMesh::FORMAT_NORMAL | CCacheMesh::FORMAT_TEXCOORD;

// For sizes and radii: the value must lie strictly between 0 and 1e6, so zero, negatives, NaN and
// infinity are refused.
bool reasonable(float value)
{
    return std::isfinite(value) && value > 0.0f && value < 1.0e6f;
}

// Copied as one block of eight floats into a kSolidFormat buffer, so the fields must keep this
// order and type.
struct tagVertex3D {
    float x, y, z, nx, ny, nz, u, v;
};

// Each inner vector of parts becomes one index part of the mesh, in the order given. The vertices
// must not be empty, or the bounding box would stay inverted at its starting values.
CCacheMesh* buildSolid(const std::vector<tagVertex3D>& vertices, const std::vector<std::vector<unsigned int>>& parts)
{
    CCacheMesh* mesh = new CCacheMesh;
    if (mesh == NULL) {
        return NULL;
    }
    mesh->setVertexData(kSolidFormat, static_cast<unsigned int>(vertices.size()));
    float* out = mesh->getVertexData();
    // The box starts inside out, so the first vertex replaces both ends on every axis.
    C3DVector3 lo(1e30f, 1e30f, 1e30f);
    C3DVector3 hi(-1e30f, -1e30f, -1e30f);
    for (size_t i = 0; i < vertices.size(); ++i) {
        // The whole vertex goes first and its v is then overwritten at offset 7; in the other
        // order the copy would bring back the unflipped v.
        std::memcpy(out + i * 8, &vertices[i], sizeof(float) * 8);
        // The builders run v upwards; a texture's top row is at v = 0.
        out[i * 8 + 7] = 1.0f - vertices[i].v;
        lo = C3DVector3(std::fmin(lo.x, vertices[i].x), std::fmin(lo.y, vertices[i].y), std::fmin(lo.z, vertices[i].z));
        hi = C3DVector3(std::fmax(hi.x, vertices[i].x), std::fmax(hi.y, vertices[i].y), std::fmax(hi.z, vertices[i].z));
    }
    for (const std::vector<unsigned int>& part : parts) {
        mesh->addIndexData(CCacheMesh::PRIMITIVE_TRIANGLES, part);
    }
    mesh->setBoundingBox(lo, hi);
    return mesh;
}

// A POSITION3 mesh of the points and the lines between them, with the points' bounding box.
CCacheMesh* buildLines(const std::vector<C3DVector3>& points, const std::vector<unsigned int>& lines)
{
    CCacheMesh* mesh = new CCacheMesh;
    if (mesh == NULL) {
        return NULL;
    }
    mesh->setVertexData(CCacheMesh::FORMAT_POSITION3, static_cast<unsigned int>(points.size()));
    float* out = mesh->getVertexData();
    C3DVector3 lo(1e30f, 1e30f, 1e30f);
    C3DVector3 hi(-1e30f, -1e30f, -1e30f);
    for (size_t i = 0; i < points.size(); ++i) {
        const C3DVector3& p = points[i];
        out[i * 3] = p.x;
        out[i * 3 + 1] = p.y;
        out[i * 3 + 2] = p.z;
        lo = C3DVector3(std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z));
        hi = C3DVector3(std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z));
    }
    mesh->addIndexData(CCacheMesh::PRIMITIVE_LINES, lines);
    mesh->setBoundingBox(lo, hi);
    return mesh;
}

// Face f of a cube of half sizes (a, b, c): normal axis and sign, and the two in-plane axes chosen
// so that the corners run counter-clockwise seen from outside.
void cubeFace(int f, float a, float b, float c, std::vector<tagVertex3D>& out)
{
    // The order +z, -z, +x, -x, +y, -y is also the order of the parts when get3DSolidCube makes
    // one part per face.
    static const float normals[6][3] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    const float* n = normals[f];
    // u and v axes with u x v = n.
    float ux = 0, uy = 0, uz = 0, vx = 0, vy = 0, vz = 0;
    // For +z, u = (1, 0, 0) and v = (0, 1, 0), whose cross product is (0, 0, 1). For -z, u turns
    // to (-1, 0, 0), which turns the product round as well while v stays upright.
    if (n[2] != 0) {
        ux = n[2];
        vy = 1;
    } else if (n[0] != 0) {
        // For +x this gives u = (0, 0, -1), and with v = (0, 1, 0) the product is (1, 0, 0).
        uz = -n[0];
        vy = 1;
    } else {
        ux = 1;
        // For +y, v = (0, 0, -1), so the top of the texture lies towards -z; for -y it lies
        // towards +z.
        vz = -n[1];
    }
    // Lower left, lower right, upper right, upper left in the (u, v) plane. The quad indices 0, 1,
    // 2, 0, 2, 3 rely on this order.
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int k = 0; k < 4; ++k) {
        float s = corners[k][0];
        float t = corners[k][1];
        tagVertex3D v;
        // The normal and both in-plane axes lie along different coordinate axes, so each bracket
        // is +1 or -1 and can be scaled by its own half size. Face 0 with s = t = -1 gives (-a,
        // -b, c).
        v.x = (n[0] + s * ux + t * vx) * a;
        v.y = (n[1] + s * uy + t * vy) * b;
        v.z = (n[2] + s * uz + t * vz) * c;
        v.nx = n[0];
        v.ny = n[1];
        v.nz = n[2];
        // Maps -1..1 to 0..1, so every face shows the whole texture.
        v.u = (s + 1.0f) * 0.5f;
        v.v = (t + 1.0f) * 0.5f;
        out.push_back(v);
    }
}

// For points, where zero and negative coordinates are valid: each component must be finite and
// below 1e6 in magnitude.
bool finite(const C3DVector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::fabs(v.x) < 1.0e6f && std::fabs(v.y) < 1.0e6f &&
           std::fabs(v.z) < 1.0e6f;
}

// The unit normal of a flat polygon (Newell's method); false when its points are not finite or
// enclose no area.
bool polygonNormal(const C3DVector3* points, unsigned int count, C3DVector3& normal)
{
    C3DVector3 sum;
    for (unsigned int i = 0; i < count; ++i) {
        if (!finite(points[i])) {
            return false;
        }
        // The modulo closes the polygon by pairing the last point with the first. The sum points
        // to the side from which the points run counter-clockwise, with twice the area as its
        // length: (0,0,0), (1,0,0), (0,1,0) sum to (0, 0, 1).
        sum = sum + points[i].cross(points[(i + 1) % count]);
    }
    normal = sum;
    // Points on one line cancel to a sum of about zero and fail here. The output has been
    // overwritten by then, so it is meaningful only when the result is true.
    return normal.normalise() > 1.0e-6f;
}

// Takes three or four points, since the uv table has four rows. All vertices share one normal,
// computed from the same point order as the triangles, so normal and winding agree whichever way
// round the caller lists the points.
CCacheMesh* buildFlat(const C3DVector3* points, unsigned int count)
{
    C3DVector3 n;
    if (!polygonNormal(points, count, n)) {
        return NULL;
    }
    static const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::vector<tagVertex3D> vertices;
    for (unsigned int i = 0; i < count; ++i) {
        tagVertex3D v = {points[i].x, points[i].y, points[i].z, n.x, n.y, n.z, uv[i][0], uv[i][1]};
        // Row 2 of the table is the quad's upper right corner (1, 1); for a triangle it moves to
        // (0.5, 1), above the middle of the base.
        if (count == 3 && i == 2) {
            v.u = 0.5f;  // a triangle's apex
        }
        vertices.push_back(v);
    }
    std::vector<std::vector<unsigned int>> parts(1);
    // A fan from point 0: three points give 0, 1, 2 and four points add 0, 2, 3.
    for (unsigned int i = 1; i + 1 < count; ++i) {
        parts[0].push_back(0);
        parts[0].push_back(i);
        parts[0].push_back(i + 1);
    }
    return buildSolid(vertices, parts);
}

// The edges of a closed flat polygon as lines; the vertices carry the face normal so that the lit
// programs can draw them.
CCacheMesh* buildFlatFrame(const C3DVector3* points, unsigned int count)
{
    C3DVector3 n;
    if (!polygonNormal(points, count, n)) {
        return NULL;
    }
    // The filled mesh is built just to borrow its finished vertices, with normals and flipped v,
    // and its box; it is deleted before returning.
    CCacheMesh* mesh = buildFlat(points, count);
    if (mesh == NULL) {
        return NULL;
    }
    CCacheMesh* frame = new CCacheMesh;
    if (frame == NULL) {
        delete mesh;
        return NULL;
    }
    frame->setVertexData(kSolidFormat, count);
    // The block copy fits because both meshes use kSolidFormat and hold count vertices in the same
    // order.
    std::memcpy(frame->getVertexData(), mesh->getVertexData(), sizeof(float) * 8 * count);
    std::vector<unsigned int> edges;
    for (unsigned int i = 0; i < count; ++i) {
        // The last pass joins point count - 1 back to point 0, so a triangle gives 0-1, 1-2, 2-0.
        edges.push_back(i);
        edges.push_back((i + 1) % count);
    }
    frame->addIndexData(CCacheMesh::PRIMITIVE_LINES, edges);
    // The box is read from the borrowed mesh, so this has to come before the delete.
    frame->setBoundingBox(mesh->getMinimum(), mesh->getMaximum());
    delete mesh;
    return frame;
}

// Builds the value from little-endian bytes one at a time, so neither the host's byte order nor
// the alignment of p matters. On success p moves on by four; on failure p and value are left
// untouched.
bool readU32(const unsigned char*& p, const unsigned char* end, unsigned int& value)
{
    // Compares the bytes left instead of forming p + 4, which could point beyond the end of the
    // buffer.
    if (end - p < 4) {
        return false;
    }
    value = static_cast<unsigned int>(p[0]) | (static_cast<unsigned int>(p[1]) << 8) | (static_cast<unsigned int>(p[2]) << 16) |
            (static_cast<unsigned int>(p[3]) << 24);
    p += 4;
    return true;
}

} // namespace

// The cube is centred on the origin. Faces share no vertices, because each corner needs a
// different normal and texture position on each of its three faces: 24 vertices and 36 indices in
// all. With partPerFace the indices are split into six parts of six.
CCacheMesh* CMeshPool::get3DSolidCube(float width, float height, float depth, bool partPerFace)
{
    if (!reasonable(width) || !reasonable(height) || !reasonable(depth)) {
        return NULL;
    }
    std::vector<tagVertex3D> vertices;
    std::vector<std::vector<unsigned int>> parts(partPerFace ? 6 : 1);
    for (int f = 0; f < 6; ++f) {
        // Must be taken before cubeFace appends its four vertices. For face 2 it is 8, and the
        // indices become 8, 9, 10, 8, 10, 11.
        unsigned int base = static_cast<unsigned int>(vertices.size());
        cubeFace(f, width * 0.5f, height * 0.5f, depth * 0.5f, vertices);
        std::vector<unsigned int>& part = parts[partPerFace ? f : 0];
        const unsigned int quad[6] = {0, 1, 2, 0, 2, 3};
        for (unsigned int q : quad) {
            part.push_back(base + q);
        }
    }
    return buildSolid(vertices, parts);
}

// A grid of rings from the +y pole to the -y pole, with twice as many sectors as rings. The inside
// flag turns both the normals and the winding, so that the surface faces a viewer at the centre.
// The upper limit on segments keeps the grid to 513 x 1025 vertices.
CCacheMesh* CMeshPool::get3DSolidSphere(unsigned int segments, float radius, bool inside)
{
    if (!reasonable(radius) || segments < 3 || segments > 512) {
        return NULL;
    }
    unsigned int rings = segments;
    unsigned int sectors = segments * 2;
    std::vector<tagVertex3D> vertices;
    for (unsigned int r = 0; r <= rings; ++r) {
        float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);
        // Runs one step past the last sector: that column repeats the positions of column 0 but
        // with u = 1. Sharing column 0 would run the texture backwards across the last strip.
        for (unsigned int s = 0; s <= sectors; ++s) {
            float theta = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(sectors);
            float nx = std::sin(phi) * std::cos(theta);
            float ny = std::cos(phi);
            // The minus sign makes theta turn from +x towards -z, which is counter-clockwise seen
            // from +y and is what the triangle order below assumes.
            float nz = -std::sin(phi) * std::sin(theta);
            float sign = inside ? -1.0f : 1.0f;
            // v is 1 at the +y pole and 0 at the -y pole here; buildSolid turns it over.
            tagVertex3D v = {nx * radius, ny * radius, nz * radius, nx * sign, ny * sign, nz * sign,
                             static_cast<float>(s) / static_cast<float>(sectors), 1.0f - static_cast<float>(r) / static_cast<float>(rings)};
            vertices.push_back(v);
        }
    }
    std::vector<std::vector<unsigned int>> parts(1);
    for (unsigned int r = 0; r < rings; ++r) {
        for (unsigned int s = 0; s < sectors; ++s) {
            // a lies on the upper ring and b straight below it. With 3 segments a row holds 7
            // vertices, so r = 1, s = 2 gives a = 9 and b = 16. Next to the poles one triangle of
            // each pair has practically no area, because two of its corners meet there.
            unsigned int a = r * (sectors + 1) + s;
            unsigned int b = a + sectors + 1;
            // Counter-clockwise seen from outside (clockwise for an inside view).
            unsigned int tri[6] = {a, b, a + 1, a + 1, b, b + 1};
            // Swapping the last two corners of both triangles reverses their winding to match the
            // negated normals.
            if (inside) {
                std::swap(tri[1], tri[2]);
                std::swap(tri[4], tri[5]);
            }
            parts[0].insert(parts[0].end(), tri, tri + 6);
        }
    }
    return buildSolid(vertices, parts);
}

// Centred on the origin in the plane z = 0 and facing +z, with one quad of two triangles.
CCacheMesh* CMeshPool::get3DSolidRectangle(float width, float height)
{
    if (!reasonable(width) || !reasonable(height)) {
        return NULL;
    }
    float a = width * 0.5f;
    float b = height * 0.5f;
    // Counter-clockwise from the lower left. v is 0 along the bottom edge here, as buildSolid
    // expects.
    std::vector<tagVertex3D> vertices = {{-a, -b, 0, 0, 0, 1, 0, 0}, {a, -b, 0, 0, 0, 1, 1, 0}, {a, b, 0, 0, 0, 1, 1, 1}, {-a, b, 0, 0, 0, 1, 0, 1}};
    std::vector<std::vector<unsigned int>> parts = {{0, 1, 2, 0, 2, 3}};
    return buildSolid(vertices, parts);
}

// Positions only, centred on the origin. The size check is stricter than that of
// get3DFrameAABBBox, which accepts a box of zero thickness.
CCacheMesh* CMeshPool::get3DFrameCube(float width, float height, float depth)
{
    if (!reasonable(width) || !reasonable(height) || !reasonable(depth)) {
        return NULL;
    }
    const C3DVector3 half(0.5f * width, 0.5f * height, 0.5f * depth);
    return get3DFrameAABBBox(C3DVector3(-half.x, -half.y, -half.z), half);
}

// The corners must go round the outline in order; the face looks to the side from which they run
// counter-clockwise. NULL when they are not finite or enclose no area.
CCacheMesh* CMeshPool::get3DSolidQuad(const C3DVector3 corners[4])
{
    return buildFlat(corners, 4);
}

// Follows the same corner rule as get3DSolidQuad; the third corner is the one that gets the middle
// of the texture's top edge.
CCacheMesh* CMeshPool::get3DSolidTriangle(const C3DVector3 corners[3])
{
    return buildFlat(corners, 3);
}

// Holds positions only, unlike get3DFrameQuad, whose vertices also carry normals and texture
// coordinates. The outline is centred in the plane z = 0.
CCacheMesh* CMeshPool::get3DFrameRectangle(float width, float height)
{
    if (!reasonable(width) || !reasonable(height)) {
        return NULL;
    }
    CCacheMesh* mesh = new CCacheMesh;
    if (mesh == NULL) {
        return NULL;
    }
    float a = width * 0.5f;
    float b = height * 0.5f;
    mesh->setVertexData(CCacheMesh::FORMAT_POSITION3, 4);
    const float corners[12] = {-a, -b, 0, a, -b, 0, a, b, 0, -a, b, 0};
    std::memcpy(mesh->getVertexData(), corners, sizeof(corners));
    // Four pairs, the last of which leads from corner 3 back to corner 0.
    mesh->addIndexData(CCacheMesh::PRIMITIVE_LINES, std::vector<unsigned int>{0, 1, 1, 2, 2, 3, 3, 0});
    mesh->setBoundingBox(C3DVector3(-a, -b, 0), C3DVector3(a, b, 0));
    return mesh;
}

// The four edges of the outline without a diagonal; the corners must go round in order, as for the
// solid quad.
CCacheMesh* CMeshPool::get3DFrameQuad(const C3DVector3 corners[4])
{
    return buildFlatFrame(corners, 4);
}

CCacheMesh* CMeshPool::get3DFrameTriangle(const C3DVector3 corners[3])
{
    return buildFlatFrame(corners, 3);
}

namespace {

// Shared by the solid and the frame prism so that both accept the same shapes: 3 to 512 sides and
// whole-number sizes from 1 to below 1e6.
bool prismShape(unsigned int sides, unsigned int width, unsigned int height, unsigned int depth)
{
    return sides >= 3 && sides <= 512 && reasonable(static_cast<float>(width)) && reasonable(static_cast<float>(height)) &&
           reasonable(static_cast<float>(depth));
}

// Corner k of an end, counter-clockwise seen from +y.
C3DVector3 prismCorner(unsigned int k, unsigned int sides, float a, float y, float c)
{
    // The modulo maps k = sides back to 0, so the last side ends on exactly the same coordinates
    // as the first one starts, with no rounding gap.
    float angle = 2.0f * kPi * static_cast<float>(k % sides) / static_cast<float>(sides);
    return C3DVector3(std::cos(angle) * a, y, -std::sin(angle) * c);
}

} // namespace

// The prism stands along y, centred on the origin, with its corners on the ellipse that fits width
// x depth. The outline can therefore be narrower than the sizes given: with 3 sides the x values
// are a, -a/2 and -a/2, three quarters of the width. Parts come in the order sides, top, bottom
// when partPerFace is set.
CCacheMesh* CMeshPool::get3DSolidPrism(unsigned int sides, unsigned int width, unsigned int height, unsigned int depth, bool partPerFace)
{
    if (!prismShape(sides, width, height, depth)) {
        return NULL;
    }
    float a = static_cast<float>(width) * 0.5f;
    float b = static_cast<float>(height) * 0.5f;
    float c = static_cast<float>(depth) * 0.5f;
    std::vector<tagVertex3D> vertices;
    std::vector<std::vector<unsigned int>> parts(partPerFace ? sides + 2 : 1);
    for (unsigned int k = 0; k < sides; ++k) {
        C3DVector3 p0 = prismCorner(k, sides, a, -b, c);
        C3DVector3 p1 = prismCorner(k + 1, sides, a, -b, c);
        // Edge direction cross up points outwards, because the corners run counter-clockwise seen
        // from above. With 4 sides and a = c, the first edge is (-a, 0, -a) and the normal (a, 0,
        // -a) before scaling.
        C3DVector3 n = (p1 - p0).cross(C3DVector3(0, 1, 0));
        n.normalise();
        // Lower start, lower end, upper end, upper start: counter-clockwise from outside. The
        // vertices are not shared with the next side, which keeps the edges sharp.
        const C3DVector3 corners[4] = {p0, p1, C3DVector3(p1.x, b, p1.z), C3DVector3(p0.x, b, p0.z)};
        static const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        unsigned int base = static_cast<unsigned int>(vertices.size());
        for (int i = 0; i < 4; ++i) {
            tagVertex3D v = {corners[i].x, corners[i].y, corners[i].z, n.x, n.y, n.z, uv[i][0], uv[i][1]};
            vertices.push_back(v);
        }
        std::vector<unsigned int>& part = parts[partPerFace ? k : 0];
        const unsigned int quad[6] = {0, 1, 2, 0, 2, 3};
        for (unsigned int q : quad) {
            part.push_back(base + q);
        }
    }
    // The ends: top facing +y, bottom facing -y, as fans.
    for (int end = 0; end < 2; ++end) {
        float y = end == 0 ? b : -b;
        unsigned int base = static_cast<unsigned int>(vertices.size());
        for (unsigned int k = 0; k < sides; ++k) {
            C3DVector3 p = prismCorner(k, sides, a, y, c);
            // The end's texture is a flat projection along y: x from -a to a gives u from 0 to 1,
            // and z from c to -c gives v from 0 to 1. The ends need their own vertices because
            // their normals differ from those of the sides.
            tagVertex3D v = {p.x, p.y, p.z, 0, end == 0 ? 1.0f : -1.0f, 0, p.x / (2.0f * a) + 0.5f, 0.5f - p.z / (2.0f * c)};
            vertices.push_back(v);
        }
        // Part number sides is the top and sides + 1 the bottom.
        std::vector<unsigned int>& part = parts[partPerFace ? sides + end : 0];
        for (unsigned int k = 1; k + 1 < sides; ++k) {
            part.push_back(base);
            // Both ends list their corners in the same direction, so the bottom swaps two indices
            // to face down. With 4 sides the top is 0, 1, 2 and 0, 2, 3, the bottom 0, 2, 1 and 0,
            // 3, 2, each counted from base.
            part.push_back(base + (end == 0 ? k : k + 1));
            part.push_back(base + (end == 0 ? k + 1 : k));
        }
    }
    return buildSolid(vertices, parts);
}

// Accepts the same shapes as get3DSolidPrism and uses the same corners, so the frame lies on the
// edges of the solid.
CCacheMesh* CMeshPool::get3DFramePrism(unsigned int sides, unsigned int width, unsigned int height, unsigned int depth)
{
    if (!prismShape(sides, width, height, depth)) {
        return NULL;
    }
    float a = static_cast<float>(width) * 0.5f;
    float b = static_cast<float>(height) * 0.5f;
    float c = static_cast<float>(depth) * 0.5f;
    std::vector<C3DVector3> points;
    std::vector<unsigned int> edges;
    // Vertex 2k is corner k of the bottom, 2k + 1 the one above it.
    for (unsigned int k = 0; k < sides; ++k) {
        points.push_back(prismCorner(k, sides, a, -b, c));
        points.push_back(prismCorner(k, sides, a, b, c));
        unsigned int next = (k + 1) % sides;
        // Three lines per corner: bottom edge, top edge and upright. With 3 sides, k = 2 has next
        // = 0 and gives 4-0, 5-1 and 4-5.
        const unsigned int lines[6] = {k * 2, next * 2, k * 2 + 1, next * 2 + 1, k * 2, k * 2 + 1};
        edges.insert(edges.end(), lines, lines + 6);
    }
    return buildLines(points, edges);
}

namespace {

// The rim points of an ellipse sector; false for an unreasonable one.
bool ellipseRim(unsigned int segments, float rx, float ry, float start, float end, std::vector<C3DVector3>& rim)
{
    float sweep = end - start;
    // A finite start and a finite sweep imply a finite end. The sweep may be negative, for a
    // clockwise arc, but not zero and not more than one full turn.
    if (segments < 3 || segments > 512 || !reasonable(rx) || !reasonable(ry) || !std::isfinite(start) || !std::isfinite(sweep) ||
        sweep == 0.0f || std::fabs(sweep) > 360.0f) {
        return false;
    }
    // Includes both ends, so the rim has segments + 1 points: 0 to 90 degrees in 3 segments gives
    // 0, 30, 60 and 90. After a full turn the last point falls on the first again, so callers need
    // no closing step.
    for (unsigned int i = 0; i <= segments; ++i) {
        float angle = (start + sweep * static_cast<float>(i) / static_cast<float>(segments)) * kPi / 180.0f;
        rim.push_back(C3DVector3(std::cos(angle) * rx, std::sin(angle) * ry, 0.0f));
    }
    return true;
}

} // namespace

// A fan around the centre in the plane z = 0, facing +z, or -z with back. A partial sweep gives a
// pie slice.
CCacheMesh* CMeshPool::get3DSolidEllipse(unsigned int segments, float radiusX, float radiusY, float startDegrees, float endDegrees, bool back)
{
    std::vector<C3DVector3> rim;
    if (!ellipseRim(segments, radiusX, radiusY, startDegrees, endDegrees, rim)) {
        return NULL;
    }
    float nz = back ? -1.0f : 1.0f;
    // The centre is vertex 0, which puts rim point i at vertex i + 1.
    std::vector<tagVertex3D> vertices = {{0, 0, 0, 0, 0, nz, 0.5f, 0.5f}};
    for (const C3DVector3& p : rim) {
        // Measured against the full ellipse, so a slice shows its own piece of the texture, not
        // the whole image squeezed into it.
        tagVertex3D v = {p.x, p.y, 0, 0, 0, nz, p.x / (2.0f * radiusX) + 0.5f, p.y / (2.0f * radiusY) + 0.5f};
        vertices.push_back(v);
    }
    // A clockwise sweep runs the fan the other way round.
    bool flip = back != (endDegrees < startDegrees);
    std::vector<std::vector<unsigned int>> parts(1);
    for (unsigned int i = 1; i <= segments; ++i) {
        parts[0].push_back(0);
        // flip holds when exactly one of back and a clockwise sweep does; together they cancel
        // out. Front, 0 to 90 degrees starts with 0, 1, 2, and 90 to 0 with 0, 2, 1. The highest
        // index, segments + 1, is the last rim point.
        parts[0].push_back(flip ? i + 1 : i);
        parts[0].push_back(flip ? i : i + 1);
    }
    return buildSolid(vertices, parts);
}

// Draws the arc alone, without lines to the centre. A full turn looks closed because its last
// point lies on the first.
CCacheMesh* CMeshPool::get3DFrameEllipse(unsigned int segments, float radiusX, float radiusY, float startDegrees, float endDegrees)
{
    std::vector<C3DVector3> rim;
    if (!ellipseRim(segments, radiusX, radiusY, startDegrees, endDegrees, rim)) {
        return NULL;
    }
    std::vector<unsigned int> lines;
    for (unsigned int i = 0; i + 1 < rim.size(); ++i) {
        lines.push_back(i);
        lines.push_back(i + 1);
    }
    return buildLines(rim, lines);
}

// Uses the same angles as get3DSolidSphere for equal segments, so the wires follow the edges of
// its grid.
CCacheMesh* CMeshPool::get3DFrameSphere(unsigned int segments, float radius)
{
    if (!reasonable(radius) || segments < 3 || segments > 512) {
        return NULL;
    }
    CCacheMesh* mesh = new CCacheMesh;
    if (mesh == NULL) {
        return NULL;
    }
    unsigned int rings = segments;
    unsigned int sectors = segments * 2;
    // No repeated seam column is needed without texture coordinates, so a row has just sectors
    // vertices. The loops below write exactly this many: 4 x 6 = 24 for 3 segments.
    mesh->setVertexData(CCacheMesh::FORMAT_POSITION3, (rings + 1) * sectors);
    float* out = mesh->getVertexData();
    std::vector<unsigned int> lines;
    for (unsigned int r = 0; r <= rings; ++r) {
        float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);
        for (unsigned int s = 0; s < sectors; ++s) {
            float theta = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(sectors);
            unsigned int a = r * sectors + s;
            out[a * 3] = std::sin(phi) * std::cos(theta) * radius;
            out[a * 3 + 1] = std::cos(phi) * radius;
            out[a * 3 + 2] = -std::sin(phi) * std::sin(theta) * radius;
            // Parallels between the poles; meridians from each ring to the next.
            if (r > 0 && r < rings) {
                lines.push_back(a);
                // The modulo joins the last sector to the first of the same ring.
                lines.push_back(r * sectors + (s + 1) % sectors);
            }
            // The last ring has no ring below it; without this test a + sectors would pass the end
            // of the vertices.
            if (r < rings) {
                lines.push_back(a);
                lines.push_back(a + sectors);
            }
        }
    }
    mesh->addIndexData(CCacheMesh::PRIMITIVE_LINES, lines);
    // Taken from the radius, not from the points: with 3 segments no ring lies on the equator, and
    // the points reach only about 0.87 of the radius along x.
    mesh->setBoundingBox(C3DVector3(-radius, -radius, -radius), C3DVector3(radius, radius, radius));
    return mesh;
}

// The minimum may equal the maximum on an axis, which gives a flat box; a minimum above the
// maximum is refused.
CCacheMesh* CMeshPool::get3DFrameAABBBox(const C3DVector3& minimum, const C3DVector3& maximum)
{
    if (!finite(minimum) || !finite(maximum) || minimum.x > maximum.x || minimum.y > maximum.y || minimum.z > maximum.z) {
        return NULL;
    }
    CCacheMesh* mesh = new CCacheMesh;
    if (mesh == NULL) {
        return NULL;
    }
    mesh->setVertexData(CCacheMesh::FORMAT_POSITION3, 8);
    float* out = mesh->getVertexData();
    for (unsigned int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of the corner number choose the maximum for x, y and z. Corner 5 is
        // (maximum.x, minimum.y, maximum.z).
        out[i * 3] = i & 1 ? maximum.x : minimum.x;
        out[i * 3 + 1] = i & 2 ? maximum.y : minimum.y;
        out[i * 3 + 2] = i & 4 ? maximum.z : minimum.z;
    }
    // The two corners of an edge differ in one bit: the first four pairs run along x, the next
    // four along y and the last four along z.
    std::vector<unsigned int> edges = {0, 1, 2, 3, 4, 5, 6, 7, 0, 2, 1, 3, 4, 6, 5, 7, 0, 4, 1, 5, 2, 6, 3, 7};
    mesh->addIndexData(CCacheMesh::PRIMITIVE_LINES, edges);
    mesh->setBoundingBox(minimum, maximum);
    return mesh;
}

// Joins successive points given as a flat run of x, y, z values. It needs at least two whole
// points, and a single bad coordinate refuses the entire line.
CCacheMesh* CMeshPool::get3DFrameLine(const Array2<float>& xyzTriples, bool closed)
{
    unsigned int floats = xyzTriples.getCount();
    if (floats < 6 || floats % 3 != 0) {
        return NULL;
    }
    unsigned int count = floats / 3;
    std::vector<C3DVector3> points;
    points.reserve(count);
    for (unsigned int i = 0; i < count; ++i) {
        C3DVector3 p(xyzTriples.getItem(i * 3), xyzTriples.getItem(i * 3 + 1), xyzTriples.getItem(i * 3 + 2));
        if (!finite(p)) {
            return NULL;
        }
        points.push_back(p);
    }
    std::vector<unsigned int> lines;
    lines.reserve(size_t(count) * 2);
    for (unsigned int i = 0; i + 1 < count; ++i) {
        lines.push_back(i);
        lines.push_back(i + 1);
    }
    // Two points are one line already.
    if (closed && count > 2) {
        lines.push_back(count - 1);
        lines.push_back(0);
    }
    return buildLines(points, lines);
}

// A view pyramid with its apex at the origin, looking down -z. fovDegrees is the full vertical
// angle and aspect is width over height.
CCacheMesh* CMeshPool::get3DFrameCamera(float fovDegrees, float aspect, float length, bool upMark)
{
    if (!std::isfinite(fovDegrees) || fovDegrees <= 0.0f || fovDegrees >= 180.0f || !reasonable(aspect) || !reasonable(length)) {
        return NULL;
    }
    // Half the height of the far rectangle: 90 degrees at length 10 gives h = 10, and an aspect of
    // 2 then gives w = 20.
    float h = length * std::tan(fovDegrees * 0.5f * kPi / 180.0f);
    float w = h * aspect;
    // Valid inputs can still combine into sizes out of range, as when an angle close to 180
    // degrees makes the tangent huge.
    if (!reasonable(h) || !reasonable(w)) {
        return NULL;
    }
    float z = -length;
    // The apex, then the corners counter-clockwise from the lower left.
    std::vector<C3DVector3> points = {C3DVector3(0, 0, 0), C3DVector3(-w, -h, z), C3DVector3(w, -h, z), C3DVector3(w, h, z),
                                      C3DVector3(-w, h, z)};
    // Four lines from the apex to the corners, then the four sides of the far rectangle.
    std::vector<unsigned int> lines = {0, 1, 0, 2, 0, 3, 0, 4, 1, 2, 2, 3, 3, 4, 4, 1};
    if (upMark) {
        // On the middle of the top edge: as wide as the smaller half size of the view, half as high.
        float s = 0.5f * std::fmin(w, h);
        // These become points 5, 6 and 7, the numbers used in the index list below. With w = 20
        // and h = 10, s is 5: the base runs from x = -5 to 5 at y = 10 and the tip is at y = 15.
        points.push_back(C3DVector3(-s, h, z));
        points.push_back(C3DVector3(s, h, z));
        points.push_back(C3DVector3(0, h + s, z));
        const unsigned int mark[6] = {5, 6, 6, 7, 7, 5};
        lines.insert(lines.end(), mark, mark + 6);
    }
    return buildLines(points, lines);
}

// --- file meshes ---

CCacheMesh* CMeshPool::parseFileMesh(const unsigned char* data, size_t size)
{
    // These limits apply to the counts a file claims and are tested before memory is reserved from
    // them. kMaxIndices applies to each part, not to their total.
    const unsigned int kMaxVertices = 1u << 20;
    const unsigned int kMaxParts = 256;
    const unsigned int kMaxIndices = 1u << 22;
    const unsigned int kAllowed =
        CCacheMesh::FORMAT_POSITION3 | CCacheMesh::FORMAT_NORMAL | CCacheMesh::FORMAT_TEXCOORD | CCacheMesh::FORMAT_COLOR;
    // The layout is the four letters, then version, format, vertex count and part count, which
    // makes 20 bytes; then the vertex floats; then for each part its primitive, its index count
    // and its indices. All numbers are 32-bit little-endian.
    if (data == NULL || size < 20 || size > MAX_FILE_MESH_BYTES || std::memcmp(data, "TVMS", 4) != 0) {
        return NULL;
    }
    const unsigned char* p = data + 4;
    const unsigned char* end = data + size;
    unsigned int version = 0;
    unsigned int format = 0;
    unsigned int vertices = 0;
    unsigned int parts = 0;
    if (!readU32(p, end, version) || !readU32(p, end, format) || !readU32(p, end, vertices) || !readU32(p, end, parts)) {
        return NULL;
    }
    // Positions are required because the bounding box is computed from them. Format bits outside
    // kAllowed are refused, not ignored.
    if (version != 1 || (format & ~kAllowed) != 0 || (format & CCacheMesh::FORMAT_POSITION3) == 0 || vertices == 0 ||
        vertices > kMaxVertices || parts == 0 || parts > kMaxParts) {
        return NULL;
    }
    unsigned int stride = CCacheMesh::getVertexStride(format);
    // The stride counts floats, hence the 4: 100 vertices of 8 floats need 3200 bytes. Testing
    // this against the bytes left comes before the allocation and lets the float loop below ignore
    // readU32's result.
    size_t vertexBytes = static_cast<size_t>(vertices) * stride * 4;
    if (static_cast<size_t>(end - p) < vertexBytes) {
        return NULL;
    }
    // Freed on every refusal below; handed out unowned at the end, like the other builders.
    struct tagGuard {
        CCacheMesh* pMesh;
        // Deleting NULL does nothing, which is how the success path at the end keeps its mesh.
        ~tagGuard() { delete pMesh; }
        CCacheMesh* operator->() { return pMesh; }
    } mesh = {new CCacheMesh};
    if (mesh.pMesh == NULL) {
        return NULL;
    }
    mesh->setVertexData(format, vertices);
    float* out = mesh->getVertexData();
    C3DVector3 lo(1e30f, 1e30f, 1e30f);
    C3DVector3 hi(-1e30f, -1e30f, -1e30f);
    for (size_t i = 0; i < static_cast<size_t>(vertices) * stride; ++i) {
        unsigned int bits = 0;
        readU32(p, end, bits);
        float value = 0.0f;
        // Copying the bits reinterprets them as a float without breaking the aliasing rules.
        std::memcpy(&value, &bits, 4);
        // One NaN or infinity refuses the whole file, so none can reach the vertices or the box.
        if (!std::isfinite(value)) {
            return NULL;
        }
        out[i] = value;
    }
    for (unsigned int v = 0; v < vertices; ++v) {
        const float* q = out + static_cast<size_t>(v) * stride;
        lo = C3DVector3(std::fmin(lo.x, q[0]), std::fmin(lo.y, q[1]), std::fmin(lo.z, q[2]));
        hi = C3DVector3(std::fmax(hi.x, q[0]), std::fmax(hi.y, q[1]), std::fmax(hi.z, q[2]));
    }
    for (unsigned int k = 0; k < parts; ++k) {
        unsigned int primitive = 0;
        unsigned int count = 0;
        if (!readU32(p, end, primitive) || !readU32(p, end, count)) {
            return NULL;
        }
        // Dividing the bytes left avoids multiplying an unchecked count: with 10 bytes left, 10 /
        // 4 = 2, so a count of 3 is refused. Lines need whole pairs and triangles whole triples.
        if (primitive < CCacheMesh::PRIMITIVE_LINES || primitive > CCacheMesh::PRIMITIVE_TRIANGLES || count == 0 ||
            count > kMaxIndices || static_cast<size_t>(end - p) / 4 < count ||
            (primitive == CCacheMesh::PRIMITIVE_TRIANGLES && count % 3 != 0) ||
            (primitive == CCacheMesh::PRIMITIVE_LINES && count % 2 != 0)) {
            return NULL;
        }
        std::vector<unsigned int> indices(count);
        for (unsigned int i = 0; i < count; ++i) {
            readU32(p, end, indices[i]);
            // Every index must name an existing vertex; the first one out of range refuses the
            // file.
            if (indices[i] >= vertices) {
                return NULL;
            }
        }
        mesh->addIndexData(static_cast<CCacheMesh::EPrimitiveType>(primitive), indices);
    }
    // Trailing bytes are refused: a file is one mesh.
    if (p != end) {
        return NULL;
    }
    mesh->setBoundingBox(lo, hi);
    CCacheMesh* result = mesh.pMesh;
    // Takes the mesh away from the guard; otherwise its destructor would delete what is being
    // returned.
    mesh.pMesh = NULL;
    return result;
}

// Reads the file afresh on every call and does not touch the pool. An empty or unconvertible path
// gives NULL without a warning; later failures are logged.
CCacheMesh* CMeshPool::loadFileMesh(const String& path)
{
    std::string name;
    {
        // Four bytes per character and one more for the terminator. The size passed on leaves out
        // that last byte, which starts as zero.
        std::vector<char> buffer(static_cast<size_t>(path.length()) * 4 + 1, 0);
        if (path.isEmpty() || !path.convertToMBCS(&buffer[0], static_cast<unsigned int>(buffer.size() - 1))) {
            return NULL;
        }
        name = &buffer[0];
    }
    FILE* file = std::fopen(name.c_str(), "rb");
    if (file == NULL) {
        CLog::warning2(L"RenderEngine", L"CMeshPool::loadFileMesh: cannot open %s", path.getBuffer());
        return NULL;
    }
    std::vector<unsigned char> bytes;
    bool fits = std::fseek(file, 0, SEEK_END) == 0;
    long length = fits ? std::ftell(file) : -1;
    // The negative and upper limit tests come before the size is used for the buffer, and the
    // return to the start is done last, ready for reading.
    fits = fits && length >= 0 && static_cast<unsigned long>(length) <= MAX_FILE_MESH_BYTES && std::fseek(file, 0, SEEK_SET) == 0;
    if (fits) {
        bytes.resize(static_cast<size_t>(length));
        // A short read counts as failure, so the parser never sees a partly filled buffer.
        fits = bytes.empty() || std::fread(&bytes[0], 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    // An empty file must not reach &bytes[0], which needs at least one element.
    CCacheMesh* mesh = fits && !bytes.empty() ? parseFileMesh(&bytes[0], bytes.size()) : NULL;
    if (mesh == NULL) {
        CLog::warning2(L"RenderEngine", L"CMeshPool::loadFileMesh: %s is not a mesh file, or too big", path.getBuffer());
    }
    return mesh;
}

// The path is the key in the pool, so a later call with the same path can find the mesh there. A
// failed load is not remembered, and the next call tries the file again.
CCacheMesh* CMeshPool::getFileMesh(const String& path)
{
    // The cast also gives NULL when the path is held by a mesh of another type; the file is then
    // loaded and addMesh decides whether it can be entered.
    CCacheMesh* held = dynamic_cast<CCacheMesh*>(getMesh(path));
    if (held != NULL) {
        return held;
    }
    // Holds the new mesh while it is being registered. The raw pointer returned outlives this
    // holder, so it depends on the pool's hold on the mesh, and the caller must not delete it.
    ObjectPtr<CCacheMesh> mesh(loadFileMesh(path));
    if (mesh.getRaw() == NULL || !addMesh(path, mesh.getRaw())) {
        return NULL;
    }
    return mesh.getRaw();
}

} // namespace Tavrel
