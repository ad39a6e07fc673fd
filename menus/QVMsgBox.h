#pragma once
// The game's single modal message box: a question (yes / no) or a notice (OK)
// put in front of the player from anywhere through static calls. Requests wait
// in a queue and are shown one at a time; the answer goes to an optional callback.
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class UILabel;
class UIButton;
}  // namespace engine

enum class QVMsgBoxType { YES_NO = 0, OK = 1 };
enum class QVMsgBoxResponse { YES = 0, NO = 1, OK = 2 };
using QVMsgBoxHandler = std::function<void(QVMsgBoxResponse)>;

class QVMsgBox : public engine::Behaviour {
public:
    struct QVMsgBoxMessage {
        std::string Title;  // upper-cased; kept, never shown
        std::string Message;
        QVMsgBoxType MsgType = QVMsgBoxType::OK;
        QVMsgBoxHandler CallBack;
    };

    engine::Ref<engine::SceneObject> PanelParent;
    engine::Ref<engine::SceneObject> ScaleParent;
    engine::Ref<engine::UILabel> MainTextLabel;
    engine::Ref<engine::UIButton> ButtonYes;
    engine::Ref<engine::UIButton> ButtonNo;
    engine::Ref<engine::UIButton> ButtonOk;

    static void Show(const std::string& title, const std::string& message);
    static void Show(const std::string& title, const std::string& message, QVMsgBoxType type);
    static void Show(const std::string& title, const std::string& message, QVMsgBoxType type,
                     QVMsgBoxHandler callbackHandle);
    // A request is on screen.
    static bool IsShowingDialog();
    // The box answered a back key in this frame: the menus must not act on the same press.
    static bool TookBackKeyThisFrame();
    static QVMsgBox* Instance() { return _Instance; }

    // A message from the platform side, "title#message": shown with an OK button.
    void ShowOkDialogFromExternalRequest(const std::string& message);

    void YesButtonOnClick() { Answer(QVMsgBoxResponse::YES); }
    void NoButtonOnClick() { Answer(QVMsgBoxResponse::NO); }
    void OkButtonOnClick() { Answer(QVMsgBoxResponse::OK); }

    const std::deque<QVMsgBoxMessage>& queue() const { return m_MessageBoxQueue; }
    const std::optional<QVMsgBoxMessage>& current() const { return m_CurrentMessage; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Logs the first missing scene reference.
    bool IsUsable() const;
    void ShowRequest(QVMsgBoxMessage message);
    void Answer(QVMsgBoxResponse response);
    void HidePanel();

    static QVMsgBox* _Instance;
    std::deque<QVMsgBoxMessage> m_MessageBoxQueue;
    std::optional<QVMsgBoxMessage> m_CurrentMessage;
    int backKeyFrame_ = -1;
};

// A companion of the message box with a static shortcut to an OK box.
class QVDialogBox : public engine::Behaviour {
public:
    using YesNoDialogFunction = std::function<void(bool)>;

    static void showConfirmBox(const std::string& title, const std::string& message);
    // Kept for callers of the older dialog; it shows nothing.
    static void CreateYesNoBox(const std::string& title, const std::string& msg,
                               const YesNoDialogFunction& func);
    // The platform's answer ("true" for yes); the dialog object goes with it.
    void YesNoCallback(const std::string& msg);

private:
    YesNoDialogFunction m_YesNoFunction;
};
