/*
 * Words the delivery state of a location in English, Dutch, German or French. A table holds one
 * row of fill-in texts per language; the functions fetch the row, choose a text by the state they
 * are given and fill in days, counts and reasons. DeliveryText builds the whole line from the days
 * on file and leaves the record of the last calls to LastCallsText, while the smaller parts also
 * have functions of their own. Nothing is kept between calls.
 */
#include "status/delivery_texts.h"

#include <array>

#include "core/fill.h"
#include "core/text.h"

namespace tellaris {

namespace {

// UTF-8, %1, %2, %3 for what is filled in.
struct DeliveryTexts {
    // AgeText supplies %2 from the three texts that follow, so they must read well after a comma.
    const char* newest;  // %1 the day, %2 its age
    const char* today;
    const char* oneNight;
    const char* nights;             // %1 more than one
    const char* noDay;              // %1 the folder
    const char* noneMissing;        // %1 the days looked at
    const char* missing;            // %1 of the last %2 days, %3 which
    // Carries its own spaces, as it is handed to DayRanges just as it stands here.
    const char* to;                 // between the ends of a range of days
    const char* oneLater;           // %1 the day dated after today
    const char* later;              // %1 days dated after today, up to %2
    const char* stillInLogger;      // a missing day the logger still holds
    const char* lost;               // a missing day older than the oldest the logger held
    const char* partDay;            // a missing day whose file holds a part of it
    // LastCallsText fills this and badRecord with the same pair, the path as %1 and the problem as
    // %2. The English row uses %2 for both and so shows the reader's message itself; the other
    // rows word it themselves around the path.
    const char* noRecord;           // %1 the record's file
    const char* badRecord;          // %1 the record's file, %2 the reader's English message of what is wrong
    const char* attemptOk;          // %1 when
    const char* attemptFailed;      // %1 when, %2 why
    const char* attemptFailedBare;  // %1 when, with no reason on record
    const char* success;            // %1 when
    const char* noSuccess;
    const char* held;          // %1 to %2 the memory's days, on %3
    const char* heldNone;      // on %1
    // Appended without Fill, so a placeholder in it would be shown as it stands.
    const char* oneNotOnFile;  // one day the memory held that is not on file
    const char* notOnFile;     // %1 days the memory held that are not on file
    // A missing day of the counts window's strip, %1 the day: unknown, still in the logger, lost.
    const char* stripMissing;
    const char* stripInLogger;
    const char* stripLost;
    const char* folderProblem;  // %1 why the backup folder cannot be listed
};

// Rows are filled by position, and since every field is a const char*, two swapped strings still
// compile and only show up as wrong wording. A new field needs its string at the same place in all
// four rows; a row that is too short leaves its last fields null.
constexpr std::array<DeliveryTexts, 4> Texts = {{
    {"newest day %1, %2",
     "today",
     "1 night old",
     "%1 nights old",
     "no day on file in %1",
     "none of the last %1 days missing",
     "%1 of the last %2 days missing: %3",
     " to ",
     "1 day dated after today, up to %1",
     "%1 days dated after today, up to %2",
     "still in the logger",
     "lost",
     "part day",
     "%2",
     "%2",
     "last attempt %1 OK",
     "last attempt %1 FAILED (%2)",
     "last attempt %1 FAILED",
     "last success %1",
     "no success on record",
     "the logger held %1 to %2 on %3",
     "the logger held no day on %1",
     "1 day in the logger not on file yet",
     "%1 days in the logger not on file yet",
     "%1: missing",
     "%1: missing, still in the logger",
     "%1: missing, lost",
     "the backup folder cannot be read: %1"},
    {"nieuwste dag %1, %2",
     "vandaag",
     "1 nacht oud",
     "%1 nachten oud",
     "geen dag aanwezig in %1",
     "van de laatste %1 dagen ontbreekt er geen",
     "%1 van de laatste %2 dagen ontbreken: %3",
     " t/m ",
     "1 dag gedateerd na vandaag, tot %1",
     "%1 dagen gedateerd na vandaag, tot %2",
     "nog in de logger",
     "verloren",
     "deel van de dag",
     "nog geen oproep bijgehouden (%1)",
     "het verslag van de laatste oproepen %1 is onbruikbaar",
     "laatste poging %1 gelukt",
     "laatste poging %1 mislukt (%2)",
     "laatste poging %1 mislukt",
     "laatst gelukt %1",
     "nog nooit gelukt",
     "de logger bevatte %1 t/m %2 op %3",
     "de logger bevatte geen dag op %1",
     "dagen in de logger nog niet aanwezig: 1",
     "dagen in de logger nog niet aanwezig: %1",
     "%1: ontbreekt",
     "%1: ontbreekt, nog in de logger",
     "%1: ontbreekt, verloren",
     "de back-upmap kan niet gelezen worden: %1"},
    {"neuester Tag %1, %2",
     "heute",
     "1 Nacht alt",
     "%1 Nächte alt",
     "kein Tag vorhanden in %1",
     "von den letzten %1 Tagen fehlt keiner",
     "%1 der letzten %2 Tage fehlen: %3",
     " bis ",
     "1 Tag nach heute datiert, bis %1",
     "%1 Tage nach heute datiert, bis %2",
     "noch im Logger",
     "verloren",
     "Teil des Tages",
     "noch kein Anruf verzeichnet (%1)",
     "die Aufzeichnung der letzten Anrufe %1 ist beschädigt oder unlesbar",
     "letzter Versuch %1 erfolgreich",
     "letzter Versuch %1 fehlgeschlagen (%2)",
     "letzter Versuch %1 fehlgeschlagen",
     "letzter Erfolg %1",
     "noch kein Erfolg",
     "der Logger enthielt %1 bis %2 am %3",
     "der Logger enthielt keinen Tag am %1",
     "Tage im Logger, noch nicht vorhanden: 1",
     "Tage im Logger, noch nicht vorhanden: %1",
     "%1: fehlt",
     "%1: fehlt, noch im Logger",
     "%1: fehlt, verloren",
     "der Sicherungsordner kann nicht gelesen werden: %1"},
    {"jour le plus récent %1, %2",
     "aujourd'hui",
     "il y a 1 nuit",
     "il y a %1 nuits",
     "aucun jour présent dans %1",
     "aucun des %1 derniers jours ne manque",
     "%1 des %2 derniers jours manquent : %3",
     " au ",
     "1 jour daté après aujourd'hui, jusqu'au %1",
     "%1 jours datés après aujourd'hui, jusqu'au %2",
     "encore dans l'enregistreur",
     "perdu",
     "partie du jour",
     "aucun appel enregistré (%1)",
     "le relevé des derniers appels %1 est abîmé ou illisible",
     "dernière tentative %1 réussie",
     "dernière tentative %1 échouée (%2)",
     "dernière tentative %1 échouée",
     "dernière réussite %1",
     "aucune réussite enregistrée",
     "l'enregistreur contenait du %1 au %2 le %3",
     "l'enregistreur ne contenait aucun jour le %1",
     "jours dans l'enregistreur pas encore présents : 1",
     "jours dans l'enregistreur pas encore présents : %1",
     "%1 : manquant",
     "%1 : manquant, encore dans l'enregistreur",
     "%1 : manquant, perdu",
     "le dossier de sauvegarde ne peut pas être lu : %1"},
}};

// The numeric value of Language is the index, so the rows must keep the order of that enum:
// English, Dutch, German, French. The index is not checked, so a new Language needs its row here
// first.
const DeliveryTexts& TextsFor(Language language) { return Texts[static_cast<std::size_t>(language)]; }

std::string Moment(const LocalDateTime& t) { return DateText(t) + " " + TimeText(t); }

// Means something only when there is a newest day, which both callers check first. 0 gives
// "today", 1 the singular, and 3 gives "3 nights old".
std::string AgeText(const DeliveryHistory& h, const DeliveryTexts& t) {
    if (h.ageNights == 0) return t.today;
    if (h.ageNights == 1) return t.oneNight;
    return Fill(t.nights, {std::to_string(h.ageNights)});
}

}  // namespace

std::string LastCallsText(const LastCallsRead& calls, Language language, const std::string& separator) {
    const DeliveryTexts& t = TextsFor(language);
    // Without a record this one sentence is the whole answer: missing tells a record that is not
    // there from one that cannot be used.
    if (!calls.record) return Fill(calls.missing ? t.noRecord : t.badRecord, {calls.path, calls.problem});
    const LastCalls& r = *calls.record;
    const std::string reason = ReasonText(r.reason, language);
    // An empty reason takes the bare text, which avoids an empty pair of brackets after FAILED.
    std::string text = r.attemptOk      ? Fill(t.attemptOk, {Moment(r.attemptAt)})
                       : reason.empty() ? Fill(t.attemptFailedBare, {Moment(r.attemptAt)})
                                        : Fill(t.attemptFailed, {Moment(r.attemptAt), reason});
    // Said only after a failed attempt, since a successful one is itself the last success.
    if (!r.attemptOk) text += separator + (r.successAt ? Fill(t.success, {Moment(*r.successAt)}) : t.noSuccess);
    if (r.memory) {
        const MemoryDays& m = *r.memory;
        // The newest day is read whenever the oldest is set, so whoever fills MemoryDays must set
        // the two together.
        text += separator + (m.oldest ? Fill(t.held, {DayText(*m.oldest), DayText(*m.newest), DateText(m.downloadedAt)})
                                      : Fill(t.heldNone, {DateText(m.downloadedAt)}));
        // 0 adds nothing. 1 has its own text because English needs "day" there and "days" from 2
        // on.
        if (m.notOnFile == 1) text += separator + t.oneNotOnFile;
        if (m.notOnFile > 1) text += separator + Fill(t.notOnFile, {std::to_string(m.notOnFile)});
    }
    return text;
}

// DeliveryText uses this too, so the problem reads the same alone and within the whole line.
std::string FolderProblemText(const std::string& problem, Language language) {
    return Fill(TextsFor(language).folderProblem, {problem});
}

std::string DeliveryText(const DeliveryHistory& h, const std::string& folder, Language language,
                         const std::string& separator, const LastCallsRead* calls) {
    const DeliveryTexts& t = TextsFor(language);
    // An unread folder leaves the day fields without meaning, so they are skipped. The last calls
    // come from their own record and are still told.
    if (!h.folderProblem.empty()) {
        const std::string text = FolderProblemText(h.folderProblem, language);
        return calls ? text + separator + LastCallsText(*calls, language, separator) : text;
    }
    std::string text = h.newest ? Fill(t.newest, {DayText(*h.newest), AgeText(h, t)}) : Fill(t.noDay, {folder});
    const std::string days = std::to_string(HistoryDays);
    text += separator;
    // DayRanges gets the record only when there is one, and a null pointer otherwise, in which
    // case nothing is known of what the logger still holds. The three notes go in by position:
    // still in the logger, lost, part day. The days with a part on file come from the history and
    // are passed either way.
    text += h.missing.empty()
                ? Fill(t.noneMissing, {days})
                : Fill(t.missing, {std::to_string(h.missing.size()), days,
                                   DayRanges(h.missing, t.to, calls && calls->record ? &*calls->record : nullptr,
                                             {t.stillInLogger, t.lost, t.partDay}, h.partDays)});
    // The two texts number their blanks differently: for one day %1 is the day itself, for more %1
    // is the count and %2 the latest day. So 3 later days give "3 days dated after today, up to"
    // and that day. The latest day must be set whenever laterDays is above 0.
    if (h.laterDays > 0) {
        text += separator;
        text += h.laterDays == 1 ? Fill(t.oneLater, {DayText(*h.latest)})
                                 : Fill(t.later, {std::to_string(h.laterDays), DayText(*h.latest)});
    }
    if (calls) text += separator + LastCallsText(*calls, language, separator);
    return text;
}

std::string NewestDayText(const DeliveryHistory& h, Language language) {
    // Must come before AgeText, whose nights count from a newest day.
    if (!h.newest) return "";
    return DayText(*h.newest) + ", " + AgeText(h, TextsFor(language));
}

std::string MissingDayText(const std::string& day, MissingDayFate fate, Language language) {
    const DeliveryTexts& t = TextsFor(language);
    // A fate other than these two gets the plain "missing", which claims nothing about the logger.
    const char* text = fate == MissingDayFate::StillInLogger ? t.stripInLogger
                       : fate == MissingDayFate::Lost        ? t.stripLost
                                                             : t.stripMissing;
    return Fill(text, {day});
}

}  // namespace tellaris
