#pragma once
// A jump asked for while falling, kept briefly and carried out at the next landing.

class QueueableAction {
public:
    enum class QueueableActionType { JUMP = 0 };

    QueueableActionType Type = QueueableActionType::JUMP;
    float TimeOfArrival = 0.0f;  // game time of the request, seconds
};
