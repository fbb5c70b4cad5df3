// The colony commands of the icon's system menu.
#pragma once

void AddRoach();
void DeleteRoach();
void ReScatter();
