/*
 * Runs modal prompts one after another for callers that hold no reference to the box. Static Show
 * queues the request on the registered instance; Update takes the front one when nothing is
 * current, and ShowRequest makes it current and fills the panel. A button or the Escape key leads
 * to Answer, which runs the callback and goes straight on to the next request or closes the panel.
 * Awake must have run before Show can queue anything.
 */
#include "menus/QVMsgBox.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIWidgets.h"

QVMsgBox* QVMsgBox::_Instance = nullptr;

namespace {
// toupper is undefined for negative values, which a plain char can hold, hence the unsigned char
// step.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

void QVMsgBox::Awake() {
    _Instance = this;
}

void QVMsgBox::OnDestroy() {
    // Leaves the pointer alone if another box has registered itself since.
    if (_Instance == this) _Instance = nullptr;
}

void QVMsgBox::Start() {
    if (auto* b = ButtonYes.get()) b->onClick.Add([this] { YesButtonOnClick(); }, this);
    if (auto* b = ButtonNo.get()) b->onClick.Add([this] { NoButtonOnClick(); }, this);
    if (auto* b = ButtonOk.get()) b->onClick.Add([this] { OkButtonOnClick(); }, this);
}

void QVMsgBox::Show(const std::string& title, const std::string& message) {
    Show(title, message, QVMsgBoxType::OK, nullptr);
}

void QVMsgBox::Show(const std::string& title, const std::string& message, QVMsgBoxType type) {
    Show(title, message, type, nullptr);
}

void QVMsgBox::Show(const std::string& title, const std::string& message, QVMsgBoxType type,
                    QVMsgBoxHandler callbackHandle) {
    QVMsgBox* box = _Instance;
    if (!box) {
        engine::Log::Warning("QVMsgBox: Show() - _Instance is null!!!");
        return;
    }
    // A box with missing references cannot ask, so the callback gets its answer at once, inside
    // this call, and a caller waiting on it is not left hanging.
    if (box->IsUsable()) {
        box->m_MessageBoxQueue.push_back({Upper(title), message, type, std::move(callbackHandle)});
        return;
    }
    if (!callbackHandle) return;
    engine::Log::Warning("QVMsgBox: Show() - Could not show message box so invoking function");
    if (type == QVMsgBoxType::YES_NO) {
        // Nobody saw the question: the safe answer, never a yes nobody gave.
        engine::Log::Warning("QVMsgBox: Show() - answering NO to \"" + message + "\"");
        callbackHandle(QVMsgBoxResponse::NO);
        return;
    }
    callbackHandle(QVMsgBoxResponse::OK);
}

bool QVMsgBox::IsShowingDialog() {
    return _Instance && _Instance->m_CurrentMessage.has_value();
}

bool QVMsgBox::TookBackKeyThisFrame() {
    // The stamp needs no reset, as it stops matching once the frame count moves on.
    return _Instance && _Instance->backKeyFrame_ == engine::Time::frameCount();
}

void QVMsgBox::ShowOkDialogFromExternalRequest(const std::string& message) {
    // "Hi#Thanks#x" gives the title "Hi" and the text "Thanks"; without a second # the text runs
    // to the end, and without any the message is ignored.
    size_t first = message.find('#');
    if (first == std::string::npos) return;
    size_t second = message.find('#', first + 1);
    std::string text =
        message.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    Show(message.substr(0, first), text, QVMsgBoxType::OK, nullptr);
}

bool QVMsgBox::IsUsable() const {
    const char* missing = nullptr;
    if (!PanelParent)
        missing = "QVMsgBox: PanelParent is null";
    else if (!ScaleParent)
        missing = "QVMsgBox: ScaleParent is null";
    else if (!MainTextLabel)
        missing = "QVMsgBox: MainTextLabel is null";
    else if (!ButtonYes)
        missing = "QVMsgBox: ButtonYes is null";
    else if (!ButtonNo)
        missing = "QVMsgBox: ButtonNo is null";
    else if (!ButtonOk)
        missing = "QVMsgBox: ButtonOk is null";
    if (!missing) return true;
    engine::Log::Warning(missing);
    return false;
}

void QVMsgBox::Update() {
    if (!m_CurrentMessage) {
        if (!m_MessageBoxQueue.empty()) {
            QVMsgBoxMessage next = std::move(m_MessageBoxQueue.front());
            m_MessageBoxQueue.pop_front();
            ShowRequest(std::move(next));
        } else {
            // Runs on each idle frame, so a panel left active in the scene is hidden too.
            HidePanel();
        }
        return;
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        // Stamped before Answer, so TookBackKeyThisFrame is already true for whatever the callback
        // runs.
        backKeyFrame_ = engine::Time::frameCount();
        Answer(m_CurrentMessage->MsgType == QVMsgBoxType::YES_NO ? QVMsgBoxResponse::NO
                                                                 : QVMsgBoxResponse::OK);
    }
}

void QVMsgBox::ShowRequest(QVMsgBoxMessage message) {
    // References are checked again because they may have gone while the request waited.
    if (!IsUsable()) {
        // The request is dropped; the box must not stay in the showing state for it.
        m_CurrentMessage.reset();
        HidePanel();
        return;
    }
    bool yesNo = message.MsgType == QVMsgBoxType::YES_NO;
    MainTextLabel->setText(message.Message);
    // This moves the request away, so its type and text are read first.
    m_CurrentMessage = std::move(message);
    PanelParent->SetActive(true);
    ButtonOk->sceneObject()->SetActive(!yesNo);
    ButtonYes->sceneObject()->SetActive(yesNo);
    ButtonNo->sceneObject()->SetActive(yesNo);
    engine::SceneObject* scale = ScaleParent.get();
    // Starting each request from a quarter size makes a follow-up visibly pop in even though the
    // panel stays open.
    scale->transform()->setLocalScale(engine::Vector3(0.25f));
    engine::TweenScale::Begin(scale, 0.3f, engine::Vector3(1.0f))->ease = engine::TweenEase::EaseInOut;
}

void QVMsgBox::Answer(QVMsgBoxResponse response) {
    if (!m_CurrentMessage) return;
    // The callback runs while its request still counts as on screen; what it queues lands behind the rest.
    QVMsgBoxHandler callback = m_CurrentMessage->CallBack;
    if (callback) callback(response);
    // A next request that can be shown replaces the current one directly, so the panel stays open
    // and IsShowingDialog stays true between them.
    if (!m_MessageBoxQueue.empty()) {
        QVMsgBoxMessage next = std::move(m_MessageBoxQueue.front());
        m_MessageBoxQueue.pop_front();
        ShowRequest(std::move(next));
        return;
    }
    m_CurrentMessage.reset();
    HidePanel();
}

void QVMsgBox::HidePanel() {
    if (auto* panel = PanelParent.get(); panel && panel->activeSelf()) panel->SetActive(false);
}

// --- QVDialogBox

void QVDialogBox::showConfirmBox(const std::string& title, const std::string& message) {
    QVMsgBox::Show(title, message, QVMsgBoxType::OK, nullptr);
}

void QVDialogBox::CreateYesNoBox(const std::string&, const std::string&, const YesNoDialogFunction&) {}

void QVDialogBox::YesNoCallback(const std::string& msg) {
    if (m_YesNoFunction) m_YesNoFunction(msg == "true");
    engine::World::Destroy(sceneObject());
}
