// Purchases through the store page and the not-enough prompts, by taps on the game scene
// with the store stand-in: each product's award runs once, however often "main" loads or
// the store delivers a purchase, and the prompts follow the purchases of their currency.
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "app/SaveProblemNotice.h"
#include "engine/prefs/Prefs.h"
#include "menus/MenuNotEnoughGems.h"
#include "menus/MenuPause.h"
#include "menus/MenuPurchases.h"
#include "menus/MenuShop.h"
#include "menus/MenuTopBar.h"
#include "menus/QVMsgBox.h"
#include "tests/menus/StoreFixture.h"

namespace {

using P = PluginInterface::IAPPurchaser;

TEST_F(StoreScene, TheProductTableHoldsTheElevenProductsInOrder) {
    const auto& products = PluginInterface::products;
    ASSERT_EQ(products.size(), 11u);
    struct Row {
        const char* name;
        const char* sku;
        int reward;
        engine::ProductType type;
    };
    using T = engine::ProductType;
    const Row rows[] = {{"Small Coins", "drovelcoins1", 6000, T::Consumable},
                        {"Pile of Coins", "drovelcoins2", 40000, T::Consumable},
                        {"Large Pile of Coins", "drovelcoins3", 85000, T::Consumable},
                        {"Bag of Coins", "drovelcoins4", 175000, T::Consumable},
                        {"Chest of Coins", "drovelcoins5", 495000, T::Consumable},
                        {"Pot of Gold", "drovelcoins6", 1100000, T::Consumable},
                        {"Small Gems", "drovelgems1", 25, T::Consumable},
                        {"Pile of Gems", "drovelgems2", 125, T::Consumable},
                        {"Bag of Gems", "drovelgems3", 350, T::Consumable},
                        {"Chest of Gems", "drovelgems4", 750, T::Consumable},
                        {"Resource Pack", "drovelresourcepack", 0, T::NonConsumable}};
    for (size_t i = 0; i < 11; ++i) {
        EXPECT_EQ(products[i].name, rows[i].name) << i;
        EXPECT_EQ(products[i].androidSKU, rows[i].sku) << i;
        EXPECT_EQ(products[i].rewardAmount, rows[i].reward) << i;
        EXPECT_EQ(products[i].type, rows[i].type) << i;
    }
    EXPECT_TRUE(P::IsInitialized());
    EXPECT_EQ(P::Product(11), nullptr);
    EXPECT_EQ(P::Product(-1), nullptr);
}

TEST_F(StoreScene, TheShippedCatalogueSellsEveryProductUnderItsNameAtAPriceOfItsOwn) {
    auto& store = engine::Store::StandIn();
    ASSERT_TRUE(store.LoadCatalogue("Store/Catalogue"));
    std::vector<engine::ProductDefinition> table;
    for (const auto& p : PluginInterface::products) table.push_back({p.androidSKU, p.type});
    engine::Store::Get().Initialize(table, {});
    Step(1);
    auto dollars = [](const std::string& price) { return std::stod(price.substr(price.find('$') + 1)); };
    std::set<std::string> prices;
    for (const auto& p : PluginInterface::products) {
        SCOPED_TRACE(p.androidSKU);
        const engine::Product* sold = store.WithId(p.androidSKU);
        ASSERT_NE(sold, nullptr);
        EXPECT_TRUE(sold->availableToPurchase);
        EXPECT_EQ(sold->localizedTitle, p.name);
        prices.insert(sold->localizedPriceString);
        // About what the product table asks for it.
        const double ratio = dollars(sold->localizedPriceString) / dollars(p.price);
        EXPECT_GT(ratio, 0.5);
        EXPECT_LT(ratio, 2.0);
    }
    EXPECT_EQ(prices.size(), PluginInterface::products.size());
}

TEST_F(StoreScene, PacksBoughtByTapsAreAwardedOnceAlsoAfterTheSceneLoadsAgain) {
    SetCoins(100);
    const int gems = SaveData::Gems();
    Menus().DisplayPurchaseMenu("Main Menu");
    Step(30);
    ASSERT_EQ(TopName(), "MenuPurchases");
    EXPECT_EQ(Text("title"), "GET COINS");
    EXPECT_EQ(Text("coinTxt1"), "EUR 1.49");
    EXPECT_EQ(Text("gemTxt4"), "EUR 10.49");
    EXPECT_EQ(Text("resourceTxt"), "EUR 11.49");

    Tap("coinBtn1");
    Step(5);
    EXPECT_EQ(SaveData::Coins(), 6100);
    EXPECT_EQ(engine::Prefs::GetInt("Coins"), 6100);  // written at once, not held in memory
    EXPECT_EQ(Events("IAP"), std::vector<std::string>{"Small Coins=Main Menu"});

    Tap("gemBtn1");
    Step(5);
    EXPECT_EQ(SaveData::Gems(), gems + 25);

    Tap("resourceBtn");
    Step(5);
    EXPECT_TRUE(SaveData::BoughtResourcePack());
    EXPECT_EQ(SaveData::Gems(), gems + 125);
    EXPECT_EQ(engine::Prefs::GetInt("Coins"), 106100);
    EXPECT_EQ(SaveData::SuperBoost(), 5);
    EXPECT_EQ(SaveData::Helmet(), 5);
    // Delivered again (a restore, another device): nothing more.
    engine::Store::StandIn().DeliverPurchase("drovelresourcepack");
    Step(3);
    EXPECT_EQ(SaveData::Gems(), gems + 125);
    EXPECT_EQ(SaveData::Coins(), 106100);
    // A second tap only tells the player.
    const size_t calls = engine::Store::StandIn().purchaseCalls().size();
    Tap("resourceBtn");
    Step(20);
    EXPECT_EQ(engine::Store::StandIn().purchaseCalls().size(), calls);
    EXPECT_TRUE(QVMsgBox::IsShowingDialog());
    Tap("ButtonOk");
    Step(20);

    // A second load of the scene (as after an editor test run) must not list products twice.
    LoadMain();
    ASSERT_EQ(PluginInterface::products.size(), 11u);
    Menus().DisplayPurchaseMenu("Shop");
    Step(30);
    EXPECT_EQ(Text("resourceTxt"), "purchased");
    Tap("coinBtn1");
    Step(5);
    EXPECT_EQ(SaveData::Coins(), 112100);
    Tap("gemBtn2");
    Step(5);
    EXPECT_EQ(SaveData::Gems(), gems + 250);
    EXPECT_EQ(Events("IAP").back(), "Pile of Gems=Shop");
}

TEST_F(StoreScene, ATransactionDeliveredTwiceIsAwardedOnceAndRemembered) {
    SetCoins(0);
    engine::Product pack{"drovelcoins2", "drovelcoins2", engine::ProductType::Consumable, true, ""};
    P* purchaser = PluginInterface::PurchaserInstance();
    EXPECT_EQ(purchaser->ProcessPurchase(pack, "tx-7"), engine::PurchaseProcessingResult::Complete);
    EXPECT_EQ(purchaser->ProcessPurchase(pack, "tx-7"), engine::PurchaseProcessingResult::Complete);
    EXPECT_EQ(SaveData::Coins(), 40000);
    EXPECT_EQ(P::HandledTransactions(), std::vector<std::string>{"tx-7"});
    // A different transaction of the same product is a new purchase.
    purchaser->ProcessPurchase(pack, "tx-8");
    EXPECT_EQ(SaveData::Coins(), 80000);
    // An identifier that no product has awards nothing and is still completed.
    engine::Product unknown{"nothing", "nothing", engine::ProductType::Consumable, true, ""};
    EXPECT_EQ(purchaser->ProcessPurchase(unknown, "tx-9"), engine::PurchaseProcessingResult::Complete);
    EXPECT_EQ(SaveData::Coins(), 80000);
    // The kept list is bounded.
    for (int i = 0; i < 100; ++i) purchaser->ProcessPurchase(unknown, "tx-x" + std::to_string(i));
    EXPECT_EQ(P::HandledTransactions().size(), P::kHandledTransactionsKept);
}

// A purchase whose award cannot reach the disk (it is full) is left with the store and the player
// is told. The process ends with the disk still full; the next start's delivery of the same
// purchase pays it, on disk this time, and completes it.
TEST_F(StoreScene, APurchaseIsCompletedOnlyOnceItsAwardIsOnDisk) {
    test::TempDir data;
    const std::string file = data.File("prefs.db");
    auto startOn = [&] {  // the game started again on that file
        engine::Prefs::OpenFile(file);
        SaveData::Reset();
        PluginInterface::Reset();
        LoadMain();
    };
    startOn();
    SetCoins(100);
    ASSERT_TRUE(engine::Prefs::Save());
    Menus().DisplayPurchaseMenu("Main Menu");
    Step(30);
    engine::LogCapture log;
    {
        test::FullDisk full;
        Tap("coinBtn2");
        Step(5);
        EXPECT_EQ(SaveData::Coins(), 40100) << "the player has it while the game runs";
        ASSERT_NE(QVMsgBox::Instance(), nullptr);
        ASSERT_TRUE(QVMsgBox::Instance()->current());
        EXPECT_EQ(QVMsgBox::Instance()->current()->Message, P::kUnsavedMessage);
        EXPECT_TRUE(log.Contains("IAP: the award of 'drovelcoins2'"));
        // Then, once per process, that progress is not being saved.
        Tap("ButtonOk");
        ASSERT_TRUE(QVMsgBox::Instance()->current());
        EXPECT_EQ(QVMsgBox::Instance()->current()->Message, SaveProblemNotice::kMessage);
        Tap("ButtonOk");
        EXPECT_FALSE(engine::Prefs::Save());
        Step(3);
        EXPECT_FALSE(QVMsgBox::IsShowingDialog());
        engine::Prefs::Close();  // the process ends while the disk is full
    }
    int onDisk = -1;
    ASSERT_TRUE(test::CommittedInt(file, "Coins", onDisk));
    EXPECT_EQ(onDisk, 100);
    // The next start has room: the store delivers the unfinished purchase again, and it is paid.
    startOn();
    Step(5);
    EXPECT_EQ(SaveData::Coins(), 40100);
    EXPECT_EQ(P::HandledTransactions().size(), 1u);
    ASSERT_TRUE(test::CommittedInt(file, "Coins", onDisk));
    EXPECT_EQ(onDisk, 40100);
    // Completed: the start after that delivers nothing.
    startOn();
    Step(5);
    EXPECT_EQ(SaveData::Coins(), 40100);
    engine::Prefs::UseMemory();
}

// The prompts: shown with a price or shortfall, then lowered by purchases.
TEST_F(StoreScene, ThePromptsShortfallTable) {
    struct Case {
        bool gems;     // which prompt
        int cost;      // what the caller passes
        int gemsHeld;  // for the gems prompt
        const char* shown;
        const char* product;  // bought while the prompt is open ("" none)
        const char* after;
        bool stillOpen;
    };
    const Case cases[] = {
        {true, 30, 0, "you need 30 more gems", "drovelgems1", "You need 5 more gems", true},
        {true, 26, 0, "you need 26 more gems", "drovelgems1", "You need 1 more gem", true},
        {true, 25, 0, "you need 25 more gems", "drovelgems1", "", true},
        {true, 20, 0, "you need 20 more gems", "drovelgems1", "", false},
        {true, 4, 3, "you need 1 more gem", "", "you need 1 more gem", true},
        {true, 4, 0, "you need 4 more gems", "", "you need 4 more gems", true},
        // A coin pack leaves the gems prompt alone.
        {true, 30, 0, "you need 30 more gems", "drovelcoins1", "you need 30 more gems", true},
        {false, 1, 0, "you need 1 more coins", "", "you need 1 more coins", true},
        {false, 500, 0, "you need 500 more coins", "drovelcoins1", "", false},
        {false, 6001, 0, "you need 6001 more coins", "drovelcoins1", "You need 1 more coin", true},
        {false, 6002, 0, "you need 6002 more coins", "drovelcoins1", "You need 2 more coins", true},
        // A gem pack and the resource pack leave the coins prompt alone.
        {false, 500, 0, "you need 500 more coins", "drovelgems1", "you need 500 more coins", true},
        {false, 500, 0, "you need 500 more coins", "drovelresourcepack", "you need 500 more coins", true},
    };
    Menus().DisplayShopMenu();
    Step(30);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shown) + " / " + c.product);
        SaveData::SetBoughtResourcePack(false);
        SaveData::SetGems(c.gemsHeld);
        MenuNotEnoughPrompt* prompt = c.gems
                                          ? static_cast<MenuNotEnoughPrompt*>(Menus().m_MenuNotEnoughGems)
                                          : static_cast<MenuNotEnoughPrompt*>(Menus().m_MenuNotEnoughCoins);
        if (c.gems)
            Menus().DisplayNotEnoughGemsMenu(c.cost);
        else
            Menus().DisplayNotEnoughCoinsMenu(c.cost);
        Step(25);
        ASSERT_TRUE(prompt->IsPanelShowing());
        EXPECT_EQ(prompt->needAmountTxt->text(), c.shown);
        EXPECT_EQ(prompt->title->text(), c.gems ? "Not Enough Gems" : "Not Enough Coins");
        if (*c.product) {
            engine::Store::StandIn().DeliverPurchase(c.product);
            Step(3);
        }
        EXPECT_EQ(prompt->needAmountTxt->text(), c.after);
        EXPECT_EQ(prompt->IsPanelShowing(), c.stillOpen);
        if (!c.gems && !c.stillOpen) {
            // The top bar follows the shop again.
            ASSERT_NE(Menus().m_MenuShop->topBar, nullptr);
            EXPECT_EQ(Menus().m_MenuShop->topBar->menu(), Menus().m_MenuShop);
        }
        if (prompt->IsPanelShowing())
            Tap(c.gems ? "MenuNotEnoughGems/MenuNotEnoughGemsPanel/ScaleParent/ButtonClose"
                       : "MenuNotEnoughCoins/MenuNotEnoughCoinsPanel/ScaleParent/ButtonClose");
        EXPECT_FALSE(prompt->IsPanelShowing());
    }
}

