/*
 * Declares the two dialog layouts that the resource lookup returns by name.
 */
#pragma once

#include "platform/core/resources.h"

extern const platform::DialogTemplate OPTSDLG_TEMPLATE;
extern const platform::DialogTemplate ABOUT_TEMPLATE;
