// CLogicParser: user items over a CINIParser.
#include "platform/framework/config/CLogicParser.h"

namespace Tavrel {

// Passes user-item loads, look-ups and typed readings straight to one CINIParser member, held by a
// single shared instance. Loads come first, since the getters read whatever the latest load or
// clear left in that member.
CLogicParser::CLogicParser()
{
}

CLogicParser* CLogicParser::getInstance()
{
    // Built on the first call and kept until the program exits, so every caller shares its items
    // and none may delete the pointer.
    static CLogicParser instance;
    return &instance;
}

bool CLogicParser::loadUserItems(const String& path)
{
    return m_objItems.parseFromFile(path);
}

bool CLogicParser::loadUserItemsFromText(const String& text)
{
    return m_objItems.parseFromText(text);
}

void CLogicParser::clearUserItems()
{
    m_objItems.clear();
}

bool CLogicParser::hasUserItem(const String& section, const String& key) const
{
    return m_objItems.hasItem(section, key);
}

String CLogicParser::getUserItemString(const String& section, const String& key) const
{
    return m_objItems.getItemString(section, key);
}

int CLogicParser::getUserItemInt(const String& section, const String& key) const
{
    return m_objItems.getItemInt(section, key);
}

unsigned int CLogicParser::getUserItemUInt(const String& section, const String& key) const
{
    return m_objItems.getItemUInt(section, key);
}

bool CLogicParser::getUserItemBool(const String& section, const String& key) const
{
    return m_objItems.getItemBool(section, key);
}

float CLogicParser::getUserItemFloat(const String& section, const String& key) const
{
    return m_objItems.getItemFloat(section, key);
}

} // namespace Tavrel
