// Placeholder until our own windows' surfaces land: the icon, menus and
// boxes have no surface, so the core draws them nowhere.
#include "platform/wayland/own_surfaces.h"

namespace platform::wayland {

struct OwnSurfaces::Impl {};

OwnSurfaces::OwnSurfaces(Connection&, SurfaceMap&, int) {}
OwnSurfaces::~OwnSurfaces() = default;
DrawTarget OwnSurfaces::target(HWND) { return {}; }
void OwnSurfaces::flushed(HWND, const gfx::Region&) {}
void OwnSurfaces::windowChanged(HWND) {}
bool OwnSurfaces::userMovable(HWND) { return true; }
void OwnSurfaces::pressSerial(unsigned) {}

}  // namespace platform::wayland
