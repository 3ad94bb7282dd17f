/*
 * Words the state of a location's deliveries in the window's language: the newest day and its age,
 * the missing days, the days dated after today and the record of the last calls. DeliveryText
 * builds the whole text and CallsText its last part, with the caller's separator between the
 * parts. Dutch, German and French come from tables filled by position. English has no delivery
 * table, so a null table means English: DeliveryText then leaves the work to DeliveryHistoryText,
 * and NewestDayText uses its own English words.
 */
#include "ui/delivery_texts.h"

#include <QString>

#include "core/text.h"
#include "ui/reason_texts.h"

#include "core/text.h"
#include "ui/reason_texts.h"

namespace tellaris {

namespace {

// UTF-8, with Qt's %1, %2 for what is filled in.
struct DeliveryTexts {
    // The translations are filled in by position, so a new member needs its line at the same place
    // in all three tables.
    const char* newest;  // %1 the day, %2 its age
    const char* today;
    const char* oneNight;
    // The ages of 0 and 1 have texts of their own, so this plural also serves any other number.
    const char* nights;  // %1 more than one
    const char* noDay;   // %1 the folder
    // %1 is HistoryDays, the number of days looked back over.
    const char* noneMissing;
    const char* missing;  // %1 of the last %2 days, %3 which
    // Carries its own spaces, as in " t/m ", because it is handed to DayRanges as it stands.
    const char* to;       // between the ends of a range of days
    // %1 is the day here, while in the plural below %1 is the count and the day moves to %2.
    const char* oneLater;
    const char* later;          // %1 days dated after today, up to %2
    const char* stillInLogger;  // a missing day the logger still holds
    const char* lost;           // a missing day older than the oldest the logger held
    const char* noRecord;       // %1 the record's file
    const char* badRecord;      // %1 the record's file, damaged or unreadable
    const char* attemptOk;      // %1 when
    const char* attemptFailed;  // %1 when, %2 why
    const char* success;        // %1 when
    const char* noSuccess;
    const char* held;       // %1 to %2 the memory's days, on %3
    const char* heldNone;   // on %1
    const char* notOnFile;  // %1 days the memory held that are not on file
    const char* partDay;    // a missing day whose file holds a part of it
};

// Returns null for any code but the three below, English included, so a caller must test the
// result before reading a text from it.
const DeliveryTexts* TranslatedDeliveryTexts(const std::string& language) {
    static const DeliveryTexts dutch{"nieuwste dag %1, %2",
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
                                     "nog geen oproep bijgehouden (%1)",
                                     "het verslag van de laatste oproepen %1 is onbruikbaar",
                                     "laatste poging %1 gelukt",
                                     "laatste poging %1 mislukt (%2)",
                                     "laatst gelukt %1",
                                     "nog nooit gelukt",
                                     "de logger bevatte %1 t/m %2 op %3",
                                     "de logger bevatte geen dag op %1",
                                     "dagen in de logger nog niet aanwezig: %1",
                                     "deel van de dag"};
    static const DeliveryTexts german{"neuester Tag %1, %2",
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
                                      "noch kein Anruf verzeichnet (%1)",
                                      "die Aufzeichnung der letzten Anrufe %1 ist beschädigt oder unlesbar",
                                      "letzter Versuch %1 erfolgreich",
                                      "letzter Versuch %1 fehlgeschlagen (%2)",
                                      "letzter Erfolg %1",
                                      "noch kein Erfolg",
                                      "der Logger enthielt %1 bis %2 am %3",
                                      "der Logger enthielt keinen Tag am %1",
                                      "Tage im Logger, noch nicht vorhanden: %1",
                                      "Teil des Tages"};
    static const DeliveryTexts french{"jour le plus récent %1, %2",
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
                                      "aucun appel enregistré (%1)",
                                      "le relevé des derniers appels %1 est abîmé ou illisible",
                                      "dernière tentative %1 réussie",
                                      "dernière tentative %1 échouée (%2)",
                                      "dernière réussite %1",
                                      "aucune réussite enregistrée",
                                      "l'enregistreur contenait du %1 au %2 le %3",
                                      "l'enregistreur ne contenait aucun jour le %1",
                                      "jours dans l'enregistreur pas encore présents : %1",
                                      "partie du jour"};
    if (language == "NL") return &dutch;
    if (language == "D") return &german;
    if (language == "FR") return &french;
    return nullptr;
}

// A missing day of the counts window's strip of days, UTF-8, %1 the day.
struct StripDayTexts {
    const char* missing;
    const char* inLogger;
    const char* lost;
};

// Unlike the delivery texts this has an English table, which also serves unknown codes, so the
// result is a reference and needs no test.
const StripDayTexts& StripDayTextsFor(const std::string& language) {
    static const StripDayTexts english{"%1: missing", "%1: missing, still in the logger", "%1: missing, lost"};
    static const StripDayTexts dutch{"%1: ontbreekt", "%1: ontbreekt, nog in de logger", "%1: ontbreekt, verloren"};
    static const StripDayTexts german{"%1: fehlt", "%1: fehlt, noch im Logger", "%1: fehlt, verloren"};
    static const StripDayTexts french{"%1 : manquant", "%1 : manquant, encore dans l'enregistreur",
                                      "%1 : manquant, perdu"};
    if (language == "NL") return dutch;
    if (language == "D") return german;
    if (language == "FR") return french;
    return english;
}

// Both overloads read UTF-8, so table texts and std::string values can be mixed in one sentence
// without spoiling accents.
QString Text(const char* utf8) { return QString::fromUtf8(utf8); }
QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// The day and time of a call. Where only the day matters, as with the logger's memory, DateText is
// used alone.
QString Moment(const LocalDateTime& t) { return Text(DateText(t) + " " + TimeText(t)); }

// The record of the last calls in the window's language; the reason in the words of the row's reason.
QString CallsText(const LastCallsRead& calls, const DeliveryTexts& t, const std::string& language,
                  const std::string& separator) {
    // Without a record there is nothing more to tell, so this one sentence is the whole text: a
    // file that is missing means no call was recorded yet, otherwise it is there but of no use.
    // Both name its path.
    if (!calls.record) return Text(calls.missing ? t.noRecord : t.badRecord).arg(Text(calls.path));
    const LastCalls& r = *calls.record;
    // The arg with two strings fills both markers in one go, so a "%1" or "%2" inside the reason
    // would stay as it is. Two calls in a row could put the second value into the first.
    QString text = r.attemptOk ? Text(t.attemptOk).arg(Moment(r.attemptAt))
                               : Text(t.attemptFailed).arg(Moment(r.attemptAt), Text(ReasonText(r.reason, language)));
    // After a good attempt the last success is that attempt, so it is told separately only after a
    // failed one.
    if (!r.attemptOk)
        text += Text(separator) + (r.successAt ? Text(t.success).arg(Moment(*r.successAt)) : Text(t.noSuccess));
    if (r.memory) {
        // newest is read on the strength of oldest alone, so the two must be set together. Without
        // oldest the text says that the logger held no day on the date of the download.
        const MemoryDays& m = *r.memory;
        text += Text(separator) + (m.oldest ? Text(t.held).arg(Text(DayText(*m.oldest)), Text(DayText(*m.newest)),
                                                               Text(DateText(m.downloadedAt)))
                                            : Text(t.heldNone).arg(Text(DateText(m.downloadedAt))));
        if (m.notOnFile > 0) text += Text(separator) + Text(t.notOnFile).arg(m.notOnFile);
    }
    return text;
}

}  // namespace

// The sentence for one missing day. Any fate other than StillInLogger or Lost gets the plain text:
// in Dutch "%1: ontbreekt" against "%1: ontbreekt, verloren".
std::string MissingDayText(const std::string& day, MissingDayFate fate, const std::string& language) {
    const StripDayTexts& t = StripDayTextsFor(language);
    const char* text = fate == MissingDayFate::StillInLogger ? t.inLogger
                       : fate == MissingDayFate::Lost        ? t.lost
                                                             : t.missing;
    return Text(text).arg(Text(day)).toStdString();
}

// The newest day with its age, or an empty string when no day is on file. An age of 3 nights gives
// the day followed by ", 3 nachten oud" with "NL", and ", 3 nights old" with a code that has no
// table.
std::string NewestDayText(const DeliveryHistory& h, const std::string& language) {
    if (!h.newest) return "";
    const DeliveryTexts* t = TranslatedDeliveryTexts(language);
    const QString age = h.ageNights == 0   ? Text(t ? t->today : "today")
                        : h.ageNights == 1 ? Text(t ? t->oneNight : "1 night old")
                                           : Text(t ? t->nights : "%1 nights old").arg(h.ageNights);
    return (Text(DayText(*h.newest)) + QStringLiteral(", ") + age).toStdString();
}

// calls may be null: the part on the last calls is then left out, and the missing days are listed
// without a record to judge them by. folder is named only when no day is on file. A separator
// stands between two parts, never at the start or end.
std::string DeliveryText(const DeliveryHistory& h, const std::string& folder, const std::string& language,
                         const std::string& separator, const LastCallsRead* calls) {
    const DeliveryTexts* t = TranslatedDeliveryTexts(language);
    // English is worded elsewhere, so a part added or reordered below does not change the English
    // text.
    if (!t) return DeliveryHistoryText(h, folder, separator, calls);
    // The same choice by age as in NewestDayText, but t cannot be null any more at this point.
    const QString age = h.ageNights == 0   ? Text(t->today)
                        : h.ageNights == 1 ? Text(t->oneNight)
                                           : Text(t->nights).arg(h.ageNights);
    QString text = h.newest ? Text(t->newest).arg(Text(DayText(*h.newest)), age) : Text(t->noDay).arg(Text(folder));
    text += Text(separator);
    // Each arg fills the lowest marker still open: the number missing goes to %1, HistoryDays to
    // %2 and the list of days to %3. The list comes last, so no later arg searches through it.
    text += h.missing.empty()
                ? Text(t->noneMissing).arg(HistoryDays)
                : Text(t->missing)
                      .arg(static_cast<qsizetype>(h.missing.size()))
                      .arg(HistoryDays)
                      .arg(Text(DayRanges(h.missing, t->to, calls && calls->record ? &*calls->record : nullptr,
                                          {t->stillInLogger, t->lost, t->partDay}, h.partDays)));
    // Days dated after today are told apart from the missing ones. latest is read without a test,
    // so it must be set whenever laterDays is above 0.
    if (h.laterDays > 0) {
        text += Text(separator);
        text += h.laterDays == 1 ? Text(t->oneLater).arg(Text(DayText(*h.latest)))
                                 : Text(t->later).arg(h.laterDays).arg(Text(DayText(*h.latest)));
    }
    // Comes last and uses the same separator inside, so the whole reads as one flat row of parts.
    if (calls) text += Text(separator) + CallsText(*calls, *t, language, separator);
    return text.toStdString();
}

}  // namespace tellaris
