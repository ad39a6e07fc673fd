#pragma once
// The more-games page's scene objects: title, back and arrow buttons, the scroll area
// with the entries' parent, and the two entry templates.
class OstrelMoreGamesManager;

namespace services {
void BuildOstrelMoreGamesLayout(OstrelMoreGamesManager& page);
}
