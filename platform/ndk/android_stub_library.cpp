// Translation unit that keeps libandroid_stub present while its folder has no other sources.
namespace Tavrel {
extern const char* const g_android_stubLibraryName;
const char* const g_android_stubLibraryName = "android_stub";
} // namespace Tavrel
