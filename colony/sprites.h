// The sprites: the nine direction icons, named by the string table rows 50
// to 58 in direction-index order, and the splat.
#pragma once

constexpr int IDS_FIRST_DIRECTION = 50;

void LoadSprites();
