#include "platform/curl/smtp_mailer.h"

#include <curl/curl.h>
#ifdef __linux__
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/curl/mail_message.h"
#include "platform/curl/smtp_transcript.h"

namespace tellaris {

namespace {

struct EasyDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct MimeDeleter {
    void operator()(curl_mime* m) const { curl_mime_free(m); }
};
struct SlistDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using SlistPtr = std::unique_ptr<curl_slist, SlistDeleter>;

// curl_slist_append returns null on failure and leaves the old list as it was, still owned by list
// and freed as the exception leaves. On success it returns the head, for a list with entries the
// same pointer as before, so a reset without the release would free the list just grown.
void Append(SlistPtr& list, const std::string& line) {
    curl_slist* grown = curl_slist_append(list.get(), line.c_str());
    if (!grown) throw MailFailure{CURLE_OUT_OF_MEMORY, "Out of memory"};
    // The grown list holds the old one: the pointer is handed on, not lost.
    static_cast<void>(list.release());
    list.reset(grown);
}

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

// Tells whether the text may travel as "7bit": no byte from 0x80 up and no line over 998
// characters, the SMTP limit without its CR LF. It looks for CR LF alone, so the text must have
// been through CrLfText first. The last line is measured too, even without a line end.
bool IsSevenBit(const std::string& text) {
    if (!std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        return false;
    }
    std::size_t lineStart = 0;
    for (auto end = text.find("\r\n");; end = text.find("\r\n", lineStart)) {
        const std::size_t length = (end == std::string::npos ? text.size() : end) - lineStart;
        if (length > 998) return false;
        if (end == std::string::npos) return true;
        lineStart = end + 2;
    }
}

void Check(CURLcode code, const std::string& what) {
    if (code != CURLE_OK) throw MailFailure{static_cast<int>(code), what + ": " + curl_easy_strerror(code)};
}

// Why the progress callback ended a dialogue.
enum class Abort { None, Stopped, Stalled, NoReply, TooLong, Goodbye };

std::string Quoted(const std::string& reply) { return "\"" + reply + "\""; }

std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

// Bytes handed to the system that the server has not yet taken (where the system says).
curl_off_t Unacknowledged(curl_socket_t socket) {
#ifdef __linux__
    int queued = 0;
    if (socket != CURL_SOCKET_BAD && ioctl(socket, SIOCOUTQ, &queued) == 0) return queued;
#else
    static_cast<void>(socket);
#endif
    return 0;
}

bool ConnectionLost(CURLcode code) {
    return code == CURLE_RECV_ERROR || code == CURLE_SEND_ERROR || code == CURLE_GOT_NOTHING ||
           code == CURLE_WEIRD_SERVER_REPLY;
}

class Dialogue {
public:
    Dialogue(const MailMessage& mail, const MailTimeOuts& timeOuts, const std::string& caFile,
             const std::atomic<bool>& stop)
        : mail_(mail), timeOuts_(timeOuts), caFile_(caFile), stop_(stop) {}

    // Nothing when every recipient got the mail.
    std::optional<MailFailure> run() {
        const auto url = SmtpUrl(mail_.server);
        if (!url)
            throw MailFailure{CURLE_URL_MALFORMAT, "SMTP server '" + mail_.server + "' is not a host or host:port"};
        if (mail_.sendto.empty()) throw MailFailure{CURLE_SEND_ERROR, "No recipient address"};
        for (const std::string* field : {&mail_.mailfrom, &mail_.sendto, &mail_.cc, &mail_.messagesubject}) {
            if (HasLineBreak(*field))
                throw MailFailure{CURLE_BAD_FUNCTION_ARGUMENT, "A mail address or the subject holds a line break"};
        }

        easy_.reset(curl_easy_init());
        if (!easy_) throw MailFailure{CURLE_FAILED_INIT, "The mail library cannot be started"};
        CURL* c = easy_.get();
        error_[0] = '\0';
        Check(curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error_), "Mail set-up");
        Check(curl_easy_setopt(c, CURLOPT_URL, url->c_str()), "Mail set-up");
        Check(curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps"), "Mail set-up");
        Check(curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L), "Mail set-up");
        // Without "require" a server that offers no STARTTLS gets the mail in the clear; with it the
        // dialogue ends before the login unless the connection is encrypted and its certificate checks out.
        Check(
            curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(mail_.requireTls ? CURLUSESSL_ALL : CURLUSESSL_TRY)),
            "Mail set-up");
        if (!caFile_.empty()) Check(curl_easy_setopt(c, CURLOPT_CAINFO, caFile_.c_str()), "Mail set-up");
        setTimeOuts(c);
        followSocket(c);
        followDialogue(c);
        if (!mail_.username.empty()) {
            Check(curl_easy_setopt(c, CURLOPT_USERNAME, mail_.username.c_str()), "Mail set-up");
            Check(curl_easy_setopt(c, CURLOPT_PASSWORD, mail_.password.c_str()), "Mail set-up");
        }

