#include "engine/platform/Store.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {
// Empty means that no backend is installed. As a function-local static it is built on first use,
// whatever the order of other static objects.
std::unique_ptr<Store>& Backend() {
    static std::unique_ptr<Store> b;
    return b;
}
}  // namespace

// Transaction ids must not repeat across launches (a game may remember the ones it has
// handled), so each stand-in session gets a random prefix.
static std::string NewSessionTag() {
    std::random_device rd;
    // Two numbers of eight hex digits each, plus the terminating zero.
    char tag[17];
    std::snprintf(tag, sizeof tag, "%08x%08x", rd(), rd());
    return tag;
}

const char* InitializationFailureReasonName(InitializationFailureReason r) {
    switch (r) {
        case InitializationFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable:
            return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown:
            return "AppNotKnown";
    }
    return "Unknown";
}

const char* PurchaseFailureReasonName(PurchaseFailureReason r) {
    switch (r) {
        case PurchaseFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending:
            return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable:
            return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid:
            return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled:
            return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined:
            return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction:
            return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown:
            return "Unknown";
    }
    return "Unknown";
}

// The choice is made on each call. A reference from here must not be kept across SetBackend, which
// destroys the backend it replaces.
Store& Store::Get() {
    return Backend() ? *Backend() : StandIn();
}
void Store::SetBackend(std::unique_ptr<Store> backend) {
    Backend() = std::move(backend);
}
StoreStandIn& Store::StandIn() {
    static StoreStandIn s;
    return s;
}

// Nothing changes until the posted callback runs, so a purchase started right after the first
// Initialize still fails with PurchasingUnavailable.
void StoreStandIn::Initialize(const std::vector<ProductDefinition>& products, StoreListener listener) {
    std::weak_ptr<int> token = life_;
    auto failure = initFailure_;
    // A scripted failure is used up by this call, not when its callback runs, so a second
    // Initialize posted meanwhile can succeed.
    initFailure_.reset();
    Post(
        [this, products, listener = std::move(listener), failure] {
            // A failure goes to the listener passed in and leaves an earlier listener, product
            // list and initialized_ as they were.
            if (failure) {
                if (listener.onInitializeFailed) listener.onInitializeFailed(*failure);
                return;
            }
            listener_ = listener;
            products_.clear();
            for (const auto& d : products) {
                Product p;
                p.id = d.id;
                p.storeSpecificId = d.id;
                p.type = d.type;
                // Without a catalogue every requested product is on sale at a fixed price. With
                // one, products missing from it stay off the list, and buying them fails with
                // ProductUnavailable.
                if (catalogue_) {
                    auto it = catalogue_->find(d.id);
                    if (it == catalogue_->end()) continue;  // the store does not know it
                    p.availableToPurchase = it->second.available;
                    p.localizedPriceString = it->second.localizedPrice;
                    p.localizedTitle = it->second.title.empty() ? d.id : it->second.title;
                } else {
                    p.availableToPurchase = true;
                    p.localizedPriceString = "$0.99";
                    p.localizedTitle = d.id;
                }
                products_.push_back(p);
            }
            // Set before the listener is told, so it can start a purchase from inside
            // onInitialized.
            initialized_ = true;
            if (listener_.onInitialized) listener_.onInitialized();
            // Purchases left unfinished, in this process or an earlier one, come again now.
            const auto again = unfinished_.entries();
            // The loop runs over a copy because Hand removes completed purchases from unfinished_.
            // A purchase whose product is not on the new list is passed over and stays there for a
            // later Initialize.
            for (const auto& u : again)
                if (const Product* p = WithId(u.product)) Hand(Product(*p), u.transaction);
        },
        token);
}

// Returns null for an unknown id. The pointer leads into products_ and is good only until that
// list is rebuilt or cleared, so callers copy the product before running listener code.
const Product* StoreStandIn::WithId(const std::string& id) const {
    for (const auto& p : products_)
        if (p.id == id) return &p;
    return nullptr;
}

std::vector<Product> StoreStandIn::products() const {
    return products_;
}

