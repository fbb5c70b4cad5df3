// The colony commands of the icon's system menu.
#pragma once

#include <cstdint>

void AddRoach();
void DeleteRoach();
void ReScatter();
// The screen changed size.
void ScreenChanged(std::int16_t width, std::int16_t height);
