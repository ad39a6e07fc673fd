/*
 * Connects the product table to the store and pays out what the store delivers. The table must be
 * filled before InitializePurchasing, which copies its identifiers and types into the store's
 * definitions. BuyProductID only starts a purchase; the award is made when the store calls
 * ProcessPurchase, which may also happen for a purchase from an earlier session. Handled
 * transaction ids are kept in Prefs beside the awards, so a repeated delivery is completed without
 * paying again.
 */
#include "services/IAPPurchaser.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "menus/MenuNotEnoughCoins.h"
#include "menus/MenuNotEnoughGems.h"
#include "menus/NMenuManager.h"
#include "menus/QVMsgBox.h"
#include "player/SaveData.h"

std::vector<PluginInterface::QVIAP> PluginInterface::products;
bool PluginInterface::IAPPurchaser::m_StoreController = false;
bool PluginInterface::IAPPurchaser::m_StoreExtensionProvider = false;
std::set<std::string> PluginInterface::IAPPurchaser::m_ToldUnsaved;

namespace {
const char* TypeName(engine::ProductType type) {
    switch (type) {
        case engine::ProductType::Consumable:
            return "Consumable";
        case engine::ProductType::NonConsumable:
            return "NonConsumable";
        case engine::ProductType::Subscription:
            return "Subscription";
    }
    // Reached only for a value outside the enum.
    return "Consumable";
}

// Writes one id per line, oldest first; HandledTransactions splits the text at the same line
// breaks, so {a, b} is stored as two lines and comes back in that order.
void SaveHandled(const std::vector<std::string>& ids) {
    std::string joined;
    for (const auto& id : ids) {
        if (!joined.empty()) joined += '\n';
        joined += id;
    }
    engine::Prefs::SetString(PluginInterface::IAPPurchaser::kHandledTransactionsKey, joined);
}
}  // namespace

// The mark is stored under the product's own identifier, and HasBeenPurchased reads the same key,
// so renaming a product's androidSKU loses its mark.
void PluginInterface::QVIAP::Purchase() {
    if (onPurchase) onPurchase();
    engine::Prefs::SetInt("QVPurchase" + androidSKU, 1);
}

bool PluginInterface::QVIAP::HasBeenPurchased() const {
    return engine::Prefs::GetInt("QVPurchase" + androidSKU, 0) == 1;
}

// Both flags are set together in OnInitialized, so this stays false until the store has answered
// and also after a failed start.
bool PluginInterface::IAPPurchaser::IsInitialized() {
    return m_StoreController && m_StoreExtensionProvider;
}

void PluginInterface::IAPPurchaser::InitializePurchasing() {
    if (IsInitialized()) return;
    std::vector<engine::ProductDefinition> definitions;
    for (const auto& p : products) {
        engine::Log::Info("IAP = " + p.androidSKU + " | IAP TYPE = " + TypeName(p.type));
        definitions.push_back({p.androidSKU, p.type});
    }
    // The store keeps these callbacks and may call them after this object is gone, so they hold a
    // Ref and test it.
    engine::Ref<IAPPurchaser> self(this);
    engine::StoreListener listener;
    listener.onInitialized = [self] {
        if (auto* s = self.get()) s->OnInitialized();
    };
    listener.onInitializeFailed = [self](engine::InitializationFailureReason reason) {
        if (auto* s = self.get()) s->OnInitializeFailed(reason);
    };
    listener.processPurchase = [self](const engine::Product& product, const std::string& transaction) {
        // Without the listener the purchase stays with the store, which offers it again.
        auto* s = self.get();
        return s ? s->ProcessPurchase(product, transaction) : engine::PurchaseProcessingResult::Pending;
    };
    listener.onPurchaseFailed = [self](const engine::Product& product, engine::PurchaseFailureReason reason) {
        if (auto* s = self.get()) s->OnPurchaseFailed(product, reason);
    };
    engine::Store::Get().Initialize(definitions, std::move(listener));
}

void PluginInterface::IAPPurchaser::OnInitialized() {
    engine::Log::Info("OnInitialized: PASS");
    m_StoreController = true;
    m_StoreExtensionProvider = true;
}

void PluginInterface::IAPPurchaser::OnInitializeFailed(engine::InitializationFailureReason reason) {
    engine::Log::Info(std::string("OnInitializeFailed InitializationFailureReason:") +
                      engine::InitializationFailureReasonName(reason));
}

void PluginInterface::IAPPurchaser::BuyProductID(const std::string& productId) {
    if (!IsInitialized()) return;
    const engine::Product* product = engine::Store::Get().WithId(productId);
    // WithId gives null for an identifier the store doesn't know.
    if (!product || !product->availableToPurchase) {
        engine::Log::Info("BuyProduct IF FAIL. Not Initialized");
        return;
    }
    engine::Log::Info("Purchasing product asychronously: '" + product->id + "'");
    engine::Store::Get().InitiatePurchase(product->id);
}

// Restores nothing on any platform: it only logs that restoring isn't supported, with the
// platform's name.
void PluginInterface::IAPPurchaser::RestorePurchases() {
    if (!IsInitialized()) {
        engine::Log::Info("RestorePurchases FAIL. Not initialized.");
        return;
    }
    const char* platform = "LinuxPlayer";
    switch (engine::Application::platform()) {
        case engine::RuntimePlatform::Android:
            platform = "Android";
            break;
        case engine::RuntimePlatform::Editor:
            platform = "Editor";
            break;
        case engine::RuntimePlatform::LinuxPlayer:
            break;
    }
    engine::Log::Info(std::string("RestorePurchases FAIL. Not supported on this platform. Current = ") +
                      platform);
}

