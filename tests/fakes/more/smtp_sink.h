#pragma once

// A real SMTP server for tests: tests/data/smtp_sink.py on 127.0.0.1, started by the test with the
// system interpreter, and what it received read back from its folder.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "fakes/fake_platform.h"
#include "fakes/more/run_program.h"
#include "fakes/more/script_server.h"

namespace tellaris::test {

struct ReceivedMail {
    std::string mailFrom;                                    // envelope MAIL FROM
    std::vector<std::string> rcptTo;                         // envelope RCPT TO, in order
    std::string login;                                       // the user id of AUTH, empty without
    bool tls = false;                                        // the mail came over TLS
    std::string raw;                                         // the message as received
    std::string subject;                                     // decoded, UTF-8
    std::string body;                                        // the decoded text part
    std::vector<std::pair<std::string, std::string>> parts;  // content type and file name of every leaf part
    std::map<std::string, std::string> files;                // attachment name to decoded bytes

    // The headers of the message, folded lines joined.
    std::string headerBlock() const {
        auto end = raw.find("\r\n\r\n");
        if (end == std::string::npos) end = raw.find("\n\n");
        return raw.substr(0, end);
    }
    // The value of the first header of that name (any case), folded lines joined; empty when there is none.
    std::string header(const std::string& name) const {
        std::vector<std::string> lines;
        const std::string block = headerBlock();
        for (std::size_t start = 0; start < block.size();) {
            auto end = block.find('\n', start);
            if (end == std::string::npos) end = block.size();
            std::string line = block.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!lines.empty() && !line.empty() && (line[0] == ' ' || line[0] == '\t'))
                lines.back() += line;
            else
                lines.push_back(line);
            start = end + 1;
        }
        auto lower = [](std::string s) {
            for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return s;
        };
        for (const std::string& line : lines) {
            const auto colon = line.find(':');
            if (colon != std::string::npos && lower(line.substr(0, colon)) == lower(name)) {
                return line.substr(line.find_first_not_of(' ', colon + 1) == std::string::npos
                                       ? line.size()
                                       : line.find_first_not_of(' ', colon + 1));
            }
        }
        return {};
    }
};

struct SmtpSinkOptions {
    std::string user{};  // with a user, AUTH is required and must match user and password
    std::string password{};
    std::string refuseSender{};  // MAIL FROM this address is refused with 550
    std::string tlsCert{};       // with a certificate and its key the server offers STARTTLS
    std::string tlsKey{};
    bool smtps = false;  // with the certificate: TLS from the first byte instead of STARTTLS
};

// A self-signed certificate for 127.0.0.1 and its key, made by openssl in folder: cert.pem, key.pem.
inline bool MakeTestCertificate(const std::string& folder) {
    const ProgramResult r =
        RunProgram("/usr/bin/openssl",
                   {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2",
                    "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", folder + "key.pem",
                    "-out", folder + "cert.pem"},
                   {}, folder);
    return r.exitCode == 0;
}

class SmtpSink {
public:
    explicit SmtpSink(const SmtpSinkOptions& options = {})
        : server_("smtp_sink.py", Arguments(options, mailFolder()), errorFile()) {}

    int port() const { return server_.port(); }
    std::string server() const { return server_.server(); }

    // Every mail accepted so far, in the order of arrival.
    std::vector<ReceivedMail> mails() const {
        std::vector<std::filesystem::path> folders;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(mailFolder(), ec)) {
            if (e.path().filename().string().front() != '.') folders.push_back(e.path());
        }
        std::sort(folders.begin(), folders.end());
        std::vector<ReceivedMail> mails;
        for (const auto& f : folders) mails.push_back(readMail(f));
        return mails;
    }

    void stop() { server_.stop(); }

private:
    std::string mailFolder() const { return dir_.folder() + "mails"; }
    std::string errorFile() const { return dir_.folder() + "sink.err"; }

    static std::vector<std::string> Arguments(const SmtpSinkOptions& options, const std::string& folder) {
        std::vector<std::string> args = {"--dir", folder};
        if (!options.user.empty()) args.insert(args.end(), {"--auth", options.user + ":" + options.password});
        if (!options.refuseSender.empty()) args.insert(args.end(), {"--refuse-sender", options.refuseSender});
        if (!options.tlsCert.empty())
            args.insert(args.end(), {"--tls-cert", options.tlsCert, "--tls-key", options.tlsKey});
        if (options.smtps) args.push_back("--smtps");
        return args;
    }

    static ReceivedMail readMail(const std::filesystem::path& folder) {
        ReceivedMail mail;
        const std::string envelope = ReadFile(folder / "envelope.txt");
        std::size_t start = 0;
        while (start < envelope.size()) {
            auto end = envelope.find('\n', start);
            if (end == std::string::npos) end = envelope.size();
            const std::string line = envelope.substr(start, end - start);
            if (line.rfind("from ", 0) == 0) mail.mailFrom = line.substr(5);
            if (line.rfind("to ", 0) == 0) mail.rcptTo.push_back(line.substr(3));
            if (line.rfind("login ", 0) == 0) mail.login = line.substr(6);
            if (line == "tls") mail.tls = true;
            start = end + 1;
        }
        mail.raw = ReadFile(folder / "message.eml");
        mail.subject = ReadFile(folder / "subject.txt");
        mail.body = ReadFile(folder / "body.txt");
        const std::string parts = ReadFile(folder / "parts.txt");
        start = 0;
        while (start < parts.size()) {
            auto end = parts.find('\n', start);
            if (end == std::string::npos) end = parts.size();
            const std::string line = parts.substr(start, end - start);
            const auto tab = line.find('\t');
            mail.parts.emplace_back(line.substr(0, tab), tab == std::string::npos ? "" : line.substr(tab + 1));
            start = end + 1;
        }
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(folder / "files", ec)) {
            mail.files[e.path().filename().string()] = ReadFile(e.path());
        }
        return mail;
    }

    TempDir dir_;  // first, so that its folder is there when the server starts
    ScriptServer server_;
};

// A mail server that stalls where it is told and refuses one recipient (tests/data/stalling_smtp.py),
// counting its connections and the recipients of the mails it accepted.
class StallingSmtp {
public:
    explicit StallingSmtp(const std::string& stall, const std::string& refuseRecipient = "")
        : server_(
              "stalling_smtp.py",
              {"--stall", stall, "--refuse-recipient", refuseRecipient, "--connections", dir_.folder() + "connections"},
              dir_.folder() + "server.err") {}

    std::string server() const { return server_.server(); }
    // Connections accepted so far.
    int connections() const { return static_cast<int>(lines("connection").size()); }
    // The recipient of each mail accepted so far, a mail to two recipients twice.
    std::vector<std::string> delivered() const { return lines("mail to "); }

private:
    std::vector<std::string> lines(const std::string& start) const {
        std::vector<std::string> found;
        std::istringstream in(ReadFile(dir_.path() / "connections"));
        for (std::string line; std::getline(in, line);) {
            if (line.rfind(start, 0) == 0) found.push_back(line.substr(start.size()));
        }
        return found;
    }

    TempDir dir_;
    ScriptServer server_;
};

// A loopback port on which nothing listens: bound for the rest of the test program and never listened on,
// so that a connection to it is refused and no server of a test running beside it can take it.
inline int UnusedLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

}  // namespace tellaris::test
