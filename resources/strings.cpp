// The string tables: the sprite names by direction index (rows 50 to 58)
// and every message the program shows (rows 2000 to 2011).
#include "resources/string_table.h"

//  id    text
const StringRow STRING_TABLE[] = {
    {50, "SKTX_SW"},
    {51, "SKTX_S"},
    {52, "SKTX_SE"},
    {53, "SKTX_W"},
    {54, "SKTX_CENTER"},
    {55, "SKTX_E"},
    {56, "SKTX_NW"},
    {57, "SKTX_N"},
    {58, "SKTX_NE"},
    {2000, "Error attempting to Register Roach Class."},
    {2001, "Error Creating Roach window."},
    {2002, "Error allocating memory for Roach storage - Free Memory!"},
    {2003,
     "Not enough timers available to perform Roach animation! - Limit number of roaches or "
     "stop other applications using timers!"},
    {2004, "Error - Unable to Create Roach."},
    {2005, "Maximum number of roaches Reached!"},
    {2006, "No Roaches available to delete!"},
    {2007, "Delay time must be <= "},
    {2008, "Delay time must be >= "},
    {2009, "Number of Roaches must be <= "},
    {2010, "Number of Roaches must be >= "},
    {2011, "The settings could not be saved:"},
};
// Bytes of the whole table over bytes of one row: 21 rows now, and it follows when rows are added.
// A const is private to its file by default; the extern declaration in the included header is what
// lets other files link to it.
const int STRING_TABLE_SIZE = sizeof STRING_TABLE / sizeof STRING_TABLE[0];
// Stops the build when the row count changes without this sum. It counts rows and not ids, so a
// new id must also go into RequiredStringIds.
static_assert(sizeof STRING_TABLE / sizeof STRING_TABLE[0] == 9 + 12, "rows 50-58 and 2000-2011");
