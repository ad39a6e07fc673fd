/*
 * Keeps message box titles and bodies together as string constants, grouped in one struct per
 * feature. The strings are static inline members, so they need no object and no separate
 * definition, and files that include them share one copy.
 */
#pragma once
// Player-facing texts of the store, advert, rating and cloud-save message boxes.
// "{0}" stands for a product's name (CompositeFormat).
#include <string>

#include "engine/core/Behaviour.h"

struct InAppTextValues {
    static inline const std::string InAppPurchases = "In App Purchases";
    // This text and the unsuccessful one below are the two that carry "{0}"; shown without
    // formatting, they would display the braces.
    static inline const std::string PurchaseOf_WasSuccessful = "Purchase Of {0} Was Successful";
    // Worded as a question, so it suits a yes/no box; PurchaseAlreadyOwned states the same fact
    // without asking for an answer.
    static inline const std::string PurchaseAlreadyOwnedWouldYouLikeToRestore =
        "Purchase Already Owned Would You Like To Restore?";
    static inline const std::string PurhcaseOf_WasUnsuccessful = "Purchase Of {0} Was Unsuccessful";
    static inline const std::string PurchaseAlreadyOwned = "Purchase Already Owned";
};

struct InterstitialsTextValues {
    static inline const std::string VideoAdvert = "Video Advert";
    static inline const std::string NoContentAvailable = "No Content Available";
    static inline const std::string AnErrorHasOccurred = "An Error Has Occurred";
};

struct RatingsTextValues {
    static inline const std::string RateThisApp = "Rate This App";
    // Asks about enjoyment, while the next text asks for the rating itself, so a yes to one is not
    // a yes to the other.
    static inline const std::string AreYouEnjoyingThisApp = "Are You Enjoying This App?";
    static inline const std::string WouldYouLikeToRateThisApp = "Would You Like To Rate This App?";
};

struct CloudManagerTextValues {
    static inline const std::string RestoreFromCloud = "Restore From Cloud";
    static inline const std::string CloudSaveAvailable = "Cloud Save Available";
    static inline const std::string CloudOutOfSynch = "Cloud Out Of Synch";
    // The question of this group; the other three are short phrases.
    static inline const std::string WouldYouLikeToUseCloud = "Would You Like To Use Cloud Save Data?";
};

// A scene component kept for the scenes that carry it; it does nothing.
class GameTextValues : public engine::Behaviour {};
