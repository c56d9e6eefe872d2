// Fixture of the 3D frame tests: a viewport stage with its camera, and lit or unlit cubes in it.
#pragma once

#include "tests/glrender/frames/FramesFixture.h"

namespace TavrelTest {

using namespace Tavrel;

class Frames3DTest : public FramesTest {
protected:
    // A 64 x 64 viewport on a black root, its camera on the z axis looking at the origin.
    CRenderGroup* stage(CRender3DScene*& scene)
    {
        CRenderGroup* root = group(0, 0, 64, 64, NULL, 0xFF000000);
        CRender3DCamera* camera = make<CRender3DCamera>();
        C3DMatrix4 view;
        view.makeLookAt(C3DVector3(0.0f, 0.0f, 6.0f), C3DVector3(0.0f, 0.0f, 0.0f), C3DVector3(0.0f, 1.0f, 0.0f));
        C3DMatrix4 projection;
        projection.makePerspective(3.14159265f / 3.0f, 1.0f, 1.0f, 100.0f);
        camera->setViewMatrix(view);
        camera->setProjectionMatrix(projection);
        camera->setViewportSize(64, 64);
        scene = make<CRender3DScene>();
        scene->setCamera(camera);
        scene->setRootGroup(make<CRender3DGroup>());
        CRender3DViewport* viewport = make<CRender3DViewport>();
        viewport->setPosition(0, 0);
        viewport->setSize(64, 64);
        viewport->setScene(scene);
        root->addChild(viewport);
        return root;
    }
    CRender3DEntity* cube(CRender3DScene* scene, float size, const C3DMatrix4& world, unsigned int diffuse, bool lit)
    {
        CRender3DEntity* entity = make<CRender3DEntity>();
        entity->setScene(scene);
        entity->setShapeKind(2);
        CRender3DEntity::tagCubeParam param;
        param.fWidth = param.fHeight = param.fDepth = size;
        entity->setCubeParam(param);
        entity->setWorldMatrix(world);
        CRender3DSubEntity* sub = make<CRender3DSubEntity>();
        sub->setColor(diffuse);
        sub->setMaterial(0xFF000000, diffuse, 0xFF000000, 0);
        sub->setLighting(lit);
        entity->addSubEntity(sub);
        scene->getRootGroup()->addChild(entity);
        return entity;
    }
    // A rectangle (shape kind 5, facing +z in its own coordinates) with one unlit sub-entity.
    CRender3DEntity* rectangle(CRender3DScene* scene, float w, float h, const C3DMatrix4& world, unsigned int colour)
    {
        CRender3DEntity* entity = make<CRender3DEntity>();
        entity->setScene(scene);
        entity->setShapeKind(5);
        CRender3DEntity::tagRectangleParam param;
        param.fWidth = w;
        param.fHeight = h;
        entity->setRectangleParam(param);
        entity->setWorldMatrix(world);
        CRender3DSubEntity* sub = make<CRender3DSubEntity>();
        sub->setColor(colour);
        entity->addSubEntity(sub);
        scene->getRootGroup()->addChild(entity);
        return entity;
    }
    // The pixel of the 64 x 64 frame a world point falls on through the scene's camera, top row 0.
    static void project(const CRender3DScene* scene, const C3DVector3& point, unsigned int& x, unsigned int& y)
    {
        const CRender3DCamera* camera = scene->getCamera();
        C3DVector3 ndc = point.transformPoint(camera->getViewMatrix() * camera->getProjectionMatrix());
        x = static_cast<unsigned int>((ndc.x + 1.0f) * 32.0f);
        y = static_cast<unsigned int>((1.0f - ndc.y) * 32.0f);
    }
    static unsigned int red(const RgbaImage& image, unsigned int x, unsigned int y) { return image.at(x, y)[0]; }
    static unsigned int blue(const RgbaImage& image, unsigned int x, unsigned int y) { return image.at(x, y)[2]; }
};

} // namespace TavrelTest
