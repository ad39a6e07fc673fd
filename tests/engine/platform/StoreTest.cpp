#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/Store.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

struct Shop {
    std::vector<std::string> log;
    PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;
    std::vector<std::string> transactions;
    // The callbacks hold a pointer to this Shop, so it must stay where it is for as long as the
    // store may call them. The answer is read when a purchase arrives, which lets a test change it
    // without initialising again.
    StoreListener Listener() {
        StoreListener l;
        l.onInitialized = [this] { log.push_back("Initialized"); };
        l.onInitializeFailed = [this](InitializationFailureReason r) {
            log.push_back(std::string("InitFailed:") + InitializationFailureReasonName(r));
        };
        l.processPurchase = [this](const Product& p, const std::string& tx) {
            log.push_back("Purchased:" + p.id);
            transactions.push_back(tx);
            return answer;
        };
        l.onPurchaseFailed = [this](const Product& p, PurchaseFailureReason r) {
            log.push_back("Failed:" + p.id + ":" + PurchaseFailureReasonName(r));
        };
        return l;
    }
};

// Two consumables and one product that is owned for good, the difference that restoring depends
// on.
const std::vector<ProductDefinition> kProducts = {
    {"drovelcoins1", ProductType::Consumable},
    {"drovelgems1", ProductType::Consumable},
    {"drovelresourcepack", ProductType::NonConsumable},
};

// Initialises and steps the one frame on which the outcome is delivered. Calling it again stands
// for a later start of the game, when unfinished purchases come back.
void Open(Shop& shop) {
    Store::Get().Initialize(kProducts, shop.Listener());
    test::StepFrames(1);
}

TEST(StoreTest, CatalogueGivesLocalisedPricesAndOnlyKnownProducts) {
    auto& store = Store::StandIn();
    // Leaves out drovelgems1, which the game does ask for, and lists the resource pack as not
    // available.
    store.SetCatalogue({{"drovelcoins1", "€1,29", true}, {"drovelresourcepack", "€4,99", false}});
    Shop shop;
    Store::Get().Initialize(kProducts, shop.Listener());
    // The outcome is never given inside the call itself; it waits for the next frame.
    EXPECT_FALSE(store.isInitialized());
    test::StepFrames(1);
    EXPECT_EQ(shop.log, (std::vector<std::string>{"Initialized"}));
    ASSERT_NE(store.WithId("drovelcoins1"), nullptr);
    EXPECT_EQ(store.WithId("drovelcoins1")->localizedPriceString, "€1,29");
    EXPECT_EQ(store.WithId("drovelgems1"), nullptr);
    // A listed product that is not available can still be looked up, unlike one the catalogue does
    // not have.
    EXPECT_FALSE(store.WithId("drovelresourcepack")->availableToPurchase);
}

TEST(StoreTest, ACatalogueFileGivesTitlesAndPricesAndABrokenOneLeavesTheStoreAsItWas) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() + "/Store");
    // The stream is a temporary, so the file is written and closed by the end of the statement,
    // before the store reads it.
    std::ofstream(dir.File("Store/Good.json"))
        << R"({"products": [{"id": "drovelcoins1", "title": "Small Coins", "price": "$1.29"},
                            {"id": "drovelgems1", "title": "Small Gems"},
                            {"id": "drovelresourcepack", "title": "Resource Pack", "price": "$14.99",
                             "available": false}]})";
    // Cut off inside its only entry, so it is not valid JSON.
    std::ofstream(dir.File("Store/Broken.json")) << R"({"products": [{"id": "drovelcoins1", "price")";
    // The resources path belongs to the whole process, so the old one is kept to be put back after
    // loading.
    const std::string previous = Application::resourcesPath();
    Application::setResourcesPath(dir.path());
    auto& store = Store::StandIn();
    LogCapture log;
    EXPECT_FALSE(store.LoadCatalogue("Store/Broken"));
    EXPECT_FALSE(store.LoadCatalogue("Store/Missing"));
    // Neither the broken nor the missing file leaves half a catalogue behind.
    EXPECT_FALSE(store.hasCatalogue());
    EXPECT_TRUE(
        log.Contains("Store: the catalogue \"Store/Broken\" is not a list of products; it is not used"));
    ASSERT_TRUE(store.LoadCatalogue("Store/Good"));
    EXPECT_TRUE(log.Contains("Store: a catalogue entry without an id or a price is left out"));
    Application::setResourcesPath(previous);

    Shop shop;
    Open(shop);
    ASSERT_NE(store.WithId("drovelcoins1"), nullptr);
    EXPECT_EQ(store.WithId("drovelcoins1")->localizedTitle, "Small Coins");
    EXPECT_EQ(store.WithId("drovelcoins1")->localizedPriceString, "$1.29");
    EXPECT_EQ(store.WithId("drovelgems1"), nullptr) << "an entry without a price is not on sale";
    EXPECT_FALSE(store.WithId("drovelresourcepack")->availableToPurchase);
    // The purchase dialog names the product by its title.
    Settings::Set("services.store_dialog", "viewer");
    Store::Get().InitiatePurchase("drovelcoins1");
    // No frame has been stepped since the purchase began: the dialog is up at once.
    auto overlays = ServiceOverlays::Visible();
    ASSERT_EQ(overlays.size(), 1u);
    EXPECT_EQ(overlays[0].text, "Purchase (stand-in) Small Coins for $1.29");
}

