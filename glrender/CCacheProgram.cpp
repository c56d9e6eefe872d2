// CCacheProgram and CProgramPool: building, linking and using programs, texture units, the pool.
#include "glrender/CCacheProgram.h"

#include <cstring>
#include <vector>

#include "glrender/CTexturePool.h"
#include "glrender/GLCalls.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/resource/CKernelTrace.h"
#include "platform/framework/resource/CShaderParser.h"

namespace Tavrel {

namespace {
// Builds GL programs from shader text, gives their samplers texture units, uploads uniform values
// and caches the finished programs in a pool. Both constructors end in initProgram, which
// compiles, links and fills m_locations; setUniforms later looks up each value's name there.
// m_uiProgram 0 marks a program that could not be built, and the methods that use it then do
// nothing. The table of texture units is shared by all programs. CProgramPool returns plain
// pointers whose objects are kept alive by its cache.
const wchar_t* const TAG = L"RenderEngine";

// The info log of a shader or program, as text; empty when it is 1 character or shorter.
template <class GetLength, class GetLog>
String readLog(GLuint name, GetLength getLength, GetLog getLog)
{
    GLint length = 0;
    getLength(name, GL_INFO_LOG_LENGTH, &length);
    if (length <= 1) {
        return String();
    }
    // The extra byte stays zero, so the text is terminated whatever the driver writes: a length of
    // 40 gives 41 bytes.
    std::vector<char> log(static_cast<size_t>(length) + 1, '\0');
    getLog(name, length, NULL, &log[0]);
    return String::convertFromMBCS(&log[0]);
}

// Whether the status (compile or link) of a shader or program is true; when it is not, its info
// log is logged as where's error.
template <class GetParam, class GetLog>
bool hasStatus(GLuint name, GLenum status, GetParam getParam, GetLog getLog, const wchar_t* where)
{
    // Starts as GL_FALSE, so a query that writes nothing counts as a failure.
    GLint value = GL_FALSE;
    getParam(name, status, &value);
    if (value == GL_TRUE) {
        return true;
    }
    // The same query function serves for the status and for the log length. A failure with an
    // empty log is returned without a message.
    String log = readLog(name, getParam, getLog);
    if (!log.isEmpty()) {
        CLog::error2(TAG, L"%s: %s", where, log.getBuffer());
    }
    return false;
}
} // namespace

int CCacheProgram::s_iMaxTexturePortCount = 8;
// Allocated by the first getTexturePort and freed by clearTexturePort; NULL means that the units
// must be queried again.
CCacheProgram::tagPort* CCacheProgram::s_pTexturePortHead = NULL;

// Builds from the caller's texts and names. The text pointers and name counts of the object stay
// empty, so the destructor frees none of the caller's strings, and findUniformByString finds
// nothing without m_pShader.
CCacheProgram::CCacheProgram(const char* vertex, const char* fragment, const char* const* attributes,
                             unsigned int attributeCount, const char* const* uniforms, unsigned int uniformCount,
                             const char* const* samplers, unsigned int samplerCount)
    : m_uiProgram(0), m_bOutOfMemory(false), m_pVertexText(NULL), m_pFragmentText(NULL), m_uiAttributeCount(0),
      m_uiUniformCount(0), m_uiSamplerCount(0), m_pShader(NULL)
{
    std::memset(m_apAttributes, 0, sizeof(m_apAttributes));
    std::memset(m_apUniforms, 0, sizeof(m_apUniforms));
    std::memset(m_apSamplers, 0, sizeof(m_apSamplers));
    for (int& unit : m_aiSamplerUnits) {
        unit = -1;
    }
    initProgram(vertex, fragment, attributes, attributeCount, uniforms, uniformCount, samplers, samplerCount);
}

// Builds from a shader resource. The texts are converted into copies that this object owns and
// frees, and m_pShader is kept for looking up names later. An unknown id leaves m_uiProgram at 0.
CCacheProgram::CCacheProgram(unsigned int shaderId)
    : m_uiProgram(0), m_bOutOfMemory(false), m_pVertexText(NULL), m_pFragmentText(NULL), m_uiAttributeCount(0),
      m_uiUniformCount(0), m_uiSamplerCount(0), m_pShader(NULL)
{
    std::memset(m_apAttributes, 0, sizeof(m_apAttributes));
    std::memset(m_apUniforms, 0, sizeof(m_apUniforms));
    std::memset(m_apSamplers, 0, sizeof(m_apSamplers));
    for (int& unit : m_aiSamplerUnits) {
        unit = -1;
    }
    CResShader* shader = CShaderParser::getInstance()->getShaderByID(shaderId);
    if (shader == NULL) {
        return;
    }
    // Names come from resource files: more than the slots hold refuses the shader.
    unsigned int samplers = 0;
    unsigned int uniforms = 0;
    for (const CResShader::tagUniform& entry : shader->getUniforms()) {
        (entry.dataType == CResShader::tagUniform::TYPE_SAMPLER ? samplers : uniforms) += 1;
    }
    // Checked before anything is copied, because the name arrays have a fixed size and the loops
    // below do not test it again.
    if (shader->getAttributes().getCount() > MAX_ATTRIBUTES || uniforms > MAX_UNIFORMS || samplers > MAX_SAMPLERS) {
        CLog::error2(TAG,
                     L"CCacheProgram::CCacheProgram: shader %u declares %u attributes, %u uniforms and %u samplers; "
                     L"at most %u, %u and %u fit",
                     shaderId, shader->getAttributes().getCount(), uniforms, samplers, MAX_ATTRIBUTES, MAX_UNIFORMS,
                     MAX_SAMPLERS);
        return;
    }
    m_pShader = shader;
    m_pVertexText = copyText(shader->getVertexShader());
    m_pFragmentText = copyText(shader->getFragmentShader());
    for (unsigned int i = 0; i < shader->getAttributes().getCount(); ++i) {
        m_apAttributes[m_uiAttributeCount++] = copyText(shader->getAttributes().getItem(i));
    }
    for (CResShader::tagUniform& entry : shader->getUniforms()) {
        if (entry.dataType == CResShader::tagUniform::TYPE_SAMPLER) {
            // Samplers and other uniforms are numbered separately, and the number is written back
            // to the shader's entry for findUniformByString. For a float a, a sampler s and an
            // array b of 4, the indices are 0, 0 and 1.
            entry.index = static_cast<int>(m_uiSamplerCount);
            m_apSamplers[m_uiSamplerCount++] = copyText(entry.name);
        } else {
            entry.index = static_cast<int>(m_uiUniformCount);
            // GL names the first element of an array b as b[0], and this longer name becomes the
            // key in m_locations.
            m_apUniforms[m_uiUniformCount++] = copyText(entry.arraySize > 1 ? entry.name + String(L"[0]") : entry.name);
        }
    }
    bool copied = m_pVertexText != NULL && m_pFragmentText != NULL;
    for (unsigned int i = 0; i < m_uiAttributeCount; ++i) {
        copied = copied && m_apAttributes[i] != NULL;
    }
    for (unsigned int i = 0; i < m_uiUniformCount; ++i) {
        copied = copied && m_apUniforms[i] != NULL;
    }
    for (unsigned int i = 0; i < m_uiSamplerCount; ++i) {
        copied = copied && m_apSamplers[i] != NULL;
    }
    // A single failed copy stops the build, as GL would otherwise get a NULL name or text. The
    // counts already include the failed slots, so the destructor still frees the copies that
    // succeeded.
    if (!copied) {
        m_bOutOfMemory = true;
        return;
    }
    initProgram(m_pVertexText, m_pFragmentText, m_apAttributes, m_uiAttributeCount, m_apUniforms, m_uiUniformCount,
                m_apSamplers, m_uiSamplerCount);
}

CCacheProgram::~CCacheProgram()
{
    CKernelTrace::emitEvent(5, m_uiProgram);
    // When no context of the share group lives, the name died with it and there is nothing to
    // delete.
    if (m_uiProgram != 0 && changeRenderContext()) {
        gl::DeleteProgram(m_uiProgram);
        resetRenderContext();
    }
    m_uiProgram = 0;
    Memory::free(m_pVertexText);
    Memory::free(m_pFragmentText);
    for (unsigned int i = 0; i < m_uiAttributeCount; ++i) {
        Memory::free(m_apAttributes[i]);
    }
    for (unsigned int i = 0; i < m_uiUniformCount; ++i) {
        Memory::free(m_apUniforms[i]);
    }
    for (unsigned int i = 0; i < m_uiSamplerCount; ++i) {
        Memory::free(m_apSamplers[i]);
    }
    m_locations.clear();
}

// The caller owns the result and frees it with Memory::free. NULL means only that memory ran out;
// a failed conversion gives an empty text. Ten characters reserve 10 * 4 + 1 = 41 bytes.
char* CCacheProgram::copyText(const String& text)
{
    // UTF-8 needs up to four bytes a character.
    unsigned int limit = text.length() * 4 + 1;
    char* buffer = static_cast<char*>(Memory::malloc(limit));
    if (buffer != NULL && !text.convertToMBCS(buffer, limit)) {
        buffer[0] = '\0';
    }
    return buffer;
}

// Runs the steps in the order GL demands: attribute locations take effect only at the next link,
// and uniform locations exist only after it. A shader that failed to compile is 0 and is not
// attached.
void CCacheProgram::initProgram(const char* vertex, const char* fragment, const char* const* attributes,
                                unsigned int attributeCount, const char* const* uniforms, unsigned int uniformCount,
                                const char* const* samplers, unsigned int samplerCount)
{
    CKernelTrace::emitEvent(4, m_uiProgram);
    GLuint vs = compileShader(GL_VERTEX_SHADER, vertex);
    GLuint fs = compileShader(GL_FRAGMENT_SHADER, fragment);
    m_uiProgram = gl::CreateProgram();
    if (m_uiProgram != 0) {
        if (vs != 0) {
            gl::AttachShader(m_uiProgram, vs);
        }
        if (fs != 0) {
            gl::AttachShader(m_uiProgram, fs);
        }
    }
    bindAttributeLocation(attributes, attributeCount);
    linkProgram();
    // Deleting an attached shader only marks it; GL releases it together with the program, so this
    // drops just our hold on it.
    if (vs != 0) {
        gl::DeleteShader(vs);
    }
    if (fs != 0) {
        gl::DeleteShader(fs);
    }
    getUniformLocation(uniforms, uniformCount);
    setTextureUnit(samplers, samplerCount);
}

// Returns a compiled shader that the caller must delete, or 0 for a NULL text, a failed creation
// or a failed compilation. The text must end in a zero, since no length is passed to GL.
GLuint CCacheProgram::compileShader(GLenum type, const char* text)
{
    if (text == NULL) {
        return 0;
    }
    GLuint shader = gl::CreateShader(type);
    if (shader == 0) {
        return 0;
    }
    gl::ShaderSource(shader, 1, &text, NULL);
    gl::CompileShader(shader);
    if (hasStatus(shader, GL_COMPILE_STATUS, gl::GetShaderiv, gl::GetShaderInfoLog, L"CCacheProgram::compileShader")) {
        return shader;
    }
    gl::DeleteShader(shader);
    return 0;
}

bool CCacheProgram::linkProgram()
{
    if (m_uiProgram == 0) {
        return false;
    }
    gl::LinkProgram(m_uiProgram);
    if (hasStatus(m_uiProgram, GL_LINK_STATUS, gl::GetProgramiv, gl::GetProgramInfoLog,
                  L"CCacheProgram::linkProgram")) {
        return true;
    }
    // A program that did not link is given up at once, and the 0 makes the later steps of
    // initProgram skip it.
    gl::DeleteProgram(m_uiProgram);
    m_uiProgram = 0;
    return false;
}

void CCacheProgram::bindAttributeLocation(const char* const* names, unsigned int count)
{
    if (m_uiProgram == 0 || names == NULL) {
        return;
    }
    for (unsigned int i = 0; i < count; ++i) {
        // The position in the list becomes the attribute's location, so the order of the names
        // must match the indices used for the vertex arrays.
        gl::BindAttribLocation(m_uiProgram, i, names[i]);
    }
}

void CCacheProgram::getUniformLocation(const char* const* names, unsigned int count)
{
    if (m_uiProgram == 0 || names == NULL) {
        return;
    }
    // GL answers -1 for a uniform the linked program does not use. It is stored all the same, and
    // setUniforms skips negative locations.
    for (unsigned int i = 0; i < count; ++i) {
        // A name already present keeps its first entry.
        if (!m_locations.isExist(names[i]) &&
            !m_locations.addItem(names[i], tagLocation(gl::GetUniformLocation(m_uiProgram, names[i])))) {
            m_bOutOfMemory = true;
        }
    }
}

// Gives each sampler a texture unit once, at build time, so that drawing only has to bind textures
// to those units.
void CCacheProgram::setTextureUnit(const char* const* names, unsigned int count)
{
    if (count > MAX_SAMPLERS) {
        return;
    }
    for (int& unit : m_aiSamplerUnits) {
        unit = -1;
    }
    if (m_uiProgram == 0 || names == NULL) {
        return;
    }
    // glUniform1i acts on the program in use, so this one must be made current first; it stays
    // current afterwards.
    activeProgram();
    for (unsigned int i = 0; i < count; ++i) {
        int unit = getTexturePort();
        m_aiSamplerUnits[i] = unit;
        gl::Uniform1i(gl::GetUniformLocation(m_uiProgram, names[i]), unit);
        // Under a sampler's name the map holds its texture unit instead of its GL location.
        // UNIFORM_TEXTURE in setUniforms relies on this.
        if (!m_locations.setValueByKey(names[i], tagLocation(unit))) {
            m_bOutOfMemory = true;
        }
    }
}

// Hands out the unit with the fewest uses, the lowest one on a tie. Counts only grow until
// clearTexturePort, so the units go round in turn: with 8 units, a program with 2 samplers gets 0
// and 1, the next sampler gets 2, and the ninth gets 0 again.
int CCacheProgram::getTexturePort()
{
    if (s_pTexturePortHead == NULL) {
        GLint units = 0;
        gl::GetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
        // OpenGL ES 2.0 guarantees 8 units, so a smaller answer, or the 0 left by a failed query,
        // is raised to 8; 16 stays 16.
        s_iMaxTexturePortCount = units < 8 ? 8 : units;
        s_pTexturePortHead = static_cast<tagPort*>(
            Memory::mallocArray(static_cast<size_t>(s_iMaxTexturePortCount), sizeof(tagPort), "CCacheProgram::tagPort"));
        if (s_pTexturePortHead == NULL) {
            // Without the table unit 0 is given out uncounted, and the next call tries the
            // allocation again.
            return 0;
        }
        for (int i = 0; i < s_iMaxTexturePortCount; ++i) {
            s_pTexturePortHead[i].unit = i;
            s_pTexturePortHead[i].uses = 0;
        }
    }
    int best = 0;
    for (int i = 1; i < s_iMaxTexturePortCount; ++i) {
        if (s_pTexturePortHead[i].uses < s_pTexturePortHead[best].uses) {
            best = i;
        }
    }
    ++s_pTexturePortHead[best].uses;
    return s_pTexturePortHead[best].unit;
}

// Forgets the use counts, so numbering starts again at 0. Programs already built keep the units
// set in them.
void CCacheProgram::clearTexturePort()
{
    Memory::free(s_pTexturePortHead);
    s_pTexturePortHead = NULL;
}

void CCacheProgram::activeProgram()
{
    if (m_uiProgram != 0) {
        gl::UseProgram(m_uiProgram);
    }
}

void CCacheProgram::deactiveProgram()
{
    if (m_uiProgram != 0) {
        gl::UseProgram(0);
    }
}

// Gives a texture unit for a sampler and a GL location for any other uniform; a NULL name gives
// -1.
int CCacheProgram::getLocation(const char* name) const
{
    return name != NULL ? m_locations.getValueByKey(name).value : -1;
}

namespace {

// The elements an array form of a type reads at least (0: not an array form).
unsigned int arrayElements(CCacheProgram::EUniformType type)
{
    // Indexed by the value of EUniformType, so the entries must keep the order of that enum. The
    // matrix forms need 4, 9 and 16 floats.
    static const unsigned int kElements[] = {0, 1, 2, 3, 4, 0, 1, 2, 2, 3, 4, 3, 4, 4, 9, 16, 0};
    return type < sizeof(kElements) / sizeof(kElements[0]) ? kElements[type] : 0;
}

bool holdsEnough(CCacheProgram::EUniformType type, const Variant& v)
{
    unsigned int needed = arrayElements(type);
    if (needed == 0) {
        return true;
    }
    // Relies on UNIFORM_1IV to UNIFORM_4IV being consecutive in the enum; the other array forms
    // hold floats.
    bool ints = type >= CCacheProgram::UNIFORM_1IV && type <= CCacheProgram::UNIFORM_4IV;
    const void* data = ints ? static_cast<const void*>(v.getIntArray()) : static_cast<const void*>(v.getFloatArray());
    // Guards the fixed-size reads as well: a UNIFORM_3F holding 2 floats is refused, as GL would
    // read a third one past the end.
    return data != NULL && v.getCount() >= needed;
}

} // namespace

// Uploads the values to the program in use, so activeProgram must have been called before. It
// walks the iterator inside the values object, which therefore must not be in the middle of
// another walk.
void CCacheProgram::setUniforms(UniformValues& values)
{
    if (m_uiProgram == 0) {
        return;
    }
    values.resetIterator();
    while (values.hasNext()) {
        UniformValues::tagPair pair = values.next();
        if (pair.pKey == NULL || pair.pValue == NULL) {
            break;
        }
        const tagUniformValue* value = pair.pValue;
        int location = getLocation(*pair.pKey);
        // The program has no such active uniform, which is no error: the same set of values can
        // serve programs that use different parts of it.
        if (location < 0) {
            continue;
        }
        const Variant& v = value->value;
        GLsizei n = static_cast<GLsizei>(v.getCount());
        if (!holdsEnough(value->type, v)) {
            // A value whose array could not be stored: GL would read through a NULL pointer.
            continue;
        }
        switch (value->type) {
        case UNIFORM_1I:
            gl::Uniform1i(location, v.getInt());
            break;
        case UNIFORM_1IV:
            gl::Uniform1iv(location, n, v.getIntArray());
            break;
        case UNIFORM_2IV:
            // GL counts vectors here, not numbers: 8 ints make 4 pairs. Integer division drops an
            // incomplete last vector, so 7 floats sent as UNIFORM_4FV upload one vector.
            gl::Uniform2iv(location, n / 2, v.getIntArray());
            break;
        case UNIFORM_3IV:
            gl::Uniform3iv(location, n / 3, v.getIntArray());
            break;
        case UNIFORM_4IV:
            gl::Uniform4iv(location, n / 4, v.getIntArray());
            break;
        case UNIFORM_1F:
            gl::Uniform1f(location, v.getFloat());
            break;
        case UNIFORM_1FV:
            gl::Uniform1fv(location, n, v.getFloatArray());
            break;
        case UNIFORM_2F:
            // The single vector forms are stored as arrays too, and upload exactly one vector
            // however many numbers the value holds.
            gl::Uniform2fv(location, 1, v.getFloatArray());
            break;
        case UNIFORM_2FV:
            gl::Uniform2fv(location, n / 2, v.getFloatArray());
            break;
        case UNIFORM_3FV:
            gl::Uniform3fv(location, n / 3, v.getFloatArray());
            break;
        case UNIFORM_4FV:
            gl::Uniform4fv(location, n / 4, v.getFloatArray());
            break;
        case UNIFORM_3F:
            gl::Uniform3fv(location, 1, v.getFloatArray());
            break;
        case UNIFORM_4F:
            gl::Uniform4fv(location, 1, v.getFloatArray());
            break;
        case UNIFORM_MATRIX2:
            // GL_FALSE means no transposing: the floats are read column by column. Types 2 and 3
            // can carry several matrices, while UNIFORM_MATRIX4 uploads just the first.
            gl::UniformMatrix2fv(location, n / 4, GL_FALSE, v.getFloatArray());
            break;
        case UNIFORM_MATRIX3:
            gl::UniformMatrix3fv(location, n / 9, GL_FALSE, v.getFloatArray());
            break;
        case UNIFORM_MATRIX4:
            gl::UniformMatrix4fv(location, 1, GL_FALSE, v.getFloatArray());
            break;
        case UNIFORM_TEXTURE:
            // For a texture the location is the unit chosen by setTextureUnit: 3 selects
            // GL_TEXTURE0 + 3. That unit stays active after the call.
            gl::ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(location));
            gl::BindTexture(GL_TEXTURE_2D, v.getTexture());
            break;
        }
        // Asked once after each value, so an error left by an earlier GL call can be reported here
        // too. Logging is the only effect, and the next value follows.
        GLenum error = gl::GetError();
        if (error != GL_NO_ERROR) {
            CLog::debug2(TAG, L"CCacheProgram::setUniforms: set uniform error. type = %u. error = 0x%x",
                         static_cast<unsigned int>(value->type), error);
        }
    }
}

