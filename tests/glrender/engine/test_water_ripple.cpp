// The water ripple: drops and their spread on the height field after scripted touches, the damping,
// the at-rest notice, the bounded texture displacement, and the group redrawn through the grid.
#include "tests/glrender/engine/GLEngineFixture.h"

#include <cmath>

#include "glrender/CFilterWaterRipple.h"
#include "glrender/CItemCacheData.h"
#include "platform/framework/thread/CTime.h"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

class tagCountingRipple : public CRenderFltWaterRipple {
public:
    virtual void onWaterAtRest() { ++atRest; }
    unsigned int atRest = 0;
};

class WaterRippleTest : public GLEngineTest {
protected:
    // A filter for an 80 x 48 group at (10, 20), one pixel a cell.
    ObjectPtr<CFilterWaterRipple> ripple(tagCountingRipple* record)
    {
        CRenderGroup* g = group(10, 20, 80, 48);
        ObjectPtr<CFilterWaterRipple> filter(new CFilterWaterRipple);
        EXPECT_TRUE(filter->fromRenderFilter(g, record));
        return filter;
    }
    static float sum(const CFilterWaterRipple& f)
    {
        float total = 0.0f;
        for (unsigned int i = 0; i < CFilterWaterRipple::ROWS + 2; ++i) {
            for (unsigned int j = 0; j < CFilterWaterRipple::COLUMNS + 2; ++j) {
                total += f.getHeight(i, j);
            }
        }
        return total;
    }
};

TEST_F(WaterRippleTest, DropNearACornerAddsOnlyThePartInsideTheGrid)
{
    session(8, 8);
    tagCountingRipple* record = make<tagCountingRipple>();
    record->setDropRadius(2);
    ObjectPtr<CFilterWaterRipple> f = ripple(record);
    // The drop shape of radius 2 over offsets (a, b) from its centre.
    auto shape = [](int a, int b) {
        float d = std::sqrt(float(a * a + b * b));
        return d <= 2.0f ? -(std::cos(d / 2.0f * 3.1415f) + 1.0f) * 256.0f : 0.0f;
    };
    float whole = 0.0f;
    float quarter = 0.0f;
    for (int a = -2; a <= 2; ++a) {
        for (int b = -2; b <= 2; ++b) {
            whole += shape(a, b);
            quarter += a >= 0 && b >= 0 ? shape(a, b) : 0.0f;
        }
    }
    // Away from the edges the whole shape lands; at a negative touch (row and column 0) only the
    // quarter inside the grid.
    f->drop(40.0f, 24.0f, 1.0f);
    EXPECT_NEAR(sum(*f), whole, 0.01f);
    f->initRipple();
    f->drop(-5.0f, -3.0f, 1.0f);
    EXPECT_NEAR(sum(*f), quarter, 0.01f);
    EXPECT_FLOAT_EQ(f->getHeight(1, 1), -512.0f);
    // The border stays 0.
    EXPECT_EQ(f->getHeight(0, 0), 0.0f);
    EXPECT_EQ(f->getHeight(0, 1), 0.0f);
}

TEST_F(WaterRippleTest, WavesSpreadLoseASeventhAndComeToRest)
{
    session(8, 8);
    tagCountingRipple* record = make<tagCountingRipple>();
    ObjectPtr<CFilterWaterRipple> f = ripple(record);
    f->drop(40.0f, 24.0f, 1.0f);
    // Radius 1: the centre cell (25, 41) is -512.
    ASSERT_FLOAT_EQ(f->getHeight(25, 41), -512.0f);
    f->updateRipple();
    // A neighbour gets (-512 x 0.5) minus a seventh; the centre has no deeper neighbours.
    EXPECT_NEAR(f->getHeight(25, 42), -256.0f * 6.0f / 7.0f, 0.01f);
    EXPECT_NEAR(f->getHeight(24, 41), -256.0f * 6.0f / 7.0f, 0.01f);
    EXPECT_EQ(record->atRest, 0u);
    for (int i = 0; i < 2000 && record->atRest == 0; ++i) {
        f->updateRipple();
    }
    ASSERT_EQ(record->atRest, 1u);
    // Left alone, the water stays at rest and is told so again and again.
    for (int i = 0; i < 500; ++i) {
        f->updateRipple();
    }
    EXPECT_GT(record->atRest, 400u);
}

