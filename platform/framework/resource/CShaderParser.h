// CShaderParser and CResShader: the framework's user shaders (program texts with their attribute
// and uniform lists) by resource number. The GL engine builds programs from them; tests register
// their own.
#pragma once

#include <vector>

#include "containers/Array2.h"
#include "containers/Compare.h"
#include "containers/Map.h"
#include "platform/framework/base/Object.h"
#include "platform/framework/base/String.h"

namespace Tavrel {

class CResShader : public Object {
public:
    // One uniform or sampler of the shader. The program writes its index among the uniforms (or
    // among the samplers) into index when it copies the names.
    struct tagUniform {
        static const unsigned int TYPE_SAMPLER = 17;
        String name;
        unsigned int dataType = 0;   // 17: a sampler
        unsigned int arraySize = 1;  // above 1: an array, addressed as "name[0]"
        int index = -1;
    };

    CResShader() {}
    CResShader(const String& vertex, const String& fragment) : m_strVertex(vertex), m_strFragment(fragment) {}
    virtual ~CResShader() {}

    const String& getVertexShader() const { return m_strVertex; }
    const String& getFragmentShader() const { return m_strFragment; }
    void setVertexShader(const String& text) { m_strVertex = text; }
    void setFragmentShader(const String& text) { m_strFragment = text; }

    // The index of an attribute is its location.
    const Array2<String>& getAttributes() const { return m_attributes; }
    void addAttribute(const String& name) { m_attributes.addItem(name); }

    std::vector<tagUniform>& getUniforms() { return m_uniforms; }
    void addUniform(const String& name, unsigned int dataType, unsigned int arraySize = 1);
    // The entry of name; NULL when the shader has none.
    tagUniform* getUniformByName(const String& name);

    TAVREL_DECLARE_ALLOCATOR("CResShader")

private:
    CResShader(const CResShader&);
    CResShader& operator=(const CResShader&);

    String m_strVertex;
    String m_strFragment;
    Array2<String> m_attributes;
    std::vector<tagUniform> m_uniforms;
};

class CShaderParser {
public:
    static CShaderParser* getInstance();
    static void deleteInstance();

    // The shader of a resource number; NULL when none. The parser keeps it.
    CResShader* getShaderByID(unsigned int id) const;
    // Registers (owning) shader under id, replacing an earlier one; NULL removes the id.
    void setShader(unsigned int id, CResShader* shader);
    void clear() { m_shaders.clear(); }

    TAVREL_DECLARE_ALLOCATOR("CShaderParser")

private:
    CShaderParser() : m_shaders(true) {}
    ~CShaderParser() {}
    CShaderParser(const CShaderParser&);
    CShaderParser& operator=(const CShaderParser&);

    static CShaderParser* s_pInstance;

    Map<unsigned int, CResShader, tagNumCompare<unsigned int>> m_shaders;  // owning
};

} // namespace Tavrel
