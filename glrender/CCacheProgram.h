// Programs: CCacheProgram (one linked GL program with its attribute locations, uniform locations
// by name pointer and texture units by sampler), CProgramPool (the cache of built-in programs by
// number and of user-shader programs) and CProgramFactory (the 29 built-in programs: their texts,
// name lists and the exported name constants, which identify uniforms by pointer). Render thread
// only.
#pragma once

#include <GLES2/gl2.h>

#include "containers/Compare.h"
#include "containers/Map.h"
#include "containers/Map2.h"
#include "glrender/CCacheGPUObject.h"
#include "glrender/CTexturePool.h"
#include "graphics/common/CachePool.h"
#include "graphics/common/ObjectPtr.h"
#include "platform/framework/base/String.h"
#include "platform/framework/base/Variant.h"

namespace Tavrel {

class CResShader;

class CCacheProgram : public CCacheGPUObject {
public:
    // The codes are the contract (see setUniforms).
    enum EUniformType : unsigned int {
        UNIFORM_1I = 0, UNIFORM_1IV = 1, UNIFORM_2IV = 2, UNIFORM_3IV = 3, UNIFORM_4IV = 4,
        UNIFORM_1F = 5, UNIFORM_1FV = 6, UNIFORM_2F = 7, UNIFORM_2FV = 8, UNIFORM_3FV = 9, UNIFORM_4FV = 10,
        UNIFORM_3F = 11, UNIFORM_4F = 12, UNIFORM_MATRIX2 = 13, UNIFORM_MATRIX3 = 14, UNIFORM_MATRIX4 = 15,
        UNIFORM_TEXTURE = 16
    };

    // One value a render pass sets.
    class tagUniformValue {
    public:
        tagUniformValue() : type(UNIFORM_1I) {}
        EUniformType type;
        Variant value;
        ObjectPtr<CCacheTexture> texture;  // type 16
        TAVREL_DECLARE_ALLOCATOR("CCacheProgram::tagUniformValue")
    };
    typedef Map<const char*, tagUniformValue, tagCharPtrCompare> UniformValues;

    // The slots of a program built from a user shader.
    static const unsigned int MAX_ATTRIBUTES = 50;
    static const unsigned int MAX_UNIFORMS = 100;
    static const unsigned int MAX_SAMPLERS = 8;

    // From texts and name lists that outlive the program (the built-in ones are static).
    CCacheProgram(const char* vertex, const char* fragment, const char* const* attributes, unsigned int attributeCount,
                  const char* const* uniforms, unsigned int uniformCount, const char* const* samplers,
                  unsigned int samplerCount);
    // From the user shader of a resource number; empty (name 0) when there is none, or when it
    // declares more names than the slots hold (logged).
    explicit CCacheProgram(unsigned int shaderId);
    // Deletes the GL program in its own context and frees the copied texts.
    virtual ~CCacheProgram();

    GLuint getProgramName() const { return m_uiProgram; }
    // False when a text copy or a location could not be stored: such a program is not kept.
    bool isWhole() const { return !m_bOutOfMemory; }
    void activeProgram();
    void deactiveProgram();
    // Applies the values in key order; keys the program does not know are skipped.
    void setUniforms(UniformValues& values);
    // The program's own name pointer of a user-shader uniform (sampler: true for samplers);
    // NULL when the program has no shader resource or no such name.
    const char* findUniformByString(const String& name, bool sampler) const;
    // The location (or, for a sampler, the unit) of a name pointer; -1 when unknown.
    int getLocation(const char* name) const;
    int getSamplerUnit(unsigned int index) const { return index < MAX_SAMPLERS ? m_aiSamplerUnits[index] : -1; }

    // The unit to use next: the least used, the lowest on a tie. Shared by every program.
    static int getTexturePort();
    static void clearTexturePort();

    TAVREL_DECLARE_ALLOCATOR("CCacheProgram")

private:
    CCacheProgram(const CCacheProgram&);
    CCacheProgram& operator=(const CCacheProgram&);

