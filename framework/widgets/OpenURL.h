#pragma once
// Link buttons: a tap opens a web page in the device's browser through the platform (the app keeps
// running behind it). OpenURL opens a fixed address; OpenPolicyURL the privacy policy or the terms of
// use from the project settings record, and hides itself at its first frame when that address is empty.
#include <string>

#include "framework/widgets/PointerClickBase.h"

namespace Quillo {

class OpenURL : public PointerClickBase {
public:
    // The maker's web site, the default address of a link button.
    static inline const std::string developerSite = "https://www.quillo.example/";

    std::string URL = developerSite;
    std::string overrideForIOS;  // used instead on iOS when not empty

    void Click(eng::PointerEventData& eventData) override;
};

class OpenPolicyURL : public PointerClickBase {
public:
    bool openTermsOfUse = false;

    // The platform's policy (or terms) address from the settings record: the iOS pair on iOS, the
    // other pair everywhere else.
    std::string GetURL() const;

    void Start() override;
    void Click(eng::PointerEventData& eventData) override;
};

// Hands an address to the platform.
void OpenAddress(const std::string& url);
bool IsIOS();

}  // namespace Quillo
