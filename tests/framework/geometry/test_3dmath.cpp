// The 3D value types against hand-computed values: transforms, product order, projections,
// look-at, the mirror built from a plane, colours.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/framework/base/CLog.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/geometry/C3DColor.h"
#include "platform/framework/geometry/C3DMatrix3.h"
#include "platform/framework/geometry/C3DMatrix4.h"
#include "platform/framework/geometry/C3DPlane.h"
#include "platform/framework/geometry/C3DRay.h"
#include "platform/framework/geometry/C3DVector3.h"
#include "tests/support/LeakCheck.h"

using namespace Tavrel;

namespace {

// Sines and cosines of PI / 2 in float leave residues of roughly 1e-8 to 1e-7 where the exact
// answer is 0, so results that involve an angle are compared within EPS.
const float PI = 3.14159265358979f;
const float EPS = 1e-5f;

// A macro, so that a failure is reported at the line of the test that uses it. The argument is
// evaluated once into v_, and EXPECT_NEAR does not abort, so one run shows all three components.
// The do/while makes it a single statement.
#define EXPECT_VEC3_NEAR(actual, ex, ey, ez)                                                      \
    do {                                                                                            \
        C3DVector3 v_ = (actual);                                                                   \
        EXPECT_NEAR(v_.x, (ex), EPS);                                                               \
        EXPECT_NEAR(v_.y, (ey), EPS);                                                               \
        EXPECT_NEAR(v_.z, (ez), EPS);                                                               \
    } while (0)

C3DMatrix4 trans(float x, float y, float z)
{
    C3DMatrix4 m;
    m.makeTrans(x, y, z);
    return m;
}

C3DMatrix4 scale(float x, float y, float z)
{
    C3DMatrix4 m;
    m.makeScale(x, y, z);
    return m;
}

// Counts entries at warning level or above that carry the tag "Tavrel", so captured lines with
// another tag or a lower level do not disturb the expected numbers.
size_t countWarnings(const std::vector<CLog::tagEntry>& lines)
{
    size_t n = 0;
    for (const CLog::tagEntry& e : lines) {
        if (e.level >= CLog::LEVEL_WARNING && e.tag == L"Tavrel") {
            ++n;
        }
    }
    return n;
}

} // namespace

TEST(C3DMatrix4, IdentityOnConstructionAndGlLayout)
{
    C3DMatrix4 m;
    for (unsigned int r = 0; r < 4; ++r) {
        for (unsigned int c = 0; c < 4; ++c) {
            EXPECT_EQ(m.getElement(r, c), r == c ? 1.0f : 0.0f);
        }
    }
    // Read as column-major by glUniformMatrix4fv, the translation must be the fourth column.
    m.makeTrans(7, 8, 9);
    // Element (r, c) sits at d[r * 4 + c], so the translation in row 3 fills d[12] to d[14]. The
    // zero at d[3] rules out the transposed layout.
    const float* d = m.getData();
    EXPECT_EQ(d[12], 7.0f);
    EXPECT_EQ(d[13], 8.0f);
    EXPECT_EQ(d[14], 9.0f);
    EXPECT_EQ(d[15], 1.0f);
    EXPECT_EQ(d[3], 0.0f);
    // Row 4 would be index 16, one past the sixteen floats; an out-of-range read gives 0 instead.
    EXPECT_EQ(m.getElement(4, 0), 0.0f);
    // Unchecked, (0, 4) would land on flat index 4, which is element (1, 0). The comparison below
    // shows that nothing spilled into the next row.
    m.setElement(0, 4, 5.0f); // ignored
    EXPECT_EQ(m, trans(7, 8, 9));
}

TEST(C3DMatrix4, PointThroughTranslateScaleRotate)
{
    const C3DVector3 p(1, 2, 3);
    EXPECT_VEC3_NEAR(p.transformPoint(trans(10, 20, 30)), 11, 22, 33);
    EXPECT_VEC3_NEAR(p.transformPoint(scale(2, 3, 4)), 2, 6, 12);

    // Each case is a positive quarter turn. The two z cases together pin the signs of both
    // off-diagonal sines, which a single axis could not do.
    struct RotCase {
        const char* name;
        int axis;
        C3DVector3 in;
        C3DVector3 out;
    } cases[] = {
        {"x turns y to z", 0, {0, 1, 0}, {0, 0, 1}},
        {"y turns z to x", 1, {0, 0, 1}, {1, 0, 0}},
        {"z turns x to y", 2, {1, 0, 0}, {0, 1, 0}},
        {"z turns y to -x", 2, {0, 1, 0}, {-1, 0, 0}},
    };
    for (const RotCase& c : cases) {
        SCOPED_TRACE(c.name);
        C3DMatrix4 r;
        if (c.axis == 0) r.rotateX(PI / 2);
        if (c.axis == 1) r.rotateY(PI / 2);
        if (c.axis == 2) r.rotateZ(PI / 2);
        EXPECT_VEC3_NEAR(c.in.transformPoint(r), c.out.x, c.out.y, c.out.z);
        // The matrix has no translation, so points and directions must come out the same.
        EXPECT_VEC3_NEAR(c.in.transformDirection(r), c.out.x, c.out.y, c.out.z);
    }
}

