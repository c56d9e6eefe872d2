// CMeshPool: the singleton and its named meshes.
#include "platform/framework/resource/CMeshPool.h"

namespace Tavrel {

CMeshPool* CMeshPool::s_pInstance = NULL;

CMeshPool* CMeshPool::getInstance()
{
    if (s_pInstance == NULL) {
        s_pInstance = new CMeshPool();
    }
    return s_pInstance;
}

void CMeshPool::deleteInstance()
{
    delete s_pInstance;
    s_pInstance = NULL;
}

bool CMeshPool::addMesh(const String& name, CacheObject* mesh)
{
    if (name.isEmpty() || mesh == NULL) {
        return false;
    }
    ObjectPtr<CacheObject> held(mesh);
    mesh->setCacheName(name);
    return m_meshes.setValueByKey(name, held);
}

CacheObject* CMeshPool::getMesh(const String& name) const
{
    return m_meshes.getValueByKey(name).getRaw();
}

void CMeshPool::deleteMesh(const String& name)
{
    m_meshes.deleteItem(name);
}

} // namespace Tavrel

// --- the GL engine's meshes ---

#include <cmath>
#include <vector>

namespace Tavrel {

namespace {

const float kDashOn = 3.0f;
const float kDashOff = 2.0f;

// A polyline through pixel centres (closed: back to the first point) as separate line segments
// (dashed: 3 pixels on, 2 off, counted from each edge's start). Each segment starts a quarter step
// before its first pixel's centre and ends past its last one, so that GL's line rule draws both
// end pixels, as the software engine's lines do.
CCacheMesh* buildPolyline(const std::vector<float>& xy, bool closed, bool dashed)
{
    size_t points = xy.size() / 2;
    if (points < 2) {
        return NULL;
    }
    std::vector<float> segments;
    size_t edges = closed ? points : points - 1;
    for (size_t e = 0; e < edges; ++e) {
        float x0 = xy[e * 2];
        float y0 = xy[e * 2 + 1];
        float x1 = xy[((e + 1) % points) * 2];
        float y1 = xy[((e + 1) % points) * 2 + 1];
        float steps = std::fmax(std::fabs(x1 - x0), std::fabs(y1 - y0));
        float ux = steps > 0.0f ? (x1 - x0) / steps : 1.0f;
        float uy = steps > 0.0f ? (y1 - y0) / steps : 0.0f;
        float period = dashed ? kDashOn + kDashOff : steps + 1.0f;
        float on = dashed ? kDashOn - 1.0f : steps;
        for (float k = 0.0f; k <= steps; k += period) {
            float last = std::fmin(k + on, steps);
            segments.push_back(x0 + ux * (k - 0.25f));
            segments.push_back(y0 + uy * (k - 0.25f));
            segments.push_back(x0 + ux * (last + 0.6f));
            segments.push_back(y0 + uy * (last + 0.6f));
        }
    }
    CCacheMesh* mesh = new CCacheMesh;
    if (mesh == NULL) {
        return NULL;
    }
    unsigned int count = static_cast<unsigned int>(segments.size() / 2);
    mesh->setVertexData(CCacheMesh::FORMAT_POSITION2, count);
    std::vector<unsigned int> indices;
    for (unsigned int i = 0; i < count; ++i) {
        mesh->getVertexData()[i * 2] = segments[i * 2];
        mesh->getVertexData()[i * 2 + 1] = segments[i * 2 + 1];
        indices.push_back(i);
    }
    mesh->addIndexData(CCacheMesh::PRIMITIVE_LINES, indices);
    return mesh;
}

} // namespace

void CMeshPool::unInitialize()
{
    m_meshes.clear();
    m_dynamicMesh = NULL;
}

CCacheMesh* CMeshPool::getDynamicMesh()
{
    if (m_dynamicMesh.getRaw() == NULL) {
        m_dynamicMesh = new CCacheMesh;
    }
    return m_dynamicMesh.getRaw();
}

// Pixel centres: a line through pixel (x, y) runs at x + 0.5, y + 0.5.
CCacheMesh* CMeshPool::getRectangleMesh(unsigned int w, unsigned int h, bool dashed)
{
    if (w == 0 || h == 0) {
        return NULL;
    }
    float right = static_cast<float>(w) - 0.5f;
    float bottom = static_cast<float>(h) - 0.5f;
    std::vector<float> xy = {0.5f, 0.5f, right, 0.5f, right, bottom, 0.5f, bottom};
    return buildPolyline(xy, true, dashed);
}

CCacheMesh* CMeshPool::getLineMesh(int x1, int y1, int x2, int y2, bool dashed)
{
    std::vector<float> xy = {x1 + 0.5f, y1 + 0.5f, x2 + 0.5f, y2 + 0.5f};
    return buildPolyline(xy, false, dashed);
}

CCacheMesh* CMeshPool::getCircleMesh(unsigned int radius, bool dashed)
{
    if (radius == 0) {
        return NULL;
    }
    unsigned int steps = radius < 8 ? 16 : (radius > 256 ? 256 : radius * 2);
    std::vector<float> xy;
    for (unsigned int i = 0; i < steps; ++i) {
        double angle = 2.0 * 3.14159265358979 * i / steps;
        xy.push_back(static_cast<float>(radius * std::cos(angle)) + 0.5f);
        xy.push_back(static_cast<float>(radius * std::sin(angle)) + 0.5f);
    }
    return buildPolyline(xy, true, dashed);
}

CCacheMesh* CMeshPool::getTriangleMesh(const CPoint& a, const CPoint& b, const CPoint& c, bool dashed)
{
    std::vector<float> xy = {a.x + 0.5f, a.y + 0.5f, b.x + 0.5f, b.y + 0.5f, c.x + 0.5f, c.y + 0.5f};
    return buildPolyline(xy, true, dashed);
}

} // namespace Tavrel
