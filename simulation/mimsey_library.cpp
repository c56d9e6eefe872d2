// Translation unit that keeps libMimsey present while its folder has no other sources.
namespace Tavrel {
extern const char* const g_MimseyLibraryName;
const char* const g_MimseyLibraryName = "Mimsey";
} // namespace Tavrel
