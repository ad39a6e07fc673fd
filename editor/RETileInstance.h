#pragma once
// A view of one tile record: a loose tile in the workspace, or a tile of a segment.
#include <memory>

#include "editor/REBaseInstance.h"
#include "editor/RETileData.h"

class RESegmentInstance;

class RETileInstance : public REBaseInstance {
public:
    explicit RETileInstance(std::shared_ptr<RETileData> record) : data(std::move(record)) {}

    // The record shown; shared with every other view of it.
    std::shared_ptr<RETileData> data;
    // The segment whose row shows this view; none for a loose tile.
    RESegmentInstance* CurrentParent = nullptr;
};
