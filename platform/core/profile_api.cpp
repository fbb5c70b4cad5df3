// GetPrivateProfileInt and WritePrivateProfileString on the profile engine,
// with the settings folder of this context.
//
// A write that fails is reported once per call: on standard error with the
// whole path, and to the observer for each key.  The program asks for the
// reason with GetProfileErrorText to tell the user in a message box.
#include <cstdio>
#include <cstring>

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

BOOL WritePrivateProfileKeys(LPCSTR section, const LPCSTR* keys, const LPCSTR* values, int count,
                             LPCSTR fileName) {
    Context& c = ctx();
    profile::ProfileEntries entries;
    for (int i = 0; keys && values && i < count; ++i) {
        if (!keys[i] || !values[i]) break;
        entries.emplace_back(keys[i], values[i]);
    }
    if (!section || entries.empty() || static_cast<int>(entries.size()) != count) {
        c.profile.lastError = "no section, key or value was given";
        return FALSE;
    }
    const std::filesystem::path path = ProfilePath(fileName);
    const bool ok = profile::WriteProfileStrings(path, section, entries, &c.profile.lastError);
    if (!ok) {
        std::fprintf(stderr, "skittrax: the settings could not be saved in %s: %s\n",
                     path.empty() ? (fileName ? fileName : "") : path.c_str(),
                     c.profile.lastError.c_str());
    }
    for (const auto& [key, value] : entries) c.sink().iniWritten(key, value, c.profile.lastError);
    return ok ? TRUE : FALSE;
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
    return WritePrivateProfileKeys(section, &key, &value, 1, fileName);
}

int GetProfileErrorText(LPSTR buffer, int bufferMax) {
    if (!buffer || bufferMax <= 0) return 0;
    const std::string& why = ctx().profile.lastError;
    const std::size_t n = std::min(why.size(), static_cast<std::size_t>(bufferMax - 1));
    std::memcpy(buffer, why.data(), n);
    buffer[n] = 0;
    return static_cast<int>(n);
}
