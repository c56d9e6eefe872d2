// Test helper for the launcher's holder trees: a tree written as text and back. "P" is an
// application holder of the application P (display name "P name"), "_" an empty slot, and
// "{X,_}" a folder with its children (its name does not show). A path "1/0" is the first child
// of the second child.
#pragma once

#include <cstdlib>
#include <string>

#include "features/control/appmanager/CDataAPPHolder.h"

namespace TavrelTest {

using Tavrel::CDataAPPHolder;

// Writes the children only, never the holder passed in, so an empty root gives "" and a folder
// without children "{}". Applications appear by application name; display names have to be checked
// separately.
inline std::string describe(const CDataAPPHolder& holder)
{
    std::string out;
    for (unsigned int i = 0; i < holder.getAPPHolderCount(); ++i) {
        const CDataAPPHolder* child = holder.getAPPHolderByIndex(i);
        out += i == 0 ? "" : ",";
        switch (child->m_uiType) {
        case CDataAPPHolder::HOLDER_TYPE_EMPTY:
            out += "_";
            break;
        case CDataAPPHolder::HOLDER_TYPE_APP:
            out += child->m_strAPPName.toUTF8();
            break;
        case CDataAPPHolder::HOLDER_TYPE_FOLDER:
            out += "{" + describe(*child) + "}";
            break;
        default:
            // An unexpected type is written as its number, so that a comparison fails visibly
            // instead of passing over the holder.
            out += "<" + std::to_string(child->m_uiType) + ">";
            break;
        }
    }
    return out;
}

namespace notation {

// Reads items into parent until the text ends or a '}' is met, and leaves pos on that brace for
// the caller to check. It returns false when a holder can't be added or a folder isn't closed;
// what was read until then stays in the tree.
inline bool parseList(CDataAPPHolder& parent, const std::string& text, size_t& pos)
{
    while (pos < text.size() && text[pos] != '}') {
        if (!parent.appendAPPHolder(1)) {
            return false;
        }
        CDataAPPHolder* child = parent.getAPPHolderByIndex(parent.getAPPHolderCount() - 1);
        // The holder just appended is already an empty slot, so "_" needs no more than a step
        // forward.
        if (text[pos] == '_') {
            ++pos;
        } else if (text[pos] == '{') {
            child->m_uiType = CDataAPPHolder::HOLDER_TYPE_FOLDER;
            child->m_strName = L"Folder";
            ++pos;
            // The inner call also stops at the end of the text, so the brace has to be checked
            // here: "{X,_" is refused.
            if (!parseList(*child, text, pos) || pos >= text.size() || text[pos] != '}') {
                return false;
            }
            ++pos;
        } else {
            // A name runs up to the next comma or closing brace, or to the end of the text: in
            // "P,Q" the first ends at 1 and the second has no end mark.
            size_t end = text.find_first_of(",}", pos);
            std::string name = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
            child->m_uiType = CDataAPPHolder::HOLDER_TYPE_APP;
            child->m_strAPPName = Tavrel::String::convertFromMBCS(name.c_str());
            child->m_strName = Tavrel::String::convertFromMBCS((name + " name").c_str());
            pos = end == std::string::npos ? text.size() : end;
        }
        if (pos < text.size() && text[pos] == ',') {
            ++pos;
        }
    }
    return true;
}

} // namespace notation

// Replaces the whole tree, so pointers to former children must not be used afterwards. The final
// position check refuses a stray brace: "P}" stops at 1 of 2 characters.
inline bool build(CDataAPPHolder& root, const std::string& text)
{
    root.m_aryChildren.clear();
    size_t pos = 0;
    return notation::parseList(root, text, pos) && pos == text.size();
}

// Follows the path one index at a time and stops with NULL as soon as a step finds no child. An
// empty path gives the root itself.
inline CDataAPPHolder* at(CDataAPPHolder& root, const std::string& path)
{
    CDataAPPHolder* holder = &root;
    size_t pos = 0;
    while (holder != NULL && pos < path.size()) {
        size_t end = path.find('/', pos);
        // For the last part end is npos, and the huge count makes substr take the rest. With "1/0"
        // the first round reads index 1 and moves pos to 2, the second reads index 0.
        unsigned int index = static_cast<unsigned int>(std::atoi(path.substr(pos, end - pos).c_str()));
        holder = holder->getAPPHolderByIndex(index);
        pos = end == std::string::npos ? path.size() : end + 1;
    }
    return holder;
}

// Gives the path of the first holder, searched depth first, whose parent pointer doesn't lead to
// the holder that contains it, such as "1/0"; "" means that all links are right. The tests use it
// after tree changes because describe() can't show a wrong link.
inline std::string badParent(const CDataAPPHolder& root)
{
    for (unsigned int i = 0; i < root.getAPPHolderCount(); ++i) {
        const CDataAPPHolder* child = root.getAPPHolderByIndex(i);
        if (child->m_pParent != &root) {
            return std::to_string(i);
        }
        std::string below = badParent(*child);
        if (!below.empty()) {
            return std::to_string(i) + "/" + below;
        }
    }
    return std::string();
}

// Where two trees first differ in type, display name, application name, child count or a
// child's parent (b's children must point at b): "" when they hold the same in every holder.
inline std::string treeDifference(const CDataAPPHolder& a, const CDataAPPHolder& b, const std::string& path = "root")
{
    if (a.m_uiType != b.m_uiType) {
        return path + ": type " + std::to_string(a.m_uiType) + " vs " + std::to_string(b.m_uiType);
    }
    if (a.m_strName != b.m_strName) {
        return path + ": name '" + a.m_strName.toUTF8() + "' vs '" + b.m_strName.toUTF8() + "'";
    }
    if (a.m_strAPPName != b.m_strAPPName) {
        return path + ": application '" + a.m_strAPPName.toUTF8() + "' vs '" + b.m_strAPPName.toUTF8() + "'";
    }
    // Must come before the loop, which uses a's indexes on b as well.
    if (a.getAPPHolderCount() != b.getAPPHolderCount()) {
        return path + ": " + std::to_string(a.getAPPHolderCount()) + " vs " + std::to_string(b.getAPPHolderCount()) +
               " children";
    }
    for (unsigned int i = 0; i < a.getAPPHolderCount(); ++i) {
        std::string child = path + "/" + std::to_string(i);
        if (b.getAPPHolderByIndex(i)->m_pParent != &b) {
            return child + ": wrong parent";
        }
        std::string below = treeDifference(*a.getAPPHolderByIndex(i), *b.getAPPHolderByIndex(i), child);
        if (!below.empty()) {
            return below;
        }
    }
    return std::string();
}

} // namespace TavrelTest
