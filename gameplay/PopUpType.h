#pragma once
// The booster pick-up that an eatable leaves behind when it is collected.
enum class PopUpType { None = 0, Capacity = 1, Radius = 2 };
