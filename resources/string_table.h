/*
 * Declares the id-to-text rows; the length is separate because the array's bound is unknown here.
 */
#pragma once

#include "platform/win16.h"

struct StringRow {
    UINT id;
    const char* text;
};

extern const StringRow STRING_TABLE[];
extern const int STRING_TABLE_SIZE;
