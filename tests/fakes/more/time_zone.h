#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace tellaris::test {

// The process's time zone for a scope, as TZ names it; the one before comes back however the scope ends.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* was = std::getenv("TZ")) before_ = was;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (before_) {
            setenv("TZ", before_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> before_;
};

}  // namespace tellaris::test
