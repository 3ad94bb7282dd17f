/*
 * Holds the words for row states, deliveries and summary lines in four languages and puts them
 * together into finished sentences. RunStateTextsFor picks the table of a language, and the other
 * functions take their words from it, so a text is changed in the tables and a sentence's shape in
 * the functions below them. The short texts choose one entry and fill in the nights, while
 * SummaryText and FleetText string counted parts together and leave some out at zero. Results are
 * UTF-8 in std::string; QString serves only to fill placeholders and join parts.
 */
#include "ui/run_state_texts.h"

#include <QString>
#include <QStringList>

#include "core/language.h"
#include "status/status_texts.h"

namespace tellaris {

// The tables are built at the first call and live until the program ends, so callers may keep the
// reference and the pointers in it.
const RunStateTexts& RunStateTextsFor(Language language) {
    // The entries are matched to the fields by position alone. A new text has to go in at the same
    // place in all four tables, in step with the struct, or texts of the same type slide into each
    // other's fields without an error. The first list is read by the number of a RowState, so its
    // order has to be that of the enum.
    static const RunStateTexts english{{"", "waiting", "running", "OK", "- called again", "FAILED", "stopped"},
                                       "State",
                                       {"1 called:", "%1 called:"},
                                       {"1 waiting", "%1 waiting"},
                                       {"1 running", "%1 running"},
                                       {"1 OK", "%1 OK"},
                                       {"1 failed", "%1 failed"},
                                       {"1 stopped", "%1 stopped"},
                                       "round %1 of %2",
                                       "mailing the data files…",
                                       {"1 to call:", "%1 to call:"},
                                       {"1 not called", "%1 not called"},
                                       "fresh",
                                       "late, %1 nights",
                                       "late, nothing on file",
                                       "%1 nights",
                                       "nothing on file",
                                       "show problems only",
                                       "Check late and failed",
                                       "OK, still late %1 nights",
                                       "OK, still late, nothing on file",
                                       {"1 OK but still late", "%1 OK but still late"},
                                       "never called",
                                       "backup folder unreadable",
                                       "late",
                                       "OK, still late",
                                       {"1 to call again", "%1 to call again"},
                                       {"1 location:", "%1 locations:"},
                                       {"1 fresh", "%1 fresh"},
                                       {"1 late", "%1 late"},
                                       {"1 failed last night", "%1 failed last night"},
                                       {"1 answered without new data", "%1 answered without new data"},
                                       {"1 nothing on file", "%1 nothing on file"},
                                       {"1 never called", "%1 never called"},
                                       "Newest day",
                                       {"1 with an unreadable backup folder", "%1 with an unreadable backup folder"}};
    // Both forms of a pair are written out because more than the number can change: here the verb
    // goes from "antwoordde" to "antwoordden". The second form needs its %1, or the count would be
    // missing from the sentence.
    static const RunStateTexts dutch{{"", "wachtend", "bezig", "OK", "- opnieuw bellen", "MISLUKT", "gestopt"},
                                     "Status",
                                     {"1 gebeld:", "%1 gebeld:"},
                                     {"1 wachtend", "%1 wachtend"},
                                     {"1 bezig", "%1 bezig"},
                                     {"1 OK", "%1 OK"},
                                     {"1 mislukt", "%1 mislukt"},
                                     {"1 gestopt", "%1 gestopt"},
                                     "ronde %1 van %2",
                                     "de databestanden worden gemaild…",
                                     {"1 te bellen:", "%1 te bellen:"},
                                     {"1 niet gebeld", "%1 niet gebeld"},
                                     "actueel",
                                     "te laat, %1 nachten",
                                     "te laat, niets aanwezig",
                                     "%1 nachten",
                                     "niets aanwezig",
                                     "alleen problemen tonen",
                                     "Te laat en mislukt aanvinken",
                                     "OK, nog te laat %1 nachten",
                                     "OK, nog te laat, niets aanwezig",
                                     {"1 OK maar nog te laat", "%1 OK maar nog te laat"},
                                     "nooit gebeld",
                                     "back-upmap onleesbaar",
                                     "te laat",
                                     "OK, nog te laat",
                                     {"1 opnieuw te bellen", "%1 opnieuw te bellen"},
                                     {"1 locatie:", "%1 locaties:"},
                                     {"1 actueel", "%1 actueel"},
                                     {"1 te laat", "%1 te laat"},
                                     {"1 vannacht mislukt", "%1 vannacht mislukt"},
                                     {"1 antwoordde zonder nieuwe gegevens", "%1 antwoordden zonder nieuwe gegevens"},
                                     {"1 niets aanwezig", "%1 niets aanwezig"},
                                     {"1 nooit gebeld", "%1 nooit gebeld"},
                                     "Nieuwste dag",
                                     {"1 met een onleesbare back-upmap", "%1 met een onleesbare back-upmap"}};
    // The umlauts and the "…" are read back with fromUtf8, so these literals have to reach the
    // program as UTF-8; in another encoding they would show as wrong characters.
    static const RunStateTexts german{{"", "wartend", "läuft", "OK", "- erneut anrufen", "FEHLGESCHLAGEN", "gestoppt"},
                                      "Status",
                                      {"1 angerufen:", "%1 angerufen:"},
                                      {"1 wartend", "%1 wartend"},
                                      {"1 laufend", "%1 laufend"},
                                      {"1 OK", "%1 OK"},
                                      {"1 fehlgeschlagen", "%1 fehlgeschlagen"},
                                      {"1 gestoppt", "%1 gestoppt"},
                                      "Runde %1 von %2",
                                      "die Datendateien werden gemailt…",
                                      {"1 anzurufen:", "%1 anzurufen:"},
                                      {"1 nicht angerufen", "%1 nicht angerufen"},
                                      "aktuell",
                                      "verspätet, %1 Nächte",
                                      "verspätet, nichts vorhanden",
                                      "%1 Nächte",
                                      "nichts vorhanden",
                                      "nur Probleme zeigen",
                                      "Verspätete und fehlgeschlagene ankreuzen",
                                      "OK, noch verspätet %1 Nächte",
                                      "OK, noch verspätet, nichts vorhanden",
                                      {"1 OK, aber noch verspätet", "%1 OK, aber noch verspätet"},
                                      "nie angerufen",
                                      "Sicherungsordner unlesbar",
                                      "verspätet",
                                      "OK, noch verspätet",
                                      {"1 erneut anzurufen", "%1 erneut anzurufen"},
                                      {"1 Standort:", "%1 Standorte:"},
                                      {"1 aktuell", "%1 aktuell"},
                                      {"1 verspätet", "%1 verspätet"},
                                      {"1 letzte Nacht fehlgeschlagen", "%1 letzte Nacht fehlgeschlagen"},
                                      {"1 antwortete ohne neue Daten", "%1 antworteten ohne neue Daten"},
                                      {"1 nichts vorhanden", "%1 nichts vorhanden"},
                                      {"1 nie angerufen", "%1 nie angerufen"},
                                      "Neuester Tag",
                                      {"1 mit unlesbarem Sicherungsordner", "%1 mit unlesbarem Sicherungsordner"}};
    // The texts that open a summary carry their own colon, in French with a space before it. The
    // functions below therefore add only the space that follows, and a translation without the
    // colon would run into the first count.
    static const RunStateTexts french{
        {"", "en attente", "en cours", "OK", "- rappel", "ÉCHEC", "arrêté"},
        "État",
        {"1 appelé :", "%1 appelés :"},
        {"1 en attente", "%1 en attente"},
        {"1 en cours", "%1 en cours"},
        {"1 OK", "%1 OK"},
        {"1 en échec", "%1 en échec"},
        {"1 arrêté", "%1 arrêtés"},
        "tour %1 sur %2",
        "envoi des fichiers de données…",
        {"1 à appeler :", "%1 à appeler :"},
        {"1 non appelé", "%1 non appelés"},
        "à jour",
        "en retard, %1 nuits",
        "en retard, rien de présent",
        "%1 nuits",
        "rien de présent",
        "problèmes seulement",
        "Cocher en retard et en échec",
        "OK, encore en retard %1 nuits",
        "OK, encore en retard, rien de présent",
        {"1 OK mais encore en retard", "%1 OK mais encore en retard"},
        "jamais appelé",
        "dossier de sauvegarde illisible",
        "en retard",
        "OK, encore en retard",
        {"1 à rappeler", "%1 à rappeler"},
        {"1 site :", "%1 sites :"},
        {"1 à jour", "%1 à jour"},
        {"1 en retard", "%1 en retard"},
        {"1 en échec cette nuit", "%1 en échec cette nuit"},
        {"1 a répondu sans nouvelles données", "%1 ont répondu sans nouvelles données"},
        {"1 rien de présent", "%1 rien de présent"},
        {"1 jamais appelé", "%1 jamais appelés"},
        "Dernier jour",
        {"1 au dossier de sauvegarde illisible", "%1 au dossier de sauvegarde illisible"}};
    // Without a default branch, a compiler that checks switches over enums can point out a
    // language that has no table yet. Until it has one, such a value gets the English texts.
    switch (language) {
        case Language::Dutch: return dutch;
        case Language::German: return german;
        case Language::French: return french;
        case Language::English: break;
    }
    return english;
}

// Without a day on file the age means nothing and is not looked at. In English, 4 nights gives
// "late, 4 nights" when late and "4 nights" when not.
std::string DeliveryStateText(bool late, bool anyDay, int ageNights, Language language) {
    const RunStateTexts& t = RunStateTextsFor(language);
    if (!anyDay) return late ? t.lateNone : t.none;
    if (late) return QString::fromUtf8(t.late).arg(ageNights).toStdString();
    // Not late is not the same as fresh: an age of 0 or 1 reads "fresh", while from 2 on the
    // nights are named, so that an old row that nobody waits for still shows its age.
    return ageNights <= 1 ? t.fresh : QString::fromUtf8(t.old).arg(ageNights).toStdString();
}

std::string StillLateText(bool anyDay, int ageNights, Language language) {
    const RunStateTexts& t = RunStateTextsFor(language);
    // As above, the age counts only with a day on file: 3 nights gives "OK, still late 3 nights",
    // and no day at all gives the text without a number.
    return anyDay ? QString::fromUtf8(t.stillLate).arg(ageNights).toStdString() : t.stillLateNone;
}

std::string RowStateName(RowState state, Language language) {
    // at() checks the range, so a state added to the enum but not to the tables throws
    // std::out_of_range instead of reading past the list.
    return RunStateTextsFor(language).states.at(static_cast<std::size_t>(state));
}

// Names for a state as such, without nights: late rows take lateName and stillLateName here, not
// the texts with a placeholder that the functions above fill. The states of a run's sessions go
// through RowStateName, so that a board state and its row state cannot come to be worded
// differently.
std::string BoardStateName(BoardState state, Language language) {
    const RunStateTexts& t = RunStateTextsFor(language);
    switch (state) {
        case BoardState::Fresh: return t.fresh;
        case BoardState::Late: return t.lateName;
        case BoardState::OkStillLate: return t.stillLateName;
        case BoardState::NothingOnFile: return t.none;
        case BoardState::NeverCalled: return t.neverCalled;
        case BoardState::FolderUnreadable: return t.folderUnreadableName;
        case BoardState::Waiting: return RowStateName(RowState::Waiting, language);
        case BoardState::Running: return RowStateName(RowState::Running, language);
        case BoardState::Ok: return RowStateName(RowState::Ok, language);
        case BoardState::CalledAgain: return RowStateName(RowState::CalledAgain, language);
        case BoardState::Failed: return RowStateName(RowState::Failed, language);
        case BoardState::Stopped: return RowStateName(RowState::Stopped, language);
    }
    return "";
}

// For 12 rows with 2 running, 3 waiting, 6 OK and 1 failed in the first of 3 rounds, the English
// text is "12 to call: 2 running, 3 waiting, 6 OK, 1 failed · round 1 of 3". With no rows called
// it is empty, without even an opening.
std::string SummaryText(const RunSummary& s, Language language) {
    if (s.called == 0) return "";
    const RunStateTexts& t = RunStateTextsFor(language);
    // Turns the counted text into a QString for the list that is joined below. The cast makes a
    // negative count a huge one, so the counts must be zero or more.
    const auto count = [](const std::array<const char*, 2>& forms, int n) {
        return QString::fromStdString(Counted(static_cast<std::size_t>(n), forms));
    };
    QStringList parts;
    if (s.running > 0) parts << count(t.running, s.running);
    if (s.waiting > 0) parts << count(t.waiting, s.waiting);
    // OK and failed are named even at zero, so that a run without failures says so; the other
    // parts appear only when there is something to count.
    parts << count(t.ok, s.ok);
    if (s.okStillLate > 0) parts << count(t.okStillLate, s.okStillLate);
    // A row the run calls again is not failed yet; once the run is over it is among the failed.
    if (s.calledAgain > 0) parts << count(t.calledAgain, s.calledAgain);
    parts << count(t.failed, s.failed);
    if (s.stopped > 0) parts << count(t.stopped, s.stopped);
    if (s.notReached > 0) parts << count(t.notReached, s.notReached);
    // As long as a row waits or was not reached, the total is what there is to call; "called"
    // would claim too much. Once both are zero, it changes to the called form, even while rows are
    // still running.
    QString text = count(s.notReached > 0 || s.waiting > 0 ? t.toCall : t.called, s.called) + QLatin1Char(' ') +
                   parts.join(QStringLiteral(", "));
    // Mailing takes the place of the round, so the two are not shown together. Round 0 means there
    // is no round to name, and the text ends after the counts.
    if (s.mailing)
        text += QStringLiteral(" · ") + QString::fromUtf8(t.mailing);
    else if (s.round > 0)
        text += QStringLiteral(" · ") + QString::fromUtf8(t.round).arg(s.round).arg(s.rounds);
    return text.toStdString();
}

// For 40 locations with 34 fresh, 3 failed last night, 1 answered without new data and 2 with
// nothing on file, the English text is "40 locations: 34 fresh, 4 late (3 failed last night, 1
// answered without new data), 2 nothing on file".
std::string FleetText(const FleetCounts& f, Language language) {
    if (f.locations == 0) return "";
    const RunStateTexts& t = RunStateTextsFor(language);
    // Stays with std::string, unlike its namesake in SummaryText, because the sentence is put
    // together with + alone. Counts must be zero or more here too.
    const auto count = [](const std::array<const char*, 2>& forms, int n) {
        return Counted(static_cast<std::size_t>(n), forms);
    };
    // Late is not counted by itself but is the sum of its two causes, so the figures in the
    // brackets add up to the one before them.
    const int late = f.failedLastNight + f.withoutNewData;
    std::string text =
        count(t.fleet, f.locations) + " " + count(t.fleetFresh, f.fresh) + ", " + count(t.fleetLate, late);
    // At zero the brackets would only hold two more zeros, so they are left out. Above zero both
    // causes are named, even when one of them is zero.
    if (late > 0)
        text += " (" + count(t.fleetFailedLastNight, f.failedLastNight) + ", " +
                count(t.fleetWithoutNewData, f.withoutNewData) + ")";
    // Nothing on file is named even at zero, like fresh and late. The two kinds after it appear
    // only when a location is in them, so a quiet morning keeps a short line.
    text += ", " + count(t.fleetNothing, f.nothingOnFile);
    if (f.neverCalled > 0) text += ", " + count(t.fleetNeverCalled, f.neverCalled);
    if (f.folderUnreadable > 0) text += ", " + count(t.fleetFolderUnreadable, f.folderUnreadable);
    return text;
}

}  // namespace tellaris
