// The dialog templates: positions and sizes in dialog units, controls in
// creation order, which is also the tab order.
#include "resources/dialog_templates.h"

using platform::DialogItem;
using platform::DialogTemplate;

// clang-format off
const DialogTemplate OPTSDLG_TEMPLATE{
    // style     x   y   cx   cy  caption
    0x84C80080,  90, 19, 189, 157, "SkitTrax Options",
    {
        // class      id   text                                                   x    y   cx   cy  style
        {"STATIC",     0,  "",                                                     7,   5, 177, 30, 0x50000007},
        {"STATIC",     0,  "Default Number of Roaches:",                          15,  13,  91,  9, 0x50000000},
        {"EDIT",     300,  "",                                                   114,  12,  16, 12, 0x50810000},
        {"SCROLLBAR", 301, "",                                                   132,  11,   8, 14, 0x50000001},
        {"STATIC",     0,  "",                                                     7,  41, 177, 64, 0x50000007},
        {"STATIC",     0,  "Values are in milliseconds ( Smaller means Faster). ", 8,  44, 173, 10, 0x50000001},
        {"STATIC",     0,  "Roach Speed (ms) :",                                  53,  59,  63,  9, 0x50000000},
        {"EDIT",     302,  "",                                                   118,  57,  33, 12, 0x50810000},
        {"SCROLLBAR", 303, "",                                                   153,  56,   8, 14, 0x50000001},
        {"STATIC",   100,  "Roach Wander Frequency (ms) :",                       12,  79, 104, 10, 0x50000000},
        {"STATIC",   101,  "(0 value means no Wander)",                           21,  90,  94, 10, 0x50000000},
        {"EDIT",     304,  "",                                                   118,  78,  33, 12, 0x50810000},
        {"SCROLLBAR", 305, "",                                                   153,  77,   8, 14, 0x50000001},
        {"BUTTON",     1,  "&OK",                                                 41, 136,  36, 14, 0x50010001},
        {"BUTTON",     2,  "&Cancel",                                            111, 136,  36, 14, 0x50010000},
        {"BUTTON",   310,  "Minimize Windows on startup",                         37, 115, 122, 12, 0x50010003},
    }};

const DialogTemplate ABOUT_TEMPLATE{
    // style     x   y   cx   cy  caption
    0x94400002,  34, 19, 159, 144, "",
    {
        // class   id  text                     x    y   cx  cy  style
        {"STATIC",  0, "SKITTRAX",             33,  37, 12, 12, 0x50000003},
        {"STATIC",  0, "SkitTrax Version 2.3", 54,  40, 90, 10, 0x50000000},
        {"BUTTON",  1, "&OK",                  66, 124, 30, 14, 0x50010001},
    }};
// clang-format on
