// CRenderUserShader: a shader program chosen by number with the uniform values it is given; an
// effect of type 4 draws with it.
#pragma once

#include "containers/Array.h"
#include "platform/framework/base/String.h"

namespace Tavrel {

class CRenderUserShader : public Object {
public:
    // One uniform: its name, value type, usage, element count and its values as text.
    class tagUniformData : public Object {
    public:
        // 1 bool, 5/6/7 bvec2-4, 2 int, 8/9/10 ivec2-4, 4 float, 11/12/13 vec2-4, 14 mat2,
        // 15 mat3, 16 mat4, 17 texture.
        enum EValueType : unsigned int {
            TYPE_BOOL = 1, TYPE_INT = 2, TYPE_FLOAT = 4, TYPE_BVEC2 = 5, TYPE_BVEC3 = 6, TYPE_BVEC4 = 7,
            TYPE_IVEC2 = 8, TYPE_IVEC3 = 9, TYPE_IVEC4 = 10, TYPE_VEC2 = 11, TYPE_VEC3 = 12, TYPE_VEC4 = 13,
            TYPE_MAT2 = 14, TYPE_MAT3 = 15, TYPE_MAT4 = 16, TYPE_TEXTURE = 17
        };
        // 0 a value, 1 the name of the world-matrix uniform, 3 the name of the projection uniform,
        // 12 colours.
        enum EUsage : unsigned int { USAGE_VALUE = 0, USAGE_WORLD_MATRIX = 1, USAGE_PROJECTION = 3, USAGE_COLOR = 12 };

        tagUniformData() : uiValueType(0), uiUsage(USAGE_VALUE), uiCount(1) {}

        String strName;
        unsigned int uiValueType;
        unsigned int uiUsage;
        unsigned int uiCount;
        // Values separated by '|'; a texture is "name" or "name|index".
        String strValue;

        TAVREL_DECLARE_ALLOCATOR("CRenderUserShader::tagUniformData")
    };

    explicit CRenderUserShader(unsigned int shaderNumber = 0) : m_uiShaderNumber(shaderNumber) {}
    virtual ~CRenderUserShader() {}

    unsigned int getShaderNumber() const { return m_uiShaderNumber; }
    void setShaderNumber(unsigned int number) { m_uiShaderNumber = number; }

    // Owned by the shader; entries may be NULL.
    const Array<tagUniformData>& getUniformData() const { return m_uniforms; }
    // Takes data over (it must come from the memory manager); NULL is kept as an empty entry.
    // False when the array cannot grow: the caller keeps data.
    bool addUniformData(tagUniformData* data) { return m_uniforms.addItem(data); }
    void clearUniformData() { m_uniforms.clear(); }

    TAVREL_DECLARE_ALLOCATOR("CRenderUserShader")

private:
    CRenderUserShader(const CRenderUserShader&);
    CRenderUserShader& operator=(const CRenderUserShader&);

    unsigned int m_uiShaderNumber;
    Array<tagUniformData> m_uniforms;  // owning
};

} // namespace Tavrel