TEST_F(StoreScene, APromptSellsItsPacksAndNeverIndexesPastTheTable) {
    Menus().DisplayNotEnoughCoinsMenu(100);
    Step(25);
    auto* coins = Menus().m_MenuNotEnoughCoins;
    EXPECT_EQ(coins->cost1->text(), "EUR 1.49");
    EXPECT_EQ(coins->cost2->text(), "EUR 3.49");
    EXPECT_EQ(coins->cost3->text(), "EUR 6.49");
    const size_t before = engine::Store::StandIn().purchaseCalls().size();
    Tap("MenuNotEnoughCoins/MenuNotEnoughCoinsPanel/ScaleParent/hasInternet/ButtonBuy3");
    ASSERT_EQ(engine::Store::StandIn().purchaseCalls().size(), before + 1);
    EXPECT_EQ(engine::Store::StandIn().purchaseCalls().back(), "drovelcoins6");
    EXPECT_TRUE(Events("IAP").empty());  // the prompts log no purchase event
    Step(5);
    EXPECT_FALSE(coins->IsPanelShowing());  // 1100000 coins cover the shortfall

    // With the table empty (no store page has started) the prompt shows and buys nothing.
    PluginInterface::products.clear();
    Menus().DisplayNotEnoughGemsMenu(10);
    Step(25);
    auto* gems = Menus().m_MenuNotEnoughGems;
    EXPECT_EQ(gems->cost1->text(), "");
    const size_t calls = engine::Store::StandIn().purchaseCalls().size();
    Tap("MenuNotEnoughGems/MenuNotEnoughGemsPanel/ScaleParent/hasInternet/ButtonBuy1");
    EXPECT_EQ(engine::Store::StandIn().purchaseCalls().size(), calls);
}

