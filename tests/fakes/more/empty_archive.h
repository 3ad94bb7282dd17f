/*
 * Each call but name returns nullopt at once and keeps nothing it is given, so what a test writes
 * cannot be read back unless it overrides the calls involved.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/count_archive.h"

namespace tellaris::test {

// An archive that holds no day and takes every write; tests override what they look at.
class EmptyArchive : public CountArchive {
public:
    std::string name() const override { return "empty"; }
    std::optional<std::string> open() override { return std::nullopt; }
    // The string passed in is left as it was.
    std::optional<std::string> check(std::string&) override { return std::nullopt; }
    std::optional<std::string> replaceDays(const std::vector<ArchiveDay>&, std::int64_t) override {
        return std::nullopt;
    }
    std::optional<std::string> markSaved(const std::string&, const std::vector<std::string>&, std::int64_t) override {
        return std::nullopt;
    }
    // Adds nothing to the map; entries the caller already put there stay.
    std::optional<std::string> savedDays(const std::string&, std::map<std::string, SavedDay>&) override {
        return std::nullopt;
    }
    // Returns without calling the callback, so the caller is handed no day.
    std::optional<std::string> readDays(const ArchiveSelection&,
                                        const std::function<void(const ArchiveDay&)>&) override {
        return std::nullopt;
    }
};

}  // namespace tellaris::test
