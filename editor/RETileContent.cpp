/*
 * Keeps the child views of one tile view in step with the tile's record, which several tile views
 * may share. Build makes the views from the record and PlaceAll puts them in the scene. Later
 * changes go to the record first and then, through TellViews, to every subscribed tile view, which
 * adds or drops its own child view. The buttons and RemoveFromTile queue their work, while
 * Duplicate acts at once. m_SelectNextCreatedObject carries a wish to select the new child to the
 * Created call that consumes it.
 */
#include "editor/RETileContent.h"

#include <algorithm>

#include "editor/RECoinCurveInstance.h"
#include "editor/RECoinInstance.h"
#include "editor/RECoinSetInstance.h"
#include "editor/REContentCommon.h"
#include "editor/REMain.h"
#include "editor/REObstacleInstance.h"
#include "editor/REPowerupInstance.h"
#include "editor/RESettings.h"
#include "editor/RETileInstance.h"
#include "editor/REUtility.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "run/level/LevelEnums.h"

using engine::GUI;

namespace {

// Tells every view of the tile; a view may leave the list while it is told, so a copy is walked.
template <class F>
void TellViews(RETileData& tile, F&& f) {
    // The copy holds bare pointers: f may make views leave the list, but must not destroy one that
    // is still to be told.
    for (RETileInstance* view : std::vector<RETileInstance*>(tile.SubscribedTiles)) f(view->Content);
}

// Matches by record address, so two children with equal values are not confused. Gives null when
// the list has no view of the record.
template <class View, class Record>
std::shared_ptr<View> TakeViewOf(std::vector<std::shared_ptr<View>>& list, const Record* record) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& v) { return v->DataPtr() == record; });
    if (it == list.end()) return nullptr;
    // Held before the erase, as the list may own the last reference and _RemoveFromScene still has
    // to run on the view.
    std::shared_ptr<View> view = *it;
    list.erase(it);
    view->_RemoveFromScene();
    return view;
}

// Keeps one row per key in order of first appearance: "Coins" with 120 and then 80 leaves a single
// row of 200. A count of 0 still makes a row.
template <class List>
void AddTo(List& table, const std::string& key, int count) {
    auto it = std::find_if(table.begin(), table.end(), [&](const auto& e) { return e.first == key; });
    if (it == table.end())
        table.emplace_back(key, count);
    else
        it->second += count;
}

}  // namespace

RETileContent::~RETileContent() = default;

// Appends without clearing, so it expects empty lists; a second call would give each record two
// views. Nothing is placed in the scene here.
void RETileContent::Build() {
    RETileData* d = m_Tile.data.get();
    if (!d) return;
    for (const auto& c : d->CoinData) EditorCoins.push_back(std::make_shared<RECoinInstance>(&m_Tile, c));
    for (const auto& o : d->Obstacles)
        EditorObstacles.push_back(std::make_shared<REObstacleInstance>(&m_Tile, o));
    for (const auto& p : d->Powerups)
        EditorPowerups.push_back(std::make_shared<REPowerupInstance>(&m_Tile, p));
    // A coin set view gets a bare pointer, unlike the other kinds, so the set must be kept alive
    // elsewhere for as long as the view uses it.
    for (const auto& s : d->CoinSetData)
        EditorCoinSets.push_back(std::make_shared<RECoinSetInstance>(&m_Tile, s.get()));
    for (const auto& c : d->CoinCurveData)
        EditorCoinCurves.push_back(std::make_shared<RECoinCurveInstance>(&m_Tile, c));
}

void RETileContent::PlaceAll() {
    for (const auto& v : EditorCoins) v->_AddToScene(nullptr, v->Data->Position());
    for (const auto& v : EditorObstacles) v->_AddToScene(nullptr, v->Data->StartPosition());
    for (const auto& v : EditorPowerups) v->_AddToScene(nullptr, v->Data->Position());
    for (const auto& v : EditorCoinSets) v->_AddToScene(nullptr, v->Data->Position());
    for (const auto& v : EditorCoinCurves) v->_AddToScene(nullptr, v->Data->Position());
}