TEST(C3DMatrix4, ProductsApplyTheLeftMatrixFirst)
{
    const C3DVector3 p(1, 1, 1);
    C3DMatrix4 world = trans(1, 0, 0);
    C3DMatrix4 view = scale(2, 2, 2);
    C3DMatrix4 projection = trans(0, 5, 0);
    // world: (2, 1, 1); view: (4, 2, 2); projection: (4, 7, 2).
    EXPECT_VEC3_NEAR(p.transformPoint(world * view * projection), 4, 7, 2);
    // The reverse order gives a different point: (1, 1, 1) moves to (1, 6, 1), scales to (2, 12,
    // 2) and moves to (3, 12, 2).
    EXPECT_VEC3_NEAR(p.transformPoint(projection * view * world), 3, 12, 2);
    // Rotating a translated matrix rotates after the translation.
    C3DMatrix4 m = trans(0, 1, 0);
    m.rotateZ(PI / 2);
    // The origin is first moved to (0, 1, 0) and then turned to (-1, 0, 0). Had the rotation been
    // applied first, the result would have stayed at (0, 1, 0).
    EXPECT_VEC3_NEAR(C3DVector3(0, 0, 0).transformPoint(m), -1, 0, 0);
    // Directions ignore the translation.
    EXPECT_VEC3_NEAR(C3DVector3(1, 0, 0).transformDirection(trans(5, 5, 5)), 1, 0, 0);
}

TEST(C3DMatrix4, ScaleAboutACentreInThe2DPlane)
{
    // T(-c) × S × T(c) scales about c = (100, 50) in the plane z = -240.
    C3DMatrix4 m = trans(-100, -50, 240) * scale(2, 3, 1) * trans(100, 50, -240);
    EXPECT_VEC3_NEAR(C3DVector3(100, 50, -240).transformPoint(m), 100, 50, -240);
    // (110, 60) becomes (10, 10) relative to the centre, scales to (20, 30) and returns to (120,
    // 80). The z offsets cancel because the z scale is 1.
    EXPECT_VEC3_NEAR(C3DVector3(110, 60, -240).transformPoint(m), 120, 80, -240);
}

TEST(C3DMatrix4, SettingOneElementFlipsY)
{
    C3DMatrix4 flip;
    flip.setElement(1, 1, -1.0f);
    EXPECT_VEC3_NEAR(C3DVector3(3, 4, 5).transformPoint(flip), 3, -4, 5);
}

TEST(C3DMatrix4, OrthographicMapsTheVolumeToTheClipCube)
{
    C3DMatrix4 ortho;
    // Near and far are positive distances, while the view looks down -z: the near plane is z = -1
    // and maps to -1, the far plane is z = -4000 and maps to 1.
    ortho.makeOrthognal(0, 800, 0, 480, 1, 4000);
    EXPECT_VEC3_NEAR(C3DVector3(0, 0, -1).transformPoint(ortho), -1, -1, -1);
    EXPECT_VEC3_NEAR(C3DVector3(800, 480, -4000).transformPoint(ortho), 1, 1, 1);
    // Depth is linear here: (-2z - (far + near)) / (far - near) with z = -240 gives (480 - 4001) /
    // 3999.
    EXPECT_VEC3_NEAR(C3DVector3(400, 240, -240).transformPoint(ortho), 0, 0, (480.0f - 4001.0f) / 3999.0f);
    EXPECT_EQ(ortho.getElement(3, 3), 1.0f);
}

