#pragma once

namespace tellaris {

// "Let window events run": socket data arrival, button clicks and mail events are handled in here.
class EventPump {
public:
    virtual ~EventPump() = default;
    virtual void processEvents() = 0;
};

}  // namespace tellaris
