// CDataAudioConfig: the static description of the audio system (sources with their volume
// groups, volume ranges, equaliser presets, balance range), read once from four INI sections.
// Owned by the audio controller's logic; the HMI reads it.
#pragma once

#include "containers/Array.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/base/String.h"

namespace Tavrel {

class CINIParser;
class CINIPropertySet;

class CDataAudioConfig {
public:
    // One audio source and the volume group it plays in.
    struct tagSourceConfig {
        tagSourceConfig() : m_uiID(0), m_strName(), m_strGroup() {}
        unsigned int m_uiID;
        String m_strName;
        String m_strGroup;
        TAVREL_DECLARE_PLAIN_ALLOCATOR()
    };
    // One volume group: its largest and its default volume.
    struct tagVolumeConfig {
        tagVolumeConfig() : m_strGroup(), m_uiMax(0), m_uiDefault(0) {}
        String m_strGroup;
        unsigned int m_uiMax;
        unsigned int m_uiDefault;
        TAVREL_DECLARE_PLAIN_ALLOCATOR()
    };
    // One equaliser preset: minimum, maximum, default and step of each band.
    struct tagEQConfig {
        tagEQConfig()
            : m_strName(), m_iBassMin(0), m_iBassMax(0), m_iBassDefault(0), m_iBassStep(0), m_iMiddleMin(0),
              m_iMiddleMax(0), m_iMiddleDefault(0), m_iMiddleStep(0), m_iTrebleMin(0), m_iTrebleMax(0),
              m_iTrebleDefault(0), m_iTrebleStep(0)
        {
        }
        String m_strName;
        int m_iBassMin;
        int m_iBassMax;
        int m_iBassDefault;
        int m_iBassStep;
        int m_iMiddleMin;
        int m_iMiddleMax;
        int m_iMiddleDefault;
        int m_iMiddleStep;
        int m_iTrebleMin;
        int m_iTrebleMax;
        int m_iTrebleDefault;
        int m_iTrebleStep;
        TAVREL_DECLARE_PLAIN_ALLOCATOR()
    };

    // Arrays empty; the balance fields 0 until a readable balance item sets them.
    CDataAudioConfig();
    virtual ~CDataAudioConfig();
    CDataAudioConfig(const CDataAudioConfig&) = delete;
    CDataAudioConfig& operator=(const CDataAudioConfig&) = delete;

    // Reads "AUDIO_CONTROLLER_SOURCE", "AUDIO_CONTROLLER_VOLUME", "AUDIO_CONTROLLER_EQ" and
    // "AUDIO_CONTROLLER_BALANCE", in that order. A NULL parser reads nothing.
    void loadConfig(CINIParser* parser);

    // The first entry with that id / group / name, NULL when none (linear searches).
    tagSourceConfig* getSourceConfigByID(unsigned int id);
    tagVolumeConfig* getVolumeConfigByGroup(const String& group);
    tagEQConfig* getEQConfigByName(const String& name);

    Array<tagSourceConfig> m_arySourceConfig; // owning, in the order read
    Array<tagVolumeConfig> m_aryVolumeConfig; // owning
    Array<tagEQConfig> m_aryEQConfig;         // owning
    int m_iBalanceXMin;
    int m_iBalanceXMax;
    int m_iBalanceXStep;
    int m_iBalanceYMin;
    int m_iBalanceYMax;
    int m_iBalanceYStep;

protected:
    // Each item of a list section, in ascending item-name order, is one property set; reading
    // stops at the first item that does not parse (the elements read before it stay).
    void loadSourceConfig(CINIParser* parser);
    void loadVolumeConfig(CINIParser* parser);
    void loadEQConfig(CINIParser* parser);
    // Item "info": one property set with the six balance values; missing or unreadable: the
    // balance fields stay as they were.
    void loadBalanceConfig(CINIParser* parser);
};

} // namespace Tavrel
