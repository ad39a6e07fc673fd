// The text tables and the UI root's fixed height.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/UICamera.h"
#include "foundation/log/CompositeFormat.h"
#include "menus/ResolutionManager.h"
#include "menus/TextValues.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(SmallComponentsTest, PurchaseTextsTakeTheProductNameInTheirPlaceholder) {
    // The name is the only argument passed for either text, so the words around "500 Gems" have to
    // come from the table entry itself.
    const QVUtils::FormatArg name[] = {QVUtils::FormatArg("500 Gems")};
    EXPECT_EQ(QVUtils::TryFormat(InAppTextValues::PurchaseOf_WasSuccessful, name),
              "Purchase Of 500 Gems Was Successful");
    EXPECT_EQ(QVUtils::TryFormat(InAppTextValues::PurhcaseOf_WasUnsuccessful, name),
              "Purchase Of 500 Gems Was Unsuccessful");
}

TEST(SmallComponentsTest, ResolutionManagerLaysTheUiOutForAFixedHeight) {
    auto* obj = engine::SceneObject::Create("UI Root");
    // Kept inactive until both components are attached, so they first become active together.
    obj->SetActive(false);
    auto* root = obj->AddComponent<engine::UIRoot>();
    obj->AddComponent<ResolutionManager>();
    obj->SetActive(true);
    // No frame is stepped before this check, so the height must already be set when
    // SetActive(true) returns.
    EXPECT_EQ(root->manualHeight, 1133);
}

}  // namespace
