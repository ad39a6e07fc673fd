#include "menus/GridFit.h"

#include <string>

#include "engine/ui/UIItems.h"
#include "engine/ui/UIRect.h"
#include "foundation/log/EditorDebug.h"

namespace {

int CeilDiv(int n, int d) {
    return (n + d - 1) / d;
}

}  // namespace

int GridFit::ActiveLayoutChildren(const engine::UIGrid& g) {
    int n = 0;
    for (engine::Transform* c : g.transform()->children())
        if (c->sceneObject()->activeSelf()) ++n;
    return n;
}

void GridFit::UpdateVisuals() {
    if (!grid || !rectTransform) return;
    engine::UIGrid& g = *grid;
    int n = ActiveLayoutChildren(g);
    engine::Rect r = rectTransform->rect();
    engine::Vector2 now(r.width, r.height);
    if (now == size && n == gridActiveChildren) return;
    gridActiveChildren = n;
    size = now;

    using Constraint = engine::UIGrid::Constraint;
    if (g.constraint == Constraint::Flexible) return;
    int count = g.count;
    if (count <= 0) {
        QVUtils::EditorDebug::LogWarning("GridFit: the grid's constraint count is " + std::to_string(count) +
                                         "; its cell size is left as it is");
        return;
    }
    // Nothing to fit until a child is active.
    if (n == 0) return;
    engine::Vector2 sp = g.spacing;
    float width = 0.0f, height = 0.0f;
    if (g.constraint == Constraint::FixedRows) {
        int rows = count;
        int columns = CeilDiv(n, rows);
        QVUtils::EditorDebug::Log("row size: " + std::to_string(columns));
        width = (size.x - static_cast<float>(columns - 1) * sp.x) / static_cast<float>(columns);
        height = (size.y - static_cast<float>(rows - 1) * sp.y) / static_cast<float>(rows);
        width = height = std::min(width, height);
    } else {
        int columns = count;
        int rows = CeilDiv(n, columns);
        height = (size.y - static_cast<float>(rows - 1) * sp.y) / static_cast<float>(rows);
        width = (size.x - static_cast<float>(columns - 1) * sp.x) / static_cast<float>(columns);
        if (height > width) height = width;
    }
    cellSize = engine::Vector2(width, height);
    g.cellSize = cellSize;
}

void GridFit::RemapReferences(const engine::RefRemap& map) {
    map.Apply(grid);
    map.Apply(rectTransform);
    map.Apply(BaseButton);
}