    void initProgram(const char* vertex, const char* fragment, const char* const* attributes, unsigned int attributeCount,
                     const char* const* uniforms, unsigned int uniformCount, const char* const* samplers,
                     unsigned int samplerCount);
    GLuint compileShader(GLenum type, const char* text);
    bool linkProgram();
    void bindAttributeLocation(const char* const* names, unsigned int count);
    void getUniformLocation(const char* const* names, unsigned int count);
    void setTextureUnit(const char* const* names, unsigned int count);
    // An owned 8-bit copy of text; NULL when it cannot be made.
    static char* copyText(const String& text);

    struct tagPort {
        int unit;
        unsigned int uses;
    };
    static int s_iMaxTexturePortCount;
    static tagPort* s_pTexturePortHead;

    GLuint m_uiProgram;
    // A location, or a sampler's unit; -1 for a name that was not registered.
    struct tagLocation {
        tagLocation() : value(-1) {}
        tagLocation(int location) : value(location) {}
        int value;
    };
    Map2<const char*, tagLocation, tagCharPtrCompare> m_locations;
    bool m_bOutOfMemory;
    int m_aiSamplerUnits[MAX_SAMPLERS];
    char* m_pVertexText;
    char* m_pFragmentText;
    char* m_apAttributes[MAX_ATTRIBUTES];
    char* m_apUniforms[MAX_UNIFORMS];
    char* m_apSamplers[MAX_SAMPLERS];
    unsigned int m_uiAttributeCount;
    unsigned int m_uiUniformCount;
    unsigned int m_uiSamplerCount;
    CResShader* m_pShader;  // not owned: the shader parser's
};

class CProgramPool {
public:
    static CProgramPool* getInstance();
    static void deleteInstance();

    // Capacity 30, two levels.
    void initialize();
    void unInitialize() { clear(); }
    void clear();

    static String getProgramName(unsigned int type) { return String::toString(type); }
    // Built on first request and cached (also when it failed to build); the pool keeps it.
    CCacheProgram* getProgram(unsigned int type);
    CCacheProgram* getUserProgram(unsigned int shaderId);
    void releaseProgram(unsigned int shaderId);

    CachePool<String, CCacheProgram, tagStringCompare>& getCache() { return m_cache; }

    virtual ~CProgramPool() { unInitialize(); }

    TAVREL_DECLARE_ALLOCATOR("CProgramPool")

private:
    CProgramPool() {}
    CProgramPool(const CProgramPool&);
    CProgramPool& operator=(const CProgramPool&);

    static CProgramPool* s_pInstance;

    CachePool<String, CCacheProgram, tagStringCompare> m_cache;
};

class CProgramFactory {
public:
    // Program numbers 0..28 (also the render pass types); 29 is a user shader.
    enum EProgramType : unsigned int {
        PT_TEXTURE = 0, PT_TEXT = 1, PT_COLOR = 2, PT_IMAGE_ALPHA = 3, PT_TEXTURE_ALPHA = 4, PT_3D_TEXTURE = 5,
        PT_3D_TEXTURE_DYNAMIC = 6, PT_3D_COLOR = 7, PT_3D_VERTEX_TEXTURE_LIGHT = 8,
        PT_3D_VERTEX_TEXTURE_DYNAMIC_LIGHT = 9, RPT_3D_VERTEX_LIGHT = 10, PT_3D_FRAGMENT_TEXTURE_LIGHT = 11,
        PT_3D_FRAGMENT_TEXTURE_DYNAMIC_LIGHT = 12, PT_3D_FRAGMENT_LIGHT = 13, PT_3D_EMISSIVE_DOWN_FILTER = 14,
        PT_3D_EMISSIVE_BLUR = 15, PT_3D_EMISSIVE_BLEND = 16, PT_FILTER_GAUSSIAN_BLUR_H = 17,
        PT_FILTER_GAUSSIAN_BLUR_V = 18, PT_FILTER_MASK = 19, PT_FILTER_REFLECTION = 20, PT_FILTER_REC_ANTIALIAS = 21,
        PT_FILTER_COLOR_RIPPLE = 22, PT_EFFECT_COLOR_RIPPLE = 23, PT_EFFECT_IMAGE_BLEND = 24,
        PT_EFFECT_PROGRESS_COLOR = 25, PT_EFFECT_PROGRESS_TEXTURE = 26, PT_EFFECT_TRANSPARENT = 27,
        PT_EFFECT_WAVE = 28, PT_COUNT = 29, PT_USER_SHADER = 29
    };

