#include "ui/delivery_texts.h"

#include <QString>

namespace tellaris {

namespace {

// UTF-8, with Qt's %1, %2 for what is filled in.
struct DeliveryTexts {
    const char* newest;  // %1 the day, %2 its age
    const char* today;
    const char* oneNight;
    const char* nights;  // %1 more than one
    const char* noDay;   // %1 the folder
    const char* noneMissing;
    const char* missing;  // %1 of the last %2 days, %3 which
    const char* to;       // between the ends of a range of days
    const char* oneLater;
    const char* later;  // %1 days dated after today, up to %2
};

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
                                     "%1 dagen gedateerd na vandaag, tot %2"};
    static const DeliveryTexts german{"neuester Tag %1, %2",
                                      "heute",
                                      "1 Nacht alt",
                                      "%1 Nächte alt",
                                      "kein Tag vorhanden in %1",
                                      "von den letzten %1 Tagen fehlt keiner",
                                      "%1 der letzten %2 Tage fehlen: %3",
                                      " bis ",
                                      "1 Tag nach heute datiert, bis %1",
                                      "%1 Tage nach heute datiert, bis %2"};
    static const DeliveryTexts french{"jour le plus récent %1, %2",
                                      "aujourd'hui",
                                      "il y a 1 nuit",
                                      "il y a %1 nuits",
                                      "aucun jour présent dans %1",
                                      "aucun des %1 derniers jours ne manque",
                                      "%1 des %2 derniers jours manquent : %3",
                                      " au ",
                                      "1 jour daté après aujourd'hui, jusqu'au %1",
                                      "%1 jours datés après aujourd'hui, jusqu'au %2"};
    if (language == "NL") return &dutch;
    if (language == "D") return &german;
    if (language == "FR") return &french;
    return nullptr;
}

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }
QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

std::string DeliveryText(const DeliveryHistory& h, const std::string& folder, const std::string& language,
                         const std::string& separator) {
    const DeliveryTexts* t = TranslatedDeliveryTexts(language);
    if (!t) return DeliveryHistoryText(h, folder, separator);
    const QString age = h.ageNights == 0   ? Text(t->today)
                        : h.ageNights == 1 ? Text(t->oneNight)
                                           : Text(t->nights).arg(h.ageNights);
    QString text = h.newest ? Text(t->newest).arg(Text(DayText(*h.newest)), age) : Text(t->noDay).arg(Text(folder));
    text += Text(separator);
    text += h.missing.empty() ? Text(t->noneMissing).arg(HistoryDays)
                              : Text(t->missing)
                                    .arg(static_cast<qsizetype>(h.missing.size()))
                                    .arg(HistoryDays)
                                    .arg(Text(DayRanges(h.missing, t->to)));
    if (h.laterDays > 0) {
        text += Text(separator);
        text += h.laterDays == 1 ? Text(t->oneLater).arg(Text(DayText(*h.latest)))
                                 : Text(t->later).arg(h.laterDays).arg(Text(DayText(*h.latest)));
    }
    return text.toStdString();
}

}  // namespace tellaris