TEST(C3DMatrix4, PerspectiveMapsTheFrustumToTheClipCube)
{
    C3DMatrix4 p;
    // The arguments are the vertical angle, aspect ratio, near and far. f is 1 / tan(PI / 4) = 1,
    // and x is scaled by f / aspect = 0.5.
    p.makePerspective(PI / 2, 2.0f, 1.0f, 10.0f); // f = 1
    EXPECT_NEAR(p.getElement(0, 0), 0.5f, EPS);
    EXPECT_NEAR(p.getElement(1, 1), 1.0f, EPS);
    EXPECT_EQ(p.getElement(2, 3), -1.0f); // w = -z
    EXPECT_EQ(p.getElement(3, 3), 0.0f);
    // Top right corner of the near plane, and of the plane at distance 2.
    EXPECT_VEC3_NEAR(C3DVector3(2, 1, -1).transformPoint(p), 1, 1, -1);
    // transformPoint divides by w. For z = -2 the clip depth is 22/9 - 20/9 = 2/9 and w is 2,
    // giving 1/9: depth is not linear, unlike in the orthographic case.
    EXPECT_VEC3_NEAR(C3DVector3(4, 2, -2).transformPoint(p), 1, 1, 1.0f / 9.0f);
    EXPECT_VEC3_NEAR(C3DVector3(0, 0, -10).transformPoint(p), 0, 0, 1);
}

TEST(C3DMatrix4, LookAtPutsTheEyeAtTheOriginLookingDownMinusZ)
{
    C3DMatrix4 front;
    front.makeLookAt(C3DVector3(0, 0, 22), C3DVector3(0, 0, 0), C3DVector3(0, 1, 0));
    EXPECT_VEC3_NEAR(C3DVector3(0, 0, 22).transformPoint(front), 0, 0, 0);
    EXPECT_VEC3_NEAR(C3DVector3(1, 2, 0).transformPoint(front), 1, 2, -22);

    // From +x towards the origin: world -z is the view's right.
    C3DMatrix4 side;
    // The up vector has length 3 on purpose. The unit height expected below holds only if the view
    // axes are normalised.
    side.makeLookAt(C3DVector3(5, 0, 0), C3DVector3(0, 0, 0), C3DVector3(0, 3, 0));
    EXPECT_VEC3_NEAR(C3DVector3(0, 0, 0).transformPoint(side), 0, 0, -5);
    EXPECT_VEC3_NEAR(C3DVector3(0, 1, 0).transformPoint(side), 0, 1, -5);
    EXPECT_VEC3_NEAR(C3DVector3(0, 0, -1).transformPoint(side), 1, 0, -5);
}

TEST(C3DMatrix4, DegenerateInputGivesTheIdentityAndLogs)
{
    CLog::startCapture();
    C3DMatrix4 a;
    // Four ways to leave the matrix undefined: the eye on its target, a view direction parallel to
    // up, a volume of zero width, and an aspect ratio of 0. Each must log exactly one warning,
    // hence the 4 below.
    a.makeLookAt(C3DVector3(1, 1, 1), C3DVector3(1, 1, 1), C3DVector3(0, 1, 0));
    C3DMatrix4 b;
    b.makeLookAt(C3DVector3(0, 5, 0), C3DVector3(0, 0, 0), C3DVector3(0, 1, 0));
    C3DMatrix4 c;
    c.makeOrthognal(0, 0, 0, 480, 1, 4000);
    C3DMatrix4 d;
    d.makePerspective(PI / 2, 0.0f, 1, 10);
    std::vector<CLog::tagEntry> lines = CLog::stopCapture();
    EXPECT_EQ(countWarnings(lines), 4u);
    const C3DMatrix4 identity;
    EXPECT_EQ(a, identity);
    EXPECT_EQ(b, identity);
    EXPECT_EQ(c, identity);
    EXPECT_EQ(d, identity);
}

TEST(C3DMatrix4, TranslationAndUpper3x3AreSetApart)
{
    C3DMatrix4 m;
    m.rotateZ(PI / 2);
    // Set after rotateZ, because a later rotation would turn the translation as well.
    m.setTranslation(C3DVector3(4, 5, 6));
    C3DMatrix3 upper = m.getUpper3x3();
    // Row 0 is the image of the x axis, so a quarter turn about z puts its 1 in column 1.
    EXPECT_NEAR(upper.getElement(0, 1), 1.0f, EPS);
    EXPECT_NEAR(upper.getElement(1, 0), -1.0f, EPS);
    EXPECT_EQ(m.getTranslation(), C3DVector3(4, 5, 6));

    C3DMatrix3 doubling;
    doubling.setElement(0, 0, 2);
    doubling.setElement(1, 1, 2);
    doubling.setElement(2, 2, 2);
    m.setUpper3x3(doubling);
    EXPECT_EQ(m.getTranslation(), C3DVector3(4, 5, 6));
    EXPECT_EQ(m.getElement(3, 3), 1.0f);
    // The doubling replaces the rotation instead of multiplying it: (1, 1, 1) becomes (2, 2, 2),
    // plus (4, 5, 6).
    EXPECT_VEC3_NEAR(C3DVector3(1, 1, 1).transformPoint(m), 6, 7, 8);
    EXPECT_VEC3_NEAR(C3DVector3(1, 2, 3) * doubling, 2, 4, 6);
}