    // A new program of a built-in number (the caller owns it); NULL above 28.
    static CCacheProgram* createProgram(EProgramType type);
    // A new program of a user shader.
    static CCacheProgram* createProgram(unsigned int shaderId);

    // The texts and lists of a built-in program (for tests); NULL above 28.
    struct tagProgramInfo {
        const char* vertex;
        const char* fragment;
        const char* const* attributes;
        unsigned int attributeCount;
        const char* const* uniforms;
        unsigned int uniformCount;
        const char* const* samplers;
        unsigned int samplerCount;
    };
    static const tagProgramInfo* getProgramInfo(unsigned int type);

    static const char* const UNI_PROJECTION_MATRIX;
    static const char* const UNI_WORLD_PROJECTION_MATRIX;
    static const char* const UNI_WORLD_VIEW_PROJECTION_MATRIX;
    static const char* const UNI_WORLD_VIEW_MATRIX;
    static const char* const UNI_WORLD_MATRIX;
    static const char* const UNI_VIEW_MATRIX;
    static const char* const UNI_IS_3D_REFLECTION;
    static const char* const UNI_3D_REFLECT_WORLD_MATRIX;
    static const char* const UNI_3D_REFLECT_ATTENUATION_DIS;
    static const char* const UNI_3D_MIRROR_NORMAL;
    static const char* const UNI_3D_MIRROR_DISTANCE;
    static const char* const UNI_3D_ENABLE_EMISSIVE_EFFECT;
    static const char* const UNI_3D_BLOOM_INTENSITY;
    static const char* const UNI_3D_EMISSIVE_BLUR_SIZE;
    static const char* const UNI_ALPHA;
    static const char* const UNI_COLOR;
    static const char* const UNI_BACKGROUNDCOLOR;
    static const char* const UNI_FOREGROUNDCOLOR;
    static const char* const UNI_RADIUS;
    static const char* const UNI_RADIUSX;
    static const char* const UNI_RADIUSY;
    static const char* const UNI_WIDTH;
    static const char* const UNI_HEIGHT;
    static const char* const UNI_TOUCH_POINT;
    static const char* const UNI_FILTER_BLUR_SIZE_X;
    static const char* const UNI_FILTER_BLUR_SIZE_Y;
    static const char* const UNI_FILTER_RECT_AA_MARGIN;
    static const char* const UNI_FILTER_REFLECTION_HEIGHT;
    static const char* const UNI_EFFECT_WAVE_MATRIX;
    static const char* const UNI_EFFECT_WAVE_FREQ;
    static const char* const UNI_EFFECT_WAVE_AMP;
    static const char* const UNI_EFFECT_WAVE_PHASE;
    static const char* const UNI_EFFECT_WAVE_DIR;
    static const char* const UNI_EFFECT_WAVE_TIME;
    static const char* const UNI_EFFECT_WAVE_EYE_POSITION;
    static const char* const UNI_EFFECT_WAVE_SQUARE;
    static const char* const UNI_EFFECT_PRGBAR_BARCOLOR;
    static const char* const UNI_EFFECT_PRGBAR_POS;
    static const char* const UNI_EFFECT_PRGBAR_PERCENTAGE;
    static const char* const UNI_LIGHT_SWITCH;
    static const char* const UNI_LIGHT_TYPE;
    static const char* const UNI_LIGHT_DIR_POS;
    static const char* const UNI_LIGHT_DIFFUSE_COLOR;
    static const char* const UNI_LIGHT_SPECULAR_COLOR;
    static const char* const UNI_LIGHT_ATTENUATION;
    static const char* const UNI_SCENE_AMBIENT_COLOR;
    static const char* const UNI_MATERIAL_AMBIENT_COLOR;
    static const char* const UNI_MATERIAL_DIFFUSE_COLOR;
    static const char* const UNI_MATERIAL_SPECULAR_COLOR;
    static const char* const UNI_MATERIAL_EMISSIVE_COLOR;
    static const char* const UNI_MATERIAL_SHININESS;
    static const char* const UNI_SELECTED_COLOR;
    static const char* const SAM_TEXTURE;
    static const char* const SAM_MASK_TEXTURE;
    static const char* const SAM_EMISSIVE_TEXTURE;

private:
    CProgramFactory();
};

} // namespace Tavrel
