#pragma once
// A view of one tile record: a loose tile in the workspace, or a tile of a segment.
#include <algorithm>
#include <memory>

#include "editor/REBaseInstance.h"
#include "editor/RETileContent.h"
#include "editor/RETileData.h"

class RESegmentInstance;

class RETileInstance : public REBaseInstance {
public:
    explicit RETileInstance(std::shared_ptr<RETileData> record) : data(std::move(record)) {
        if (data) data->SubscribedTiles.push_back(this);
        Content.Build();
    }
    ~RETileInstance() override { Unsubscribe(); }
    RETileInstance(const RETileInstance&) = delete;
    RETileInstance& operator=(const RETileInstance&) = delete;

    void Unsubscribe() {
        if (!data) return;
        auto& list = data->SubscribedTiles;
        if (auto it = std::find(list.begin(), list.end(), this); it != list.end()) list.erase(it);
    }

    // The record shown; shared with every other view of it.
    std::shared_ptr<RETileData> data;
    // The segment whose row shows this view; none for a loose tile.
    RESegmentInstance* CurrentParent = nullptr;

    // ---- the tile's content: child views, their buttons and the record's child callbacks
    RETileContent Content{*this};
    void _DrawExpandedGUI(int level) override { Content.DrawExpanded(level); }
    void RemoveChild(REBaseInstance* obj) override { Content.RemoveChild(obj); }
    void Duplicate(const RECoinSetData& d) override { Content.Duplicate(d); }
    void Duplicate(const RECoinCurveData& d) override { Content.Duplicate(d); }
    void _SetDirty() override {
        if (data) data->SetIsDirty(true);
    }
    int _GetPolyCountIncludingChildren() const override { return _PolyCount + Content.PolyCount(); }
    void _AddToScene(REBaseInstance* parent, const engine::Vector3& position) override {
        REBaseInstance::_AddToScene(parent, position);
        Content.PlaceAll();
    }
    void _RemoveFromScene() override {
        Content.RemoveAllFromScene();
        REBaseInstance::_RemoveFromScene();
    }
    // ---- end of the tile's content
};
