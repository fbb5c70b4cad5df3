/*
 * Reads each direction icon's name from the string table and stores the icon at its row's offset
 * from IDS_FIRST_DIRECTION.
 */
#include "colony/sprites.h"

#include "colony/state.h"

void LoadSprites() {
    char name[20];
    for (int id = IDS_FIRST_DIRECTION; id <= IDS_FIRST_DIRECTION + 8; ++id) {
        LoadString(appInstance, id, name, sizeof name);
        directionIcons[id - IDS_FIRST_DIRECTION] = LoadIcon(appInstance, name);
    }
    splatIcon = LoadIcon(appInstance, "SKTX_SPLAT");
}