TEST(C3DMatrix4, HeapInstancesCountUnderTheirClassAndCopiesKeepTheirOwnCount)
{
    TavrelTest::MemoryScope scope;
    // Counts are compared with this starting value, so instances that already exist do not matter.
    long before = Memory::getLiveCount("C3DMatrix4");
    C3DMatrix4* shared = new C3DMatrix4;
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(Memory::getLiveCount("C3DMatrix4"), before + 1);
    shared->addRef();
    shared->makeTrans(1, 2, 3);
    C3DMatrix4 copy(*shared);
    // The source holds one reference at this point. A copied count would claim a reference that
    // nobody holds, so the copy starts at 0.
    EXPECT_EQ(copy.getRefCount(), 0);
    EXPECT_EQ(copy, *shared);
    shared->release();
    // The release drops the last reference and destroys the object, so shared must not be used
    // from here on. The copy is still alive on the stack and is not counted.
    EXPECT_EQ(Memory::getLiveCount("C3DMatrix4"), before);
}

// A mirror with normal (0, 1, 0) at (0, -5, 0) reflects (1, 2, 3) to (1, -12, 3): the
// reflection I - 2nn^T goes into the upper 3 × 3 and the plane fixes the translation.
TEST(C3DPlane, MirrorsAWorldMatrixThroughThePlane)
{
    C3DMatrix4 mirrorWorld = trans(0, -5, 0);
    // Transformed as a direction, so the mirror's position does not leak into its normal.
    C3DVector3 n = C3DVector3(0, 1, 0).transformDirection(mirrorWorld);
    // I - 2nn^T is a reflection only for a unit n.
    n.normalise();
    C3DPlane plane;
    plane.redefine(n, mirrorWorld.getTranslation());

    C3DMatrix3 reflect;
    const float nv[3] = {n.x, n.y, n.z};
    for (unsigned int r = 0; r < 3; ++r) {
        for (unsigned int c = 0; c < 3; ++c) {
            // For n = (0, 1, 0) this yields the diagonal (1, -1, 1).
            reflect.setElement(r, c, (r == c ? 1.0f : 0.0f) - 2.0f * nv[r] * nv[c]);
        }
    }
    C3DMatrix4 b;
    b.setUpper3x3(reflect);
    C3DMatrix4 world = trans(1, 2, 3);
    // b reflects through the origin, which takes the translation to (1, -2, 3). That is wrong for
    // a plane at y = -5, so it is replaced below.
    C3DMatrix4 mirrored = world * b;
    C3DVector3 p = world.getTranslation();
    float d = plane.getDistance(p);
    // The point lies d = 2 + 5 = 7 above the plane, so it moves 14 against the normal, from y = 2
    // to y = -12.
    mirrored.setTranslation(p - plane.getNormal() * (2.0f * d));
    EXPECT_VEC3_NEAR(mirrored.getTranslation(), 1, -12, 3);
    // The local point is at y = 3 in the world, 8 above the plane, and so lands 8 below it at -13.
    EXPECT_VEC3_NEAR(C3DVector3(0, 1, 0).transformPoint(mirrored), 1, -13, 3);
}

