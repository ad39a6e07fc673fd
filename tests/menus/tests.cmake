# The message box over the pause menu in a real window under a virtual X server (one xvfb test at a time).
xvfb_test(menus_message_box_screenshot menus_tests MessageBoxScreenshot.* "menus;xvfb" 120)
# The rewards screen, the twelve-day card and the mission-complete screen in a real window.
xvfb_test(menus_rewards_screenshots menus_tests RewardsScreenshot.* "menus;xvfb" 180)

# The revive, run-end, gift-box, mega-box and last-cat screens in a real window.
xvfb_test(menus_run_end_screenshots menus_tests RunEndScreens.* "menus;xvfb" 120)

# The store page, the shop and the not-enough prompts in a real window.
xvfb_test(menus_store_screenshots menus_tests StoreScreens.* "menus;xvfb" 120)

# The cat selection screen with its preview model, in a real window under a virtual X server.
xvfb_test(menus_character_select_screenshot menus_tests CharacterSelectScreenshot.* "menus;xvfb" 120)

# The title's first play, quit question, shield window, offline notice and two-cat pick screen.
xvfb_test(menus_title_screenshots menus_tests TitleScreens.*:FirstPlayTitle.* "menus;xvfb" 180)

# The shop's upgrade states, its prizes and free-coins pages and the store's purchase dialog.
xvfb_test(menus_shop_screenshots menus_tests ShopScreens.*:ShopAtTheTop.*:ShopWithoutCoins.*:StoreUnreachable.*:VideoResults.* "menus;xvfb" 180)

# The HUD's notices, the prompts over the pause and revive menus, the interstitial and the rating prompts.
xvfb_test(menus_run_screenshots menus_tests RunScreens.*:FirstRevive.*:ThirdRunEnd.*:RegionalRevive.* "menus;xvfb" 180)

# The cat selection screen's purchase states: a locked cat, the token panel, the unlock question.
xvfb_test(menus_character_screenshots menus_tests CharacterScreens.*:CharacterWithTokens.* "menus;xvfb" 180)

# The house adverts of the title's quit question and of the fourth run end, from the local advert host.
if(TARGET menus_tests AND TARGET adhost_lib)
  target_link_libraries(menus_tests PRIVATE adhost_lib)
endif()
xvfb_test(menus_house_advert_screenshots menus_tests HouseAdScreens.* "menus;xvfb" 180)

# What covers the view: the sky over the title, a head start and the coin sparkle, on the pixels.
xvfb_test(menus_run_view_screenshots menus_tests RunView.* "menus;xvfb" 120)

# Screens a player comes back to: the run end after the store page, the title after leaving a run.
xvfb_test(menus_return_screenshots menus_tests ReturnScreens.* "menus;xvfb" 180)

# The README's advert-host recipe: the consent form, then the more-games page, in a real window.
xvfb_test(menus_advert_host_recipe_screenshots menus_tests AdvertHostRecipe.* "menus;xvfb" 180)
