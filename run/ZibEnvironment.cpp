/*
 * Keeps the tile models of the five area sets and picks the one a cell shows. Initialise makes the
 * records; each adds itself to the manager's AssetData on construction, and LoadEnvironment then
 * walks that list to load the records of one theme. The helper's lookups read the current theme
 * and area from TempData, choose a set and return a loaded template, or null. Initialise has to
 * run before LoadEnvironment, because a theme marked as loaded is not walked again. The sets own
 * the records, while AssetData and the tile arrays only point at them.
 */
#include "run/ZibEnvironment.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/resources/Model.h"
#include "engine/resources/Resources.h"
#include "run/TempData.h"

// ---------------------------------------------------------------- records

ZibEnvironmentAssetData::ZibEnvironmentAssetData(enCellTheme theme, std::string path)
    : Theme(theme), Path(std::move(path)) {
    // The list holds plain pointers and a record does not take itself out when destroyed, so
    // AssetData must be cleared whenever records are dropped, as Reset does.
    auto& all = ZibEnvironmentManager::Instance().AssetData;
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
}

engine::SceneObject* ZibEnvironmentAssetData::ObjectData() const {
    engine::SceneObject* t = m_Model ? m_Model->templateObject() : nullptr;
    if (!t)
        engine::Log::Error(
            "CorvaneEnvironmentAssetData.ObjectData_get(): Returning a GameObject that hasn't yet been "
            "loaded! [" +
            Path + "]");
    return t;
}

void ZibEnvironmentAssetData::Load() {
    m_Model = engine::Resources::Load<engine::ModelAsset>(Path);
    // Dropping a model that has no template keeps IsLoaded false, and later ObjectData calls log
    // and return null.
    if (!m_Model || !m_Model->templateObject()) {
        m_Model.reset();
        engine::Log::Error("CorvaneEnvironmentAssetData.Load: Issue loading GameObject from path: " + Path);
    }
}

void ZibEnvironmentAssetData::Unload() {
    m_Model.reset();
}

// ---------------------------------------------------------------- catalogue

ZibEnvironmentManager& ZibEnvironmentManager::Instance() {
    static ZibEnvironmentManager m;
    return m;
}

void ZibEnvironmentManager::Initialise() {
    // A second pass would replace the records in the sets and leave the old pointers in AssetData.
    if (m_HasInitialised) return;
    ZibEnvironmentSet::City1::Initialize();
    ZibEnvironmentSet::Park1::Initialize();
    ZibEnvironmentSet::City2::Initialize();
    ZibEnvironmentSet::Park2::Initialize();
    ZibEnvironmentSet::Tutorial::Initialize();
    m_HasInitialised = true;
}

void ZibEnvironmentManager::LoadEnvironment(enCellTheme theme) {
    // Asking again for the loaded theme does no work, so csPellow::CreateCells can call this at
    // each start.
    if (m_HasLoadedTheme && m_CurrentTheme == theme) return;
    if (m_HasLoadedTheme) UnloadEnvironment(m_CurrentTheme);
    m_CurrentTheme = theme;
    m_HasLoadedTheme = true;
    // _Asset marks its records NewYork, so loading that theme loads all 28 records of the five
    // sets at once, and a change of area needs no loading.
    for (ZibEnvironmentAssetData* a : AssetData)
        if (a->Theme == theme) a->Load();
}

void ZibEnvironmentManager::UnloadEnvironment(enCellTheme theme) {
    // Cleared so that the next LoadEnvironment loads again, even for the same theme.
    m_HasLoadedTheme = false;
    for (ZibEnvironmentAssetData* a : AssetData)
        if (a->Theme == theme) a->Unload();
    // Runs after the loop, when the records no longer hold their models and the engine can find
    // them unused.
    engine::Resources::UnloadUnusedAssets();
}

namespace {
void ClearSet(ZibEnvironmentSetData& d) {
    d = ZibEnvironmentSetData{};
}
}  // namespace

void ZibEnvironmentManager::Reset() {
    ZibEnvironmentManager& m = Instance();
    // The pointers go before the sets destroy the records they refer to; clearing m_HasInitialised
    // lets Initialise build the sets anew.
    m.AssetData.clear();
    m.m_HasLoadedTheme = m.m_HasInitialised = false;
    m.m_CurrentTheme = enCellTheme::NewYork;
    ClearSet(ZibEnvironmentSet::City1::Data);
    ClearSet(ZibEnvironmentSet::Park1::Data);
    ClearSet(ZibEnvironmentSet::City2::Data);
    ClearSet(ZibEnvironmentSet::Park2::Data);
    ClearSet(ZibEnvironmentSet::Tutorial::Data);
}

