// Anchors the feature library's marker class in libBrenhal.
#include "features/framework/Brenhal.h"
