#include "editor/RESelectableObject.h"

#include "editor/REBaseInstance.h"
#include "editor/REMain.h"
#include "engine/core/Log.h"
#include "foundation/log/QVDebug.h"

void RESelectableObject::OnMouseDown() {
    std::shared_ptr<REBaseInstance> obj = REObject.lock();
    if (!obj) {
        engine::Log::Error("This selectable object has gone seriously wrong! (" + sceneObject()->name() +
                           ")");
        return;
    }
    QVDebug::Log("Selected " + obj->_GetHeirarchyName());
    // Through the scheduled path: the controller drops it when the GUI took the press.
    if (REMain* main = REMain::Instance) main->ScheduleSelectHeirarchyObject(obj);
}
