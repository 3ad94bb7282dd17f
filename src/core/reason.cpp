/*
 * Words the failures of a session in four languages and turns stored names or English texts back
 * into reasons. Two constant tables carry it: Rows holds one entry per step failure, and Words
 * holds the short phrases that several rows share. The output functions go from a kind to its row
 * through RowOf, which is plain arithmetic and depends on the rows standing in the order of
 * ReasonKind; the compiler checks that order. ReasonOfKey and ReasonOfEnglish go the other way by
 * searching the rows. None and Unforeseen have no row, so each function settles them on its own.
 * The tables are never written, so there is no state to set up and no order of calls.
 */
#include "core/reason.h"

#include <array>
#include <cstddef>

#include "core/fill.h"

namespace tellaris {

namespace {

// What failed, in a few words: the step's subject and how it failed.
enum class Word {
    // Shared by Connect and OpenSocket; only the longer text tells the two apart.
    NoConnection,
    CodeNoAnswer,
    CodeDamaged,
    ClockNoAnswer,
    ClockDamaged,
    // Covers the whole attempt to set the clock: the command itself, its missing confirmation, and
    // the failed request or reply when the clock is read again afterwards.
    ClockNotSet,
    // Used when the clock was read again after setting and still differed, which is why it is kept
    // apart from ClockNotSet.
    ClockWrong,
    // Stands for the memory size as well as for a memory block, whether asking or receiving
    // failed.
    MemoryNoAnswer,
    MemoryDamaged,
    PointerNoAnswer,
    PointerDamaged,
    // Shared by the failures to save files and the failures to make the two TDO files.
    NotSaved,
    TodayNoAnswer,
    TodayDamaged,
    // Used when a size did arrive but has no interval length or does not fit its time span, unlike
    // TodayDamaged.
    TodayWrongSize
};

// ReasonWord indexes this table with the number of the Word and then of the Language. A new Word
// therefore needs its line at the same position here, and the four columns must keep the order of
// the Language values. The assertions further down check Rows only, not this table.
constexpr std::array<const char*, 4> Words[] = {
    // by Word: EN, NL, D, FR
    {"no connection", "geen verbinding", "keine Verbindung", "pas de connexion"},
    {"code: no answer", "code: geen antwoord", "Nummer: keine Antwort", "code : pas de réponse"},
    {"code: damaged", "code: beschadigd", "Nummer: beschädigt", "code : endommagé"},
    {"clock: no answer", "klok: geen antwoord", "Uhr: keine Antwort", "horloge : pas de réponse"},
    {"clock: damaged", "klok: beschadigd", "Uhr: beschädigt", "horloge : endommagée"},
    {"clock: not set", "klok: niet gezet", "Uhr: nicht gestellt", "horloge : non réglée"},
    {"clock: still wrong", "klok: nog fout", "Uhr: noch falsch", "horloge : encore fausse"},
    {"memory: no answer", "geheugen: geen antwoord", "Speicher: keine Antwort", "mémoire : pas de réponse"},
    {"memory: damaged", "geheugen: beschadigd", "Speicher: beschädigt", "mémoire : endommagée"},
    {"pointer: no answer", "wijzer: geen antwoord", "Zeiger: keine Antwort", "pointeur : pas de réponse"},
    {"pointer: damaged", "wijzer: beschadigd", "Zeiger: beschädigt", "pointeur : endommagé"},
    {"not saved", "niet opgeslagen", "nicht gespeichert", "non enregistré"},
    {"today: no answer", "vandaag: geen antwoord", "heute: keine Antwort", "aujourd'hui : pas de réponse"},
    {"today: damaged", "vandaag: beschadigd", "heute: beschädigt", "aujourd'hui : endommagé"},
    {"today: wrong size", "vandaag: verkeerde grootte", "heute: falsche Größe", "aujourd'hui : mauvaise taille"},
};

// One kind of failure: its name in the record, its few words, and its text in English (as the session
// log writes it), Dutch, German and French, %1 the block's address.
struct Row {
    // Must equal the row's position plus FirstStepKind, since RowOf computes the position and does
    // not search.
    ReasonKind kind;
    // Written to the record and read back by ReasonOfKey, so a renamed key no longer matches names
    // already stored. It must not contain a space, because ReasonOfKey cuts the name at the first
    // one, and it must differ from the other keys.
    const char* key;
    // May be the same in several rows: AskClock and ReceiveClock both give "clock: no answer".
    Word word;
    // Indexed by Language, like the columns of Words. The English text also serves as a search key
    // in ReasonOfEnglish, so it must be unique, and a change to it turns texts stored earlier into
    // unforeseen errors.
    std::array<const char*, 4> texts;
};

// A new kind needs its row at the matching place, or the build stops at the assertions below. Only
// the AskBlock texts contain %1, and ReasonOfEnglish relies on the English one having it.
constexpr Row Rows[] = {
    {ReasonKind::Connect,
     "connect",
     Word::NoConnection,
     {"Connection with corvexlogger failed (IP)!", "Verbinding met corvexlogger mislukt (IP)!",
      "Verbindung mit corvexlogger fehlgeschlagen (IP)!", "Connexion avec corvexlogger échouée (IP) !"}},
    {ReasonKind::OpenSocket,
     "open-socket",
     Word::NoConnection,
     {"Open socked failed!", "Openen van de socket mislukt!", "Öffnen des Sockets fehlgeschlagen!",
      "Ouverture du socket échouée !"}},
    {ReasonKind::AskCode,
     "ask-code",
     Word::CodeNoAnswer,
     {"Ask for location code failed!", "Vragen om de lokatiecode mislukt!",
      "Anfrage der Standortnummer fehlgeschlagen!", "Demande du code de site échouée !"}},
    {ReasonKind::ReceiveCode,
     "receive-code",
     Word::CodeNoAnswer,
     {"Receiving location code failed!", "Ontvangen van de lokatiecode mislukt!",
      "Empfang der Standortnummer fehlgeschlagen!", "Réception du code de site échouée !"}},
    {ReasonKind::CodeDamaged,
     "code-damaged",
     Word::CodeDamaged,
     {"Location code replies stayed damaged!", "Antwoorden met de lokatiecode bleven beschadigd!",
      "Antworten mit der Standortnummer blieben beschädigt!",
      "Les réponses du code de site sont restées endommagées !"}},
    {ReasonKind::AskClock,
     "ask-clock",
     Word::ClockNoAnswer,
     {"Ask for date/time failed!", "Vragen om datum/tijd mislukt!", "Anfrage von Datum/Zeit fehlgeschlagen!",
      "Demande de la date/heure échouée !"}},
    {ReasonKind::ReceiveClock,
     "receive-clock",
     Word::ClockNoAnswer,
     {"Receiving date/time failed!", "Ontvangen van datum/tijd mislukt!", "Empfang von Datum/Zeit fehlgeschlagen!",
      "Réception de la date/heure échouée !"}},
    {ReasonKind::ClockDamaged,
     "clock-damaged",
     Word::ClockDamaged,
     {"Date/time replies stayed damaged!", "Antwoorden met datum/tijd bleven beschadigd!",
      "Antworten mit Datum/Zeit blieben beschädigt!", "Les réponses de date/heure sont restées endommagées !"}},
    {ReasonKind::SetClock,
     "set-clock",
     Word::ClockNotSet,
     {"Set date/time failed!", "Zetten van datum/tijd mislukt!", "Setzen von Datum/Zeit fehlgeschlagen!",
      "Réglage de la date/heure échoué !"}},
    {ReasonKind::SetClockNoAck,
     "set-clock-no-ack",
     Word::ClockNotSet,
     {"Not ACK received for set Date/time!", "Geen bevestiging ontvangen voor het zetten van datum/tijd!",
      "Keine Bestätigung für das Setzen von Datum/Zeit empfangen!",
      "Aucune confirmation reçue pour le réglage de la date/heure !"}},
    {ReasonKind::AskClockAfterSet,
     "ask-clock-after-set",
     Word::ClockNotSet,
     {"Ask date/time after set date/time failed!", "Vragen om datum/tijd na het zetten mislukt!",
      "Anfrage von Datum/Zeit nach dem Setzen fehlgeschlagen!", "Demande de la date/heure après réglage échouée !"}},
    {ReasonKind::ReceiveClockAfterSet,
     "receive-clock-after-set",
     Word::ClockNotSet,
     {"Receiving date/time after set date/time failed!", "Ontvangen van datum/tijd na het zetten mislukt!",
      "Empfang von Datum/Zeit nach dem Setzen fehlgeschlagen!", "Réception de la date/heure après réglage échouée !"}},
    {ReasonKind::ClockStillWrong,
     "clock-still-wrong",
     Word::ClockWrong,
     {"Date/time still wrong after set date/time!", "Datum/tijd nog steeds fout na het zetten!",
      "Datum/Zeit nach dem Setzen immer noch falsch!", "Date/heure toujours fausse après réglage !"}},
    {ReasonKind::AskMemSize,
     "ask-memsize",
     Word::MemoryNoAnswer,
     {"ask for memsize failed!", "Vragen om de geheugengrootte mislukt!", "Anfrage der Speichergröße fehlgeschlagen!",
      "Demande de la taille mémoire échouée !"}},
    {ReasonKind::ReceiveMemSize,
     "receive-memsize",
     Word::MemoryNoAnswer,
     {"Receiving memsize failed!", "Ontvangen van de geheugengrootte mislukt!",
      "Empfang der Speichergröße fehlgeschlagen!", "Réception de la taille mémoire échouée !"}},
    {ReasonKind::MemSizeDamaged,
     "memsize-damaged",
     Word::MemoryDamaged,
     {"Memsize replies stayed damaged!", "Antwoorden met de geheugengrootte bleven beschadigd!",
      "Antworten mit der Speichergröße blieben beschädigt!",
      "Les réponses de taille mémoire sont restées endommagées !"}},
    {ReasonKind::AskBlock,
     "ask-block",
     Word::MemoryNoAnswer,
     {"ask datablock with startaddress %1 failed", "Vragen om het geheugenblok vanaf adres %1 mislukt",
      "Anfrage des Speicherblocks ab Adresse %1 fehlgeschlagen", "Demande du bloc mémoire à l'adresse %1 échouée"}},
    {ReasonKind::ReceiveBlock,
     "receive-block",
     Word::MemoryNoAnswer,
     {"Receiving memory block failed!", "Ontvangen van een geheugenblok mislukt!",
      "Empfang eines Speicherblocks fehlgeschlagen!", "Réception d'un bloc mémoire échouée !"}},
    {ReasonKind::BlockDamaged,
     "block-damaged",
     Word::MemoryDamaged,
     {"Memory block replies stayed damaged!", "Antwoorden met een geheugenblok bleven beschadigd!",
      "Antworten mit einem Speicherblock blieben beschädigt!",
      "Les réponses de bloc mémoire sont restées endommagées !"}},
    {ReasonKind::AskPointer,
     "ask-pointer",
     Word::PointerNoAnswer,
     {"ask pointer for today failed!", "Vragen om de wijzer van vandaag mislukt!",
      "Anfrage des Zeigers für heute fehlgeschlagen!", "Demande du pointeur du jour échouée !"}},
    {ReasonKind::ReceivePointer,
     "receive-pointer",
     Word::PointerNoAnswer,
     {"receiving pointer for today failed", "Ontvangen van de wijzer van vandaag mislukt",
      "Empfang des Zeigers für heute fehlgeschlagen", "Réception du pointeur du jour échouée"}},
    {ReasonKind::PointerDamaged,
     "pointer-damaged",
     Word::PointerDamaged,
     {"Pointer replies for today stayed damaged!", "Antwoorden met de wijzer van vandaag bleven beschadigd!",
      "Antworten mit dem Zeiger für heute blieben beschädigt!",
      "Les réponses du pointeur du jour sont restées endommagées !"}},
    {ReasonKind::SaveDayFiles,
     "save-df-files",
     Word::NotSaved,
     {"Saving DF files failed", "Opslaan van de DF-bestanden mislukt", "Speichern der DF-Dateien fehlgeschlagen",
      "Enregistrement des fichiers DF échoué"}},
    {ReasonKind::SaveMaFiles,
     "save-ma-files",
     Word::NotSaved,
     {"Saving MA files failed", "Opslaan van de MA-bestanden mislukt", "Speichern der MA-Dateien fehlgeschlagen",
      "Enregistrement des fichiers MA échoué"}},
    {ReasonKind::SaveFiles,
     "save-files",
     Word::NotSaved,
     {"Saving files failed!", "Opslaan van de bestanden mislukt!", "Speichern der Dateien fehlgeschlagen!",
      "Enregistrement des fichiers échoué !"}},
    {ReasonKind::AskTodaySize,
     "ask-today-size",
     Word::TodayNoAnswer,
     {"ask for size TDO failed!", "Vragen om de grootte voor TDO mislukt!", "Anfrage der Größe für TDO fehlgeschlagen!",
      "Demande de la taille TDO échouée !"}},
    {ReasonKind::ReceiveTodaySize,
     "receive-today-size",
     Word::TodayNoAnswer,
     {"Receiving size for TDO failed!", "Ontvangen van de grootte voor TDO mislukt!",
      "Empfang der Größe für TDO fehlgeschlagen!", "Réception de la taille TDO échouée !"}},
    {ReasonKind::TodaySizeDamaged,
     "today-size-damaged",
     Word::TodayDamaged,
     {"Size replies for TDO stayed damaged!", "Antwoorden met de grootte voor TDO bleven beschadigd!",
      "Antworten mit der Größe für TDO blieben beschädigt!", "Les réponses de taille TDO sont restées endommagées !"}},
    {ReasonKind::TodayWithoutInterval,
     "today-without-interval",
     Word::TodayWrongSize,
     {"Size for TDO without interval length!", "Grootte voor TDO zonder intervallengte!",
      "Größe für TDO ohne Intervalllänge!", "Taille TDO sans durée d'intervalle !"}},
    {ReasonKind::TodaySizeMisfit,
     "today-size-misfit",
     Word::TodayWrongSize,
     {"Size for TDO does not fit its time span!", "Grootte voor TDO past niet bij de tijdspanne!",
      "Größe für TDO passt nicht zur Zeitspanne!", "La taille TDO ne correspond pas à sa plage horaire !"}},
    {ReasonKind::AskTodayData,
     "ask-today-data",
     Word::TodayNoAnswer,
     {"ask for TDO data failed!", "Vragen om de TDO-gegevens mislukt!", "Anfrage der TDO-Daten fehlgeschlagen!",
      "Demande des données TDO échouée !"}},
    {ReasonKind::ReceiveTodayData,
     "receive-today-data",
     Word::TodayNoAnswer,
     {"Receiving TDO data failed!", "Ontvangen van de TDO-gegevens mislukt!", "Empfang der TDO-Daten fehlgeschlagen!",
      "Réception des données TDO échouée !"}},
    {ReasonKind::TodayDataDamaged,
     "today-data-damaged",
     Word::TodayDamaged,
     {"TDO data replies stayed damaged!", "Antwoorden met TDO-gegevens bleven beschadigd!",
      "Antworten mit TDO-Daten blieben beschädigt!", "Les réponses de données TDO sont restées endommagées !"}},
    {ReasonKind::MakeDayFileToday,
     "make-df-today",
     Word::NotSaved,
     {"Make DF-TDO file failed!", "Maken van het DF-TDO-bestand mislukt!", "Erstellen der DF-TDO-Datei fehlgeschlagen!",
      "Création du fichier DF-TDO échouée !"}},
    {ReasonKind::MakeMaFileToday,
     "make-ma-today",
     Word::NotSaved,
     {"Make MA-TDO file failed!", "Maken van het MA-TDO-bestand mislukt!", "Erstellen der MA-TDO-Datei fehlgeschlagen!",
      "Création du fichier MA-TDO échouée !"}},
};

// The rows follow the kinds, from the first a step fails with.
constexpr std::size_t FirstStepKind = static_cast<std::size_t>(ReasonKind::Connect);
// Evaluated at compile time only. It proves the arithmetic of RowOf: Connect is 2 and sits at
// index 0, AskBlock is 18 and sits at index 16.
constexpr bool RowsFollowTheKinds() {
    for (std::size_t i = 0; i < std::size(Rows); ++i)
        if (static_cast<std::size_t>(Rows[i].kind) != FirstStepKind + i) return false;
    return true;
}
static_assert(RowsFollowTheKinds());
// The check above would also pass with rows missing at the end; this one ties the last row to the
// last kind: 2 + 35 rows = 36 + 1. A kind added after MakeMaFileToday needs this line changed as
// well.
static_assert(FirstStepKind + std::size(Rows) == static_cast<std::size_t>(ReasonKind::MakeMaFileToday) + 1);

// Gives nullptr for None, Unforeseen and numbers past the table, so callers must test the result.
// The lower bound is tested first because k is unsigned and the subtraction would wrap for 0 and
// 1.
const Row* RowOf(ReasonKind kind) {
    const std::size_t k = static_cast<std::size_t>(kind);
    return k >= FirstStepKind && k < FirstStepKind + std::size(Rows) ? &Rows[k - FirstStepKind] : nullptr;
}

// Does no range check; the Language values must run from 0 to 3 in the order English, Dutch,
// German, French.
std::size_t Index(Language language) { return static_cast<std::size_t>(language); }

}  // namespace

// Leaves the address at 0, so for AskBlock use AskBlockReason, or the text and the key will name
// address 0.
Reason ReasonOf(ReasonKind kind) { return Reason{kind, 0, {}}; }

Reason AskBlockReason(int address) { return Reason{ReasonKind::AskBlock, address, {}}; }

// The words are the only thing that describes such an error, as its kind has no row; ReasonText
// returns them unchanged.
Reason UnforeseenReason(std::string words) { return Reason{ReasonKind::Unforeseen, 0, std::move(words)}; }

std::string ReasonText(const Reason& reason, Language language) {
    // Must come before the lookup: RowOf gives nullptr for Unforeseen too, and the words would be
    // lost as an empty text.
    if (reason.kind == ReasonKind::Unforeseen) return reason.words;
    const Row* row = RowOf(reason.kind);
    if (!row) return "";
    // The address is handed over for every kind, but only the AskBlock texts have a place for it;
    // elsewhere it is not shown.
    return Fill(row->texts[Index(language)], {std::to_string(reason.address)});
}

std::string ReasonWord(const Reason& reason, Language language) {
    const Row* row = RowOf(reason.kind);
    return row ? Words[static_cast<std::size_t>(row->word)][Index(language)] : "";
}

std::string ReasonLine(const Reason& reason, Language language) {
    const std::string word = ReasonWord(reason, language);
    const std::string text = ReasonText(reason, language);
    // The escaped bytes are an en dash in UTF-8. Without a short phrase the dash is left out too,
    // so an unforeseen error shows just its words and None gives an empty line.
    return word.empty() ? text : word + " \xE2\x80\x93 " + text;
}

std::string ReasonKey(const Reason& reason) {
    const Row* row = RowOf(reason.kind);
    if (!row) return "";
    // Only AskBlock carries a parameter, set off by one space: address 4096 gives "ask-block
    // 4096", which ReasonOfKey splits again.
    return reason.kind == ReasonKind::AskBlock ? std::string(row->key) + " " + std::to_string(reason.address)
                                               : row->key;
}

std::optional<Reason> ReasonOfKey(const std::string& key) {
    // Without a space, npos makes the next line take the whole key as the name. With several, the
    // rest stays in the value, so "ask-block 12 3" gives "12 3" and is refused below.
    const std::size_t space = key.find(' ');
    const std::string name = key.substr(0, space);
    const std::string value = space == std::string::npos ? "" : key.substr(space + 1);
    for (const Row& row : Rows) {
        if (name != row.key) continue;
        // A kind without a parameter refuses a value: "connect 5" names no reason, while "connect"
        // does.
        if (row.kind != ReasonKind::AskBlock) return value.empty() ? std::optional(ReasonOf(row.kind)) : std::nullopt;
        // An address of the logger's memory: one to five digits.
        if (value.empty() || value.size() > 5 || value.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        // At most five digits were let through, so the value is at most 99999 and std::stoi can
        // neither throw nor overflow. Leading zeros are dropped: "0016" becomes 16.
        return AskBlockReason(std::stoi(value));
    }
    return std::nullopt;
}

// Compares the whole text, case included, with each English text. A text in another language is
// not recognised and becomes an unforeseen error.
Reason ReasonOfEnglish(const std::string& text) {
    if (text.empty()) return {};
    for (const Row& row : Rows) {
        const std::string english = row.texts[Index(Language::English)];
        if (row.kind != ReasonKind::AskBlock) {
            if (text == english) return ReasonOf(row.kind);
            continue;
        }
        // The address in the place of %1, as ReasonOfKey reads it.
        const std::size_t at = english.find("%1");
        // Gives "ask datablock with startaddress " and " failed", the blanks included, so that
        // only the digits remain between them.
        const std::string before = english.substr(0, at), after = english.substr(at + 2);
        // The length test demands at least one character between the two parts. Without it they
        // could share the single blank in "ask datablock with startaddress failed", and the length
        // computed below would wrap.
        if (text.size() > before.size() + after.size() && text.starts_with(before) && text.ends_with(after)) {
            const std::string address = text.substr(before.size(), text.size() - before.size() - after.size());
            // Going through ReasonOfKey keeps one rule for addresses. If it refuses the piece, the
            // search goes on and the text ends as an unforeseen error in its own words.
            if (const std::optional<Reason> named = ReasonOfKey(std::string(row.key) + " " + address)) return *named;
        }
    }
    return UnforeseenReason(text);
}

// The table order is the order of ReasonKind, as asserted above, so the list starts with Connect
// and leaves out None and Unforeseen.
std::vector<ReasonKind> StepReasonKinds() {
    std::vector<ReasonKind> kinds;
    for (const Row& row : Rows) kinds.push_back(row.kind);
    return kinds;
}

}  // namespace tellaris
