// CRenderState, CRenderPass, CRenderPassFactory and CRenderUserPass.
#include "glrender/CRenderState.h"

#include <cstring>

#include "glrender/CRenderObject.h"
#include "glrender/CTexturePool.h"
#include "glrender/GLCalls.h"
#include "glrender/PyrostGlobals.h"
#include "platform/framework/base/String2.h"
#include "platform/framework/geometry/C3DColor.h"

namespace Tavrel {

// --- CRenderState ---

void CRenderState::setBlendState(CStateBlend* blend, bool force)
{
    // A NULL state is ignored and the current one stays in force.
    if (blend == NULL) {
        return;
    }
    CStateBlend* current = m_current.getRaw();
    // With force, or with no remembered state to compare against, the GL calls are made without
    // any comparison. Otherwise only the differences are sent, which relies on m_current matching
    // the real GL state; code that changes blending behind this class must force the next call.
    if (force || current == NULL) {
        if (blend->isEnabled()) {
            gl::Enable(GL_BLEND);
        } else {
            gl::Disable(GL_BLEND);
        }
        gl::BlendFunc(blend->getSource(), blend->getDestination());
    } else {
        if (blend->isEnabled() != current->isEnabled()) {
            if (blend->isEnabled()) {
                gl::Enable(GL_BLEND);
            } else {
                gl::Disable(GL_BLEND);
            }
        }
        // The factors are compared even when blending is disabled. GL keeps them while the switch
        // is off, so skipping them would leave m_current out of step with GL once blending is
        // enabled again.
        if (blend->getSource() != current->getSource() || blend->getDestination() != current->getDestination()) {
            gl::BlendFunc(blend->getSource(), blend->getDestination());
        }
    }
    m_current = blend;
}

// Saves the remembered state object and makes no GL call. Each push needs a matching pop, as
// beginPass and endPass do under the same condition.
void CRenderState::pushBlendState()
{
    m_saved.addLast(m_current);
}

void CRenderState::popBlendState()
{
    // Popping an empty stack changes nothing.
    if (m_saved.getCount() == 0) {
        return;
    }
    ObjectPtr<CStateBlend> top = m_saved.popLast();
    // Goes through setBlendState so that only the differences reach GL. A NULL entry, saved before
    // any state was set, is ignored there, so a base state should be in place before the first
    // push.
    setBlendState(top.getRaw(), false);
}

// Forgets the saved and current states without touching GL. With m_current empty, the next
// setBlendState sends the full state, as needed when a different context may be current.
void CRenderState::clear()
{
    m_saved.clear();
    m_current.free();
}

// --- CRenderPass ---

void CRenderPass::beginPass()
{
    // Program and blend are looked up late, and only for the built-in types below PT_COUNT, so a
    // pass that got no program at creation tries again here. A type without a blend of its own
    // keeps m_blend empty and draws with whatever blending is in force.
    if (m_uiType < CProgramFactory::PT_COUNT) {
        if (m_program.getRaw() == NULL) {
            m_program = CProgramPool::getInstance()->getProgram(m_uiType);
        }
        if (m_blend.getRaw() == NULL) {
            m_blend = CRenderPassFactory::createBlend(m_uiType);
        }
    }
    if (m_blend.getRaw() != NULL && g_pRenderState != NULL) {
        // The push has to come first; setBlendState overwrites the remembered state that endPass
        // later restores.
        g_pRenderState->pushBlendState();
        g_pRenderState->setBlendState(m_blend.getRaw(), false);
    }
    if (m_program.getRaw() != NULL) {
        // The program is activated before its uniforms are set, because GL writes uniform values
        // to the program in use.
        m_program->activeProgram();
        m_program->setUniforms(m_uniforms);
    }
}

// Undoes beginPass under the same conditions. The pass's blend and g_pRenderState must not change
// between the two calls, or the pushes and pops no longer pair up.
void CRenderPass::endPass()
{
    if (m_program.getRaw() != NULL) {
        m_program->deactiveProgram();
    }
    if (m_blend.getRaw() != NULL && g_pRenderState != NULL) {
        g_pRenderState->popBlendState();
    }
}

// Finds the entry for a name or creates it, so setting a parameter again overwrites the old value
// instead of adding a second entry. A new entry that the map refuses is deleted here and the
// caller gets NULL; the setters then drop the value silently.
CRenderPass::tagUniformValue* CRenderPass::getUniform(const char* name)
{
    tagUniformValue* value = m_uniforms.getValueByKey(name);
    if (value == NULL) {
        value = new tagUniformValue;
        if (value == NULL || !m_uniforms.addItem(name, value)) {
            delete value;
            return NULL;
        }
    }
    return value;
}

// Values are only stored here; they reach GL in beginPass through setUniforms. The type is written
// along with the value, so the same name may later be set with another type.
void CRenderPass::setParam(const char* name, int value)
{
    tagUniformValue* uniform = getUniform(name);
    if (uniform != NULL) {
        uniform->type = CCacheProgram::UNIFORM_1I;
        uniform->value.setInt(value);
    }
}

void CRenderPass::setParam(const char* name, float value)
{
    tagUniformValue* uniform = getUniform(name);
    if (uniform != NULL) {
        uniform->type = CCacheProgram::UNIFORM_1F;
        uniform->value.setFloat(value);
    }
}

void CRenderPass::setParam(const char* name, float x, float y)
{
    float values[2] = {x, y};
    setParam(name, 2, values, CCacheProgram::UNIFORM_2F);
}

void CRenderPass::setParam(const char* name, const C3DVector3& value)
{
    float values[3] = {value.x, value.y, value.z};
    setParam(name, 3, values, CCacheProgram::UNIFORM_3F);
}

void CRenderPass::setParam(const char* name, const C3DVector4& value)
{
    float values[4] = {value.x, value.y, value.z, value.w};
    setParam(name, 4, values, CCacheProgram::UNIFORM_4F);
}

void CRenderPass::setParam(const char* name, const C3DMatrix4& value)
{
    setParam(name, 16, value.getData(), CCacheProgram::UNIFORM_MATRIX4);
}

// The count is in scalars, not in vectors, and the type tells how they are grouped: 12 values sent
// as three-component vectors make four of them.
void CRenderPass::setParam(const char* name, unsigned int count, const int* values, CCacheProgram::EUniformType type)
{
    tagUniformValue* uniform = getUniform(name);
    if (uniform != NULL) {
        uniform->type = type;
        uniform->value.setIntArray(values, count);
    }
}

void CRenderPass::setParam(const char* name, unsigned int count, const float* values, CCacheProgram::EUniformType type)
{
    tagUniformValue* uniform = getUniform(name);
    if (uniform != NULL) {
        uniform->type = type;
        uniform->value.setFloatArray(values, count);
    }
}

// The String overloads look the name up in the pass's program and go on with the key it returns.
// The program must therefore be set first; without one, or with a name it does not know, the value
// is dropped. The false argument asks for an ordinary uniform, while the texture overloads pass
// true for a sampler.
void CRenderPass::setParam(const String& name, int value)
{
    const char* key = m_program.getRaw() != NULL ? m_program->findUniformByString(name, false) : NULL;
    if (key != NULL) {
        setParam(key, value);
    }
}

void CRenderPass::setParam(const String& name, float value)
{
    const char* key = m_program.getRaw() != NULL ? m_program->findUniformByString(name, false) : NULL;
    if (key != NULL) {
        setParam(key, value);
    }
}

void CRenderPass::setParam(const String& name, float x, float y)
{
    const char* key = m_program.getRaw() != NULL ? m_program->findUniformByString(name, false) : NULL;
    if (key != NULL) {
        setParam(key, x, y);
    }
}

void CRenderPass::setParam(const String& name, const C3DVector3& value)
{
    const char* key = m_program.getRaw() != NULL ? m_program->findUniformByString(name, false) : NULL;
    if (key != NULL) {
        setParam(key, value);
    }
}

void CRenderPass::setParam(const String& name, const C3DVector4& value)
{
    const char* key = m_program.getRaw() != NULL ? m_program->findUniformByString(name, false) : NULL;
    if (key != NULL) {
        setParam(key, value);
    }
}

void CRenderPass::setParam(const String& name, const C3DMatrix4& value)
{
    const char* key = m_program.getRaw() != NULL ? m_program->findUniformByString(name, false) : NULL;
    if (key != NULL) {
        setParam(key, value);
    }
}

void CRenderPass::setParam(const String& name, unsigned int count, const int* values, CCacheProgram::EUniformType type)
{
    const char* key = m_program.getRaw() != NULL ? m_program->findUniformByString(name, false) : NULL;
    if (key != NULL) {
        setParam(key, count, values, type);
    }
}

void CRenderPass::setParam(const String& name, unsigned int count, const float* values,
                           CCacheProgram::EUniformType type)
{
    const char* key = m_program.getRaw() != NULL ? m_program->findUniformByString(name, false) : NULL;
    if (key != NULL) {
        setParam(key, count, values, type);
    }
}

void CRenderPass::setTexture(CCacheTexture* texture, const char* sampler)
{
    // A NULL texture removes both records of the sampler, so setUniforms no longer receives the
    // old texture ID.
    if (texture == NULL) {
        m_uniforms.deleteItem(sampler);
        m_textures.deleteItem(sampler);
        return;
    }
    tagUniformValue* uniform = getUniform(sampler);
    if (uniform != NULL) {
        uniform->type = CCacheProgram::UNIFORM_TEXTURE;
        uniform->value.setTexture(texture->getTextureID());
        // The uniform holds the texture object beside the ID that was read from it, and m_textures
        // keeps a counted reference for getTexture, which holds the texture alive while the pass
        // refers to it.
        uniform->texture = texture;
    }
    m_textures.setValueByKey(sampler, ObjectPtr<CCacheTexture>(texture));
}

void CRenderPass::setTexture(CCacheTexture* texture, const String& sampler)
{
    const char* key = m_program.getRaw() != NULL ? m_program->findUniformByString(sampler, true) : NULL;
    if (key != NULL) {
        setTexture(texture, key);
    }
}

CCacheTexture* CRenderPass::getTexture(const char* sampler) const
{
    return m_textures.getValueByKey(sampler).getRaw();
}

CCacheTexture* CRenderPass::getTexture(const String& sampler) const
{
    const char* key = m_program.getRaw() != NULL ? m_program->findUniformByString(sampler, true) : NULL;
    return key != NULL ? getTexture(key) : NULL;
}

// --- CRenderPassFactory ---

ObjectPtr<CRenderPass> CRenderPassFactory::createRenderPass(CProgramFactory::EProgramType type)
{
    ObjectPtr<CRenderPass> pass(new CRenderPass(type));
    // Types from PT_COUNT up come back as a bare pass, with neither program nor blend, and the
    // caller has to supply them.
    if (pass.getRaw() == NULL || type >= CProgramFactory::PT_COUNT) {
        return pass;
    }
    pass->setProgram(CProgramPool::getInstance()->getProgram(type));
    pass->setBlend(createBlend(type));
    return pass;
}

// Returns a new object, or NULL when the type has no blending of its own; the callers put it
// straight into a counted pointer.
CStateBlend* CRenderPassFactory::createBlend(unsigned int type)
{
    GLenum source = 0;
    GLenum destination = 0;
    // This range test depends on the order of the enum: a filter type added between the two ends
    // gets alpha blending as well. With these factors a source alpha of 0.25 gives 0.25 of the
    // source plus 0.75 of the destination.
    if (type >= CProgramFactory::PT_FILTER_GAUSSIAN_BLUR_V && type <= CProgramFactory::PT_FILTER_REC_ANTIALIAS) {
        source = GL_SRC_ALPHA;
        destination = GL_ONE_MINUS_SRC_ALPHA;
    } else if (type == CProgramFactory::PT_EFFECT_TRANSPARENT) {
        // One and zero replace the destination with the source, alpha included, instead of mixing
        // them.
        source = GL_ONE;
        destination = GL_ZERO;
    }
    // Zero works as "nothing chosen" because neither source factor assigned above is 0.
    if (source == 0) {
        return NULL;
    }
    CStateBlend* blend = new CStateBlend;
    if (blend != NULL) {
        blend->setBlendFunc(source, destination);
    }
    return blend;
}

// The program is set at creation because the String setters need it to find the shader's uniform
// names.
ObjectPtr<CRenderPass> CRenderPassFactory::createRenderPass(unsigned int shaderId)
{
    ObjectPtr<CRenderPass> pass(new CRenderPass(CProgramFactory::PT_USER_SHADER));
    if (pass.getRaw() != NULL) {
        pass->setProgram(CProgramPool::getInstance()->getUserProgram(shaderId));
    }
    return pass;
}

// --- CRenderUserPass ---

int CRenderUserPass::m_aryIntValue[CRenderUserPass::MAX_VALUES];
// Scratch space shared by all user passes and overwritten by the next flush, so these methods must
// run on one thread and hand the values to setParam before another flush begins.
float CRenderUserPass::m_aryFloatValue[CRenderUserPass::MAX_VALUES];

// The count is in scalars and is cut to the size of the scratch array. Missing texts stay 0
// through the memset and extra ones are ignored: a count of 4 with the texts 3 and 5 sends 3, 5,
// 0, 0.
void CRenderUserPass::flushIntUniformValue(const String& name, unsigned int count, const Array2<String>& values,
                                           CCacheProgram::EUniformType type, CRenderPass* pass)
{
    unsigned int n = count < MAX_VALUES ? count : MAX_VALUES;
    std::memset(m_aryIntValue, 0, n * sizeof(int));
    for (unsigned int i = 0; i < values.getCount() && i < n; ++i) {
        m_aryIntValue[i] = String::toInt(values.getItem(i));
    }
    pass->setParam(name, n, m_aryIntValue, type);
}

void CRenderUserPass::flushBoolUniformValue(const String& name, unsigned int count, const Array2<String>& values,
                                            CCacheProgram::EUniformType type, CRenderPass* pass)
{
    Array2<String> bools;
    for (unsigned int i = 0; i < values.getCount(); ++i) {
        String text = values.getItem(i).toLower();
        // A text is true if it reads as a boolean word, in either case, or as a non-zero number,
        // so "2" becomes 1. The results go back to text so that flushIntUniformValue does the
        // cutting and zero filling for booleans too.
        bool on = String::toBool(text) || String::toInt(text) != 0;
        bools.addItem(String(on ? L"1" : L"0"));
    }
    flushIntUniformValue(name, count, bools, type, pass);
}

void CRenderUserPass::flushFloatUniformValue(const String& name, unsigned int count, const Array2<String>& values,
                                             CCacheProgram::EUniformType type, CRenderPass* pass)
{
    unsigned int n = count < MAX_VALUES ? count : MAX_VALUES;
    std::memset(m_aryFloatValue, 0, n * sizeof(float));
    for (unsigned int i = 0; i < values.getCount() && i < n; ++i) {
        m_aryFloatValue[i] = String::toFloat(values.getItem(i));
    }
    pass->setParam(name, n, m_aryFloatValue, type);
}

// Splits the value text at '|' and sends it according to its usage: plain values through the table
// below, colours as floats. Other usages match neither branch and send nothing.
void CRenderUserPass::flushUniformValue(CRenderUserShader::tagUniformData* data, CRenderPass* pass)
{
    if (data == NULL || pass == NULL) {
        return;
    }
    Array2<String> texts;
    String2::separateString(data->strValue, L'|', texts);
    unsigned int count = data->uiCount;
    typedef CCacheProgram C;
    if (data->uiUsage == CRenderUserShader::tagUniformData::USAGE_VALUE) {
        struct tagRow {
            unsigned int valueType;
            int handler;  // 0 bool, 1 int, 2 float
            unsigned int perCount;  // 0: a fixed count in fixed
            unsigned int fixed;
            C::EUniformType code;
        };
        // Each row maps a value type to its parser, its scalar count and its GL form. Type 9 with
        // a count of 2 sends 2 * 3 = 6 integers, while type 15 sends 9 floats whatever the count,
        // as a matrix has a fixed size.
        static const tagRow rows[] = {
            {1, 0, 1, 0, C::UNIFORM_1IV},  {5, 0, 2, 0, C::UNIFORM_2IV},  {6, 0, 3, 0, C::UNIFORM_3IV},
            {7, 0, 4, 0, C::UNIFORM_4IV},  {2, 1, 1, 0, C::UNIFORM_1IV},  {8, 1, 2, 0, C::UNIFORM_2IV},
            {9, 1, 3, 0, C::UNIFORM_3IV},  {10, 1, 4, 0, C::UNIFORM_4IV}, {4, 2, 1, 0, C::UNIFORM_1FV},
            {11, 2, 2, 0, C::UNIFORM_2FV}, {12, 2, 3, 0, C::UNIFORM_3FV}, {13, 2, 4, 0, C::UNIFORM_4FV},
            {14, 2, 0, 4, C::UNIFORM_MATRIX2}, {15, 2, 0, 9, C::UNIFORM_MATRIX3}, {16, 2, 0, 16, C::UNIFORM_MATRIX4},
        };
        // One text is taken as a texture name with index -1; "name|3" asks for index 3 of that
        // name. If the pool returns NULL, setTexture clears the sampler.
        if (data->uiValueType == CRenderUserShader::tagUniformData::TYPE_TEXTURE) {
            CCacheTexture* texture = texts.getCount() < 2
                                         ? CTexturePool::getInstance()->getTexture(data->strValue, -1)
                                         : CTexturePool::getInstance()->getTexture(texts.getItem(0), String::toInt(texts.getItem(1)));
            pass->setTexture(texture, data->strName);
            return;
        }
        for (const tagRow& row : rows) {
            if (row.valueType != data->uiValueType) {
                continue;
            }
            // The product is formed in 64 bits so that a huge count is cut to MAX_VALUES and does
            // not wrap: 0x40000001 * 4 would become 4 in 32 bits.
            unsigned long long values = row.perCount != 0 ? static_cast<unsigned long long>(row.perCount) * count : row.fixed;
            unsigned int n = values > MAX_VALUES ? MAX_VALUES : static_cast<unsigned int>(values);
            if (row.handler == 0) {
                flushBoolUniformValue(data->strName, n, texts, row.code, pass);
            } else if (row.handler == 1) {
                flushIntUniformValue(data->strName, n, texts, row.code, pass);
            } else {
                flushFloatUniformValue(data->strName, n, texts, row.code, pass);
            }
            return;
        }
        return;
    }
    if (data->uiUsage == CRenderUserShader::tagUniformData::USAGE_COLOR) {
        // Three or four floats a colour, at most what the scratch array holds.
        unsigned int channels = data->uiValueType == 12 ? 3 : (data->uiValueType == 13 ? 4 : 0);
        if (channels == 0) {
            return;
        }
        // Rounds down to whole colours, so the last one is not cut in the middle. If the array
        // held 16 values, three channels would allow 5 colours, or 15 floats.
        unsigned int maxColours = MAX_VALUES / channels;
        unsigned int colours = count < maxColours ? count : maxColours;
        // Colours without a text stay zero. With type 13, a count of 2 and a single text, floats 0
        // to 3 come from the text and floats 4 to 7 are 0.
        std::memset(m_aryFloatValue, 0, colours * channels * sizeof(float));
        for (unsigned int i = 0; i < texts.getCount() && i < colours; ++i) {
            C3DColor colour(String::toUInt(texts.getItem(i)));
            float* out = m_aryFloatValue + i * channels;
            out[0] = colour.getRed();
            out[1] = colour.getGreen();
            out[2] = colour.getBlue();
            if (channels == 4) {
                out[3] = colour.getAlpha();
            }
        }
        pass->setParam(data->strName, colours * channels, m_aryFloatValue,
                       channels == 3 ? C::UNIFORM_3FV : C::UNIFORM_4FV);
    }
}

// Copies a user shader's uniform list to an effect's pass. The pass must already have its program,
// since names are resolved through it.
void CRenderUserPass::flushEffectStyleParams(CRenderUserShader* shader, CRDEffect* effect)
{
    if (shader == NULL || effect == NULL || effect->getPass() == NULL) {
        return;
    }
    const Array<CRenderUserShader::tagUniformData>& uniforms = shader->getUniformData();
    for (unsigned int i = 0; i < uniforms.getCount(); ++i) {
        CRenderUserShader::tagUniformData* data = uniforms.getItem(i);
        if (data == NULL) {
            continue;
        }
        // For the two matrix usages only the uniform's name is given to the effect. The call below
        // then does nothing for them, as it handles only values and colours.
        if (data->uiUsage == CRenderUserShader::tagUniformData::USAGE_WORLD_MATRIX) {
            effect->setWorldMatrixUniform(data->strName);
        } else if (data->uiUsage == CRenderUserShader::tagUniformData::USAGE_PROJECTION) {
            effect->setProjectionUniform(data->strName);
        }
        flushUniformValue(data, effect->getPass());
    }
}

} // namespace Tavrel