// Empty until the store is ready and for a product it doesn't know, so callers must cope with a
// missing price.
std::string PluginInterface::IAPPurchaser::LocalizedPrice(const std::string& productId) {
    if (!IsInitialized()) return "";
    const engine::Product* product = engine::Store::Get().WithId(productId);
    return product ? product->localizedPriceString : "";
}

const PluginInterface::QVIAP* PluginInterface::IAPPurchaser::Product(int number) {
    if (number < 0 || static_cast<size_t>(number) >= products.size()) {
        engine::Log::Warning("IAP: no product number " + std::to_string(number) + " in a table of " +
                             std::to_string(products.size()));
        return nullptr;
    }
    // Points into the table itself, so the pointer must not be kept across a change to products or
    // a ResetStatics.
    return &products[static_cast<size_t>(number)];
}

std::vector<std::string> PluginInterface::IAPPurchaser::HandledTransactions() {
    std::vector<std::string> ids;
    std::istringstream in(engine::Prefs::GetString(kHandledTransactionsKey, ""));
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) ids.push_back(line);
    return ids;
}

// The order matters: look the transaction up, award it, record its id, save, and only then tell
// the store. Complete ends the purchase for good, so it is returned only after a successful save;
// anything else returns Pending and the store delivers the purchase again.
engine::PurchaseProcessingResult PluginInterface::IAPPurchaser::ProcessPurchase(
    const engine::Product& product, const std::string& transactionId) {
    std::vector<std::string> handled = HandledTransactions();
    // An empty id can't identify a purchase, so it is never matched here and never recorded below.
    const bool awardedBefore =
        !transactionId.empty() && std::find(handled.begin(), handled.end(), transactionId) != handled.end();
    bool awarded = false;
    if (awardedBefore) {
        // Delivered again (the store did not hear the completion): it was awarded already.
        engine::Log::Info("IAP: transaction '" + transactionId + "' of '" + product.id +
                          "' was awarded before; completing it again");
    } else {
        for (const auto& record : products) {
            if (record.androidSKU != product.id) continue;
            if (record.type != engine::ProductType::Consumable) {
                engine::Log::Info("Producted Purchased");
                if (record.onPurchase) record.onPurchase();
            } else {
                engine::Log::Info("Producted Consumable");
                if (record.onPurchase) record.onPurchase();
                // Consumables alone can lower an open "not enough" prompt, since they are the ones
                // that top up a currency.
                LowerPrompts(record);
            }
            awarded = true;
            // The table holds each identifier once; a copy must not pay twice.
            break;
        }
        // Recorded before the save, so the award and its id reach the disk together. If the save
        // fails, a second delivery in this session finds the id in Prefs, skips the award and only
        // tries the save again.
        if (!transactionId.empty()) {
            handled.push_back(transactionId);
            // Trims from the front, where the oldest ids are. One id over the limit drops exactly
            // the oldest; a transaction forgotten this way would count as new if it were delivered
            // again.
            if (handled.size() > kHandledTransactionsKept)
                handled.erase(handled.begin(), handled.end() - static_cast<long>(kHandledTransactionsKept));
            SaveHandled(handled);
        }
    }
    // The store hears that the purchase is done only once its award is on disk.
    SaveData::SaveCoins();
    if (engine::Prefs::Save()) return engine::PurchaseProcessingResult::Complete;
    engine::Log::Warning("IAP: the award of '" + product.id + "' (transaction '" + transactionId +
                         "') could not be saved (" + engine::Prefs::saveProblem() +
                         "); the purchase stays unfinished and the store delivers it again");
    // insert reports true only the first time an id is added, so the player sees one message per
    // transaction however often the store repeats it. A delivery that matched no product shows
    // none.
    if ((awarded || awardedBefore) && m_ToldUnsaved.insert(transactionId).second)
        QVMsgBox::Show(kUnsavedTitle, kUnsavedMessage, QVMsgBoxType::OK);
    return engine::PurchaseProcessingResult::Pending;
}

// Tells an open prompt that part of the missing amount has arrived. Only the panel of the
// product's own currency is touched, and only while it shows; without a menu manager nothing
// happens.
void PluginInterface::IAPPurchaser::LowerPrompts(const QVIAP& product) {
    NMenuManager* manager = NMenuManager::Manager;
    if (!manager) return;
    if (product.currency == QVIAP::Currency::Gems && manager->m_MenuNotEnoughGems &&
        manager->m_MenuNotEnoughGems->IsPanelShowing())
        manager->m_MenuNotEnoughGems->LowerBy(product.rewardAmount);
    if (product.currency == QVIAP::Currency::Coins && manager->m_MenuNotEnoughCoins &&
        manager->m_MenuNotEnoughCoins->IsPanelShowing())
        manager->m_MenuNotEnoughCoins->LowerBy(product.rewardAmount);
}

// Only logs. Nothing was awarded at this point, so there is nothing to take back.
void PluginInterface::IAPPurchaser::OnPurchaseFailed(const engine::Product& product,
                                                     engine::PurchaseFailureReason reason) {
    engine::Log::Info("OnPurchaseFailed: FAIL: Product: '" + product.storeSpecificId +
                      "', PurchaseFailureReason: '" + engine::PurchaseFailureReasonName(reason) + "'");
}

// Returns the shared state to its starting values. The table is emptied as well, so it has to be
// filled again before the next InitializePurchasing; the handled ids in Prefs stay.
void PluginInterface::IAPPurchaser::ResetStatics() {
    products.clear();
    m_StoreController = false;
    m_StoreExtensionProvider = false;
    m_ToldUnsaved.clear();
}