// Translates a resource name into the name used as key in m_locations, so an array b is found as
// b[0]. The sampler flag must match the entry's kind, because both kinds count their indices from
// 0. The text returned belongs to this program and dies with it.
const char* CCacheProgram::findUniformByString(const String& name, bool sampler) const
{
    if (m_pShader == NULL) {
        return NULL;
    }
    CResShader::tagUniform* entry = m_pShader->getUniformByName(name);
    if (entry == NULL || entry->index < 0) {
        return NULL;
    }
    unsigned int index = static_cast<unsigned int>(entry->index);
    if (sampler) {
        return entry->dataType == CResShader::tagUniform::TYPE_SAMPLER && index < m_uiSamplerCount ? m_apSamplers[index]
                                                                                                  : NULL;
    }
    return entry->dataType != CResShader::tagUniform::TYPE_SAMPLER && index < m_uiUniformCount ? m_apUniforms[index]
                                                                                              : NULL;
}

// --- CProgramPool ---

CProgramPool* CProgramPool::s_pInstance = NULL;

// Created on first use, and created anew if asked for after deleteInstance.
CProgramPool* CProgramPool::getInstance()
{
    if (s_pInstance == NULL) {
        s_pInstance = new CProgramPool();
    }
    return s_pInstance;
}

void CProgramPool::deleteInstance()
{
    delete s_pInstance;
    s_pInstance = NULL;
}