void RETileContent::RemoveAllFromScene() {
    for (const auto& v : EditorCoins) v->_RemoveFromScene();
    for (const auto& v : EditorObstacles) v->_RemoveFromScene();
    for (const auto& v : EditorPowerups) v->_RemoveFromScene();
    for (const auto& v : EditorCoinSets) v->_RemoveFromScene();
    for (const auto& v : EditorCoinCurves) v->_RemoveFromScene();
}

// The lists are walked in place, so drawing a row must not add or remove a child directly, which
// would invalidate the loop's iterator.
void RETileContent::DrawExpanded(int level) {
    if (!m_Tile._Expanded) return;
    for (const auto& v : EditorPowerups) v->_DrawGUIInHierarchy(level);
    for (const auto& v : EditorObstacles) v->_DrawGUIInHierarchy(level);
    for (const auto& v : EditorCoins) v->_DrawGUIInHierarchy(level);
    for (const auto& v : EditorCoinSets) v->_DrawGUIInHierarchy(level);
    for (const auto& v : EditorCoinCurves) v->_DrawGUIInHierarchy(level);
}

void RETileContent::DrawButtons() {
    // Each queues its creation; a Shift held when it runs asks for the new child to be selected.
    auto button = [this](const char* text, void (*create)(RETileData&)) {
        if (!GUI::Button(text)) return;
        // The action captures only the create function and reaches the content through the view it
        // is handed; the cast relies on that being the tile view queued here.
        REContent::Queue(m_Tile, [create](REBaseInstance& v) {
            auto& tile = static_cast<RETileInstance&>(v);
            if (!tile.data) return;
            if (REUtility::ShiftHeld()) tile.Content.m_SelectNextCreatedObject = true;
            create(*tile.data);
        });
    };
    GUI::BeginHorizontal();
    button("+ Powerup", &CreateNewPowerup);
    button("+ Obstacle", &CreateNewObstacle);
    GUI::EndHorizontal();
    GUI::BeginHorizontal();
    button("+ Coin Set", &CreateNewCoinSet);
    button("+ Coin Curve", &CreateNewCoinCurve);
    GUI::EndHorizontal();
}

// Adds the counts the child views hold at the moment; nothing is recounted, and the tile's own
// mesh is not part of the sum.
int RETileContent::PolyCount() const {
    int n = 0;
    for (const auto& v : EditorPowerups) n += v->_PolyCount;
    for (const auto& v : EditorObstacles) n += v->_PolyCount;
    for (const auto& v : EditorCoins) n += v->_PolyCount;
    for (const auto& v : EditorCoinSets) n += v->_PolyCount;
    for (const auto& v : EditorCoinCurves) n += v->_PolyCount;
    return n;
}

// Adds to the caller's table, so several calls accumulate. Sets of 300 and 200 and a curve of 100
// give one "Coins" row of 600, while obstacles get a row per type name.
void RETileContent::AddPolyCounts(std::vector<std::pair<std::string, int>>& table) const {
    for (const auto& v : EditorCoinSets) AddTo(table, "Coins", v->_PolyCount);
    for (const auto& v : EditorCoinCurves) AddTo(table, "Coins", v->_PolyCount);
    for (const auto& v : EditorObstacles)
        AddTo(table, std::string(EnumToName(v->Data->ObsType())), v->_PolyCount);
    for (const auto& v : EditorPowerups) AddTo(table, "Powerups", v->_PolyCount);
}

// ------------------------------------------------------------------ the record's callbacks

void RETileContent::SelectChildObject(REBaseInstance& child) {
    // The tile is expanded in either case; the child is selected only while the modifier key is
    // down.
    m_Tile._Expanded = true;
    if (engine::Input::GetKey(RESettings::CreateAndSelectModifier)) child._OnClickedInHeirarchy();
}

template <class View>
void RETileContent::Created(std::vector<std::shared_ptr<View>>& list, std::shared_ptr<View> view) {
    list.push_back(view);
    // Without a tile mesh the child is only listed, and PlaceAll can place it later together with
    // the rest.
    if (m_Tile.TileMesh()) view->_AddToScene(nullptr, view->PlacePosition());
    if (m_SelectNextCreatedObject) SelectChildObject(*view);
    // Cleared on every creation, so one request selects at most one child.
    m_SelectNextCreatedObject = false;
}

