/*
 * Hands one mail at a time to an SMTP server through libcurl, blocking until the server has taken
 * it or the attempt has failed. Each send makes a fresh Dialogue, which checks the fields, sets up
 * the handles, builds the MIME parts and runs the transfer. During the transfer libcurl calls back
 * into the Dialogue, which notes there why it ends a mail early; the failure report later reads
 * that note. Inside, errors travel as thrown MailFailure values, and the mailer turns them into
 * its return value.
 */
#include "platform/curl/smtp_mailer.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/curl/mail_message.h"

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
enum class Abort { None, Stopped, Stalled, TooLong };

// One attempt at one mail, to be run once. It keeps references to the mail, the time-outs and the
// stop flag, so these must outlive it; libcurl holds pointers to several members, so it must also
// stay in place while run() works.
class Dialogue {
public:
    Dialogue(const MailMessage& mail, const MailTimeOuts& timeOuts, const std::atomic<bool>& stop)
        : mail_(mail), timeOuts_(timeOuts), stop_(stop) {}

    void run() {
        const auto url = SmtpUrl(mail_.server);
        if (!url)
            throw MailFailure{CURLE_URL_MALFORMAT, "SMTP server '" + mail_.server + "' is not a host or host:port"};
        if (mail_.sendto.empty()) throw MailFailure{CURLE_SEND_ERROR, "No recipient address"};
        // A line break would end the header line or SMTP command early, and the rest would be read
        // as another one. The mail is refused before any connection is made.
        for (const std::string* field : {&mail_.mailfrom, &mail_.sendto, &mail_.cc, &mail_.messagesubject}) {
            if (HasLineBreak(*field))
                throw MailFailure{CURLE_BAD_FUNCTION_ARGUMENT, "A mail address or the subject holds a line break"};
        }

        easy_.reset(curl_easy_init());
        if (!easy_) throw MailFailure{CURLE_FAILED_INIT, "The mail library cannot be started"};
        CURL* c = easy_.get();
        // Left empty unless libcurl writes a message; failureOf falls back on the general text for
        // the code when it finds it so.
        error_[0] = '\0';
        Check(curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error_), "Mail set-up");
        Check(curl_easy_setopt(c, CURLOPT_URL, url->c_str()), "Mail set-up");
        Check(curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp"), "Mail set-up");
        // Keeps libcurl from using signals for its time-outs; these concern the whole process, and
        // mails may be sent on a thread other than the main one.
        Check(curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L), "Mail set-up");
        Check(curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY)), "Mail set-up");
        setTimeOuts(c);
        if (!mail_.username.empty()) {
            Check(curl_easy_setopt(c, CURLOPT_USERNAME, mail_.username.c_str()), "Mail set-up");
            Check(curl_easy_setopt(c, CURLOPT_PASSWORD, mail_.password.c_str()), "Mail set-up");
        }

        from_ = EnvelopeAddress(mail_.mailfrom);
        Check(curl_easy_setopt(c, CURLOPT_MAIL_FROM, from_.c_str()), "Mail set-up");
        // The envelope decides who receives the mail, the To and Cc headers only what the reader
        // sees. A cc address therefore has to go into both lists.
        Append(recipients_, EnvelopeAddress(mail_.sendto));
        if (!mail_.cc.empty()) Append(recipients_, EnvelopeAddress(mail_.cc));
        // libcurl keeps the pointer to a list and makes no copy, so recipients_ and headers_ are
        // members that last until the transfer is over.
        Check(curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients_.get()), "Mail set-up");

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
        if (result != CURLE_OK) throw failureOf(result);
    }

