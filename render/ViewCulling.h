#pragma once
// What a view can see, for leaving out of a pass what cannot show in it: the camera's frustum
// for the picture, the light's box for the shadow map. The volume and the world box live in the
// engine, which asks the same question to stop animating what nobody can see.
#include "engine/graphics/ViewVolume.h"

namespace eng::render {

using eng::ViewVolume;
using eng::WorldBox;

} // namespace eng::render
