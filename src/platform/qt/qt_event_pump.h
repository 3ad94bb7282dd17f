#pragma once

#include "platform/event_pump.h"

namespace tellaris {

// Qt's events. A call from inside an event that this pump runs does nothing: what is pending runs as
// that call goes on, or at the next. So a handler that lets events run (data arrival does) never nests
// in another's, however fast the peers send.
class QtEventPump : public EventPump {
public:
    void processEvents() override;

private:
    bool running_ = false;
};

}  // namespace tellaris
