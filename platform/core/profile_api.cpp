// GetPrivateProfileInt and WritePrivateProfileString on the profile engine,
// with the settings folder of this context.
#include "platform/core/internal.h"
#include "platform/core/profile.h"

using namespace platform;

static std::filesystem::path ProfilePath(LPCSTR fileName) {
    Context& c = ctx();
    return profile::ResolveProfilePath(fileName ? fileName : "",
                                       profile::SettingsFolder(c.profile.configDir));
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName) {
    if (!section || !key) return static_cast<UINT>(defaultValue);
    return static_cast<UINT>(
        profile::ReadProfileInt(ProfilePath(fileName), section, key, defaultValue));
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
    if (!section || !key || !value) return FALSE;
    bool ok = profile::WriteProfileString(ProfilePath(fileName), section, key, value);
    ctx().sink().iniWritten(key, value);
    return ok ? TRUE : FALSE;
}
