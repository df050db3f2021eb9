/*
 * Lays the fields of a JSON record over built-in defaults in one static object, which callers
 * share by reference. Get fills it on its first call. Override replaces it and marks it loaded, so
 * the resource is not read afterwards, while ResetForNewRun makes the next Get read again.
 */
#include "services/store/StoreSettings.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/WebAddress.h"

namespace Quillo::AppStore {

namespace {

void ReadField(const nlohmann::json& doc, const char* key, std::string& field, bool address) {
    const auto it = doc.find(key);
    // An absent key keeps the default without a log line.
    if (it == doc.end()) return;
    if (!it->is_string()) {
        eng::Log::Error(std::string("StoreSettings: ") + key + " is not a text");
        return;
    }
    std::string value = it->get<std::string>();
    if (address && value.rfind("market://", 0) != 0 && !eng::CheckWebAddress(value).empty()) {
        eng::Log::Error(std::string("StoreSettings: ") + key + " is not an https address");
        return;
    }
    field = std::move(value);
}

}  // namespace

const StoreSettingsData& StoreSettings::Get() {
    if (loaded_) return data_;
    // Set before the load, so a missing record is not looked up again on each call.
    loaded_ = true;
    const nlohmann::json* doc = eng::Engine::Current().Assets().LoadJson("StoreSettings");
    if (!doc || !doc->is_object()) return data_;
    StoreSettingsData& d = data_;
    ReadField(*doc, "android_store_host", d.android_store_host, true);
    ReadField(*doc, "android_store_root", d.android_store_root, true);
    ReadField(*doc, "android_app_link", d.android_app_link, true);
    ReadField(*doc, "ios_store_host", d.ios_store_host, true);
    ReadField(*doc, "ios_lookup_host", d.ios_lookup_host, true);
    // Read as plain text, since "{id}" in it is still to be filled in.
    ReadField(*doc, "dynamic_link_host", d.dynamic_link_host, false);
    ReadField(*doc, "default_headline", d.default_headline, false);
    ReadField(*doc, "default_ad_text", d.default_ad_text, false);
    ReadField(*doc, "default_android_destination", d.default_android_destination, true);
    ReadField(*doc, "default_ios_destination", d.default_ios_destination, true);
    ReadField(*doc, "default_image_url", d.default_image_url, true);
    ReadField(*doc, "default_icon_url", d.default_icon_url, true);
    return data_;
}

void StoreSettings::Override(StoreSettingsData data) {
    data_ = std::move(data);
    loaded_ = true;
}

void StoreSettings::ResetForNewRun() {
    // Assigned in place: references from Get stay valid but now show the defaults.
    data_ = {};
    loaded_ = false;
}

}  // namespace Quillo::AppStore
