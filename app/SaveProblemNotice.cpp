/*
 * Polls for the text of a save problem until the first one turns up, which sets the static flag,
 * is logged and opens a message box.
 */
#include "app/SaveProblemNotice.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "menus/QVMsgBox.h"

bool SaveProblemNotice::Told = false;

void SaveProblemNotice::Update() {
    if (Told) return;
    const std::string& problem = engine::Prefs::saveProblem();
    if (problem.empty()) return;
    Told = true;
    engine::Log::Warning("SaveProblemNotice: telling the player that progress is not being saved (" +
                         problem + ")");
    QVMsgBox::Show(kTitle, kMessage, QVMsgBoxType::OK);
}
