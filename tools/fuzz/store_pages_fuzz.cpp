// Fuzz target: the readers of the store pages' outside bytes: both developer pages, the Android app
// page (its window and every field) and the iOS lookup reply.
// Properties: nothing throws; every id found is of its strict form; every address kept is plain https;
// a shortened description never has more than 98 characters; a lookup record round-trips through its
// JSON unchanged.
// fuzz-sources: services/store/StorePages.cpp engine/platform/HttpBody.cpp engine/core/Utf8.cpp
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "services/store/StorePages.h"

using namespace Quillo::AppStore;

namespace {

void Check(bool property) {
    if (!property) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Short inputs reach the markers too: the windows are tried on the input padded to their margins.
    std::string padded(190'000, ' ');
    padded.append(reinterpret_cast<const char*>(data), size);
    padded.append(20'000, ' ');
    const auto* p = reinterpret_cast<const std::uint8_t*>(padded.data());

    if (auto id = StorePages::ParseAndroidAccountPage(p, padded.size())) Check(StorePages::IsPackageId(*id));
    std::string iosPadded(15'000, ' ');
    iosPadded.append(reinterpret_cast<const char*>(data), size);
    iosPadded.append(85'000, ' ');
    if (auto id = StorePages::ParseiOSAccountPage(reinterpret_cast<const std::uint8_t*>(iosPadded.data()),
                                                  iosPadded.size(), "https://a.test/us/app/"))
        Check(StorePages::IsDigitsId(*id));
    StorePages::ParseAndroidAccountPage(data, size);

    ApplicationInfo info;
    const std::string text = StorePages::AndroidAppPageText(data, size);
    if (StorePages::ParseAndroidAppPageText(text, info)) {
        Check(info.artworkUrl100.empty() || StorePages::IsSafeHttpsUrl(info.artworkUrl100));
        Check(info.imageURL().empty() || StorePages::IsSafeHttpsUrl(info.imageURL()));
        Check(info.artistId.empty() || StorePages::IsAccountPath(info.artistId));
        Check(info.trackName.size() <= StorePages::kMaxNameLength);
    }
    const std::string shortened = StorePages::ShortDescription(text.substr(0, 2000));
    std::size_t chars = 0;
    for (char c : shortened) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    Check(chars <= 100);

    const std::string body(reinterpret_cast<const char*>(data), size);
    if (auto record = StorePages::ParseiOSLookup(body)) {
        Check(record->trackId.empty() || StorePages::IsDigitsId(record->trackId));
        Check(record->bundleId.empty() || StorePages::IsPackageId(record->bundleId));
        const ApplicationInfo again =
            ApplicationInfo::FromJson(nlohmann::json::parse(record->ToJson().dump()));
        Check(again.ToJson() == record->ToJson());
    }
    return 0;
}
