#pragma once

#include <cstdint>
#include <string>

namespace tellaris {

// Program-wide values of Tellaris.ini and the command-line switch flags.
struct Settings {
    std::string DATAPATH;
    std::string BACKUPDATAPATH;
    std::uint8_t REDIAL = 0;
    std::int32_t RXTIMEOUT = 0;
    std::int16_t MAXCONNECTIONS = 0;
    std::string LANGUAGE;
    std::string SMTPSERVER;
    std::string SMTPUID;
    std::string SMTPPWD;

    bool SwitchA = false;
    bool SwitchS = false;
    bool SwitchTDO = false;
    bool SwitchE = false;
};

}  // namespace tellaris
