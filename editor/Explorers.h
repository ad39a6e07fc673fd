#pragma once
// The tile and segment explorers: everything downloaded from the level server, searchable, with
// buttons that bring the selected entry into the workspace (or a tile into the selected segment)
// and ask the server to delete it.
#include <memory>
#include <string>
#include <vector>

#include "editor/BaseWindow.h"

class RESegmentInstance;
class RETileData;

namespace RunEdit {

class SegmentExplorerWindow : public BaseWindow {
public:
    SegmentExplorerWindow();
    void Open() override;
    void OnRequiresRefresh() override;
    void _DrawWindow(int index) override;
    void OnDeleteResponse(const std::string& name, bool isTile);

    const std::string& SearchTerm() const { return m_SearchTerm; }
    const std::shared_ptr<RESegmentInstance>& Selected() const { return m_SelectedSegment; }
    const std::vector<std::shared_ptr<RESegmentInstance>>& SearchList() const { return m_SearchList; }
    // The entries the list shows: the whole master list without a search term.
    const std::vector<std::shared_ptr<RESegmentInstance>>& Shown() const;
    // What a typed search does at the controller's next frame.
    void ApplySearch(const std::string& term);

protected:
    void OnCreated() override;

private:
    std::string m_SearchTerm;
    std::shared_ptr<RESegmentInstance> m_SelectedSegment;
    std::vector<std::shared_ptr<RESegmentInstance>> m_SearchList;
    const std::vector<std::shared_ptr<RESegmentInstance>>* m_CachedMasterSegments = nullptr;
};

class TileExplorerWindow : public BaseWindow {
public:
    TileExplorerWindow();
    void Open() override;
    void _DrawWindow(int index) override;
    void OnDeleteResponse(const std::string& name, bool isTile);

    const std::string& SearchTerm() const { return m_SearchTerm; }
    const std::shared_ptr<RETileData>& Selected() const { return m_SelectedTile; }
    const std::vector<std::shared_ptr<RETileData>>& SearchList() const { return m_SearchList; }
    const std::vector<std::shared_ptr<RETileData>>& Shown() const;
    void ApplySearch(const std::string& term);
    // Why the last delete was not sent (segments still use the tile); empty otherwise.
    const std::string& DeleteMessage() const { return m_DeleteMessage; }

protected:
    void OnCreated() override;

private:
    std::string m_SearchTerm;
    std::shared_ptr<RETileData> m_SelectedTile;
    std::vector<std::shared_ptr<RETileData>> m_SearchList;
    const std::vector<std::shared_ptr<RETileData>>* m_CachedMasterTiles = nullptr;
    std::string m_DeleteMessage;
};

}  // namespace RunEdit
