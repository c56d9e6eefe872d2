// Translation unit that keeps libPyrost present while its folder has no other sources.
namespace Tavrel {
extern const char* const g_PyrostLibraryName;
const char* const g_PyrostLibraryName = "Pyrost";
} // namespace Tavrel