TEST(StoreTest, PurchasesCompleteOrFailWithTheirReasonInOrder) {
    auto& store = Store::StandIn();
    Shop shop;
    Open(shop);
    // Applies to one purchase only: the gems below fail, and the coins after them go through.
    store.FailNextPurchase(PurchaseFailureReason::UserCancelled);
    Store::Get().InitiatePurchase("drovelgems1");
    Store::Get().InitiatePurchase("drovelcoins1");
    Store::Get().InitiatePurchase("unknown");
    Store::Get().InitiatePurchase("drovelcoins1");
    test::StepFrames(1);
    // One frame answers all four requests in the order they were made, failures among the
    // successes.
    EXPECT_EQ(shop.log, (std::vector<std::string>{
                            "Initialized",
                            "Failed:drovelgems1:UserCancelled",
                            "Purchased:drovelcoins1",
                            "Failed:unknown:ProductUnavailable",
                            "Purchased:drovelcoins1",
                        }));
    ASSERT_EQ(shop.transactions.size(), 2u);
    // Buying the same product twice gives two transactions, so a game can tell a second purchase
    // from a repeated delivery.
    EXPECT_NE(shop.transactions[0], shop.transactions[1]);
}

TEST(StoreTest, PendingPurchaseComesAgainAfterTheNextInitialisation) {
    Shop shop;
    Open(shop);
    // Pending means the game was told but has not finished with the purchase, so the store still
    // owes it.
    shop.answer = PurchaseProcessingResult::Pending;
    Store::Get().InitiatePurchase("drovelgems1");
    test::StepFrames(1);
    shop.answer = PurchaseProcessingResult::Complete;
    shop.log.clear();
    Open(shop);
    EXPECT_EQ(shop.log, (std::vector<std::string>{"Initialized", "Purchased:drovelgems1"}));
    shop.log.clear();
    // The second delivery was answered with Complete, so a third initialisation brings nothing
    // more.
    Open(shop);
    EXPECT_EQ(shop.log, (std::vector<std::string>{"Initialized"}));
}

// A store keeps what it charged until the game completes it, whatever became of the game's
// process: left pending, or killed while it handled the purchase.
TEST(StoreTest, PurchasesAProcessNeverCompletedComeAgainInTheNextWithTheirTransactions) {
    test::TempDir dir;
    // Set before the child starts, so that both processes keep their unfinished purchases in the
    // same file.
    Settings::Set("services.store_file", dir.File("store.json"));
    // The child's memory is lost to the parent, so the transactions it saw are passed back through
    // this file.
    const std::string seen = dir.File("seen.txt");
    int status = test::InChild([&] {
        Shop shop;
        shop.answer = PurchaseProcessingResult::Pending;
        Open(shop);
        Store::Get().InitiatePurchase("drovelgems1");
        test::StepFrames(2);
        std::ofstream(seen) << shop.transactions.at(0) << "\n";
        StoreListener dies = shop.Listener();
        dies.processPurchase = [&](const Product&, const std::string& tx) {
            // The temporary stream closes, and so writes its line, before the kill; SIGKILL leaves
            // no chance to flush anything afterwards.
            std::ofstream(seen, std::ios::app) << tx << "\n";
            raise(SIGKILL);
            return PurchaseProcessingResult::Complete;
        };
        // Delivered again at the next initialisation; the process dies while handling it.
        Store::Get().Initialize(kProducts, dies);
        test::StepFrames(1);
        // Reached only if the purchase was not delivered again; the status then differs from the
        // -1 expected for a killed child.
        return 3;
    });
    ASSERT_EQ(status, -1) << "killed while handling the purchase";
    std::istringstream lines(test::ReadFile(seen));
    std::string charged, again;
    // The first line is the purchase as it was charged, the second its repeat. If the repeat never
    // came, the second string stays empty and the comparison fails.
    lines >> charged >> again;
    ASSERT_FALSE(charged.empty());
    EXPECT_EQ(again, charged);

    // The parent is now the next process. Its Shop answers Complete by default, which settles the
    // debt.
    Shop shop;
    Open(shop);
    EXPECT_EQ(shop.log, (std::vector<std::string>{"Initialized", "Purchased:drovelgems1"}));
    EXPECT_EQ(shop.transactions, std::vector<std::string>{charged}) << "the same transaction, not a new one";
    EXPECT_FALSE(std::filesystem::exists(dir.File("store.json"))) << "completed: nothing is kept";
    shop.log.clear();
    Open(shop);
    EXPECT_EQ(shop.log, (std::vector<std::string>{"Initialized"}));
}

TEST(StoreTest, RestoreDeliversOwnedNonConsumablesOnly) {
    Shop shop;
    Open(shop);
    Store::Get().InitiatePurchase("drovelresourcepack");
    Store::Get().InitiatePurchase("drovelcoins1");
    test::StepFrames(1);
    // Forgets the two purchases just made, so that what follows comes from restoring alone.
    shop.log.clear();
    bool restored = false;
    Store::Get().RestoreTransactions([&](bool ok) { restored = ok; });
    test::StepFrames(1);
    EXPECT_TRUE(restored);
    EXPECT_EQ(shop.log, (std::vector<std::string>{"Purchased:drovelresourcepack"}));
}

TEST(StoreTest, ScriptedInitialisationFailure) {
    auto& store = Store::StandIn();
    store.FailNextInitialize(InitializationFailureReason::NoProductsAvailable);
    Shop shop;
    Open(shop);
    // A failed initialisation reports its reason and nothing else: no "Initialized" line comes as
    // well.
    EXPECT_EQ(shop.log, (std::vector<std::string>{"InitFailed:NoProductsAvailable"}));
    EXPECT_FALSE(store.isInitialized());
}

}  // namespace
