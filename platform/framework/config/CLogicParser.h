// CLogicParser: the user items (the simulation's settings, such as "MIMSEY_CLUSTER" and
// "MIMSEY_MEDIA"), read from an INI file of the host's. Tests load items from text.
#pragma once

#include "platform/framework/base/String.h"
#include "platform/framework/config/CINIParser.h"

namespace Tavrel {

class CLogicParser {
public:
    // The one instance; never NULL. Load items before the services that read them are built.
    static CLogicParser* getInstance();

    // Replace every user item with those of an INI file or text (CINIParser's format). On
    // failure there are no user items.
    bool loadUserItems(const String& path);
    bool loadUserItemsFromText(const String& text);
    void clearUserItems();

    bool hasUserItem(const String& section, const String& key) const;
    // The getters of CINIParser: "" / 0 / 0.0 / false for a missing item or a text that is not
    // of the type.
    String getUserItemString(const String& section, const String& key) const;
    int getUserItemInt(const String& section, const String& key) const;
    unsigned int getUserItemUInt(const String& section, const String& key) const;
    bool getUserItemBool(const String& section, const String& key) const;
    float getUserItemFloat(const String& section, const String& key) const;

private:
    CLogicParser();
    CLogicParser(const CLogicParser&);
    CLogicParser& operator=(const CLogicParser&);

    CINIParser m_objItems;
};

} // namespace Tavrel