// ---------------------------------------------------------------- sets

ZibEnvironmentSetData ZibEnvironmentSet::City1::Data;
ZibEnvironmentSetData ZibEnvironmentSet::Park1::Data;
ZibEnvironmentSetData ZibEnvironmentSet::City2::Data;
ZibEnvironmentSetData ZibEnvironmentSet::Park2::Data;
ZibEnvironmentSetData ZibEnvironmentSet::Tutorial::Data;

std::unique_ptr<ZibEnvironmentAssetData> ZibEnvironmentSet::_Asset(const std::string& path) {
    return std::make_unique<ZibEnvironmentAssetData>(enCellTheme::NewYork, path);
}

namespace {
// Fills the one-entry pick lists with pointers borrowed from the set, so it must run after
// Straight1 and StraightCross are assigned; before that the entries would be null.
void Arrays(ZibEnvironmentSetData& d) {
    d.StraightTiles = {d.Straight1.get()};
    d.CrossroadTiles = {d.StraightCross.get()};
}
const char* kCityStraight = "Env/City1/City_Var1_Straight";
const char* kCityCross = "Env/City1/City_Var1_Crossroad";
const char* kCityToCity = "Env/City1/City_Var1_to_City1";
const char* kCityToPark = "Env/City1/City_Var1_to_Park1";
const char* kParkStraight = "Env/Park1/Park_Var1_Straight";
const char* kParkCross = "Env/Park1/Park_Var1_Crossroad";
const char* kParkToCity = "Env/Park1/Park_Var1_to_City1";
const char* kParkToPark = "Env/Park1/Park_Var1_to_Park1";
}  // namespace

// A set has no transition to its own area, so TransitionCity1 stays null here. Park1 and Park2 are
// reached through the same model path, yet each has its own record.
void ZibEnvironmentSet::City1::Initialize() {
    Data.StartTile = _Asset("Env/Start/StartTile");
    Data.Straight1 = _Asset(kCityStraight);
    Data.StraightCross = _Asset(kCityCross);
    Data.TransitionCity2 = _Asset(kCityToCity);
    Data.TransitionPark1 = _Asset(kCityToPark);
    Data.TransitionPark2 = _Asset(kCityToPark);
    Arrays(Data);
}

void ZibEnvironmentSet::Park1::Initialize() {
    Data.StartTile = _Asset("Env/Start/StartTile2");
    Data.Straight1 = _Asset(kParkStraight);
    Data.StraightCross = _Asset(kParkCross);
    Data.TransitionCity1 = _Asset(kParkToCity);
    Data.TransitionCity2 = _Asset(kParkToCity);
    Data.TransitionPark2 = _Asset(kParkToPark);
    Arrays(Data);
}

void ZibEnvironmentSet::City2::Initialize() {
    Data.StartTile = _Asset("Env/Start/StartTile");
    Data.Straight1 = _Asset(kCityStraight);
    Data.StraightCross = _Asset(kCityCross);
    Data.TransitionCity1 = _Asset(kCityToCity);
    Data.TransitionPark1 = _Asset(kCityToPark);
    Data.TransitionPark2 = _Asset(kCityToPark);
    Arrays(Data);
}

// No StartTile is made here or for Tutorial; GetStartTile uses City1's start model for both.
void ZibEnvironmentSet::Park2::Initialize() {
    Data.Straight1 = _Asset(kParkStraight);
    Data.StraightCross = _Asset(kParkCross);
    Data.TransitionCity1 = _Asset(kParkToCity);
    Data.TransitionCity2 = _Asset(kParkToCity);
    Data.TransitionPark1 = _Asset(kParkToPark);
    Arrays(Data);
}

void ZibEnvironmentSet::Tutorial::Initialize() {
    Data.Straight1 = _Asset(kCityStraight);
    Data.StraightCross = _Asset(kCityCross);
    Data.TransitionCity2 = _Asset(kCityToCity);
    Data.TransitionPark2 = _Asset(kCityToPark);
    Data.TransitionPark1 = _Asset(kCityToPark);
    Arrays(Data);
}

