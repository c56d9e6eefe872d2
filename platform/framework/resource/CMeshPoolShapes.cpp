// CMeshPool: the grids of the effects and filters (arc progress bar, waver, water ripple).
#include <cmath>
#include <vector>

#include "platform/framework/resource/CMeshPool.h"

namespace Tavrel {

namespace {

// Builds the vertex and index data of three effect meshes and returns each as a new CCacheMesh, or
// NULL when the arguments can't give a usable shape. Each builder checks its arguments, sizes the
// vertex buffer from the chosen format, fills it through a float pointer and adds one triangle
// list. The two sheet-like grids share gridIndices, which counts cells, while the arc lays its own
// band of vertex pairs. Vertex and index order must stay in step, because the indices are computed
// from the row-major or pairwise layout alone.
const float kPi = 3.14159265f;
// Grids larger than this many vertices a side are refused.
const unsigned int kMaxGridSide = 1024;

// Two triangles per cell of a (columns + 1) x (rows + 1) vertex grid, row-major.
std::vector<unsigned int> gridIndices(unsigned int columns, unsigned int rows)
{
    // With 2 columns the stride is 3, so the first cell has a = 0 and b = 3 and gives the
    // triangles 0, 3, 4 and 0, 4, 1. Both share the diagonal from a to b + 1 and run the same way
    // round.
    std::vector<unsigned int> indices;
    indices.reserve(static_cast<size_t>(columns) * rows * 6);
    unsigned int stride = columns + 1;
    for (unsigned int i = 0; i < rows; ++i) {
        for (unsigned int j = 0; j < columns; ++j) {
            unsigned int a = i * stride + j;
            unsigned int b = a + stride;
            indices.push_back(a);
            indices.push_back(b);
            indices.push_back(b + 1);
            indices.push_back(a);
            indices.push_back(b + 1);
            indices.push_back(a + 1);
        }
    }
    return indices;
}

} // namespace

CCacheMesh* CMeshPool::getArcProgressbarMesh(int cx, int cy, unsigned int radius, unsigned int thickness,
                                             float startDegrees, float endDegrees, int minimum, int maximum,
                                             bool clockwise, unsigned int width, unsigned int height)
{
    if (radius == 0 || thickness == 0 || width == 0 || height == 0 || maximum <= minimum ||
        !std::isfinite(startDegrees) || !std::isfinite(endDegrees)) {
        return NULL;
    }
    // Only the size of the difference is used; the clockwise flag alone picks the direction from
    // startDegrees. A sweep over a full turn is cut to 360, so the band never overlaps itself.
    float sweep = std::fabs(endDegrees - startDegrees);
    if (sweep <= 0.0f) {
        return NULL;
    }
    if (sweep > 360.0f) {
        sweep = 360.0f;
    }
    // The radii are unsigned, so the subtraction would wrap for a thickness above the radius. An
    // inner radius of 0 puts the inner vertices at the centre and turns the band into a pie slice.
    unsigned int inner = thickness >= radius ? 0 : radius - thickness;
    // One step covers at most 3 degrees: a sweep of 90 gives 30 steps and 62 vertices. Tiny sweeps
    // still get two steps.
    unsigned int steps = static_cast<unsigned int>(std::ceil(sweep / 3.0f));
    if (steps < 2) {
        steps = 2;
    }
    CCacheMesh* mesh = new CCacheMesh;
    if (mesh == NULL) {
        return NULL;
    }
    unsigned int format = CCacheMesh::FORMAT_POSITION3 | CCacheMesh::FORMAT_TEXCOORD;
    unsigned int stride = CCacheMesh::getVertexStride(format);
    // One more pair than steps, since both ends need their own. On a full circle the first and
    // last pairs coincide in x and y but differ in z and texture coordinate, so they can't be
    // merged.
    mesh->setVertexData(format, (steps + 1) * 2);
    float* out = mesh->getVertexData();
    float direction = clockwise ? 1.0f : -1.0f;
    float range = static_cast<float>(maximum - minimum);
    for (unsigned int s = 0; s <= steps; ++s) {
        float t = static_cast<float>(s) / static_cast<float>(steps);
        // Screen y grows downwards, so a growing angle turns clockwise.
        float angle = (startDegrees + direction * sweep * t) * kPi / 180.0f;
        float c = std::cos(angle);
        float n = std::sin(angle);
        // Depth carries the progress value, rising from minimum at the start angle to maximum at
        // the end: with 0 to 100, the halfway pair has z = 50.
        float z = static_cast<float>(minimum) + range * t;
        // The stride counts floats, not bytes, because it offsets a float pointer. Each step
        // writes the inner vertex first and the outer one right after it.
        float* v = out + s * 2 * stride;
        v[0] = static_cast<float>(cx) + c * static_cast<float>(inner);
        v[1] = static_cast<float>(cy) + n * static_cast<float>(inner);
        v[2] = z;
        v[3] = t;
        v[4] = 0.0f;
        v += stride;
        v[0] = static_cast<float>(cx) + c * static_cast<float>(radius);
        v[1] = static_cast<float>(cy) + n * static_cast<float>(radius);
        v[2] = z;
        v[3] = t;
        v[4] = 1.0f;
    }
    std::vector<unsigned int> indices;
    for (unsigned int s = 0; s < steps; ++s) {
        // Pair s is a (inner) and a + 1 (outer), and the next pair is a + 2 and a + 3, so each
        // step becomes one quad of two triangles.
        unsigned int a = s * 2;
        indices.push_back(a);
        indices.push_back(a + 1);
        indices.push_back(a + 3);
        indices.push_back(a);
        indices.push_back(a + 3);
        indices.push_back(a + 2);
    }
    mesh->addIndexData(CCacheMesh::PRIMITIVE_TRIANGLES, indices);
    return mesh;
}

CCacheMesh* CMeshPool::getWaverMesh(unsigned int columns, unsigned int rows, unsigned int width, unsigned int height)
{
    // Columns and rows count cells here, and a side has one vertex more, so 1023 cells is the
    // largest accepted grid.
    if (columns == 0 || rows == 0 || width == 0 || height == 0 || columns >= kMaxGridSide || rows >= kMaxGridSide) {
        return NULL;
    }
    CCacheMesh* mesh = new CCacheMesh;
    if (mesh == NULL) {
        return NULL;
    }
    unsigned int format = CCacheMesh::FORMAT_POSITION3 | CCacheMesh::FORMAT_NORMAL | CCacheMesh::FORMAT_TEXCOORD;
    unsigned int stride = CCacheMesh::getVertexStride(format);
    mesh->setVertexData(format, (columns + 1) * (rows + 1));
    float* out = mesh->getVertexData();
    // The sheet leans back by 60 degrees, so a camera on the z axis sees it and the waves in y.
    const float lean = 60.0f * kPi / 180.0f;
    for (unsigned int i = 0; i <= rows; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(rows);
        // Runs from half the height at the first row to minus half at the last. For a height of
        // 100 the first row lands at y = 25, z = -43.3 and the last at y = -25, z = 43.3.
        float along = (0.5f - t) * static_cast<float>(height);
        for (unsigned int j = 0; j <= columns; ++j) {
            float s = static_cast<float>(j) / static_cast<float>(columns);
            float* v = out + (i * (columns + 1) + j) * stride;
            v[0] = (s - 0.5f) * static_cast<float>(width);
            v[1] = along * std::cos(lean);
            v[2] = -along * std::sin(lean);
            v[3] = 0.0f;
            v[4] = 1.0f;
            v[5] = 0.0f;
            v[6] = s;
            v[7] = 1.0f - t;
        }
    }
    mesh->addIndexData(CCacheMesh::PRIMITIVE_TRIANGLES, gridIndices(columns, rows));
    return mesh;
}

CCacheMesh* CMeshPool::getWaterRippleMesh(unsigned int width, unsigned int height, unsigned int rows, unsigned int columns)
{
    // Rows and columns count vertices here, unlike in getWaverMesh, so 1024 itself is allowed. At
    // least 2 are needed, because the steps below divide by the count less one.
    if (width == 0 || height == 0 || rows < 2 || columns < 2 || rows > kMaxGridSide || columns > kMaxGridSide) {
        return NULL;
    }
    CCacheMesh* mesh = new CCacheMesh;
    if (mesh == NULL) {
        return NULL;
    }
    unsigned int format = CCacheMesh::FORMAT_POSITION3 | CCacheMesh::FORMAT_TEXCOORD;
    unsigned int stride = CCacheMesh::getVertexStride(format);
    mesh->setVertexData(format, rows * columns);
    float* out = mesh->getVertexData();
    for (unsigned int i = 0; i < rows; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(rows - 1);
        for (unsigned int j = 0; j < columns; ++j) {
            float s = static_cast<float>(j) / static_cast<float>(columns - 1);
            float* v = out + (i * columns + j) * stride;
            v[0] = s * static_cast<float>(width);
            v[1] = t * static_cast<float>(height);
            v[2] = 0.0f;
            v[3] = s;
            v[4] = 1.0f - t;
        }
    }
    // gridIndices takes cells, one fewer than the vertices on each side.
    mesh->addIndexData(CCacheMesh::PRIMITIVE_TRIANGLES, gridIndices(columns - 1, rows - 1));
    return mesh;
}

} // namespace Tavrel