void CProgramPool::initialize()
{
    m_cache.setCapacity(30);
    m_cache.setTwoLevel(true);
}

// Drops only the pool's references, so a program held elsewhere lives on. The unit counts go too,
// since the programs they were counted for leave the pool.
void CProgramPool::clear()
{
    m_cache.getLevelOne().clear();
    m_cache.getLevelTwo().clear();
    CCacheProgram::clearTexturePort();
}

// Returns the cached program or builds and caches one. No reference is passed to the caller, so
// whoever keeps the pointer beyond the cache's hold on it must take one.
CCacheProgram* CProgramPool::getProgram(unsigned int type)
{
    String key = getProgramName(type);
    ObjectPtr<CCacheProgram> cached = m_cache.getCacheObject(key);
    if (cached.getRaw() != NULL) {
        return cached.getRaw();
    }
    CCacheProgram* program = CProgramFactory::createProgram(static_cast<CProgramFactory::EProgramType>(type));
    if (program == NULL) {
        return NULL;
    }
    // Holds the new program during this method, so that it is destroyed on an early return or when
    // the cache does not take it.
    ObjectPtr<CCacheProgram> held(program);
    if (!program->isWhole()) {
        // Not kept: the next request builds it again.
        CLog::error2(TAG, L"CProgramPool::getProgram: out of memory, program %u not kept", type);
        return NULL;
    }
    program->setCacheName(key);
    m_cache.addCacheObject(key, program);
    // One reference is held here, so more than one means that the cache took its own. Otherwise
    // the program dies when held goes out of scope, and NULL is returned instead of a dead
    // pointer.
    return program->getRefCount() > 1 ? program : NULL;
}

