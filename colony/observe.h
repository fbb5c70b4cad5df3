// The colony seen from outside, for the scenario driver: reset it, keep it
// while a second copy starts, and describe it.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>

void ResetColonyState();
std::function<void()> PreserveColonyState();
nlohmann::ordered_json DumpColonyState();
