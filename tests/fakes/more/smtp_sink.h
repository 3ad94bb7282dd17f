#pragma once

// A real SMTP server for tests: tests/data/smtp_sink.py on 127.0.0.1, started by the test with the
// system interpreter, and what it received read back from its folder.

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "fakes/fake_platform.h"

extern char** environ;

namespace tellaris::test {

struct ReceivedMail {
    std::string mailFrom;                                    // envelope MAIL FROM
    std::vector<std::string> rcptTo;                         // envelope RCPT TO, in order
    std::string login;                                       // the user id of AUTH, empty without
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
};

class SmtpSink {
public:
    explicit SmtpSink(SmtpSinkOptions options = {}) {
        std::vector<std::string> args = {"/usr/bin/python3", std::string(TELLARIS_TEST_DATA) + "/smtp_sink.py", "--dir",
                                         mailFolder()};
        if (!options.user.empty()) args.insert(args.end(), {"--auth", options.user + ":" + options.password});
        if (!options.refuseSender.empty()) args.insert(args.end(), {"--refuse-sender", options.refuseSender});
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);

        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, 2, errorFile().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (spawned != 0) {
            close(out[0]);
            pid_ = -1;
            throw std::runtime_error("cannot start /usr/bin/python3");
        }
        const std::string line = readLine(out[0], std::chrono::seconds(20));
        close(out[0]);
        if (line.rfind("PORT ", 0) != 0) {
            stop();
            throw std::runtime_error("SMTP sink did not start: " + ReadFile(errorFile()));
        }
        port_ = std::stoi(line.substr(5));
    }

    ~SmtpSink() { stop(); }
    SmtpSink(const SmtpSink&) = delete;
    SmtpSink& operator=(const SmtpSink&) = delete;

    int port() const { return port_; }
    std::string server() const { return "127.0.0.1:" + std::to_string(port_); }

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

    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        for (int i = 0; i < 100; ++i) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    std::string mailFolder() const { return dir_.folder() + "mails"; }
    std::string errorFile() const { return dir_.folder() + "sink.err"; }

    static std::string readLine(int fd, std::chrono::milliseconds bound) {
        std::string line;
        const auto end = std::chrono::steady_clock::now() + bound;
        while (line.find('\n') == std::string::npos) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
            char buffer[256];
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n <= 0) break;
            line.append(buffer, static_cast<std::size_t>(n));
        }
        return line.substr(0, line.find('\n'));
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

    TempDir dir_;
    pid_t pid_ = -1;
    int port_ = 0;
};

// A loopback port on which nothing listens (taken from the system, then let go).
inline int UnusedLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

}  // namespace tellaris::test
