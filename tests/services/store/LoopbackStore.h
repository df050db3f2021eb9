#pragma once
// Points the store hosts at a loopback server (plain http allowed for it), for the tests that serve
// store pages themselves.
#include "engine/platform/PlatformServices.h"
#include "services/store/StoreSettings.h"
#include "tests/engine/platform/LoopbackServer.h"

inline void UseLoopbackStore(const eng::testing::LoopbackServer& server) {
    eng::Web().settings.allowLoopbackHttp = true;
    Quillo::AppStore::StoreSettingsData s;
    s.android_store_host = server.Url("");
    s.android_store_root = server.Url("/");
    s.ios_store_host = server.Url("");
    s.ios_lookup_host = server.Url("");
    Quillo::AppStore::StoreSettings::Override(s);
}
