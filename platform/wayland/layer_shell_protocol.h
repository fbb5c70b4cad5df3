// The layer shell's generated client code, for C++.
//
// The protocol names an argument `namespace` (what a layer surface is for),
// a keyword in C++; the generated header is read with the word renamed.
// Include this instead of the generated header.
#pragma once

#define namespace layer_namespace
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#undef namespace