        from_ = EnvelopeAddress(mail_.mailfrom);
        Check(curl_easy_setopt(c, CURLOPT_MAIL_FROM, from_.c_str()), "Mail set-up");
        Append(recipients_, EnvelopeAddress(mail_.sendto));
        if (!mail_.cc.empty()) Append(recipients_, EnvelopeAddress(mail_.cc));
        Check(curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients_.get()), "Mail set-up");
        // A refused copy address must not keep the mail from the others; each answer is taken below.
        Check(curl_easy_setopt(c, CURLOPT_MAIL_RCPT_ALLLOWFAILS, 1L), "Mail set-up");

        Append(headers_, "Date: " + MailDate(std::time(nullptr)));
        Append(headers_, "From: " + mail_.mailfrom);
        Append(headers_, "To: " + mail_.sendto);
        if (!mail_.cc.empty()) Append(headers_, "Cc: " + mail_.cc);
        Append(headers_, "Subject: " + EncodedHeaderText(mail_.messagesubject));
        Append(headers_, "Message-ID: " + MessageId(mail_.mailfrom));
        Check(curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers_.get()), "Mail set-up");

        buildMime();
        Check(curl_easy_setopt(c, CURLOPT_MIMEPOST, mime_.get()), "Mail set-up");

        const CURLcode result = curl_easy_perform(c);
        // The goodbye is ended without its answer once the mail is handed over: that is no failure.
        if (result != CURLE_OK && !(transcript_.mailAccepted() && transcript_.quitting())) return failureOf(result);
        if (!transcript_.refused().empty()) return refusedRecipients(CURLE_SEND_ERROR);
        return std::nullopt;
    }

private:
    // The connection (up to the answer to EHLO) by libcurl's own time-out, the whole mail by libcurl's
    // too. The progress callback, called at least once a second in every phase, ends what
    // libcurl would let run on or cannot see: a reply that does not come, a text the server stopped taking, the goodbye
    // (libcurl waits a reply time-out more for the answer to QUIT, also after a failure), a stop.
    void setTimeOuts(CURL* c) {
        Check(curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(timeOuts_.connectSeconds)), "Mail set-up");
        // Each reply is timed below, from the command or from the server taking the text's last byte;
        // libcurl's own reply bound (from the text's end handed to the system) only backs the whole mail's.
        Check(curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(timeOuts_.wholeSeconds)),
              "Mail set-up");
        Check(curl_easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(timeOuts_.wholeSeconds)), "Mail set-up");
        // A connection kept for reuse would say goodbye later, outside these bounds.
        Check(curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L), "Mail set-up");
        Check(curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L), "Mail set-up");
        Check(curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Dialogue::OnProgress), "Mail set-up");
        Check(curl_easy_setopt(c, CURLOPT_XFERINFODATA, this), "Mail set-up");
        started_ = Clock::now();
        moved_ = started_;
        commandAt_ = started_;
    }

    // libcurl tells its socket to no one during the transfer: it is taken as it is made, and let go as
    // libcurl closes it. Only where the system says what the server has not yet taken.
    void followSocket([[maybe_unused]] CURL* c) {
#ifdef __linux__
        Check(curl_easy_setopt(c, CURLOPT_SOCKOPTFUNCTION, &Dialogue::OnSocket), "Mail set-up");
        Check(curl_easy_setopt(c, CURLOPT_SOCKOPTDATA, this), "Mail set-up");
        Check(curl_easy_setopt(c, CURLOPT_CLOSESOCKETFUNCTION, &Dialogue::OnClose), "Mail set-up");
        Check(curl_easy_setopt(c, CURLOPT_CLOSESOCKETDATA, this), "Mail set-up");
#endif
    }

