// Brenhal: the feature library's exported marker class.
#pragma once

namespace Tavrel {

class Brenhal {
};

} // namespace Tavrel