// ---------------------------------------------------------------- lookup

namespace {
engine::SceneObject* Template(const std::unique_ptr<ZibEnvironmentAssetData>& r) {
    // A missing record gives null quietly, while a record that is not loaded logs an error in
    // ObjectData.
    return r ? r->ObjectData() : nullptr;
}
engine::SceneObject* Template(ZibEnvironmentAssetData* r) {
    return r ? r->ObjectData() : nullptr;
}

// Areas without a case of their own, Default among them, use the City1 set.
ZibEnvironmentSetData& SetFor(enCellSubTheme area) {
    switch (area) {
        case enCellSubTheme::Park1:
            return ZibEnvironmentSet::Park1::Data;
        case enCellSubTheme::Park2:
            return ZibEnvironmentSet::Park2::Data;
        case enCellSubTheme::City2:
            return ZibEnvironmentSet::City2::Data;
        case enCellSubTheme::Tutorial:
            return ZibEnvironmentSet::Tutorial::Data;
        default:
            return ZibEnvironmentSet::City1::Data;
    }
}

template <size_t N>
engine::SceneObject* Pick(const std::array<ZibEnvironmentAssetData*, N>& tiles) {
    // Relies on Range leaving out its upper bound: with N = 1 the index is 0, and a longer tile
    // array needs no change here.
    int i = engine::Random::Range(0, static_cast<int>(N));
    return Template(tiles[static_cast<size_t>(i)]);
}
}  // namespace

engine::SceneObject* ZibEnvironmentHelper::GetStartTile(const stCell*) {
    if (TempData::CurrentTheme != enCellTheme::NewYork) return nullptr;
    return TempData::CurrentSubTheme == enCellSubTheme::Park1
               ? Template(ZibEnvironmentSet::Park1::Data.StartTile)
               : Template(ZibEnvironmentSet::City1::Data.StartTile);
}

engine::SceneObject* ZibEnvironmentHelper::GetRandomStraightTile(const stCell*, bool) {
    if (TempData::CurrentTheme != enCellTheme::NewYork) return nullptr;
    return Pick(SetFor(TempData::CurrentSubTheme).StraightTiles);
}

engine::SceneObject* ZibEnvironmentHelper::GetRandomCrossroadTile(const stCell*, bool) {
    if (TempData::CurrentTheme != enCellTheme::NewYork) return nullptr;
    return Pick(SetFor(TempData::CurrentSubTheme).CrossroadTiles);
}

engine::SceneObject* ZibEnvironmentHelper::GetTransition(const stCell*, enCellSubTheme to) {
    if (TempData::CurrentTheme != enCellTheme::NewYork) return nullptr;
    using S = enCellSubTheme;
    // The flags say which targets the current set has a model for, matching the transition records
    // its Initialize fills. For example, City2 to Park1 gives TransitionPark1, while City2 to
    // City2 gives null.
    auto pick = [to](ZibEnvironmentSetData& d, bool toCity1, bool toPark1, bool toCity2, bool toPark2) {
        switch (to) {
            case S::City1:
                return toCity1 ? Template(d.TransitionCity1) : nullptr;
            case S::Park1:
                return toPark1 ? Template(d.TransitionPark1) : nullptr;
            case S::City2:
                return toCity2 ? Template(d.TransitionCity2) : nullptr;
            case S::Park2:
                return toPark2 ? Template(d.TransitionPark2) : nullptr;
            default:
                return static_cast<engine::SceneObject*>(nullptr);
        }
    };
    // CurrentSubTheme must still be the area being left, so csPellow::CreateCellModel asks for the
    // transition before it stores the new area.
    switch (TempData::CurrentSubTheme) {
        case S::Default:
        case S::City1:
            return pick(ZibEnvironmentSet::City1::Data, false, true, true, true);
        case S::Park1:
            return pick(ZibEnvironmentSet::Park1::Data, true, false, true, true);
        case S::City2:
            return pick(ZibEnvironmentSet::City2::Data, true, true, false, true);
        case S::Park2:
            return pick(ZibEnvironmentSet::Park2::Data, true, true, true, false);
        case S::Tutorial:
            return pick(ZibEnvironmentSet::Tutorial::Data, false, true, true, true);
    }
    return nullptr;
}
