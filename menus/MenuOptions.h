#pragma once
// The options screen: one sound toggle for music and effects together, the publisher's terms
// and privacy pages, a pre-filled feedback mail, the advertising consent form (where consent
// is required) and the version text.
#include <string>

#include "engine/maths/Maths.h"
#include "menus/IMenu.h"

namespace engine {
class UIButton;
class UILabel;
class UIToggle;
}  // namespace engine

class MenuOptions : public IMenu {
public:
    // Configuration: the publisher's web site. The support address is the rating prompt's
    // (Rate2::SupportEmailSetting): one address for every mail to support.
    static constexpr const char* SiteSetting = "publisher.site";

    engine::UIButton* CloseButton = nullptr;
    engine::UIButton* TermsBtn = nullptr;
    engine::UIButton* PrivacyBtn = nullptr;
    engine::UIButton* EmailBtn = nullptr;
    engine::UIButton* ConsentBtn = nullptr;
    engine::UIToggle* SoundToggle = nullptr;
    engine::SceneObject* bottomPanel = nullptr;
    engine::UILabel* versionText = nullptr;

    void Show() override;
    void OnBackButtonPressed() override;
    void StartCameraTransition() override;

    void CloseButtonOnClick();
    void Sound_OnToggle(engine::UIToggle* toggle);
    void OnMusicSliderChanged(float val);
    void TermsClick();
    void PrivacyClick();
    void EmailClick();
    void ConsentClick();

    // Escaped for an address: the platform's escaping with blanks as "%20", never "+".
    static std::string MyEscapeURL(const std::string& url);
    static std::string SiteAddress();
    static std::string SupportMailAddress();
    // The feedback mail's address with its subject and body.
    static std::string FeedbackMailLink();

    bool animating() const { return m_Animating; }

protected:
    void Start() override;

private:
    engine::Routine SlideAway();
    bool m_Animating = false;
    engine::Vector3 origBottomPanelPos{0.0f};
};
