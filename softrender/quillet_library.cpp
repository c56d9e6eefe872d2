// Translation unit that keeps libQuillet present while its folder has no other sources.
namespace Tavrel {
extern const char* const g_QuilletLibraryName;
const char* const g_QuilletLibraryName = "Quillet";
} // namespace Tavrel
