// The container templates in one include: arrays, maps, lists, boxed values and comparators.
#pragma once

#include "containers/Array.h"
#include "containers/Array2.h"
#include "containers/Compare.h"
#include "containers/List.h"
#include "containers/List2.h"
#include "containers/Map.h"
#include "containers/Map2.h"
#include "containers/Metatype.h"