// The call is recorded even if it fails. The checks run in order, and a scripted failure is taken
// from the queue only if the product could otherwise be bought, so a try with an unknown id does
// not use one up.
void StoreStandIn::InitiatePurchase(const std::string& id) {
    purchaseCalls_.push_back(id);
    std::weak_ptr<int> token = life_;
    const Product* p = WithId(id);
    std::optional<PurchaseFailureReason> failure;
    if (!initialized_)
        failure = PurchaseFailureReason::PurchasingUnavailable;
    else if (!p || !p->availableToPurchase)
        failure = PurchaseFailureReason::ProductUnavailable;
    else if (!purchaseFailures_.empty()) {
        failure = purchaseFailures_.front();
        purchaseFailures_.pop_front();
    }
    if (failure) {
        // The listener gets a product in any case: for an unknown id, a placeholder that carries
        // just the id.
        Product product = p ? *p : Product{id, id, ProductType::Consumable, false, ""};
        Post(
            [this, product, reason = *failure] {
                if (listener_.onPurchaseFailed) listener_.onPurchaseFailed(product, reason);
            },
            token);
        return;
    }
    OpenDialog(id);
}

// The handlers hold a bare this and the registry has no way to remove them, which fits an object
// that lives as a static in Store::StandIn.
StoreStandIn::StoreStandIn() : session_(NewSessionTag()) {
    ServiceOverlays::AddSource([this](std::vector<ServiceOverlay>& out) { Overlays(out); },
                               [this](ServiceOverlay::Kind kind, const std::string& button) {
                                   if (kind != ServiceOverlay::Kind::StoreDialog) return;
                                   if (button == "Buy") ConfirmPurchase();
                                   if (button == "Cancel") CancelPurchase();
                               });
}

void StoreStandIn::OpenDialog(const std::string& id) {
    std::weak_ptr<int> token = life_;
    Dialog d;
    // Dialogs are found by serial, not by position or product: others may be answered first, and
    // the same product may be waiting twice.
    d.serial = nextDialog_++;
    d.id = id;
    d.title = id;
    if (const Product* p = WithId(id)) {
        d.price = p->localizedPriceString;
        if (!p->localizedTitle.empty()) d.title = p->localizedTitle;
    }
    dialogs_.push_back(d);
    int serial = d.serial;
    // The dialog takes the focus on the next frame, unless it was answered first.
    ServiceQueue::PostAt(
        Time::frameCount() + 1,
        [this, serial] {
            for (auto& dlg : dialogs_)
                if (dlg.serial == serial && !dlg.focus) {
                    dlg.focus = true;
                    ServiceFocus::Take();
                }
        },
        token);
    // With this setting the dialog stays open until Buy or Cancel is pressed, and a pending FireAt
    // is kept for that answer. Otherwise the purchase is confirmed by itself. At latency 1, a
    // dialog opened in frame 10 has both entries due in frame 11, and the focus entry, posted
    // first, runs first.
    if (Settings::Get("services.store_dialog") == "viewer") return;
    Post([this, serial] { Answer(serial, true); }, token);
}

bool StoreStandIn::Answer(int serial, bool buy) {
    auto it = std::find_if(dialogs_.begin(), dialogs_.end(),
                           [serial](const Dialog& d) { return d.serial == serial; });
    // A dialog takes one answer: a second press posted for the same serial finds nothing here.
    if (it == dialogs_.end()) return false;
    Dialog d = *it;
    // Removed before any listener code runs, since a listener that starts another purchase adds to
    // dialogs_ and would invalidate the iterator.
    dialogs_.erase(it);
    // The game has its focus back before it hears the result.
    if (d.focus) ServiceFocus::Give();
    if (buy) {
        Deliver(d.id);
        return true;
    }
    Product product = WithId(d.id) ? *WithId(d.id) : Product{d.id, d.id, ProductType::Consumable, false, ""};
    if (listener_.onPurchaseFailed) listener_.onPurchaseFailed(product, PurchaseFailureReason::UserCancelled);
    return true;
}

// Answers the dialog in front, the one Overlays shows. The answer is posted, so the listener is
// not called from inside the click; true means only that a dialog was open.
bool StoreStandIn::ConfirmPurchase() {
    if (dialogs_.empty()) return false;
    std::weak_ptr<int> token = life_;
    int serial = dialogs_.front().serial;
    Post([this, serial] { Answer(serial, true); }, token);
    return true;
}

bool StoreStandIn::CancelPurchase() {
    if (dialogs_.empty()) return false;
    std::weak_ptr<int> token = life_;
    int serial = dialogs_.front().serial;
    Post([this, serial] { Answer(serial, false); }, token);
    return true;
}

void StoreStandIn::Overlays(std::vector<ServiceOverlay>& out) const {
    if (dialogs_.empty()) return;
    const Dialog& d = dialogs_.front();
    std::string text = "Purchase (stand-in) " + d.title;
    if (!d.price.empty()) text += " for " + d.price;
    out.push_back({ServiceOverlay::Kind::StoreDialog,
                   Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())),
                   text,
                   {"Buy", "Cancel"}});
}

