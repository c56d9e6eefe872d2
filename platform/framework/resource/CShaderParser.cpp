// CShaderParser and CResShader: the registry of user shaders.
#include "platform/framework/resource/CShaderParser.h"

namespace Tavrel {

// Holds shader descriptions and a lazily created registry that owns them by number. Uniforms are
// kept in the order added and searched linearly, so the first of two equal names wins. The pointer
// getUniformByName returns points into the vector and is invalidated when addUniform makes it
// grow.
void CResShader::addUniform(const String& name, unsigned int dataType, unsigned int arraySize)
{
    tagUniform uniform;
    uniform.name = name;
    uniform.dataType = dataType;
    uniform.arraySize = arraySize;
    m_uniforms.push_back(uniform);
}

CResShader::tagUniform* CResShader::getUniformByName(const String& name)
{
    for (tagUniform& uniform : m_uniforms) {
        if (uniform.name == name) {
            return &uniform;
        }
    }
    return NULL;
}

CShaderParser* CShaderParser::s_pInstance = NULL;

CShaderParser* CShaderParser::getInstance()
{
    if (s_pInstance == NULL) {
        s_pInstance = new CShaderParser();
    }
    return s_pInstance;
}

void CShaderParser::deleteInstance()
{
    delete s_pInstance;
    s_pInstance = NULL;
}

CResShader* CShaderParser::getShaderByID(unsigned int id) const
{
    return m_shaders.getValueByKey(id);
}

void CShaderParser::setShader(unsigned int id, CResShader* shader)
{
    m_shaders.deleteItem(id);
    // The registry owns the shader from the call on, so one the map refuses is freed here.
    if (shader != NULL && !m_shaders.addItem(id, shader)) {
        delete shader;
    }
}

} // namespace Tavrel