CCacheProgram* CProgramPool::getUserProgram(unsigned int shaderId)
{
    // Shader 7 gets the key 297. releaseProgram builds the same key, so both must be changed
    // together.
    String key = String(L"29") + String::toString(shaderId);
    ObjectPtr<CCacheProgram> cached = m_cache.getCacheObject(key);
    if (cached.getRaw() != NULL) {
        return cached.getRaw();
    }
    CCacheProgram* program = CProgramFactory::createProgram(shaderId);
    if (program == NULL) {
        return NULL;
    }
    ObjectPtr<CCacheProgram> held(program);
    if (!program->isWhole()) {
        CLog::error2(TAG, L"CProgramPool::getUserProgram: out of memory, shader %u not kept", shaderId);
        return NULL;
    }
    program->setCacheName(key);
    m_cache.addCacheObject(key, program);
    return program->getRefCount() > 1 ? program : NULL;
}

// Removes the key from both levels, as the program may sit in either. Render objects that hold a
// reference keep using it, and the next getUserProgram builds a new one.
void CProgramPool::releaseProgram(unsigned int shaderId)
{
    String key = String(L"29") + String::toString(shaderId);
    m_cache.getLevelOne().deleteItem(key);
    m_cache.getLevelTwo().deleteItem(key);
}

} // namespace Tavrel
