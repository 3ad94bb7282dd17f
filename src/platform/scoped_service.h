#pragma once

#include <utility>

namespace tellaris {

// Puts a service into a platform's slot for as long as it lives and the one before back at its end,
// also when an exception leaves the scope; declared after the service, it ends before it.
template <class Service>
class ScopedService {
public:
    ScopedService(Service*& slot, Service& replacement) : slot_(slot), previous_(std::exchange(slot, &replacement)) {}
    ~ScopedService() { slot_ = previous_; }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

private:
    Service*& slot_;
    Service* previous_;
};

}  // namespace tellaris