TEST(C3DPlane, SignedDistanceAndTerms)
{
    struct PlaneCase {
        const char* name;
        C3DVector3 normal;
        C3DVector3 point;
        C3DVector3 probe;
        float distance;
    } cases[] = {
        {"above", {0, 1, 0}, {0, -5, 0}, {1, 2, 3}, 7.0f},
        {"below", {0, 1, 0}, {0, -5, 0}, {9, -6, 9}, -1.0f},
        {"on the plane", {0, 1, 0}, {0, -5, 0}, {4, -5, -4}, 0.0f},
        {"long normal is normalised", {0, 4, 0}, {0, -5, 0}, {1, 2, 3}, 7.0f},
        {"flipped normal flips the sign", {0, -1, 0}, {0, -5, 0}, {1, 2, 3}, -7.0f},
        {"slanted", {1, 1, 0}, {0, 0, 0}, {1, 1, 0}, std::sqrt(2.0f)},
    };
    for (const PlaneCase& c : cases) {
        SCOPED_TRACE(c.name);
        C3DPlane plane(c.normal, c.point);
        EXPECT_NEAR(plane.getDistance(c.probe), c.distance, EPS);
        EXPECT_NEAR(plane.getNormal().getLength(), 1.0f, EPS);
        EXPECT_NEAR(plane.getDistance(c.point), 0.0f, EPS);
        // The distance is n · probe + term, with term = -n · point. In the first case the term is
        // 5 and the distance 2 + 5 = 7.
        EXPECT_NEAR(plane.getDistanceTerm(), -plane.getNormal().dot(c.point), EPS);
    }
    EXPECT_NEAR(C3DPlane(C3DVector3(0, 1, 0), C3DVector3(0, -5, 0)).getDistanceTerm(), 5.0f, EPS);

    CLog::startCapture();
    C3DPlane flat(C3DVector3(0, 0, 0), C3DVector3(1, 2, 3));
    EXPECT_EQ(countWarnings(CLog::stopCapture()), 1u);
    // A zero normal cannot be normalised; after one warning the plane reports distance 0 for this
    // probe.
    EXPECT_EQ(flat.getDistance(C3DVector3(7, 8, 9)), 0.0f);
}

TEST(C3DVector3, DotCrossNormalise)
{
    C3DVector3 a(1, 2, 3);
    C3DVector3 b(4, 5, 6);
    EXPECT_FLOAT_EQ(a.dot(b), 32.0f);
    EXPECT_EQ(a.cross(b), C3DVector3(-3, 6, -3));
    EXPECT_EQ(C3DVector3(1, 0, 0).cross(C3DVector3(0, 1, 0)), C3DVector3(0, 0, 1));
    C3DVector3 v(3, 0, 4);
    // normalise returns the length from before the division.
    EXPECT_FLOAT_EQ(v.normalise(), 5.0f);
    EXPECT_VEC3_NEAR(v, 0.6f, 0.0f, 0.8f);
    C3DVector3 zero;
    // A zero vector is left as it is. Dividing by its length would give NaN, which fails both
    // comparisons.
    EXPECT_EQ(zero.normalise(), 0.0f);
    EXPECT_EQ(zero, C3DVector3(0, 0, 0));
}

TEST(C3DColor, SplitsArgbIntoUnitChannels)
{
    struct ColorCase {
        unsigned int argb;
        float a, r, g, b;
    } cases[] = {
        {0xFFFFFFFFu, 1, 1, 1, 1},
        {0x00000000u, 0, 0, 0, 0},
        {0x80FF4000u, 128 / 255.0f, 1, 64 / 255.0f, 0},
        {0x01020304u, 1 / 255.0f, 2 / 255.0f, 3 / 255.0f, 4 / 255.0f},
        {0xFF0000FFu, 1, 0, 0, 1},
    };
    for (const ColorCase& c : cases) {
        SCOPED_TRACE(c.argb);
        C3DColor colour(c.argb);
        EXPECT_FLOAT_EQ(colour.getAlpha(), c.a);
        EXPECT_FLOAT_EQ(colour.getRed(), c.r);
        EXPECT_FLOAT_EQ(colour.getGreen(), c.g);
        EXPECT_FLOAT_EQ(colour.getBlue(), c.b);
        // The trip through float and back must restore each byte exactly.
        EXPECT_EQ(colour.getARGB(), c.argb);
    }
    // Channels are clamped before packing: 2.0 gives FF, -1.0 gives 00, and 0.5 * 255 = 127.5
    // rounds up to 80. Alpha is the last argument but the top byte.
    EXPECT_EQ(C3DColor(2.0f, -1.0f, 0.5f, 1.0f).getARGB(), 0xFFFF0080u);
}

TEST(C3DRay, KeepsOriginAndDirectionAsGiven)
{
    C3DRay ray(C3DVector3(1, 2, 3), C3DVector3(0, 0, -2));
    EXPECT_EQ(ray.getOrigin(), C3DVector3(1, 2, 3));
    // The length of 2 survives, so code that needs a unit direction has to normalise it itself.
    EXPECT_EQ(ray.getDirection(), C3DVector3(0, 0, -2));
}
