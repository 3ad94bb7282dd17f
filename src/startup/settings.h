#pragma once

#include <cstdint>
#include <string>

namespace tellaris {

// The pause of every visit of a session as loggers in the field are used to it, and the most a run takes.
constexpr std::int16_t DefaultStepPause = 2;
constexpr std::int16_t MaxStepPause = 100;

// SMTPTLS: "try" (or empty) encrypts where the server offers STARTTLS; "require" sends no mail, and no
// password, over a connection that is not encrypted with a certificate that checks out.
enum class MailTls { Try, Require };

// Where the mail password comes from: nowhere, Tellaris.ini's SMTPPWD (upper-cased), or, where that is
// empty, the service's credential "smtp-password" (as written).
enum class PasswordSource { None, SettingsFile, Credential };

// Program-wide values of Tellaris.ini and the command-line switch flags.
struct Settings {
    std::string DATAPATH;
    std::string BACKUPDATAPATH;
    std::uint8_t REDIAL = 0;
    std::int32_t RXTIMEOUT = 0;
    std::int16_t MAXCONNECTIONS = 0;
    // Milliseconds each visit of a session that holds a slot pauses; 0 lets the run loop go at the
    // network's pace and sleep only while every session waits.
    std::int16_t STEPPAUSE = DefaultStepPause;
    std::string LANGUAGE;
    std::string SMTPSERVER;
    std::string SMTPUID;
    std::string SMTPPWD;
    MailTls SMTPTLS = MailTls::Try;
    PasswordSource passwordSource = PasswordSource::None;
    bool passwordHadLowerCase = false;  // Tellaris.ini's SMTPPWD as written, before it was upper-cased
    // The status mail of tellaris-cli --status --mail: its addresses (separated by "," or ";") and sender.
    std::string STATUSMAILTO;
    std::string STATUSMAILFROM;
    // The Prometheus text file each tellaris-cli run writes; relative to the program folder when relative.
    std::string METRICSFILE;
    // The count archive beside the files: empty for none, "sqlite" or a .sqlite file, or a postgresql:// URL.
    std::string ARCHIVE;

    bool SwitchA = false;
    bool SwitchS = false;
    bool SwitchTDO = false;
    bool SwitchE = false;
};

}  // namespace tellaris
