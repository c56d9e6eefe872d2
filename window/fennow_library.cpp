// Translation unit that keeps libFennow present while its folder has no other sources.
namespace Tavrel {
extern const char* const g_FennowLibraryName;
const char* const g_FennowLibraryName = "Fennow";
} // namespace Tavrel
