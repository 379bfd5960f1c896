#include "gameplay/Eatable.h"

#include <algorithm>

#include "engine/GameObject.h"

float Eatable::OrderSize() const { return std::max(bound.x, bound.z) * transform().localScale().x; }
