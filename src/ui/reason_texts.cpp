/*
 * Turns the English failure text of a session into what the window shows: a translation, a few
 * words on what failed, or both joined by a dash. The English text itself is the key: ReasonWord
 * and ReasonText each search Reasons for an exact match, and the entry found gives the
 * translations and, through its Word, a row of Words. The memory block text carries a changing
 * address, so it is recognised by its start and end instead. ReasonLine combines the two results.
 * All tables are constant, so the functions share no changing state and can be called in any
 * order.
 */
#include "ui/reason_texts.h"

#include <array>
#include <string_view>

namespace tellaris {

namespace {

// What failed, in a few words: the step's subject and how it failed.
enum class Word {
    // The values count up from 0 and serve as row numbers in Words, so a new one needs its row at
    // the same place there.
    NoConnection,
    // Covers both a request that could not be sent and a reply that did not come; the full text
    // keeps the two apart.
    CodeNoAnswer,
    CodeDamaged,
    ClockNoAnswer,
    ClockDamaged,
    // Also stands for a missing confirmation and for a failed reading of the clock after the
    // setting, since in those cases the new time is not confirmed.
    ClockNotSet,
    // Differs from ClockNotSet in that the clock was read again after the setting and its time was
    // still wrong.
    ClockWrong,
    // Besides its entries in Reasons, ReasonWord gives this one to the memory block text with an
    // address.
    MemoryNoAnswer,
    MemoryDamaged,
    PointerNoAnswer,
    PointerDamaged,
    // Shared by the DF and MA files, the files as a whole and the two TDO files.
    NotSaved,
    TodayNoAnswer,
    TodayDamaged,
    // For a size that did arrive but cannot be used: it has no interval length or does not fit its
    // time span.
    TodayWrongSize
};

// The outer index is the Word, the inner one the language with English first, so a language's
// place here is one higher than in Reason::translated. Nothing checks the order of the rows: one
// put in the wrong place would show the words of another failure.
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

// One known failure text. There is no English translation, because ReasonText returns the text it
// was given when the language is English.
struct Reason {
    // Compared as a whole, with case and punctuation: "ask for memsize failed!" starts with a
    // small letter and "receiving pointer for today failed" has no exclamation mark. If the
    // wording changes where the failure arises, it must change here too, or the text is shown
    // untranslated and without its few words.
    const char* english;                    // as FailureText gives it
    std::array<const char*, 3> translated;  // NL, D, FR
    Word word;
};

// Searched from the top, and the first match wins, so each English text should stand here once.
// Several entries may share a Word.
constexpr Reason Reasons[] = {
    {"Connection with corvexlogger failed (IP)!",
     {"Verbinding met corvexlogger mislukt (IP)!", "Verbindung mit corvexlogger fehlgeschlagen (IP)!",
      "Connexion avec corvexlogger échouée (IP) !"},
     Word::NoConnection},
    {"Open socked failed!",
     {"Openen van de socket mislukt!", "Öffnen des Sockets fehlgeschlagen!", "Ouverture du socket échouée !"},
     Word::NoConnection},
    {"Ask for location code failed!",
     {"Vragen om de lokatiecode mislukt!", "Anfrage der Standortnummer fehlgeschlagen!",
      "Demande du code de site échouée !"},
     Word::CodeNoAnswer},
    {"Receiving location code failed!",
     {"Ontvangen van de lokatiecode mislukt!", "Empfang der Standortnummer fehlgeschlagen!",
      "Réception du code de site échouée !"},
     Word::CodeNoAnswer},
    {"Location code replies stayed damaged!",
     {"Antwoorden met de lokatiecode bleven beschadigd!", "Antworten mit der Standortnummer blieben beschädigt!",
      "Les réponses du code de site sont restées endommagées !"},
     Word::CodeDamaged},
    {"Ask for date/time failed!",
     {"Vragen om datum/tijd mislukt!", "Anfrage von Datum/Zeit fehlgeschlagen!", "Demande de la date/heure échouée !"},
     Word::ClockNoAnswer},
    {"Receiving date/time failed!",
     {"Ontvangen van datum/tijd mislukt!", "Empfang von Datum/Zeit fehlgeschlagen!",
      "Réception de la date/heure échouée !"},
     Word::ClockNoAnswer},
    {"Date/time replies stayed damaged!",
     {"Antwoorden met datum/tijd bleven beschadigd!", "Antworten mit Datum/Zeit blieben beschädigt!",
      "Les réponses de date/heure sont restées endommagées !"},
     Word::ClockDamaged},
    {"Set date/time failed!",
     {"Zetten van datum/tijd mislukt!", "Setzen von Datum/Zeit fehlgeschlagen!", "Réglage de la date/heure échoué !"},
     Word::ClockNotSet},
    {"Not ACK received for set Date/time!",
     {"Geen bevestiging ontvangen voor het zetten van datum/tijd!",
      "Keine Bestätigung für das Setzen von Datum/Zeit empfangen!",
      "Aucune confirmation reçue pour le réglage de la date/heure !"},
     Word::ClockNotSet},
    {"Ask date/time after set date/time failed!",
     {"Vragen om datum/tijd na het zetten mislukt!", "Anfrage von Datum/Zeit nach dem Setzen fehlgeschlagen!",
      "Demande de la date/heure après réglage échouée !"},
     Word::ClockNotSet},
    {"Receiving date/time after set date/time failed!",
     {"Ontvangen van datum/tijd na het zetten mislukt!", "Empfang von Datum/Zeit nach dem Setzen fehlgeschlagen!",
      "Réception de la date/heure après réglage échouée !"},
     Word::ClockNotSet},
    {"Date/time still wrong after set date/time!",
     {"Datum/tijd nog steeds fout na het zetten!", "Datum/Zeit nach dem Setzen immer noch falsch!",
      "Date/heure toujours fausse après réglage !"},
     Word::ClockWrong},
    {"ask for memsize failed!",
     {"Vragen om de geheugengrootte mislukt!", "Anfrage der Speichergröße fehlgeschlagen!",
      "Demande de la taille mémoire échouée !"},
     Word::MemoryNoAnswer},
    {"Receiving memsize failed!",
     {"Ontvangen van de geheugengrootte mislukt!", "Empfang der Speichergröße fehlgeschlagen!",
      "Réception de la taille mémoire échouée !"},
     Word::MemoryNoAnswer},
    {"Memsize replies stayed damaged!",
     {"Antwoorden met de geheugengrootte bleven beschadigd!", "Antworten mit der Speichergröße blieben beschädigt!",
      "Les réponses de taille mémoire sont restées endommagées !"},
     Word::MemoryDamaged},
    {"Receiving memory block failed!",
     {"Ontvangen van een geheugenblok mislukt!", "Empfang eines Speicherblocks fehlgeschlagen!",
      "Réception d'un bloc mémoire échouée !"},
     Word::MemoryNoAnswer},
    {"Memory block replies stayed damaged!",
     {"Antwoorden met een geheugenblok bleven beschadigd!", "Antworten mit einem Speicherblock blieben beschädigt!",
      "Les réponses de bloc mémoire sont restées endommagées !"},
     Word::MemoryDamaged},
    {"ask pointer for today failed!",
     {"Vragen om de wijzer van vandaag mislukt!", "Anfrage des Zeigers für heute fehlgeschlagen!",
      "Demande du pointeur du jour échouée !"},
     Word::PointerNoAnswer},
    {"receiving pointer for today failed",
     {"Ontvangen van de wijzer van vandaag mislukt", "Empfang des Zeigers für heute fehlgeschlagen",
      "Réception du pointeur du jour échouée"},
     Word::PointerNoAnswer},
    {"Pointer replies for today stayed damaged!",
     {"Antwoorden met de wijzer van vandaag bleven beschadigd!",
      "Antworten mit dem Zeiger für heute blieben beschädigt!",
      "Les réponses du pointeur du jour sont restées endommagées !"},
     Word::PointerDamaged},
    {"Saving DF files failed",
     {"Opslaan van de DF-bestanden mislukt", "Speichern der DF-Dateien fehlgeschlagen",
      "Enregistrement des fichiers DF échoué"},
     Word::NotSaved},
    {"Saving MA files failed",
     {"Opslaan van de MA-bestanden mislukt", "Speichern der MA-Dateien fehlgeschlagen",
      "Enregistrement des fichiers MA échoué"},
     Word::NotSaved},
    {"Saving files failed!",
     {"Opslaan van de bestanden mislukt!", "Speichern der Dateien fehlgeschlagen!",
      "Enregistrement des fichiers échoué !"},
     Word::NotSaved},
    {"ask for size TDO failed!",
     {"Vragen om de grootte voor TDO mislukt!", "Anfrage der Größe für TDO fehlgeschlagen!",
      "Demande de la taille TDO échouée !"},
     Word::TodayNoAnswer},
    {"Receiving size for TDO failed!",
     {"Ontvangen van de grootte voor TDO mislukt!", "Empfang der Größe für TDO fehlgeschlagen!",
      "Réception de la taille TDO échouée !"},
     Word::TodayNoAnswer},
    {"Size replies for TDO stayed damaged!",
     {"Antwoorden met de grootte voor TDO bleven beschadigd!", "Antworten mit der Größe für TDO blieben beschädigt!",
      "Les réponses de taille TDO sont restées endommagées !"},
     Word::TodayDamaged},
    {"Size for TDO without interval length!",
     {"Grootte voor TDO zonder intervallengte!", "Größe für TDO ohne Intervalllänge!",
      "Taille TDO sans durée d'intervalle !"},
     Word::TodayWrongSize},
    {"Size for TDO does not fit its time span!",
     {"Grootte voor TDO past niet bij de tijdspanne!", "Größe für TDO passt nicht zur Zeitspanne!",
      "La taille TDO ne correspond pas à sa plage horaire !"},
     Word::TodayWrongSize},
    {"ask for TDO data failed!",
     {"Vragen om de TDO-gegevens mislukt!", "Anfrage der TDO-Daten fehlgeschlagen!",
      "Demande des données TDO échouée !"},
     Word::TodayNoAnswer},
    {"Receiving TDO data failed!",
     {"Ontvangen van de TDO-gegevens mislukt!", "Empfang der TDO-Daten fehlgeschlagen!",
      "Réception des données TDO échouée !"},
     Word::TodayNoAnswer},
    {"TDO data replies stayed damaged!",
     {"Antwoorden met TDO-gegevens bleven beschadigd!", "Antworten mit TDO-Daten blieben beschädigt!",
      "Les réponses de données TDO sont restées endommagées !"},
     Word::TodayDamaged},
    {"Make DF-TDO file failed!",
     {"Maken van het DF-TDO-bestand mislukt!", "Erstellen der DF-TDO-Datei fehlgeschlagen!",
      "Création du fichier DF-TDO échouée !"},
     Word::NotSaved},
    {"Make MA-TDO file failed!",
     {"Maken van het MA-TDO-bestand mislukt!", "Erstellen der MA-TDO-Datei fehlgeschlagen!",
      "Création du fichier MA-TDO échouée !"},
     Word::NotSaved},
};

// The memory block step names the address it asked for.
constexpr std::string_view BlockPrefix = "ask datablock with startaddress ";
// The blank belongs to the suffix, as the last blank belongs to the prefix, so that the address
// cut out between them has none around it.
constexpr std::string_view BlockSuffix = " failed";
// In the order of LanguageIndex. Each text must contain %1, because ReasonText replaces it without
// testing whether it was found, and std::string::replace throws for a position past the end.
constexpr std::array<const char*, 3> BlockTexts = {"Vragen om het geheugenblok vanaf adres %1 mislukt",
                                                   "Anfrage des Speicherblocks ab Adresse %1 fehlgeschlagen",
                                                   "Demande du bloc mémoire à l'adresse %1 échouée"};

// Gives the place in Reason::translated and BlockTexts. The comparison is exact, so "nl" counts as
// English just as "EN" or an empty string does; -1 must not be used as an index as it is.
int LanguageIndex(const std::string& language) {
    if (language == "NL") return 0;
    if (language == "D") return 1;
    if (language == "FR") return 2;
    return -1;
}

// Tells whether text is the memory block failure. What stands between prefix and suffix is not
// checked to be a number.
bool IsBlockText(std::string_view text) {
    // The length test comes first and guards the rest: for a text shorter than the suffix, the
    // subtraction below would wrap around and substr would throw. Being strict, it also asks for
    // at least one character of address and keeps prefix and suffix from overlapping.
    return text.size() > BlockPrefix.size() + BlockSuffix.size() && text.substr(0, BlockPrefix.size()) == BlockPrefix &&
           text.substr(text.size() - BlockSuffix.size()) == BlockSuffix;
}

}  // namespace

// "Receiving date/time failed!" in "D" gives k = 2 and Word::ClockNoAnswer, hence "Uhr: keine
// Antwort".
std::string ReasonWord(const std::string& reason, const std::string& language) {
    // The shift by one turns -1, English, into column 0 of Words and NL, D and FR into 1, 2 and 3.
    const std::size_t k = static_cast<std::size_t>(LanguageIndex(language) + 1);
    for (const Reason& r : Reasons)
        if (reason == r.english) return Words[static_cast<std::size_t>(r.word)][k];
    // Reached only when no entry matches. The empty result for an unknown text is what ReasonLine
    // goes by to leave out the dash.
    return IsBlockText(reason) ? Words[static_cast<std::size_t>(Word::MemoryNoAnswer)][k] : "";
}

// Expects the English reason, not one already translated, because both lookups match on the
// English text.
std::string ReasonLine(const std::string& reason, const std::string& language) {
    const std::string word = ReasonWord(reason, language);
    const std::string text = ReasonText(reason, language);
    // The escapes are the UTF-8 bytes of an en dash, so the texts of the tables must be UTF-8 as
    // well. The blank after them also ends the last escape, which would otherwise take in a hex
    // digit that followed.
    return word.empty() ? text : word + " \xE2\x80\x93 " + text;
}

std::string ReasonText(const std::string& reason, const std::string& language) {
    const int k = LanguageIndex(language);
    // English needs no lookup, and leaving here keeps the negative k away from the array indexes
    // below.
    if (k < 0) return reason;
    for (const Reason& r : Reasons)
        if (reason == r.english) return r.translated[static_cast<std::size_t>(k)];
    const std::string_view text = reason;
    if (IsBlockText(text)) {
        // For "ask datablock with startaddress 512 failed" the length is 42, the prefix 32 and the
        // suffix 7, which leaves 3 characters from position 32: "512".
        const std::string address(
            text.substr(BlockPrefix.size(), text.size() - BlockPrefix.size() - BlockSuffix.size()));
        std::string shown = BlockTexts[static_cast<std::size_t>(k)];
        // The 2 is the length of "%1"; the address may be longer or shorter than that.
        return shown.replace(shown.find("%1"), 2, address);
    }
    return reason;
}

}  // namespace tellaris
