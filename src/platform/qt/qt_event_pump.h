#pragma once

#include "platform/event_pump.h"

namespace tellaris {

class QtEventPump : public EventPump {
public:
    void processEvents() override;
};

}  // namespace tellaris
