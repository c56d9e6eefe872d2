// Translation unit that keeps libDralk present while its folder has no other sources.
namespace Tavrel {
extern const char* const g_DralkLibraryName;
const char* const g_DralkLibraryName = "Dralk";
} // namespace Tavrel
