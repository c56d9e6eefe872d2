// The feature library's marker class: its constructor does nothing.
#include "features/framework/Brenhal.h"

namespace Tavrel {

Brenhal::Brenhal() {}

} // namespace Tavrel