// Delivers a purchase without a dialog. An id that is not on the product list when the callback
// runs is dropped without notice.
void StoreStandIn::DeliverPurchase(const std::string& id) {
    std::weak_ptr<int> token = life_;
    Post([this, id] { Deliver(id); }, token);
}

void StoreStandIn::Deliver(const std::string& id) {
    const Product* p = WithId(id);
    if (!p) return;
    Product product = *p;  // the listener may re-initialise and replace the list
    // Remembered for RestoreTransactions, which delivers these again.
    if (product.type == ProductType::NonConsumable) owned_.insert(id);
    // The counter keeps ids apart within a session, the session tag between sessions: "standin-",
    // the tag, then "-1", "-2" and so on.
    std::string transaction = "standin-" + session_ + "-" + std::to_string(nextTransaction_++);
    // Charged: on the store's books before the game hears of it.
    unfinished_.Add({product.id, transaction});
    Hand(product, transaction);
}

void StoreStandIn::Hand(const Product& product, const std::string& transaction) {
    // Pending is the starting value, so without a processPurchase handler the purchase stays
    // unfinished rather than being lost.
    PurchaseProcessingResult result = PurchaseProcessingResult::Pending;
    if (listener_.processPurchase) result = listener_.processPurchase(product, transaction);
    if (result == PurchaseProcessingResult::Complete) unfinished_.Remove(transaction);
}

void StoreStandIn::RestoreTransactions(std::function<void(bool)> done) {
    std::weak_ptr<int> token = life_;
    Post(
        [this, done = std::move(done)] {
            if (!initialized_) {
                if (done) done(false);
                return;
            }
            // A copy, because Deliver writes to owned_ and runs listener code. Each restored
            // product goes out under a new transaction id, and done follows after the last one.
            auto ids = owned_;
            for (const auto& id : ids) Deliver(id);
            if (done) done(true);
        },
        token);
}

// Replaces the whole catalogue; of two entries with the same id the later wins. An empty list
// still counts as a catalogue, one that knows no product. Products already listed keep their
// prices until the next Initialize.
void StoreStandIn::SetCatalogue(std::vector<CatalogueEntry> entries) {
    catalogue_.emplace();
    for (auto& e : entries) {
        // Copied first, because the entry itself is moved on the next line.
        std::string id = e.id;
        (*catalogue_)[id] = std::move(e);
    }
}

// On failure it returns false and leaves the catalogue that was set before in place.
bool StoreStandIn::LoadCatalogue(const std::string& resourcePath) {
    auto asset = Resources::Load<TextAsset>(resourcePath);
    if (!asset) {
        Log::Warning("Store: no catalogue at \"" + resourcePath + "\"; every product sells at $0.99");
        return false;
    }
    constexpr size_t kMaxBytes = 256 * 1024;
    nlohmann::json doc;
    // Parsing without exceptions marks bad input as discarded. A text over the limit is not parsed
    // at all: doc stays null and fails the object test below.
    if (asset->text().size() <= kMaxBytes) doc = nlohmann::json::parse(asset->text(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("products") || !doc["products"].is_array()) {
        Log::Error("Store: the catalogue \"" + resourcePath + "\" is not a list of products; it is not used");
        return false;
    }
    std::vector<CatalogueEntry> entries;
    for (const auto& item : doc["products"]) {
        // Gives an empty string if the item is no object, or the key is missing or not a string,
        // so malformed items fall out at the id and price check below.
        auto text = [&](const char* key) {
            auto it = item.is_object() ? item.find(key) : item.end();
            return it != item.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        // An entry is on sale unless it says otherwise; an empty title is allowed, as Initialize
        // then shows the id.
        CatalogueEntry e{text("id"), text("price"), true, text("title")};
        if (item.is_object() && item.contains("available") && item["available"].is_boolean())
            e.available = item["available"].get<bool>();
        if (e.id.empty() || e.localizedPrice.empty()) {
            Log::Warning("Store: a catalogue entry without an id or a price is left out");
            continue;
        }
        entries.push_back(std::move(e));
    }
    SetCatalogue(std::move(entries));
    return true;
}

void StoreStandIn::Reset() {
    ResetScript();
    initialized_ = false;
    catalogue_.reset();
    products_.clear();
    listener_ = {};
    initFailure_.reset();
    purchaseFailures_.clear();
    purchaseCalls_.clear();
    owned_.clear();
    unfinished_.Clear();
    nextTransaction_ = 1;
    session_ = NewSessionTag();
    dialogs_.clear();
    nextDialog_ = 1;
    // Dropping the old token expires the callbacks posted with it, so none of them reaches the
    // cleared state.
    life_ = std::make_shared<int>(0);
}

}  // namespace engine