TEST_F(WaterRippleTest, DampingDivisorComesFromTheRecord)
{
    session(8, 8);
    const int dampings[] = {2, 16};
    for (int damping : dampings) {
        tagCountingRipple* record = make<tagCountingRipple>();
        record->setDamping(damping);
        ObjectPtr<CFilterWaterRipple> f = ripple(record);
        f->drop(40.0f, 24.0f, 1.0f);
        f->updateRipple();
        // A neighbour of the -512 centre gets half of it, less a damping-th.
        EXPECT_NEAR(f->getHeight(25, 42), -256.0f * (1.0f - 1.0f / float(damping)), 0.01f) << damping;
    }
}

TEST_F(WaterRippleTest, TextureDisplacementIsBoundedAndZeroAtRest)
{
    session(8, 8);
    tagCountingRipple* record = make<tagCountingRipple>();
    record->setDropRadius(3);
    ObjectPtr<CFilterWaterRipple> f = ripple(record);
    f->updateRipple();
    const CCacheMesh* mesh = f->getMesh();
    ASSERT_NE(mesh, nullptr);
    unsigned int stride = CCacheMesh::getVertexStride(mesh->getVertexFormat());
    const float* v = mesh->getVertexData();
    const unsigned int columns = CFilterWaterRipple::COLUMNS;
    const unsigned int rows = CFilterWaterRipple::ROWS;
    // At rest: u along a row, v falling from 1 down the rows.
    EXPECT_FLOAT_EQ(v[3], 0.0f);
    EXPECT_FLOAT_EQ(v[4], 1.0f);
    EXPECT_FLOAT_EQ(v[(columns - 1) * stride + 3], 1.0f);
    EXPECT_FLOAT_EQ(v[((rows - 1) * columns) * stride + 4], 0.0f);
    // Strong drops push the slopes far past the clamp.
    for (int i = 0; i < 6; ++i) {
        f->drop(40.0f, 24.0f, 40.0f);
        f->updateRipple();
    }
    float largest = 0.0f;
    for (unsigned int i = 0; i < rows; ++i) {
        for (unsigned int j = 0; j < columns; ++j) {
            const float* p = v + (i * columns + j) * stride;
            float du = p[3] - float(j) / float(columns - 1);
            float dv = (1.0f - p[4]) - float(i) / float(rows - 1);
            largest = std::fmax(largest, std::fmax(std::fabs(du), std::fabs(dv)));
        }
    }
    EXPECT_GT(largest, 0.4f);
    EXPECT_LE(largest, 0.5f + 1e-5f);
}

TEST_F(WaterRippleTest, HugeDropRadiusIsBoundedByTheGrid)
{
    session(8, 8);
    tagCountingRipple* record = make<tagCountingRipple>();
    record->setDropRadius(0xFFFFFFFFu);
    ObjectPtr<CFilterWaterRipple> f = ripple(record);
    EXPECT_LE(f->getDropRadius(), CFilterWaterRipple::COLUMNS);
    f->drop(40.0f, 24.0f, 1.0f);
    EXPECT_LT(sum(*f), 0.0f);
}

