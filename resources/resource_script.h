// The program's resources: the sprites, the string tables and the dialog
// templates, as the layer loads them.
#pragma once

#include <vector>

#include "platform/core/resources.h"

const platform::ResourceSource& ProgramResources();

// Every resource name and string id the program asks for, so a test can
// prove that none of them is missing.
std::vector<const char*> RequiredIconNames();
std::vector<UINT> RequiredStringIds();
std::vector<const char*> RequiredDialogNames();
