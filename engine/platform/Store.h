#pragma once
// In-app store purchasing: a catalogue of products by id with localised prices,
// purchases reported to a listener on the main thread, and restoring owned products.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/ServiceQueue.h"
#include "engine/platform/StoreTransactions.h"

namespace engine {

enum class ProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };
enum class InitializationFailureReason {
    PurchasingUnavailable = 0,
    NoProductsAvailable = 1,
    AppNotKnown = 2
};
enum class PurchaseFailureReason {
    PurchasingUnavailable = 0,
    ExistingPurchasePending = 1,
    ProductUnavailable = 2,
    SignatureInvalid = 3,
    UserCancelled = 4,
    PaymentDeclined = 5,
    DuplicateTransaction = 6,
    Unknown = 7
};
enum class PurchaseProcessingResult { Complete = 0, Pending = 1 };
const char* InitializationFailureReasonName(InitializationFailureReason r);
const char* PurchaseFailureReasonName(PurchaseFailureReason r);

struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
};

struct Product {
    std::string id;
    std::string storeSpecificId;
    ProductType type = ProductType::Consumable;
    bool availableToPurchase = false;
    std::string localizedPriceString;
    std::string localizedTitle = {};
};

struct StoreListener {
    std::function<void()> onInitialized;
    std::function<void(InitializationFailureReason)> onInitializeFailed;
    std::function<PurchaseProcessingResult(const Product&, const std::string& transactionId)> processPurchase;
    std::function<void(const Product&, PurchaseFailureReason)> onPurchaseFailed;
};

class StoreStandIn;

class Store {
public:
    virtual ~Store() = default;
    virtual void Initialize(const std::vector<ProductDefinition>& products, StoreListener listener) = 0;
    virtual bool isInitialized() const = 0;
    // The product with that id, or none.
    virtual const Product* WithId(const std::string& id) const = 0;
    virtual std::vector<Product> products() const = 0;
    virtual void InitiatePurchase(const std::string& id) = 0;
    // Delivers owned non-consumables again, then reports whether restoring worked.
    virtual void RestoreTransactions(std::function<void(bool)> done) = 0;

    static Store& Get();
    static void SetBackend(std::unique_ptr<Store> backend);
    static StoreStandIn& StandIn();
};

// Local stand-in. Without a catalogue every registered product is on sale at "$0.99";
// with one (set in code, or read from a resource: LoadCatalogue), only its entries exist,
// each with its title and price. Purchases succeed unless scripted otherwise. A purchase
// is kept as unfinished from the moment it is charged until the game completes it; one the
// game leaves pending (or never heard of, when it died first) is delivered again, with the
// same transaction id, after the next initialisation, in this process or a later one.
// Each purchase on sale opens a purchase dialog (an overlay with "Buy" and "Cancel")
// until its result. The dialog answers itself with a purchase after the latency, unless
// the setting "services.store_dialog" is "viewer": then it waits for the viewer's button
// ("Cancel" fails the purchase with UserCancelled), as the windowed game does.
class StoreStandIn : public Store, public ServiceStandIn {
public:
    struct CatalogueEntry {
        std::string id;
        std::string localizedPrice;
        bool available = true;
        std::string title = {};  // the store's name of the product; the id when empty
    };

    StoreStandIn();
    void Initialize(const std::vector<ProductDefinition>& products, StoreListener listener) override;
    bool isInitialized() const override { return initialized_; }
    const Product* WithId(const std::string& id) const override;
    std::vector<Product> products() const override;
    void InitiatePurchase(const std::string& id) override;
    void RestoreTransactions(std::function<void(bool)> done) override;

    void SetCatalogue(std::vector<CatalogueEntry> entries);
    // Reads the catalogue from a JSON text resource: {"products": [{"id", "title", "price"}]}
    // ("available" false takes a product off sale). A missing or broken file is logged and
    // leaves the catalogue as it was; a broken entry is logged and left out.
    bool LoadCatalogue(const std::string& resourcePath);
    bool hasCatalogue() const { return catalogue_.has_value(); }
    // The next initialisation fails with this reason.
    void FailNextInitialize(InitializationFailureReason reason) { initFailure_ = reason; }
    // The next purchase fails with this reason.
    void FailNextPurchase(PurchaseFailureReason reason) { purchaseFailures_.push_back(reason); }
    // A purchase the store reports on its own (e.g. one completed on another device).
    void DeliverPurchase(const std::string& id);
    // The viewer's answer to the purchase dialog on screen; false when none shows.
    bool ConfirmPurchase();
    bool CancelPurchase();
    bool dialogShowing() const { return !dialogs_.empty(); }

    const std::vector<std::string>& purchaseCalls() const { return purchaseCalls_; }
    const std::set<std::string>& owned() const { return owned_; }

    void Reset();

private:
    struct Dialog {
        int serial = 0;
        std::string id;
        std::string title;
        std::string price;
        bool focus = false;  // holds the game's focus
    };
    void Deliver(const std::string& id);
    // Hands a charged purchase to the game; it stays unfinished unless the game completes it.
    void Hand(const Product& product, const std::string& transaction);
    void OpenDialog(const std::string& id);
    // Closes the dialog (giving the focus back) and runs its result on a later frame.
    bool Answer(int serial, bool buy);
    void Overlays(std::vector<ServiceOverlay>& out) const;

    bool initialized_ = false;
    std::optional<std::map<std::string, CatalogueEntry>> catalogue_;
    std::vector<Product> products_;
    StoreListener listener_;
    std::optional<InitializationFailureReason> initFailure_;
    std::deque<PurchaseFailureReason> purchaseFailures_;
    std::vector<std::string> purchaseCalls_;
    std::set<std::string> owned_;        // non-consumables bought
    UnfinishedTransactions unfinished_;  // charged, not yet completed by the game
    int nextTransaction_ = 1;
    std::string session_;         // makes transaction ids unique across launches
    std::deque<Dialog> dialogs_;  // the front one is on screen
    int nextDialog_ = 1;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace engine
