// CProgramFactory: the name constants, the name lists of the 29 built-in programs and their texts.
#include "glrender/CCacheProgram.h"

namespace Tavrel {

namespace PyrostShaders {
// Pastes kShader_ in front of the name and declares the result as a constant defined in another
// source file; extern is needed because a const at namespace scope would otherwise be private to
// this one. 3d_unlit_5_vert starts with a digit and is no identifier by itself, yet pasted it
// becomes the valid kShader_3d_unlit_5_vert. kPrograms copies these pointers while this file is
// being initialised, so their definitions must be constant-initialised, or the table could pick up
// null pointers.
#define PYROST_SHADER(name) extern const char* const kShader_##name;
PYROST_SHADER(texture_vert) PYROST_SHADER(texture_frag) PYROST_SHADER(text_vert) PYROST_SHADER(text_frag)
PYROST_SHADER(color_vert) PYROST_SHADER(color_frag) PYROST_SHADER(image_alpha_vert) PYROST_SHADER(image_alpha_frag)
PYROST_SHADER(texture_alpha_vert) PYROST_SHADER(texture_alpha_frag) PYROST_SHADER(3d_unlit_5_vert)
PYROST_SHADER(3d_unlit_6_vert) PYROST_SHADER(3d_texture_frag) PYROST_SHADER(3d_color_vert) PYROST_SHADER(3d_color_frag)
PYROST_SHADER(3d_vertex_light_8_vert) PYROST_SHADER(3d_vertex_light_9_vert) PYROST_SHADER(3d_vertex_light_texture_frag)
PYROST_SHADER(3d_vertex_light_10_vert) PYROST_SHADER(3d_vertex_light_color_frag)
PYROST_SHADER(3d_fragment_light_11_vert) PYROST_SHADER(3d_fragment_light_12_vert)
PYROST_SHADER(3d_fragment_light_texture_frag) PYROST_SHADER(3d_fragment_light_13_vert)
PYROST_SHADER(3d_fragment_light_color_frag) PYROST_SHADER(emissive_down_frag) PYROST_SHADER(emissive_blur_frag)
PYROST_SHADER(emissive_blend_frag) PYROST_SHADER(blur_h_vert) PYROST_SHADER(blur_h_frag) PYROST_SHADER(blur_v_vert)
PYROST_SHADER(blur_v_frag) PYROST_SHADER(mask_frag) PYROST_SHADER(reflection_frag) PYROST_SHADER(rect_antialias_frag)
PYROST_SHADER(filter_color_ripple_vert) PYROST_SHADER(filter_color_ripple_frag) PYROST_SHADER(effect_color_ripple_vert)
PYROST_SHADER(effect_color_ripple_frag) PYROST_SHADER(image_blend_frag) PYROST_SHADER(progress_color_vert)
PYROST_SHADER(progress_color_frag) PYROST_SHADER(progress_texture_vert) PYROST_SHADER(progress_texture_frag)
PYROST_SHADER(transparent_vert) PYROST_SHADER(transparent_frag) PYROST_SHADER(wave_vert) PYROST_SHADER(wave_frag)
#undef PYROST_SHADER
} // namespace PyrostShaders

// GL finds a uniform by its text, so the string and not the constant's name has to match the
// shader's declaration: UNI_3D_EMISSIVE_BLUR_SIZE, for one, stands for u_3DTexelOffsets. A
// mistyped text still compiles in C++ and only fails to find its uniform at run time. These
// definitions must stay above the lists below, because the lists copy the pointers and the statics
// of one file are initialised from top to bottom.
const char* const CProgramFactory::UNI_PROJECTION_MATRIX = "u_ProjectionMatrix";
const char* const CProgramFactory::UNI_WORLD_PROJECTION_MATRIX = "u_WorldProjectionMatrix";
const char* const CProgramFactory::UNI_WORLD_VIEW_PROJECTION_MATRIX = "u_WorldViewProjectionMatrix";
const char* const CProgramFactory::UNI_WORLD_VIEW_MATRIX = "u_WorldViewMatrix";
const char* const CProgramFactory::UNI_WORLD_MATRIX = "u_WorldMatrix";
const char* const CProgramFactory::UNI_VIEW_MATRIX = "u_ViewMatrix";
const char* const CProgramFactory::UNI_IS_3D_REFLECTION = "u_Is3DReflection";
const char* const CProgramFactory::UNI_3D_REFLECT_WORLD_MATRIX = "u_3DReflectMatrix";
const char* const CProgramFactory::UNI_3D_REFLECT_ATTENUATION_DIS = "u_3DReflectAttenuationDis";
const char* const CProgramFactory::UNI_3D_MIRROR_NORMAL = "u_3DMirrorNormal";
const char* const CProgramFactory::UNI_3D_MIRROR_DISTANCE = "u_3DMirrorDis";
const char* const CProgramFactory::UNI_3D_ENABLE_EMISSIVE_EFFECT = "u_3DEnableEmissiveEffect";
const char* const CProgramFactory::UNI_3D_BLOOM_INTENSITY = "u_3DBloomIntensity";
const char* const CProgramFactory::UNI_3D_EMISSIVE_BLUR_SIZE = "u_3DTexelOffsets";
const char* const CProgramFactory::UNI_ALPHA = "u_Alpha";
const char* const CProgramFactory::UNI_COLOR = "u_Color";
const char* const CProgramFactory::UNI_BACKGROUNDCOLOR = "u_BackgroundColor";
const char* const CProgramFactory::UNI_FOREGROUNDCOLOR = "u_ForegroundColor";
const char* const CProgramFactory::UNI_RADIUS = "u_Radius";
const char* const CProgramFactory::UNI_RADIUSX = "u_RadiusX";
const char* const CProgramFactory::UNI_RADIUSY = "u_RadiusY";
const char* const CProgramFactory::UNI_WIDTH = "u_Width";
const char* const CProgramFactory::UNI_HEIGHT = "u_Height";
const char* const CProgramFactory::UNI_TOUCH_POINT = "u_TouchPoint";
const char* const CProgramFactory::UNI_FILTER_BLUR_SIZE_X = "u_BlurSizeX";
const char* const CProgramFactory::UNI_FILTER_BLUR_SIZE_Y = "u_BlurSizeY";
const char* const CProgramFactory::UNI_FILTER_RECT_AA_MARGIN = "u_RectAAMargin";
const char* const CProgramFactory::UNI_FILTER_REFLECTION_HEIGHT = "u_ReflectionHeight";
const char* const CProgramFactory::UNI_EFFECT_WAVE_MATRIX = "MVPMatrix";
// GL takes a name ending in [0] as the first element of a uniform array, so its location is the
// start of the array and one upload from there can fill several elements. The part before the dot
// is a uniform struct, which has no location as a whole, so each member needs a full name of its
// own.
const char* const CProgramFactory::UNI_EFFECT_WAVE_FREQ = "Wave.fFreq[0]";
const char* const CProgramFactory::UNI_EFFECT_WAVE_AMP = "Wave.fAmp[0]";
const char* const CProgramFactory::UNI_EFFECT_WAVE_PHASE = "Wave.fPhase[0]";
const char* const CProgramFactory::UNI_EFFECT_WAVE_DIR = "Wave.vDir[0]";
const char* const CProgramFactory::UNI_EFFECT_WAVE_TIME = "fTime";
const char* const CProgramFactory::UNI_EFFECT_WAVE_EYE_POSITION = "EyePosition";
const char* const CProgramFactory::UNI_EFFECT_WAVE_SQUARE = "RIRSquare";
const char* const CProgramFactory::UNI_EFFECT_PRGBAR_BARCOLOR = "u_Prgbar_BarColor";
const char* const CProgramFactory::UNI_EFFECT_PRGBAR_POS = "u_Prgbar_Pos";
const char* const CProgramFactory::UNI_EFFECT_PRGBAR_PERCENTAGE = "u_Prgbar_Pec";
const char* const CProgramFactory::UNI_LIGHT_SWITCH = "u_LOn[0]";
const char* const CProgramFactory::UNI_LIGHT_TYPE = "u_LType[0]";
const char* const CProgramFactory::UNI_LIGHT_DIR_POS = "u_LDirPos[0]";
const char* const CProgramFactory::UNI_LIGHT_DIFFUSE_COLOR = "u_LDColor[0]";
const char* const CProgramFactory::UNI_LIGHT_SPECULAR_COLOR = "u_LSColor[0]";
const char* const CProgramFactory::UNI_LIGHT_ATTENUATION = "u_LAttenuation[0]";
const char* const CProgramFactory::UNI_SCENE_AMBIENT_COLOR = "u_SAColor";
const char* const CProgramFactory::UNI_MATERIAL_AMBIENT_COLOR = "u_MAColor";
const char* const CProgramFactory::UNI_MATERIAL_DIFFUSE_COLOR = "u_MDColor";
const char* const CProgramFactory::UNI_MATERIAL_SPECULAR_COLOR = "u_MSColor";
const char* const CProgramFactory::UNI_MATERIAL_EMISSIVE_COLOR = "u_MEColor";
const char* const CProgramFactory::UNI_MATERIAL_SHININESS = "u_MShiness";
const char* const CProgramFactory::UNI_SELECTED_COLOR = "u_selectColor";
const char* const CProgramFactory::SAM_TEXTURE = "s_texture";
const char* const CProgramFactory::SAM_MASK_TEXTURE = "s_maskTexture";
const char* const CProgramFactory::SAM_EMISSIVE_TEXTURE = "s_emissiveTexture";

namespace {

typedef CProgramFactory F;
using namespace PyrostShaders;

// The lists hold the constants' pointers, filled when the plug-in is loaded.
const char* const kPos[] = {"a_position"};
// An attribute list has to agree with the inputs of the vertex shader it is paired with, so
// programs sharing a vertex shader share the list too: all those built on kShader_texture_vert use
// this one.
const char* const kPosTex[] = {"a_position", "a_texCoord"};
const char* const kPosTexColor[] = {"a_position", "a_texCoord", "a_color"};
const char* const kPosNormal[] = {"a_position", "a_normal"};
const char* const kPosNormalTex[] = {"a_position", "a_normal", "a_texCoord"};

// Shared by the texture, text, emissive down, mask and transparent programs. A name added here
// reaches all five, so a uniform that only one of them needs calls for a separate list.
const char* const kProjection[] = {F::UNI_PROJECTION_MATRIX};
const char* const kProjectionColor[] = {F::UNI_PROJECTION_MATRIX, F::UNI_COLOR};
// The matrix here is u_WorldProjectionMatrix, while kProjectionAlpha further down pairs u_Alpha
// with u_ProjectionMatrix. The image alpha and texture alpha programs use this list and the image
// blend program the other, so the matrix has to be set under the name that fits the program.
const char* const kWorldProjectionAlpha[] = {F::UNI_WORLD_PROJECTION_MATRIX, F::UNI_ALPHA};
// C3DRenderItem::render sets the first six of these names on its pass: the combined matrix and the
// reflection flag for each item it draws, the other four only for a mirrored copy. kLighting and
// k3DColor contain the same six, so an item can be drawn with any of these programs. u_selectColor
// and u_Alpha are not set there and have to be put on the pass beforehand.
const char* const kReflection[] = {F::UNI_WORLD_VIEW_PROJECTION_MATRIX, F::UNI_IS_3D_REFLECTION,
                                   F::UNI_3D_REFLECT_WORLD_MATRIX,      F::UNI_3D_REFLECT_ATTENUATION_DIS,
                                   F::UNI_3D_MIRROR_NORMAL,             F::UNI_3D_MIRROR_DISTANCE,
                                   F::UNI_SELECTED_COLOR,               F::UNI_ALPHA};
// The eight names of kReflection plus u_Color: the program using it has no sampler, so its surface
// colour has to arrive as a uniform.
const char* const k3DColor[] = {F::UNI_WORLD_VIEW_PROJECTION_MATRIX, F::UNI_IS_3D_REFLECTION,
                                F::UNI_3D_REFLECT_WORLD_MATRIX,      F::UNI_3D_REFLECT_ATTENUATION_DIS,
                                F::UNI_3D_MIRROR_NORMAL,             F::UNI_3D_MIRROR_DISTANCE,
                                F::UNI_COLOR,                        F::UNI_SELECTED_COLOR,
                                F::UNI_ALPHA};
// One list of 23 names for the six lit programs, entries 8 to 13 of kPrograms: the eight of
// kReflection, three more matrices, six light arrays, and six scene and material values.
// Vertex-lit and fragment-lit programs take the same names, so the same parameters can be set for
// either kind.
const char* const kLighting[] = {
    F::UNI_WORLD_VIEW_PROJECTION_MATRIX, F::UNI_WORLD_VIEW_MATRIX,       F::UNI_WORLD_MATRIX,
    F::UNI_VIEW_MATRIX,                  F::UNI_IS_3D_REFLECTION,        F::UNI_3D_REFLECT_WORLD_MATRIX,
    F::UNI_3D_REFLECT_ATTENUATION_DIS,   F::UNI_3D_MIRROR_NORMAL,        F::UNI_3D_MIRROR_DISTANCE,
    F::UNI_LIGHT_SWITCH,                 F::UNI_LIGHT_TYPE,              F::UNI_LIGHT_DIR_POS,
    F::UNI_LIGHT_DIFFUSE_COLOR,          F::UNI_LIGHT_SPECULAR_COLOR,    F::UNI_LIGHT_ATTENUATION,
    F::UNI_SCENE_AMBIENT_COLOR,          F::UNI_MATERIAL_AMBIENT_COLOR,  F::UNI_MATERIAL_DIFFUSE_COLOR,
    F::UNI_MATERIAL_SPECULAR_COLOR,      F::UNI_MATERIAL_EMISSIVE_COLOR, F::UNI_MATERIAL_SHININESS,
    F::UNI_SELECTED_COLOR,               F::UNI_ALPHA};
// u_3DBloomIntensity is in this list and in kEmissiveBlend. Uniform values belong to one GL
// program object, so setting it for the blur does not set it for the blend.
const char* const kEmissiveBlur[] = {F::UNI_PROJECTION_MATRIX, F::UNI_3D_EMISSIVE_BLUR_SIZE, F::UNI_3D_BLOOM_INTENSITY,
                                     F::UNI_ALPHA};
const char* const kEmissiveBlend[] = {F::UNI_PROJECTION_MATRIX, F::UNI_3D_BLOOM_INTENSITY,
                                      F::UNI_3D_ENABLE_EMISSIVE_EFFECT};
// The horizontal and vertical blur are separate programs that take their size under different
// names, u_BlurSizeX here and u_BlurSizeY below. Each value has to be set on its own program.
const char* const kBlurH[] = {F::UNI_PROJECTION_MATRIX, F::UNI_FILTER_BLUR_SIZE_X};
const char* const kBlurV[] = {F::UNI_PROJECTION_MATRIX, F::UNI_FILTER_BLUR_SIZE_Y};
const char* const kReflectionFilter[] = {F::UNI_PROJECTION_MATRIX, F::UNI_HEIGHT, F::UNI_FILTER_REFLECTION_HEIGHT};
const char* const kRectAA[] = {F::UNI_PROJECTION_MATRIX, F::UNI_FILTER_RECT_AA_MARGIN};
const char* const kFilterRipple[] = {F::UNI_PROJECTION_MATRIX, F::UNI_COLOR,  F::UNI_WIDTH,
                                     F::UNI_HEIGHT,            F::UNI_RADIUS, F::UNI_TOUCH_POINT};
// Unlike the filter ripple above, this program has no sampler and takes u_BackgroundColor instead
// of reading a picture. With u_RadiusX and u_RadiusY as well, it has nine names against the
// filter's six.
const char* const kEffectRipple[] = {F::UNI_PROJECTION_MATRIX, F::UNI_BACKGROUNDCOLOR, F::UNI_COLOR,
                                     F::UNI_WIDTH,             F::UNI_HEIGHT,          F::UNI_RADIUSX,
                                     F::UNI_RADIUSY,           F::UNI_RADIUS,          F::UNI_TOUCH_POINT};
const char* const kProjectionAlpha[] = {F::UNI_PROJECTION_MATRIX, F::UNI_ALPHA};
const char* const kProgressColor[] = {F::UNI_PROJECTION_MATRIX, F::UNI_EFFECT_PRGBAR_BARCOLOR, F::UNI_EFFECT_PRGBAR_POS};
const char* const kProgressTexture[] = {F::UNI_PROJECTION_MATRIX, F::UNI_EFFECT_PRGBAR_BARCOLOR, F::UNI_EFFECT_PRGBAR_POS,
                                        F::UNI_EFFECT_PRGBAR_PERCENTAGE};
// The wave shaders keep their own naming without the u_ prefix, and this list shares no name with
// the others. A matrix set as u_ProjectionMatrix does not reach this program; it has to be set as
// MVPMatrix.
const char* const kWave[] = {F::UNI_EFFECT_WAVE_MATRIX, F::UNI_EFFECT_WAVE_FREQ,  F::UNI_EFFECT_WAVE_AMP,
                             F::UNI_EFFECT_WAVE_PHASE,  F::UNI_EFFECT_WAVE_DIR,   F::UNI_EFFECT_WAVE_TIME,
                             F::UNI_EFFECT_WAVE_EYE_POSITION, F::UNI_EFFECT_WAVE_SQUARE};

const char* const kTexture[] = {F::SAM_TEXTURE};
// Used by both the mask and the reflection program, so each of them needs two textures. GL starts
// a sampler uniform at texture unit 0, so the two samplers see different textures only once one of
// them is given another unit.
const char* const kTextureMask[] = {F::SAM_TEXTURE, F::SAM_MASK_TEXTURE};
const char* const kTextureEmissive[] = {F::SAM_TEXTURE, F::SAM_EMISSIVE_TEXTURE};

// Expands to two initialisers, the pointer and the element count, and so fills two fields of
// tagProgramInfo: PYROST_LIST(kPosTexColor) gives the array and 3. The compiler works out the
// count, so it follows any edit of the list. The argument must be the array itself; for a pointer
// the division would give 1 whatever the length.
#define PYROST_LIST(list) list, sizeof(list) / sizeof(list[0])
// Fills the same two fields for a program without samplers, so that each entry keeps its eight
// initialisers.
#define PYROST_NONE NULL, 0

// Indexed directly by EProgramType, so the entries must stay in the order of that enum; the digits
// in the 3D vertex shader names, 5, 6 and 8 to 13, equal their entry's index. One entry too many
// does not compile, but one too few leaves a zero-filled entry at the end without an error. The
// attribute, uniform and sampler lists have the same type, so swapping two of them compiles as
// well. Eight entries share kShader_texture_vert, and a change to its inputs affects them all.
const CProgramFactory::tagProgramInfo kPrograms[CProgramFactory::PT_COUNT] = {
    {kShader_texture_vert, kShader_texture_frag, PYROST_LIST(kPosTex), PYROST_LIST(kProjection), PYROST_LIST(kTexture)},
    {kShader_text_vert, kShader_text_frag, PYROST_LIST(kPosTexColor), PYROST_LIST(kProjection), PYROST_LIST(kTexture)},
    {kShader_color_vert, kShader_color_frag, PYROST_LIST(kPos), PYROST_LIST(kProjectionColor), PYROST_NONE},
    {kShader_image_alpha_vert, kShader_image_alpha_frag, PYROST_LIST(kPosTex), PYROST_LIST(kWorldProjectionAlpha),
     PYROST_LIST(kTexture)},
    {kShader_texture_alpha_vert, kShader_texture_alpha_frag, PYROST_LIST(kPosTex), PYROST_LIST(kWorldProjectionAlpha),
     PYROST_LIST(kTexture)},
    {kShader_3d_unlit_5_vert, kShader_3d_texture_frag, PYROST_LIST(kPosNormalTex), PYROST_LIST(kReflection),
     PYROST_LIST(kTexture)},
    {kShader_3d_unlit_6_vert, kShader_3d_texture_frag, PYROST_LIST(kPosNormalTex), PYROST_LIST(kReflection),
     PYROST_LIST(kTexture)},
    {kShader_3d_color_vert, kShader_3d_color_frag, PYROST_LIST(kPos), PYROST_LIST(k3DColor), PYROST_NONE},
    {kShader_3d_vertex_light_8_vert, kShader_3d_vertex_light_texture_frag, PYROST_LIST(kPosNormalTex),
     PYROST_LIST(kLighting), PYROST_LIST(kTexture)},
    {kShader_3d_vertex_light_9_vert, kShader_3d_vertex_light_texture_frag, PYROST_LIST(kPosNormalTex),
     PYROST_LIST(kLighting), PYROST_LIST(kTexture)},
    {kShader_3d_vertex_light_10_vert, kShader_3d_vertex_light_color_frag, PYROST_LIST(kPosNormal),
     PYROST_LIST(kLighting), PYROST_NONE},
    {kShader_3d_fragment_light_11_vert, kShader_3d_fragment_light_texture_frag, PYROST_LIST(kPosNormalTex),
     PYROST_LIST(kLighting), PYROST_LIST(kTexture)},
    {kShader_3d_fragment_light_12_vert, kShader_3d_fragment_light_texture_frag, PYROST_LIST(kPosNormalTex),
     PYROST_LIST(kLighting), PYROST_LIST(kTexture)},
    {kShader_3d_fragment_light_13_vert, kShader_3d_fragment_light_color_frag, PYROST_LIST(kPosNormal),
     PYROST_LIST(kLighting), PYROST_NONE},
    {kShader_texture_vert, kShader_emissive_down_frag, PYROST_LIST(kPosTex), PYROST_LIST(kProjection),
     PYROST_LIST(kTexture)},
    {kShader_texture_vert, kShader_emissive_blur_frag, PYROST_LIST(kPosTex), PYROST_LIST(kEmissiveBlur),
     PYROST_LIST(kTexture)},
    {kShader_texture_vert, kShader_emissive_blend_frag, PYROST_LIST(kPosTex), PYROST_LIST(kEmissiveBlend),
     PYROST_LIST(kTextureEmissive)},
    {kShader_blur_h_vert, kShader_blur_h_frag, PYROST_LIST(kPosTex), PYROST_LIST(kBlurH), PYROST_LIST(kTexture)},
    {kShader_blur_v_vert, kShader_blur_v_frag, PYROST_LIST(kPosTex), PYROST_LIST(kBlurV), PYROST_LIST(kTexture)},
    {kShader_texture_vert, kShader_mask_frag, PYROST_LIST(kPosTex), PYROST_LIST(kProjection), PYROST_LIST(kTextureMask)},
    {kShader_texture_vert, kShader_reflection_frag, PYROST_LIST(kPosTex), PYROST_LIST(kReflectionFilter),
     PYROST_LIST(kTextureMask)},
    {kShader_texture_vert, kShader_rect_antialias_frag, PYROST_LIST(kPosTex), PYROST_LIST(kRectAA),
     PYROST_LIST(kTexture)},
    {kShader_filter_color_ripple_vert, kShader_filter_color_ripple_frag, PYROST_LIST(kPosTex),
     PYROST_LIST(kFilterRipple), PYROST_LIST(kTexture)},
    {kShader_effect_color_ripple_vert, kShader_effect_color_ripple_frag, PYROST_LIST(kPosTex),
     PYROST_LIST(kEffectRipple), PYROST_NONE},
    {kShader_texture_vert, kShader_image_blend_frag, PYROST_LIST(kPosTex), PYROST_LIST(kProjectionAlpha),
     PYROST_LIST(kTexture)},
    {kShader_progress_color_vert, kShader_progress_color_frag, PYROST_LIST(kPos), PYROST_LIST(kProgressColor),
     PYROST_NONE},
    {kShader_progress_texture_vert, kShader_progress_texture_frag, PYROST_LIST(kPosTex), PYROST_LIST(kProgressTexture),
     PYROST_LIST(kTexture)},
    {kShader_transparent_vert, kShader_transparent_frag, PYROST_LIST(kPos), PYROST_LIST(kProjection), PYROST_NONE},
    {kShader_wave_vert, kShader_wave_frag, PYROST_LIST(kPosNormalTex), PYROST_LIST(kWave), PYROST_LIST(kTexture)},
};

#undef PYROST_LIST
#undef PYROST_NONE

} // namespace

const CProgramFactory::tagProgramInfo* CProgramFactory::getProgramInfo(unsigned int type)
{
    // The parameter is unsigned, so a negative value converted to it becomes very large and fails
    // this one test too. Index 28 gives the wave program, 29 gives NULL. The entry is static and
    // must not be freed.
    return type < PT_COUNT ? &kPrograms[type] : NULL;
}

// Makes a new object on each call and keeps no record of it, so sharing one program between users
// is up to the caller. A type outside the table gives NULL, which the caller has to check.
CCacheProgram* CProgramFactory::createProgram(EProgramType type)
{
    const tagProgramInfo* info = getProgramInfo(type);
    if (info == NULL) {
        return NULL;
    }
    return new CCacheProgram(info->vertex, info->fragment, info->attributes, info->attributeCount, info->uniforms,
                             info->uniformCount, info->samplers, info->samplerCount);
}

// Here the number goes straight to the other constructor and is not looked up in kPrograms.
// Overload resolution decides between the two: a value of type EProgramType picks the table
// version, but a plain integer such as 5 lands here and is taken as a shader id.
CCacheProgram* CProgramFactory::createProgram(unsigned int shaderId)
{
    return new CCacheProgram(shaderId);
}

} // namespace Tavrel
