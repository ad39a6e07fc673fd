#pragma once
// The store purchase flow: registers the product table with the store once per
// process, starts purchases by store identifier and, when the store reports a
// purchase, runs the matching product's award and lowers an open not-enough prompt.
// A purchase is completed only once its award is on disk; otherwise it stays with the
// store, which delivers it again (the transaction ids already awarded are saved with
// the award, so a purchase delivered again is never paid twice).
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/platform/Store.h"
#include "services/PluginInterface.h"

// One store product: its identifier and the award a completed purchase runs.
struct PluginInterface::QVIAP {
    std::string name;
    std::string displayName;
    std::string androidSKU;  // the identifier registered with the store and matched against purchases
    std::string iOSSKU;
    std::string amazonSKU;
    std::string amazonUGSKU;
    std::function<void()> onPurchase;
    bool consumable = true;
    std::string price;  // a reference price, never shown
    engine::ProductType type = engine::ProductType::Consumable;
    int rewardAmount = 0;
    // Which prompt a consumable lowers: the currency its award gives.
    enum class Currency { None, Coins, Gems } currency = Currency::None;

    void Purchase();
    bool HasBeenPurchased() const;
};

class PluginInterface::IAPPurchaser : public engine::Behaviour {
public:
    // Kept by the store at initialisation; both set means the store is ready.
    static bool m_StoreController;
    static bool m_StoreExtensionProvider;
    // At most this many handled transaction ids are kept (oldest dropped first).
    static constexpr size_t kHandledTransactionsKept = 64;
    static inline const std::string kHandledTransactionsKey = "QVHandledTransactions";
    // What the player is told when a purchase's award cannot be saved (once per transaction).
    static constexpr const char* kUnsavedTitle = "Purchase";
    static constexpr const char* kUnsavedMessage =
        "Your purchase could not be saved on this device just now. The store keeps it and "
        "delivers it again the next time the game starts.";

    void InitializePurchasing();
    static bool IsInitialized();
    void BuyProductID(const std::string& productId);
    void RestorePurchases();

    // The store's localised price text for a product, "" when the store has none.
    static std::string LocalizedPrice(const std::string& productId);
    // The product of that number, or none outside the table.
    static const QVIAP* Product(int number);

    // --- the store's callbacks
    void OnInitializeFailed(engine::InitializationFailureReason reason);
    engine::PurchaseProcessingResult ProcessPurchase(const engine::Product& product,
                                                     const std::string& transactionId);
    void OnPurchaseFailed(const engine::Product& product, engine::PurchaseFailureReason reason);
    void OnInitialized();

    // Transactions already awarded (saved), oldest first.
    static std::vector<std::string> HandledTransactions();
    static void ResetStatics();

private:
    static std::set<std::string> m_ToldUnsaved;  // transactions the player was told about
    // Lowers a showing prompt's shortfall after a purchase of its currency.
    static void LowerPrompts(const QVIAP& product);
};