#ifdef __linux__
    static int OnSocket(void* self, curl_socket_t socket, curlsocktype) {
        static_cast<Dialogue*>(self)->socket_ = socket;
        return CURL_SOCKOPT_OK;
    }

    static int OnClose(void* self, curl_socket_t socket) {
        auto& d = *static_cast<Dialogue*>(self);
        if (d.socket_ == socket) d.socket_ = CURL_SOCKET_BAD;
        return close(socket);
    }
#endif

    // libcurl hands its commands and the server's replies to the debug callback (never to a log).
    void followDialogue(CURL* c) {
        Check(curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &Dialogue::OnDebug), "Mail set-up");
        Check(curl_easy_setopt(c, CURLOPT_DEBUGDATA, this), "Mail set-up");
        Check(curl_easy_setopt(c, CURLOPT_VERBOSE, 1L), "Mail set-up");
    }

    static int OnDebug(CURL*, curl_infotype type, char* data, size_t size, void* self) {
        auto& d = *static_cast<Dialogue*>(self);
        if (type == CURLINFO_HEADER_OUT) {
            d.transcript_.sent(std::string(data, size));
            d.commandAt_ = Clock::now();
        }
        if (type == CURLINFO_HEADER_IN) d.transcript_.read(std::string(data, size));
        return 0;
    }

    // A result other than 0 makes libcurl break off with CURLE_ABORTED_BY_CALLBACK. The first
    // reason is kept in abort_, so failureOf reports what really ended the mail.
    static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded) {
        auto& d = *static_cast<Dialogue*>(self);
        // Once ended, ended: libcurl calls again while it says goodbye.
        if (d.abort_ == Abort::None) d.abort_ = d.abortNow(uploaded);
        return d.abort_ == Abort::None ? 0 : 1;
    }

    Abort abortNow(curl_off_t uploaded) {
        const auto now = Clock::now();
        if (stop_.load()) return Abort::Stopped;
        if (transcript_.quitting()) return Abort::Goodbye;
        if (now - started_ >= std::chrono::seconds(timeOuts_.wholeSeconds)) return Abort::TooLong;
        const auto reply = std::chrono::seconds(timeOuts_.replySeconds);
        if (!transcript_.textStarted()) {
            // The connection's bound covers the greeting; each later reply has its own.
            const bool connecting = stage() == SmtpStage::Connect || stage() == SmtpStage::Greeting;
            if (!connecting && !transcript_.answered() && now - commandAt_ >= reply) return Abort::NoReply;
            moved_ = now;
            return Abort::None;
        }
        if (transcript_.answered() && stage() == SmtpStage::End) return Abort::None;
        // The text moves while libcurl hands it on and while the server takes what the system still holds
        // of it; its end is answered within a reply's bound of the server taking its last byte.
        const curl_off_t taken = uploaded - Unacknowledged(socket_);
        if (taken != taken_) {
            taken_ = taken;
            moved_ = now;
        }
        uploaded_ = uploaded;
        if (textSent()) transcript_.textSent();
        if (now - moved_ >= reply) return stage() == SmtpStage::End ? Abort::NoReply : Abort::Stalled;
        return Abort::None;
    }

    // libcurl reports -1 while it does not know the size. That counts as not yet sent, so the
    // stall test stays in force.
    bool textSent() const {
        curl_off_t total = 0;
        return curl_easy_getinfo(easy_.get(), CURLINFO_CONTENT_LENGTH_UPLOAD_T, &total) == CURLE_OK && total > 0 &&
               uploaded_ >= total;
    }

    // "<what> at <stage>", with the server's reply there where it gave one.
    std::string where(const std::string& what) const {
        std::string text = what + " at " + SmtpStageName(stage());
        if (transcript_.answered()) text += ", server reply " + Quoted(transcript_.lastReply());
        return text;
    }

    SmtpStage stage() const {
        long connected = 0;
        curl_easy_getinfo(easy_.get(), CURLINFO_CONNECT_TIME_T, &connected);
        if (transcript_.stage() == SmtpStage::Connect && connected > 0) return SmtpStage::Greeting;
        if (transcript_.stage() == SmtpStage::Text && textSent()) return SmtpStage::End;
        return transcript_.stage();
    }

    MailFailure refusedRecipients(CURLcode code) const {
        std::string text = "Refused at recipient";
        for (const auto& r : transcript_.refused()) text += ", " + r.address + " server reply " + Quoted(r.reply);
        // The addresses as the mail names them, so that the caller knows which of its fields got it.
        std::vector<std::string> delivered;
        for (const std::string* field : {&mail_.sendto, &mail_.cc}) {
            for (const std::string& accepted : transcript_.accepted()) {
                if (!field->empty() && EnvelopeAddress(*field) == "<" + accepted + ">") delivered.push_back(*field);
            }
        }
        if (!delivered.empty()) text += "; sent to " + Joined(delivered);
        return {static_cast<int>(code), text, MailFailure::Kind::Refused, delivered};
    }

    MailFailure failureOf(CURLcode result) const {
        const int number = static_cast<int>(result);
        if (abort_ == Abort::Stopped) return {number, "Stopped", MailFailure::Kind::NotSent};
        if (result == CURLE_ABORTED_BY_CALLBACK && abort_ == Abort::TooLong) {
            return {CURLE_OPERATION_TIMEDOUT,
                    where("Not handed over within " + std::to_string(timeOuts_.wholeSeconds) + " seconds"),
                    MailFailure::Kind::TimedOut};
        }
        if (result == CURLE_ABORTED_BY_CALLBACK && abort_ == Abort::Stalled) {
            return {CURLE_OPERATION_TIMEDOUT,
                    where("No mail text taken for " + std::to_string(timeOuts_.replySeconds) + " seconds"),
                    MailFailure::Kind::TimedOut};
        }
        if (result == CURLE_ABORTED_BY_CALLBACK && abort_ == Abort::NoReply) {
            return {CURLE_OPERATION_TIMEDOUT,
                    where("No answer within " + std::to_string(timeOuts_.replySeconds) + " seconds"),
                    MailFailure::Kind::TimedOut};
        }
        if (result == CURLE_OPERATION_TIMEDOUT) {
            const bool connecting = stage() == SmtpStage::Connect || stage() == SmtpStage::Greeting;
            const int seconds = connecting ? timeOuts_.connectSeconds : timeOuts_.replySeconds;
            return {number, where("No answer within " + std::to_string(seconds) + " seconds"),
                    MailFailure::Kind::TimedOut};
        }
        if (stage() == SmtpStage::Recipient && transcript_.accepted().empty() && !transcript_.refused().empty()) {
            return refusedRecipients(result);
        }
        if (result == CURLE_USE_SSL_FAILED) {
            return {number, where("TLS is required and the server offers no STARTTLS: nothing was sent")};
        }
        const std::string& reply = transcript_.lastReply();
        if (transcript_.answered() && (reply[0] == '4' || reply[0] == '5')) return {number, where("Refused")};
        if (ConnectionLost(result)) return {number, where("The server closed the connection")};
        const std::string text = error_[0] ? std::string(error_) : std::string(curl_easy_strerror(result));
        return {number, where(text)};
    }

    // Adds the text first and the attachments after it, so the text is the first part the reader
    // meets.
    void buildMime() {
        mime_.reset(curl_mime_init(easy_.get()));
        if (!mime_) throw MailFailure{CURLE_OUT_OF_MEMORY, "Out of memory"};

        text_ = CrLfText(mail_.messagetext);
        curl_mimepart* body = curl_mime_addpart(mime_.get());
        if (!body) throw MailFailure{CURLE_OUT_OF_MEMORY, "Out of memory"};
        Check(curl_mime_data(body, text_.data(), text_.size()), "Mail text");
        // Plain ASCII is also valid UTF-8 and gets that label. Other bytes are declared as
        // Latin-1, the same choice EncodedHeaderText makes for the subject.
        const std::string type = std::string("text/plain; charset=") + (IsUtf8(text_) ? "utf-8" : "iso-8859-1");
        Check(curl_mime_type(body, type.c_str()), "Mail text");
        // Quoted-printable escapes the high bytes and breaks long lines, which covers both reasons
        // for which IsSevenBit says no.
        Check(curl_mime_encoder(body, IsSevenBit(text_) ? "7bit" : "quoted-printable"), "Mail text");

        for (const auto& [key, path] : mail_.attachments) {
            curl_mimepart* part = curl_mime_addpart(mime_.get());
            if (!part) throw MailFailure{CURLE_OUT_OF_MEMORY, "Out of memory"};
            // libcurl checks here that the file can be read, but reads its content during the
            // transfer. A missing attachment thus ends the mail before a connection is made, and
            // the file must stay in place until the mail is sent.
            if (curl_mime_filedata(part, path.c_str()) != CURLE_OK) {
                throw MailFailure{CURLE_READ_ERROR, "Attachment cannot be read: " + path};
            }
            const std::string name = std::filesystem::path(path).filename().string();
            Check(curl_mime_filename(part, name.c_str()), "Attachment " + path);
            Check(curl_mime_type(part, "application/octet-stream"), "Attachment " + path);
            // Base64 turns arbitrary bytes into short ASCII lines, so a binary file passes through
            // servers that take seven-bit text only.
            Check(curl_mime_encoder(part, "base64"), "Attachment " + path);
        }
    }

    using Clock = std::chrono::steady_clock;

    const MailMessage& mail_;
    const MailTimeOuts& timeOuts_;
    const std::string& caFile_;
    const std::atomic<bool>& stop_;
    SmtpTranscript transcript_;
    Clock::time_point started_;
    Clock::time_point moved_;      // when the mail's text last moved
    Clock::time_point commandAt_;  // when the last command went out
    curl_off_t uploaded_ = 0;
    curl_off_t taken_ = 0;  // of the text, by the server
    curl_socket_t socket_ = CURL_SOCKET_BAD;
    Abort abort_ = Abort::None;
    // Members go in reverse order of declaration, so the lists and the MIME parts are freed before
    // the handle they were set on.
    std::unique_ptr<CURL, EasyDeleter> easy_;
    std::unique_ptr<curl_mime, MimeDeleter> mime_;
    SlistPtr recipients_;
    SlistPtr headers_;
    std::string from_;
    std::string text_;
    char error_[CURL_ERROR_SIZE]{};
};

}  // namespace

SmtpMailer::SmtpMailer(MailTimeOuts timeOuts, std::string caFile) : timeOuts_(timeOuts), caFile_(std::move(caFile)) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::optional<MailFailure> SmtpMailer::send(const MailMessage& mail, const std::atomic<bool>& stop) {
    std::optional<MailFailure> failure;
    try {
        failure = Dialogue(mail, timeOuts_, caFile_, stop).run();
    } catch (const MailFailure& f) {
        failure = f;
    } catch (const std::exception& e) {
        failure = MailFailure{CURLE_FAILED_INIT, e.what()};
    }
    // The caller sees the failure after the dialogue's handles are gone, and never the password.
    if (failure) failure->text = WithoutSecret(failure->text, mail.password);
    return failure;
}

int SmtpMailer::notSentNumber() const { return CURLE_ABORTED_BY_CALLBACK; }

int SmtpMailer::faultNumber() const { return CURLE_FAILED_INIT; }

}  // namespace tellaris
