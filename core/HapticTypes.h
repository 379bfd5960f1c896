#pragma once
// The haptic types belong to the haptics service, so they are declared beside its stand-in in
// the platform layer; game code keeps including them from here.
#include "platform/HapticTypes.h"