TEST_F(WaterRippleTest, TouchOnTheGroupBendsItsPictureFrameByFrame)
{
    IRenderSession* s = session(80, 48);
    CRenderGroup* root = group(0, 0, 80, 48);
    CRenderGroup* g = group(0, 0, 80, 48, root);
    // Stripes every 4 columns, so that bent texture coordinates show.
    for (int x = 0; x < 80; x += 8) {
        group(x, 0, 4, 48, g)->setBackgroundColor(0xFFFF0000);
    }
    tagCountingRipple* record = make<tagCountingRipple>();
    record->setDropRadius(4);
    g->addFilter(record);
    RgbaImage still = frame(s, root);
    CRenderGroupCacheData* data = dynamic_cast<CRenderGroupCacheData*>(g->getCacheData());
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->getFilterCount(), 1u);
    CFilterWaterRipple* filter = dynamic_cast<CFilterWaterRipple*>(data->getFilter(0));
    ASSERT_NE(filter, nullptr);
    // At rest the picture is the group's own.
    EXPECT_EQ(argb(still, 1, 10), 0xFFFF0000u);
    EXPECT_EQ(argb(still, 5, 10), 0u);

    // A scripted touch held for three frames, then lifted.
    record->setCursor(CCursor(1, 40, 24, 0, 0, 0, CTime::getTickCount()));
    for (int i = 0; i < 3; ++i) {
        frame(s, root);
    }
    record->clearCursors();
    RgbaImage moved = frame(s, root);
    EXPECT_LT(filter->getHeight(25, 41), -1.0f);
    unsigned int changed = 0;
    for (unsigned int y = 0; y < 48; ++y) {
        for (unsigned int x = 0; x < 80; ++x) {
            changed += argb(moved, x, y) != argb(still, x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(changed, 20u);
}

TEST_F(WaterRippleTest, DropLandsUnderTheTouchAndBentCoordinatesStayOnThePicture)
{
    // A plain group at (20, 16) inside a black root: however far the grid bends, every pixel of the
    // group keeps its colour, and nothing outside it changes. Touches are in root pixels.
    struct tagCase {
        int x, y;                  // touch, relative to the group
        unsigned int row, column;  // cell of the drop's centre (with the border)
    };
    const tagCase cases[] = {
        {60, 12, 13, 61},  // upper right: a flip in y would land on row 36
        {20, 40, 41, 21},  // near the bottom-left corner, the slopes reach past the picture
        {1, 1, 2, 2},      // next to the corner
    };
    const uint32_t colour = 0xFF3366CCu;
    for (const tagCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "touch " << c.x << ", " << c.y);
        IRenderSession* s = session(120, 80);
        CRenderGroup* root = group(0, 0, 120, 80);
        root->setBackgroundColor(0xFF000000);
        CRenderGroup* g = group(20, 16, 80, 48, root);
        g->setBackgroundColor(colour);
        tagCountingRipple* record = make<tagCountingRipple>();
        record->setDropRadius(3);
        g->addFilter(record);
        frame(s, root);
        record->setCursor(CCursor(1, 20 + c.x, 16 + c.y, 0, 0, 0, CTime::getTickCount()));
        RgbaImage bent = frame(s, root);

        CRenderGroupCacheData* data = dynamic_cast<CRenderGroupCacheData*>(g->getCacheData());
        ASSERT_NE(data, nullptr);
        CFilterWaterRipple* filter = dynamic_cast<CFilterWaterRipple*>(data->getFilter(0));
        ASSERT_NE(filter, nullptr);
        unsigned int lowRow = 0;
        unsigned int lowColumn = 0;
        for (unsigned int i = 1; i <= CFilterWaterRipple::ROWS; ++i) {
            for (unsigned int j = 1; j <= CFilterWaterRipple::COLUMNS; ++j) {
                if (filter->getHeight(i, j) < filter->getHeight(lowRow, lowColumn)) {
                    lowRow = i;
                    lowColumn = j;
                }
            }
        }
        EXPECT_EQ(lowRow, c.row);
        EXPECT_EQ(lowColumn, c.column);
        EXPECT_LT(filter->getHeight(lowRow, lowColumn), -1000.0f);

        unsigned int wrong = 0;
        for (unsigned int y = 0; y < 80; ++y) {
            for (unsigned int x = 0; x < 120; ++x) {
                bool inside = x >= 20 && x < 100 && y >= 16 && y < 64;
                wrong += argb(bent, x, y) != (inside ? colour : 0xFF000000u) ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0u);
    }
}

} // namespace

namespace {

// Each pixel names itself: red its column, green its row.
uint32_t coordinates(unsigned int x, unsigned int y)
{
    return 0xFF000000u | (x << 16) | (y << 8);
}

} // namespace

TEST_F(WaterRippleTest, PictureIsDisplacedAsTheSlopesOfTheField)
{
    // A picture whose pixels name their own place, one grid cell every 2 pixels, so that each grid
    // vertex lies on a pixel corner. After a drop and one step every pixel of the frame shows the
    // picture's place its texture coordinates point to: the vertex's own place plus
    //   x: (N[i + 1][j] - N[i - 1][j]) / 2048 of the width,
    //   y: (N[i][j - 1] - N[i][j + 1]) / 2048 of the height,
    // each clamped to half the picture. The x shift follows the slope down the rows and the y
    // shift the slope along them, so the water turns the picture about the drop.
    const unsigned int columns = CFilterWaterRipple::COLUMNS;
    const unsigned int rows = CFilterWaterRipple::ROWS;
    const unsigned int w = 2 * (columns - 1);
    const unsigned int h = 2 * (rows - 1);
    ASSERT_TRUE(writePicture(picture("coordinates.png"), w, h, coordinates));
    struct tagCase {
        const char* name;
        float x, y;      // the drop, in the group's pixels
        float strength;
    } cases[] = {
        {"middle", 80.0f, 46.0f, 0.5f},
        {"upper left", 30.0f, 20.0f, 0.5f},
        {"on the lower edge", 100.0f, 92.0f, 1.0f},
        {"strong, past the clamp", 80.0f, 46.0f, 8.0f},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        IRenderSession* s = session(w, h);
        CRenderGroup* root = group(0, 0, w, h);
        CRenderGroup* g = group(0, 0, w, h, root);
        image(g, 0, 0, w, h, picture("coordinates.png"), CRenderImage::LAYOUT_NATURAL);
        tagCountingRipple* record = make<tagCountingRipple>();
        record->setDropRadius(8);
        g->addFilter(record);
        RgbaImage still = frame(s, root);
        EXPECT_EQ(argb(still, 37, 21), coordinates(37, 21));
        CRenderGroupCacheData* data = dynamic_cast<CRenderGroupCacheData*>(g->getCacheData());
        ASSERT_NE(data, nullptr);
        ASSERT_EQ(data->getFilterCount(), 1u);
        CFilterWaterRipple* f = dynamic_cast<CFilterWaterRipple*>(data->getFilter(0));
        ASSERT_NE(f, nullptr);
        f->drop(c.x, c.y, c.strength);
        RgbaImage bent = frame(s, root);

        // The shift of vertex (row r, column q) in pixels, from the field after the step.
        auto shift = [&](unsigned int r, unsigned int q, float& dx, float& dy) {
            unsigned int i = r + 1;
            unsigned int j = q + 1;
            auto clampHalf = [](float value) { return std::fmin(0.5f, std::fmax(-0.5f, value)); };
            dx = clampHalf((f->getHeight(i + 1, j) - f->getHeight(i - 1, j)) / 2048.0f) * float(w);
            dy = clampHalf((f->getHeight(i, j - 1) - f->getHeight(i, j + 1)) / 2048.0f) * float(h);
        };
        float largest = 0.0f;
        unsigned int wrong = 0;
        unsigned int moved = 0;
        std::string first;
        for (unsigned int r = 0; r + 1 < rows; ++r) {
            for (unsigned int q = 0; q + 1 < columns; ++q) {
                float dx = 0.0f;
                float dy = 0.0f;
                shift(r, q, dx, dy);
                // The pixel lies a quarter cell past the vertex, in the cell's triangles: its
                // coordinates are a mix of the cell's four vertices, half or more the vertex's own.
                float spread = 0.0f;
                for (unsigned int k = 1; k < 4; ++k) {
                    float nx = 0.0f;
                    float ny = 0.0f;
                    shift(r + (k >> 1), q + (k & 1), nx, ny);
                    spread = std::fmax(spread, std::fmax(std::fabs(nx - dx), std::fabs(ny - dy)));
                }
                largest = std::fmax(largest, std::fmax(std::fabs(dx), std::fabs(dy)));
                float sx = std::fmin(float(w) - 0.5f, std::fmax(0.5f, float(2 * q) + 0.5f + dx));
                float sy = std::fmin(float(h) - 0.5f, std::fmax(0.5f, float(2 * r) + 0.5f + dy));
                uint32_t pixel = argb(bent, 2 * q, 2 * r);
                float gotX = float((pixel >> 16) & 0xFF) + 0.5f;
                float gotY = float((pixel >> 8) & 0xFF) + 0.5f;
                float tolerance = 1.0f + 0.5f * spread;
                moved += std::fabs(dx) > 2.0f || std::fabs(dy) > 2.0f ? 1 : 0;
                if (std::fabs(gotX - sx) > tolerance || std::fabs(gotY - sy) > tolerance) {
                    if (wrong++ == 0) {
                        first = "vertex " + std::to_string(r) + "," + std::to_string(q) + ": picture (" +
                                std::to_string(gotX) + ", " + std::to_string(gotY) + "), field (" + std::to_string(sx) +
                                ", " + std::to_string(sy) + ")";
                    }
                }
            }
        }
        EXPECT_EQ(wrong, 0u) << first;
        // The drop bends the picture well past the tolerance, over many cells.
        EXPECT_GT(largest, 4.0f);
        EXPECT_GT(moved, 50u);
    }
}
