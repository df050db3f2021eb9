#pragma once
// The addresses of the app stores and of the maker: a settings record packed as the resource
// "StoreSettings" (JSON, the field names below), read once on first use. A field the record does not
// set, or sets to an address that is not https, keeps its default (logged).
#include <string>

namespace Quillo::AppStore {

struct StoreSettingsData {
    std::string android_store_host = "https://play.google.com";   // the Android store's web host
    std::string android_store_root = "https://play.google.com/";  // followed by an account path
    std::string android_app_link = "market://details";            // the store app's link, "?id=" follows
    std::string ios_store_host = "https://apps.apple.com";
    std::string ios_lookup_host = "https://itunes.apple.com";
    // The maker's dynamic-link host; "{id}" stands for the all-digit store id it is formed with.
    std::string dynamic_link_host = "https://app{id}.quillo.link";
    // The house ad's content until the look-ups succeed.
    std::string default_headline = "Quillo Games";
    std::string default_ad_text = "Educational and entertaining games for Kids";
    std::string default_android_destination = "https://play.google.com/store/apps/developer?id=Quillo+Games";
    std::string default_ios_destination = "https://apps.apple.com/us/developer/id1000000001";
    std::string default_image_url = "https://quillo.games/images/lastpage.png";
    std::string default_icon_url = "https://quillo.games/images/icon.png";
};

class StoreSettings {
public:
    static const StoreSettingsData& Get();
    // Tests point the hosts at a loopback server.
    static void Override(StoreSettingsData data);
    static void ResetForNewRun();

private:
    static inline StoreSettingsData data_;
    static inline bool loaded_ = false;
};

}  // namespace Quillo::AppStore