private:
    // The connection and each reply by libcurl's own time-outs; the whole mail by libcurl's too, but
    // libcurl lets the goodbye after a failure wait a reply time-out more, and waits as long as the mail's
    // text moves at all: the progress callback, called at least once a second in every phase, ends those,
    // and a stop.
    void setTimeOuts(CURL* c) {
        Check(curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(timeOuts_.connectSeconds)), "Mail set-up");
        Check(curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(timeOuts_.replySeconds)),
              "Mail set-up");
        Check(curl_easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(timeOuts_.wholeSeconds)), "Mail set-up");
        // A connection kept for reuse would say goodbye later, outside these bounds.
        Check(curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L), "Mail set-up");
        // The progress callback is off by default; without this line neither a stop nor the stall
        // test would have any effect.
        Check(curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L), "Mail set-up");
        Check(curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Dialogue::OnProgress), "Mail set-up");
        Check(curl_easy_setopt(c, CURLOPT_XFERINFODATA, this), "Mail set-up");
        // Set before the transfer starts, so connecting and logging in count towards wholeSeconds.
        started_ = Clock::now();
        moved_ = started_;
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
        if (now - started_ >= std::chrono::seconds(timeOuts_.wholeSeconds)) return Abort::TooLong;
        // The stall test holds only while text is on its way. With replySeconds at 30, a mail
        // stuck at 5000 of 20000 bytes ends after 30 seconds without movement. Before the first
        // byte and after the last, the dialogue waits for a reply, which libcurl's own reply
        // time-out covers.
        if (uploaded != uploaded_) {
            uploaded_ = uploaded;
            moved_ = now;
        } else if (uploaded > 0 && !textSent() && now - moved_ >= std::chrono::seconds(timeOuts_.replySeconds)) {
            return Abort::Stalled;
        }
        return Abort::None;
    }

    // libcurl reports -1 while it does not know the size. That counts as not yet sent, so the
    // stall test stays in force.
    bool textSent() const {
        curl_off_t total = 0;
        return curl_easy_getinfo(easy_.get(), CURLINFO_CONTENT_LENGTH_UPLOAD_T, &total) == CURLE_OK && total > 0 &&
               uploaded_ >= total;
    }

    MailFailure failureOf(CURLcode result) const {
        const std::string text = error_[0] ? std::string(error_) : std::string(curl_easy_strerror(result));
        const int number = static_cast<int>(result);
        // A stop wins over whatever code libcurl returns, so the mail counts as not sent rather
        // than refused.
        if (abort_ == Abort::Stopped) return {number, text, MailFailure::Kind::NotSent};
        // The result is tested along with abort_: when libcurl had already failed for another
        // reason and the callback merely cut the goodbye short, that first error is the one to
        // report. A true abort gets the code of libcurl's own time-outs, so callers see one number
        // for both.
        if (result == CURLE_ABORTED_BY_CALLBACK && abort_ == Abort::TooLong) {
            return {CURLE_OPERATION_TIMEDOUT,
                    "Mail not handed over within " + std::to_string(timeOuts_.wholeSeconds) + " seconds",
                    MailFailure::Kind::TimedOut};
        }
        if (result == CURLE_ABORTED_BY_CALLBACK && abort_ == Abort::Stalled) {
            return {CURLE_OPERATION_TIMEDOUT,
                    "The mail server took no mail text for " + std::to_string(timeOuts_.replySeconds) + " seconds",
                    MailFailure::Kind::TimedOut};
        }
        return {number, text,
                result == CURLE_OPERATION_TIMEDOUT ? MailFailure::Kind::TimedOut : MailFailure::Kind::Refused};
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
    const std::atomic<bool>& stop_;
    Clock::time_point started_;
    Clock::time_point moved_;  // when the mail's text last moved
    curl_off_t uploaded_ = 0;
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

SmtpMailer::SmtpMailer(MailTimeOuts timeOuts) : timeOuts_(timeOuts) {
    static std::once_flag once;
    // The global set-up of libcurl must be done before its other calls. call_once runs it for the
    // first mailer only and makes a mailer built meanwhile on another thread wait for it.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Returns nothing when the server took the mail, else the failure. The stop flag may be set from
// another thread while this call blocks; the progress callback reads it.
std::optional<MailFailure> SmtpMailer::send(const MailMessage& mail, const std::atomic<bool>& stop) {
    std::optional<MailFailure> failure;
    try {
        Dialogue(mail, timeOuts_, stop).run();
    } catch (const MailFailure& f) {
        failure = f;
    } catch (const std::exception& e) {
        // Other exceptions, such as a failed allocation, are reported as a failure as well, so
        // they do not end the thread that sends.
        failure = MailFailure{CURLE_FAILED_INIT, e.what()};
    }
    // The caller sees the failure after the dialogue's handles are gone, and never the password.
    if (failure) failure->text = WithoutSecret(failure->text, mail.password);
    return failure;
}

}  // namespace tellaris