void RETileContent::OnPowerupCreated(const std::shared_ptr<REPowerupData>& d) {
    Created(EditorPowerups, std::make_shared<REPowerupInstance>(&m_Tile, d));
}
void RETileContent::OnObstacleCreated(const std::shared_ptr<REObstacleData>& d) {
    Created(EditorObstacles, std::make_shared<REObstacleInstance>(&m_Tile, d));
}
void RETileContent::OnCoinCreated(const std::shared_ptr<RECoinData>& d) {
    Created(EditorCoins, std::make_shared<RECoinInstance>(&m_Tile, d));
}
void RETileContent::OnCoinSetCreated(const std::shared_ptr<RECoinSetData>& d) {
    Created(EditorCoinSets, std::make_shared<RECoinSetInstance>(&m_Tile, d.get()));
}
void RETileContent::OnCoinCurveCreated(const std::shared_ptr<RECoinCurveData>& d) {
    Created(EditorCoinCurves, std::make_shared<RECoinCurveInstance>(&m_Tile, d));
}

// The taken view is let go at once, so it dies here unless someone else, such as a running
// removal, still holds it.
void RETileContent::OnPowerupRemoved(const REPowerupData* d) {
    TakeViewOf(EditorPowerups, d);
}
void RETileContent::OnObstacleRemoved(const REObstacleData* d) {
    TakeViewOf(EditorObstacles, d);
}
void RETileContent::OnCoinRemoved(const RECoinData* d) {
    TakeViewOf(EditorCoins, d);
}
void RETileContent::OnCoinSetRemoved(const RECoinSetData* d) {
    TakeViewOf(EditorCoinSets, d);
}
void RETileContent::OnCoinCurveRemoved(const RECoinCurveData* d) {
    TakeViewOf(EditorCoinCurves, d);
}

// ------------------------------------------------------------------ record operations

void RETileContent::CreateNewPowerup(RETileData& tile) {
    // Creation must append: back() would pick the wrong child if the new record went elsewhere in
    // the list.
    tile.CreateNewPowerup();
    auto rec = tile.Powerups.back();
    TellViews(tile, [&](RETileContent& c) { c.OnPowerupCreated(rec); });
}
void RETileContent::CreateNewObstacle(RETileData& tile) {
    tile.CreateNewObstacle();
    auto rec = tile.Obstacles.back();
    TellViews(tile, [&](RETileContent& c) { c.OnObstacleCreated(rec); });
}
void RETileContent::CreateNewCoin(RETileData& tile) {
    tile.CreateNewCoin();
    auto rec = tile.CoinData.back();
    TellViews(tile, [&](RETileContent& c) { c.OnCoinCreated(rec); });
}
void RETileContent::CreateNewCoinSet(RETileData& tile) {
    tile.CreateNewCoinSet();
    // This shared pointer also keeps the set alive while the views, which are given it bare, are
    // told.
    auto rec = tile.CoinSetData.back();
    TellViews(tile, [&](RETileContent& c) { c.OnCoinSetCreated(rec); });
}
void RETileContent::CreateNewCoinCurve(RETileData& tile) {
    tile.CreateNewCoinCurve();
    auto rec = tile.CoinCurveData.back();
    TellViews(tile, [&](RETileContent& c) { c.OnCoinCurveCreated(rec); });
}

