// RenderTree.h: every render item, filter record and the engine interfaces in one include.
#pragma once

#include "platform/framework/render/CRender3DScene.h"
#include "platform/framework/render/CRender3DViewport.h"
#include "platform/framework/render/CRenderBaseFilter.h"
#include "platform/framework/render/CRenderCacheData.h"
#include "platform/framework/render/CRenderCanvas.h"
#include "platform/framework/render/CRenderEffect.h"
#include "platform/framework/render/CRenderGroup.h"
#include "platform/framework/render/CRenderImage.h"
#include "platform/framework/render/CRenderItem.h"
#include "platform/framework/render/CRenderText.h"
#include "platform/framework/render/CRenderUserShader.h"
#include "platform/framework/render/CRenderViewport.h"
#include "platform/framework/render/IRenderEngine.h"
#include "platform/framework/render/IRenderSession.h"
