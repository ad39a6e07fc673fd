#pragma once
// The gems prompt: given the full gem price, it works out the shortfall itself.
#include "menus/MenuNotEnoughCoins.h"

class MenuNotEnoughGems : public MenuNotEnoughPrompt {
public:
    using IMenu::Show;
    void Show(int cost);

protected:
    std::array<int, 3> Offers() const override { return {6, 8, 9}; }
    const char* Unit() const override { return "gem"; }
    void HideThroughManager() override;
};