TEST_F(StoreScene, EveryWayOutSavesACoinRiseStillHeldInMemory) {
    SetCoins(10);
    SaveData::SetCoins(510);  // a rise: kept in memory until a coin save
    ASSERT_EQ(engine::Prefs::GetInt("Coins"), 10);
    engine::World::SendApplicationPause(true);
    EXPECT_EQ(engine::Prefs::GetInt("Coins"), 510);
    SaveData::SetCoins(610);
    engine::World::SendApplicationFocus(false);
    EXPECT_EQ(engine::Prefs::GetInt("Coins"), 610);
    SaveData::SetCoins(710);
    engine::World::SendApplicationQuit();
    EXPECT_EQ(engine::Prefs::GetInt("Coins"), 710);
    // Popping the title (the last menu) quits the game.
    SaveData::SetCoins(810);
    Menus().PopMenu();
    EXPECT_TRUE(engine::Application::quitRequested());
    EXPECT_EQ(engine::Prefs::GetInt("Coins"), 810);
}

TEST_F(StoreScene, ThePauseMenusResumeClosesAnOpenCoinsPromptFirst) {
    EXPECT_EQ(Menus().m_MenuPause->notEnoughCoinsMenu, Menus().m_MenuNotEnoughCoins->Panel);
}

// A purchase interrupted right after its award (the process killed before the store hears
// that it is complete) keeps the award on disk.
TEST(StoreKill, AnAwardIsOnDiskBeforeThePurchaseIsCompleted) {
    test::TempDir data;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        app::Options o;
        o.dataDir = data.path();
        app::Configure(o);
        engine::Application::setResourcesPath(test::SourcePath("resources"));
        engine::Settings::Set("net.offline", "true");
        engine::Settings::Set("audio.backend", "silent");
        engine::Settings::Set("services.store_file", data.File("store.json"));
        // Between the game's answer and the store: the process dies there.
        struct Killing : engine::Store {
            void Initialize(const std::vector<engine::ProductDefinition>& products,
                            engine::StoreListener listener) override {
                auto inner = listener.processPurchase;
                listener.processPurchase = [inner](const engine::Product& p, const std::string& t) {
                    inner(p, t);
                    raise(SIGKILL);
                    return engine::PurchaseProcessingResult::Complete;
                };
                engine::Store::StandIn().Initialize(products, std::move(listener));
            }
            bool isInitialized() const override { return engine::Store::StandIn().isInitialized(); }
            const engine::Product* WithId(const std::string& id) const override {
                return engine::Store::StandIn().WithId(id);
            }
            std::vector<engine::Product> products() const override {
                return engine::Store::StandIn().products();
            }
            void InitiatePurchase(const std::string& id) override {
                engine::Store::StandIn().InitiatePurchase(id);
            }
            void RestoreTransactions(std::function<void(bool)> done) override {
                engine::Store::StandIn().RestoreTransactions(std::move(done));
            }
        };
        engine::Store::SetBackend(std::make_unique<Killing>());
        app::RegisterScenes();
        engine::World::LoadSceneImmediate(app::kMainSceneName);
        for (int i = 0; i < 5; ++i) engine::World::Step(1.0f / 60.0f);
        SaveData::Coins();
        SaveData::SetCoins(7);
        SaveData::SaveCoins();
        NMenuManager::Manager->DisplayPurchaseMenu("Main Menu");
        for (int i = 0; i < 30; ++i) engine::World::Step(1.0f / 60.0f);
        auto* item = engine::World::Find("coinBtn2")->GetComponent<engine::UIItem>();
        item->Press();
        item->Release(true);
        for (int i = 0; i < 30; ++i) engine::World::Step(1.0f / 60.0f);
        _exit(3);  // never reached when the purchase went through
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended without being killed: " << status;
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    ASSERT_TRUE(engine::Prefs::OpenFile(data.File("prefs.db")));
    EXPECT_EQ(engine::Prefs::GetInt("Coins"), 40007);
    EXPECT_EQ(PluginInterface::IAPPurchaser::HandledTransactions().size(), 1u);
    engine::Prefs::UseMemory();
}

}  // namespace