// Runs at once and grows the view lists, so it must not be called while DrawExpanded walks them.
// The flag is set before the views are told, since Created reads it during that call.
void RETileContent::Duplicate(const REPowerupData& d) {
    if (!m_Tile.data) return;
    m_SelectNextCreatedObject = true;
    RETileData& tile = *m_Tile.data;
    tile.DuplicatePowerup(d);
    auto rec = tile.Powerups.back();
    TellViews(tile, [&](RETileContent& c) { c.OnPowerupCreated(rec); });
}
void RETileContent::Duplicate(const REObstacleData& d) {
    if (!m_Tile.data) return;
    m_SelectNextCreatedObject = true;
    RETileData& tile = *m_Tile.data;
    tile.DuplicateObstacle(d);
    auto rec = tile.Obstacles.back();
    TellViews(tile, [&](RETileContent& c) { c.OnObstacleCreated(rec); });
}
void RETileContent::Duplicate(const RECoinData& d) {
    if (!m_Tile.data) return;
    m_SelectNextCreatedObject = true;
    RETileData& tile = *m_Tile.data;
    tile.DuplicateCoin(d);
    auto rec = tile.CoinData.back();
    TellViews(tile, [&](RETileContent& c) { c.OnCoinCreated(rec); });
}
void RETileContent::Duplicate(const RECoinSetData& d) {
    if (!m_Tile.data) return;
    m_SelectNextCreatedObject = true;
    RETileData& tile = *m_Tile.data;
    tile.DuplicateCoinSet(d);
    auto rec = tile.CoinSetData.back();
    TellViews(tile, [&](RETileContent& c) { c.OnCoinSetCreated(rec); });
}
void RETileContent::Duplicate(const RECoinCurveData& d) {
    if (!m_Tile.data) return;
    m_SelectNextCreatedObject = true;
    RETileData& tile = *m_Tile.data;
    tile.DuplicateCoinCurve(d);
    auto rec = tile.CoinCurveData.back();
    TellViews(tile, [&](RETileContent& c) { c.OnCoinCurveCreated(rec); });
}

void RETileContent::RemoveFromTile(REBaseInstance* child) {
    if (!child) return;
    // The record's removal, then every view of the tile drops its view of the child, and the
    // child leaves the selection.
    auto remove = [](RETileInstance& tile, REBaseInstance& c) {
        RETileData* d = tile.data.get();
        if (!d) return;
        if (auto* p = dynamic_cast<REPowerupInstance*>(&c)) {
            // A shared copy, so the record outlives its removal from the tile and the views can
            // still find their child by its address.
            auto rec = p->Data;
            d->RemovePowerup(rec.get());
            TellViews(*d, [&](RETileContent& t) { t.OnPowerupRemoved(rec.get()); });
        } else if (auto* o = dynamic_cast<REObstacleInstance*>(&c)) {
            auto rec = o->Data;
            d->RemoveObstacle(rec.get());
            TellViews(*d, [&](RETileContent& t) { t.OnObstacleRemoved(rec.get()); });
        } else if (auto* k = dynamic_cast<RECoinInstance*>(&c)) {
            auto rec = k->Data;
            d->RemoveCoin(rec.get());
            TellViews(*d, [&](RETileContent& t) { t.OnCoinRemoved(rec.get()); });
        } else if (auto* s = dynamic_cast<RECoinSetInstance*>(&c)) {
            const RECoinSetData* rec = s->Data;
            // Views go first: the record's removal frees the row.
            std::shared_ptr<RECoinSetData> keep;
            // The view has only a bare pointer, so the owning pointer is looked up and kept until
            // the views have been told; otherwise RemoveCoinSet could free the set they still
            // refer to.
            for (const auto& r : d->CoinSetData)
                if (r.get() == rec) keep = r;
            d->RemoveCoinSet(rec);
            TellViews(*d, [&](RETileContent& t) { t.OnCoinSetRemoved(rec); });
        } else if (auto* v = dynamic_cast<RECoinCurveInstance*>(&c)) {
            auto rec = v->Data;
            d->RemoveCoinCurve(rec.get());
            TellViews(*d, [&](RETileContent& t) { t.OnCoinCurveRemoved(rec.get()); });
        } else {
            return;
        }
        // The child may have left the tile's lists by now; the pointer locked by the queued action
        // keeps c valid for this call.
        if (REMain::Instance) REMain::Instance->UnselectObjectIfSelected(&c);
    };
    const bool known = dynamic_cast<REPowerupInstance*>(child) || dynamic_cast<REObstacleInstance*>(child) ||
                       dynamic_cast<RECoinInstance*>(child) || dynamic_cast<RECoinSetInstance*>(child) ||
                       dynamic_cast<RECoinCurveInstance*>(child);
    if (!known) return;
    // Weak, so a child that is gone before the action runs is passed over. A child not owned by a
    // shared_ptr gives an empty pointer here and is not removed.
    std::weak_ptr<REBaseInstance> weakChild = child->weak_from_this();
    REContent::Queue(m_Tile, [remove, weakChild](REBaseInstance& t) {
        if (auto c = weakChild.lock()) remove(static_cast<RETileInstance&>(t), *c);
    });
}
