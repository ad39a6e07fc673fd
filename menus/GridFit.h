#pragma once
// Sizes the cells of a grid so that its children fill a rectangle with square
// cells, refitting whenever the rectangle's size or the number of active
// children changes.
#include "engine/core/Behaviour.h"
#include "engine/maths/Maths.h"

namespace engine {
class UIGrid;
class UIRect;
}  // namespace engine

class GridFit : public engine::Cloneable<GridFit, engine::Behaviour> {
public:
    engine::Ref<engine::UIGrid> grid;
    engine::Ref<engine::UIRect> rectTransform;  // the rectangle to fill
    int gridActiveChildren = 0;                 // the element count of the last fit
    engine::Vector2 size{0.0f};                 // the rectangle size of the last fit
    engine::Vector2 cellSize{0.0f};             // the cell size computed
    engine::Ref<engine::UIRect> BaseButton;     // set in scenes; nothing reads it

    void UpdateVisuals();
    // The grid's direct active children: what the grid lays out.
    static int ActiveLayoutChildren(const engine::UIGrid& grid);

    void RemapReferences(const engine::RefRemap& map) override;

protected:
    void Update() override { UpdateVisuals(); }
};
