// Render state and passes: CStateBlend (blend switch and factors), CRenderState (the session's
// blend state as GL has it, with a stack so that a pass with its own blend restores the one
// before), CRenderPass (program, optional blend, textures by sampler and uniform values by name
// pointer for one draw call), CRenderPassFactory (passes by type) and CRenderUserPass (the textual
// uniform data of a user shader turned into pass values). Render thread only.
#pragma once

#include <GLES2/gl2.h>

#include "containers/Compare.h"
#include "containers/Map.h"
#include "containers/Map2.h"
#include "glrender/CCacheProgram.h"
#include "containers/List2.h"
#include "graphics/common/ObjectPtr.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/base/String.h"
#include "platform/framework/geometry/C3DMatrix4.h"
#include "platform/framework/geometry/C3DVector3.h"
#include "platform/framework/geometry/C3DVector4.h"
#include "platform/framework/render/CRenderUserShader.h"

namespace Tavrel {

class CCacheTexture;
class CRDEffect;

class CStateBlend : public Object {
public:
    typedef GLenum EBlendFactor;

    CStateBlend() : m_bEnabled(true), m_eSource(GL_ONE), m_eDestination(GL_ONE_MINUS_SRC_ALPHA) {}
    void enableBlend(bool enabled) { m_bEnabled = enabled; }
    void setBlendFunc(EBlendFactor source, EBlendFactor destination)
    {
        m_eSource = source;
        m_eDestination = destination;
    }
    bool isEnabled() const { return m_bEnabled; }
    EBlendFactor getSource() const { return m_eSource; }
    EBlendFactor getDestination() const { return m_eDestination; }

    TAVREL_DECLARE_ALLOCATOR("CStateBlend")

private:
    bool m_bEnabled;
    EBlendFactor m_eSource;
    EBlendFactor m_eDestination;
};

class CRenderState : public Object {
public:
    CRenderState() {}
    virtual ~CRenderState() { clear(); }

    // GL calls only for what differs from the current blend (all of them with force or without
    // a current blend). NULL: nothing.
    void setBlendState(CStateBlend* blend, bool force);
    void pushBlendState();
    // Nothing with an empty stack.
    void popBlendState();
    void clear();
    CStateBlend* getCurrentBlend() const { return m_current.getRaw(); }

    TAVREL_DECLARE_ALLOCATOR("CRenderState")

private:
    ObjectPtr<CStateBlend> m_current;
    List2<ObjectPtr<CStateBlend>> m_saved;
};

class CRenderPass : public Object {
public:
    typedef CCacheProgram::tagUniformValue tagUniformValue;

    explicit CRenderPass(unsigned int type) : m_uiType(type), m_uniforms(true) {}
    virtual ~CRenderPass() {}

    unsigned int getType() const { return m_uiType; }
    CCacheProgram* getProgram() const { return m_program.getRaw(); }
    void setProgram(CCacheProgram* program) { m_program = program; }
    CStateBlend* getBlend() const { return m_blend.getRaw(); }
    void setBlend(CStateBlend* blend) { m_blend = blend; }

    // A built-in pass whose program or blend could not be had when it was made asks again here.
    void beginPass();
    void endPass();

    void setParam(const char* name, int value);
    void setParam(const char* name, float value);
    void setParam(const char* name, float x, float y);
    void setParam(const char* name, const C3DVector3& value);
    void setParam(const char* name, const C3DVector4& value);
    void setParam(const char* name, const C3DMatrix4& value);
    void setParam(const char* name, unsigned int count, const int* values, CCacheProgram::EUniformType type);
    void setParam(const char* name, unsigned int count, const float* values, CCacheProgram::EUniformType type);
    // The String forms resolve the name through the program (nothing without one).
    void setParam(const String& name, int value);
    void setParam(const String& name, float value);
    void setParam(const String& name, float x, float y);
    void setParam(const String& name, const C3DVector3& value);
    void setParam(const String& name, const C3DVector4& value);
    void setParam(const String& name, const C3DMatrix4& value);
    void setParam(const String& name, unsigned int count, const int* values, CCacheProgram::EUniformType type);
    void setParam(const String& name, unsigned int count, const float* values, CCacheProgram::EUniformType type);

    // NULL removes the sampler's value.
    void setTexture(CCacheTexture* texture, const char* sampler);
    void setTexture(CCacheTexture* texture, const String& sampler);
    CCacheTexture* getTexture(const char* sampler) const;
    CCacheTexture* getTexture(const String& sampler) const;
    // Created empty when missing.
    tagUniformValue* getUniform(const char* name);
    // NULL when missing.
    const tagUniformValue* findUniform(const char* name) const { return m_uniforms.getValueByKey(name); }

    TAVREL_DECLARE_ALLOCATOR("CRenderPass")

private:
    CRenderPass(const CRenderPass&);
    CRenderPass& operator=(const CRenderPass&);

    unsigned int m_uiType;
    ObjectPtr<CCacheProgram> m_program;
    ObjectPtr<CStateBlend> m_blend;
    Map2<const char*, ObjectPtr<CCacheTexture>, tagCharPtrCompare> m_textures;
    CCacheProgram::UniformValues m_uniforms;  // owning
};

class CRenderPassFactory {
public:
    // Built-in types 0..28 take their program from the pool; 18 to 21 and 27 blend of their own.
    // Another value gives a pass without program or blend.
    static ObjectPtr<CRenderPass> createRenderPass(CProgramFactory::EProgramType type);
    // The blend state of a built-in type that has one of its own (NULL for the others, and
    // when it cannot be allocated).
    static CStateBlend* createBlend(unsigned int type);
    // A user-shader pass (type 29).
    static ObjectPtr<CRenderPass> createRenderPass(unsigned int shaderId);

private:
    CRenderPassFactory();
};

class CRenderUserPass : public Object {
public:
    static const unsigned int MAX_VALUES = 256;
    static int m_aryIntValue[MAX_VALUES];
    static float m_aryFloatValue[MAX_VALUES];

    static void flushEffectStyleParams(CRenderUserShader* shader, CRDEffect* effect);
    static void flushUniformValue(CRenderUserShader::tagUniformData* data, CRenderPass* pass);
    static void flushIntUniformValue(const String& name, unsigned int count, const Array2<String>& values,
                                     CCacheProgram::EUniformType type, CRenderPass* pass);
    static void flushBoolUniformValue(const String& name, unsigned int count, const Array2<String>& values,
                                      CCacheProgram::EUniformType type, CRenderPass* pass);
    static void flushFloatUniformValue(const String& name, unsigned int count, const Array2<String>& values,
                                       CCacheProgram::EUniformType type, CRenderPass* pass);

private:
    CRenderUserPass();
};

} // namespace Tavrel
