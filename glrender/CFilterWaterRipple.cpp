// The water ripple's height fields and its grid.
#include "glrender/CFilterWaterRipple.h"

#include <algorithm>
#include <cmath>

#include "platform/framework/render/CRenderGroup.h"
#include "platform/framework/resource/CMeshPool.h"

namespace Tavrel {

namespace {

// Shows a group's image through a grid whose texture coordinates are bent by the slopes of a
// height field. Attaching a record sizes the two fields and fetches the grid, so it has to come
// before the first flush. A flush then adds a drop under the first cursor, moves the waves one
// step, uploads the grid if its coordinates changed and queues it on the filter's own renderer.
// One flush is one step, so the waves run at the pace of the flushes. Both fields carry a border
// of zero cells, so neighbour reads need no edge checks.
typedef CProgramFactory F;

// Limits a bend to half the texture. Heights that differ by 1024 already reach it, since 1024 /
// 2048 = 0.5.
float clampHalf(float value)
{
    return std::min(0.5f, std::max(-0.5f, value));
}

} // namespace

CFilterWaterRipple::CFilterWaterRipple()
    : m_iX(0), m_iY(0), m_uiWidth(0), m_uiHeight(0), m_uiColumns(COLUMNS), m_uiRows(ROWS), m_uiRadius(1), m_bMoved(false), m_bFlatGrid(true)
{
    m_geometry = new CRDGeometry;
    if (m_geometry.getRaw() != NULL) {
        m_geometry->setPass(CRenderPassFactory::createRenderPass(F::PT_TEXTURE).getRaw());
    }
}

bool CFilterWaterRipple::fromRenderFilter(CRenderGroup* group, const CRenderBaseFilter* record)
{
    // The group is tested first, so a null group leaves the record unattached.
    if (group == NULL || !attach(record)) {
        return false;
    }
    m_iX = group->getX();
    m_iY = group->getY();
    m_uiWidth = group->getWidth();
    m_uiHeight = group->getHeight();
    m_uiColumns = COLUMNS;
    m_uiRows = ROWS;
    // Needs the column and row counts set above. It also clears both fields, so attaching again
    // starts with still water.
    initRipple();
    m_mesh = CMeshPool::getInstance()->getWaterRippleMesh(m_uiWidth, m_uiHeight, m_uiRows, m_uiColumns);
    // A new grid, with the coordinates of flat water, is uploaded whole at the next flush.
    m_renderMesh = NULL;
    m_bMoved = false;
    m_bFlatGrid = true;
    return true;
}

void CFilterWaterRipple::initRipple()
{
    // A radius of 0 counts as 1, which also keeps d / r below from dividing by zero.
    unsigned int radius = m_pRecord != NULL ? static_cast<const CRenderFltWaterRipple*>(m_pRecord)->getDropRadius() : 0;
    // The shape spans the grid at most.
    radius = std::min(radius == 0 ? 1u : radius, std::max(m_uiColumns, m_uiRows));
    m_uiRadius = radius;
    unsigned int n = 2 * radius + 1;
    m_shape.assign(static_cast<size_t>(n) * n, 0.0f);
    float r = static_cast<float>(radius);
    for (unsigned int a = 0; a < n; ++a) {
        for (unsigned int b = 0; b < n; ++b) {
            float da = static_cast<float>(a) - r;
            float db = static_cast<float>(b) - r;
            float d = std::sqrt(da * da + db * db);
            // A cosine bowl: -512 at the centre, -256 at half the radius and about 0 at the rim.
            // Corners of the square beyond the radius stay 0.
            m_shape[a * n + b] = d <= r ? -(std::cos(d / r * 3.1415f) + 1.0f) * 256.0f : 0.0f;
        }
    }
    // The border adds one cell on each side: 48 rows and 80 columns take 50 * 82 = 4100 cells.
    size_t cells = static_cast<size_t>(m_uiRows + 2) * (m_uiColumns + 2);
    m_current.assign(cells, 0.0f);
    m_previous.assign(cells, 0.0f);
}

void CFilterWaterRipple::drop(float x, float y, float strength)
{
    if (m_uiWidth == 0 || m_uiHeight == 0 || m_current.empty()) {
        return;
    }
    // NaN and infinity also become 0, since casting them to long would be undefined.
    x = std::isfinite(x) && x > 0.0f ? x : 0.0f;
    y = std::isfinite(y) && y > 0.0f ? y : 0.0f;
    // Far outside the group the drop lands nowhere; keep the cell numbers in range.
    long gx = static_cast<long>(std::min(x / static_cast<float>(m_uiWidth), 4.0f) * static_cast<float>(m_uiColumns));
    long gy = static_cast<long>(std::min(y / static_cast<float>(m_uiHeight), 4.0f) * static_cast<float>(m_uiRows));
    long r = static_cast<long>(m_uiRadius);
    long n = 2 * r + 1;
    for (long a = 0; a < n; ++a) {
        long row = gy - r + a;
        if (row < 0 || row >= static_cast<long>(m_uiRows)) {
            continue;
        }
        for (long b = 0; b < n; ++b) {
            long column = gx - r + b;
            if (column < 0 || column >= static_cast<long>(m_uiColumns)) {
                continue;
            }
            // Added to the heights already there, so drops pile up. The + 1 steps over the border.
            m_current[static_cast<size_t>(row + 1) * (m_uiColumns + 2) + static_cast<size_t>(column + 1)] +=
                strength * m_shape[static_cast<size_t>(a * n + b)];
        }
    }
}

void CFilterWaterRipple::updateRipple()
{
    if (m_mesh.getRaw() == NULL || m_current.empty()) {
        return;
    }
    const CRenderFltWaterRipple* record = static_cast<const CRenderFltWaterRipple*>(m_pRecord);
    int damping = record != NULL ? record->getDamping() : 0;
    // Each step takes away 1/s of the height. The default of 7 keeps 6/7, and a damping of 1
    // stills the water at once.
    float s = static_cast<float>(damping == 0 ? 7 : damping);
    unsigned int stride = m_uiColumns + 2;
    const std::vector<float>& a = m_current;
    std::vector<float>& p = m_previous;
    bool rest = true;
    bool flat = true;
    for (unsigned int i = 1; i <= m_uiRows; ++i) {
        for (unsigned int j = 1; j <= m_uiColumns; ++j) {
            size_t k = static_cast<size_t>(i) * stride + j;
            // Half the sum of the four neighbours, less the cell's own height one step earlier. A
            // lone -512 in still water gives each neighbour -256, damped to about -219. The result
            // can overwrite p[k], because neighbours are read only from the other field.
            float n = (a[k - stride] + a[k + stride] + a[k - 1] + a[k + 1]) * 0.5f - p[k];
            n = n - n / s;
            p[k] = n;
            if (std::fabs(n) > 0.01f) {
                rest = false;
            }
            // Stricter than rest: one tiny height still bends the grid, so flat asks for exact
            // zeros.
            flat = flat && n == 0.0f;
        }
    }
    if (rest && record != NULL) {
        const_cast<CRenderFltWaterRipple*>(record)->onWaterAtRest();
    }
    CCacheMesh* mesh = m_mesh.getRaw();
    unsigned int vstride = CCacheMesh::getVertexStride(mesh->getVertexFormat());
    float* vertices = mesh->getVertexData();
    // A flat field gives the grid's own coordinates: nothing to write when the grid has them.
    if (vstride >= 5 && vertices != NULL && mesh->getVertexCount() >= m_uiRows * m_uiColumns && !(flat && m_bFlatGrid)) {
        m_bFlatGrid = flat;
        for (unsigned int i = 1; i <= m_uiRows; ++i) {
            for (unsigned int j = 1; j <= m_uiColumns; ++j) {
                size_t k = static_cast<size_t>(i) * stride + j;
                float* v = vertices + (static_cast<size_t>(i - 1) * m_uiColumns + (j - 1)) * vstride;
                float u = static_cast<float>(j - 1) / static_cast<float>(m_uiColumns - 1) +
                          clampHalf((p[k + stride] - p[k - stride]) / 2048.0f);
                // Counted down from 1, because the source is a render target with its first row at
                // the bottom.
                float w = 1.0f - (static_cast<float>(i - 1) / static_cast<float>(m_uiRows - 1) +
                                  clampHalf((p[k - 1] - p[k + 1]) / 2048.0f));
                // Compared before the overwrite and kept set until a flush uploads the grid.
                m_bMoved = m_bMoved || u != v[3] || w != v[4];
                v[3] = u;
                v[4] = w;
            }
        }
    }
    // The new step becomes the current field and the old current one the previous. This must come
    // last, as the slopes above read the new step through p.
    m_current.swap(m_previous);
}

void CFilterWaterRipple::flush(RendererList& renderers)
{
    if (renderers.getCount() == 0 || m_geometry.getRaw() == NULL) {
        return;
    }
    // Taken before prepare(), which appends this filter's own renderer and so changes what
    // getLast() returns.
    C2DRenderer* source = renderers.getLast().getRaw();
    const CTextureTarget* target = source->getRenderTarget();
    unsigned int w = target != NULL ? target->getWidth() : source->getWidth();
    unsigned int h = target != NULL ? target->getHeight() : source->getHeight();
    C2DRenderer* own = prepare(m_renderer, w, h, renderers);
    if (own == NULL) {
        return;
    }
    const CRenderFltWaterRipple* record = static_cast<const CRenderFltWaterRipple*>(m_pRecord);
    if (record != NULL && record->getCursorCnt() > 0) {
        CCursor cursor = record->getCursorByIndex(0);
        // Repeated at each flush while a cursor is there. Strength 4 adds -2048 at the centre each
        // time.
        drop(static_cast<float>(cursor.getX() - m_iX), static_cast<float>(cursor.getY() - m_iY), 4.0f);
    }
    updateRipple();
    source->setBufferDirty();
    if (m_geometry->getPass() != NULL) {
        m_geometry->getPass()->setTexture(source->getRTColorBuffer(), F::SAM_TEXTURE);
    }
    if (m_mesh.getRaw() != NULL) {
        // The grid's indices go once; its texture coordinates again whenever the water moved them.
        if (m_renderMesh.getRaw() == NULL) {
            m_renderMesh = new CCacheRenderMesh;
            if (m_renderMesh.getRaw() != NULL) {
                m_renderMesh->fillMeshData(m_mesh.getRaw(), GL_DYNAMIC_DRAW);
            }
        } else if (m_bMoved) {
            m_renderMesh->fillVertexData(m_mesh.getRaw());
        }
        // Cleared after the first full upload too, as that already holds the bent coordinates.
        m_bMoved = false;
        if (m_renderMesh.getRaw() != NULL) {
            m_geometry->setRenderMesh(m_renderMesh.getRaw());
            own->addRenderData(m_geometry.getRaw());
        }
    }
    m_bDirty = false;
}

} // namespace Tavrel
