// Brenhal: the feature library's exported marker class.
#pragma once

namespace Tavrel {

class Brenhal {
public:
    // Defined in the library, so that libBrenhal exports it.
    Brenhal();
};

} // namespace Tavrel
