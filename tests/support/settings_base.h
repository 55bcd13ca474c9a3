#pragma once
// Points the settings' base folder (the environment variable the program reads) at a folder for
// the life of the object, and puts the previous value back, or removes it, at the end.
#include <stdlib.h>

#include <string>

#include "core/pref_settings.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

class ScopedSettingsBase : public ScopedEnvironmentVariable {
public:
    explicit ScopedSettingsBase(const std::string& folder) : ScopedEnvironmentVariable(kPrefEnvironment, folder) {}
};

// A settings file of the test process's own for the whole run (the base folder comes from the
// environment variable; a folder shared with other processes would let a concurrent run switch a
// setting under this one). True when it is ready.
inline bool Test_UseOwnSettings()
{
    static const TempDir base; // removed at exit
    static const bool ready = [] {
        ::setenv(kPrefEnvironment, base.path().c_str(), 1);
        Pref_InitStartup(base.file("trazel32").c_str());
        return !base.path().empty();
    }();
    return ready;
}
