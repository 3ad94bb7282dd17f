/*
 * Translates the English failure reason of a session into the operator's language at the moment it
 * is shown. The language picks a column number, and that number picks the text from the table of
 * fixed reasons or, for the one reason that contains an address, from a set of templates. A reason
 * that is not recognised, or a language without a column, gives the English text back unchanged,
 * so a failure is never shown as an empty text.
 */
#include "ui/reason_texts.h"

#include <array>
#include <string_view>

namespace tellaris {

namespace {

// One fixed reason with its translations. The english text is the search key as well as the
// source, so it has to match the reason character for character.
struct Reason {
    const char* english;                    // as FailureText gives it
    // The order is that of LanguageIndex: 0, 1 and 2 index this array directly.
    std::array<const char*, 3> translated;  // NL, D, FR
};

// The keys differ in capitals, spelling and closing exclamation mark, and these differences count:
// "Open socked failed!" is found only when spelled like this. Tidying a key here without changing
// the text that FailureText gives would make its translations unreachable, and the operator would
// see English again.
constexpr Reason Reasons[] = {
    {"Connection with corvexlogger failed (IP)!",
     {"Verbinding met corvexlogger mislukt (IP)!", "Verbindung mit corvexlogger fehlgeschlagen (IP)!",
      "Connexion avec corvexlogger échouée (IP) !"}},
    {"Open socked failed!",
     {"Openen van de socket mislukt!", "Öffnen des Sockets fehlgeschlagen!", "Ouverture du socket échouée !"}},
    {"Ask for location code failed!",
     {"Vragen om de lokatiecode mislukt!", "Anfrage der Standortnummer fehlgeschlagen!",
      "Demande du code de site échouée !"}},
    {"Receiving location code failed!",
     {"Ontvangen van de lokatiecode mislukt!", "Empfang der Standortnummer fehlgeschlagen!",
      "Réception du code de site échouée !"}},
    {"Location code replies stayed damaged!",
     {"Antwoorden met de lokatiecode bleven beschadigd!", "Antworten mit der Standortnummer blieben beschädigt!",
      "Les réponses du code de site sont restées endommagées !"}},
    {"Ask for date/time failed!",
     {"Vragen om datum/tijd mislukt!", "Anfrage von Datum/Zeit fehlgeschlagen!", "Demande de la date/heure échouée !"}},
    {"Receiving date/time failed!",
     {"Ontvangen van datum/tijd mislukt!", "Empfang von Datum/Zeit fehlgeschlagen!",
      "Réception de la date/heure échouée !"}},
    {"Date/time replies stayed damaged!",
     {"Antwoorden met datum/tijd bleven beschadigd!", "Antworten mit Datum/Zeit blieben beschädigt!",
      "Les réponses de date/heure sont restées endommagées !"}},
    {"Set date/time failed!",
     {"Zetten van datum/tijd mislukt!", "Setzen von Datum/Zeit fehlgeschlagen!", "Réglage de la date/heure échoué !"}},
    {"Not ACK received for set Date/time!",
     {"Geen bevestiging ontvangen voor het zetten van datum/tijd!",
      "Keine Bestätigung für das Setzen von Datum/Zeit empfangen!",
      "Aucune confirmation reçue pour le réglage de la date/heure !"}},
    {"Ask date/time after set date/time failed!",
     {"Vragen om datum/tijd na het zetten mislukt!", "Anfrage von Datum/Zeit nach dem Setzen fehlgeschlagen!",
      "Demande de la date/heure après réglage échouée !"}},
    {"Receiving date/time after set date/time failed!",
     {"Ontvangen van datum/tijd na het zetten mislukt!", "Empfang von Datum/Zeit nach dem Setzen fehlgeschlagen!",
      "Réception de la date/heure après réglage échouée !"}},
    {"Date/time still wrong after set date/time!",
     {"Datum/tijd nog steeds fout na het zetten!", "Datum/Zeit nach dem Setzen immer noch falsch!",
      "Date/heure toujours fausse après réglage !"}},
    {"ask for memsize failed!",
     {"Vragen om de geheugengrootte mislukt!", "Anfrage der Speichergröße fehlgeschlagen!",
      "Demande de la taille mémoire échouée !"}},
    {"Receiving memsize failed!",
     {"Ontvangen van de geheugengrootte mislukt!", "Empfang der Speichergröße fehlgeschlagen!",
      "Réception de la taille mémoire échouée !"}},
    {"Memsize replies stayed damaged!",
     {"Antwoorden met de geheugengrootte bleven beschadigd!", "Antworten mit der Speichergröße blieben beschädigt!",
      "Les réponses de taille mémoire sont restées endommagées !"}},
    {"Receiving memory block failed!",
     {"Ontvangen van een geheugenblok mislukt!", "Empfang eines Speicherblocks fehlgeschlagen!",
      "Réception d'un bloc mémoire échouée !"}},
    {"Memory block replies stayed damaged!",
     {"Antwoorden met een geheugenblok bleven beschadigd!", "Antworten mit einem Speicherblock blieben beschädigt!",
      "Les réponses de bloc mémoire sont restées endommagées !"}},
    {"ask pointer for today failed!",
     {"Vragen om de wijzer van vandaag mislukt!", "Anfrage des Zeigers für heute fehlgeschlagen!",
      "Demande du pointeur du jour échouée !"}},
    {"receiving pointer for today failed",
     {"Ontvangen van de wijzer van vandaag mislukt", "Empfang des Zeigers für heute fehlgeschlagen",
      "Réception du pointeur du jour échouée"}},
    {"Pointer replies for today stayed damaged!",
     {"Antwoorden met de wijzer van vandaag bleven beschadigd!",
      "Antworten mit dem Zeiger für heute blieben beschädigt!",
      "Les réponses du pointeur du jour sont restées endommagées !"}},
    {"Saving DF files failed",
     {"Opslaan van de DF-bestanden mislukt", "Speichern der DF-Dateien fehlgeschlagen",
      "Enregistrement des fichiers DF échoué"}},
    {"Saving MA files failed",
     {"Opslaan van de MA-bestanden mislukt", "Speichern der MA-Dateien fehlgeschlagen",
      "Enregistrement des fichiers MA échoué"}},
    {"Saving files failed!",
     {"Opslaan van de bestanden mislukt!", "Speichern der Dateien fehlgeschlagen!",
      "Enregistrement des fichiers échoué !"}},
    {"ask for size TDO failed!",
     {"Vragen om de grootte voor TDO mislukt!", "Anfrage der Größe für TDO fehlgeschlagen!",
      "Demande de la taille TDO échouée !"}},
    {"Receiving size for TDO failed!",
     {"Ontvangen van de grootte voor TDO mislukt!", "Empfang der Größe für TDO fehlgeschlagen!",
      "Réception de la taille TDO échouée !"}},
    {"Size replies for TDO stayed damaged!",
     {"Antwoorden met de grootte voor TDO bleven beschadigd!", "Antworten mit der Größe für TDO blieben beschädigt!",
      "Les réponses de taille TDO sont restées endommagées !"}},
    {"Size for TDO without interval length!",
     {"Grootte voor TDO zonder intervallengte!", "Größe für TDO ohne Intervalllänge!",
      "Taille TDO sans durée d'intervalle !"}},
    {"Size for TDO does not fit its time span!",
     {"Grootte voor TDO past niet bij de tijdspanne!", "Größe für TDO passt nicht zur Zeitspanne!",
      "La taille TDO ne correspond pas à sa plage horaire !"}},
    {"ask for TDO data failed!",
     {"Vragen om de TDO-gegevens mislukt!", "Anfrage der TDO-Daten fehlgeschlagen!",
      "Demande des données TDO échouée !"}},
    {"Receiving TDO data failed!",
     {"Ontvangen van de TDO-gegevens mislukt!", "Empfang der TDO-Daten fehlgeschlagen!",
      "Réception des données TDO échouée !"}},
    {"TDO data replies stayed damaged!",
     {"Antwoorden met TDO-gegevens bleven beschadigd!", "Antworten mit TDO-Daten blieben beschädigt!",
      "Les réponses de données TDO sont restées endommagées !"}},
    {"Make DF-TDO file failed!",
     {"Maken van het DF-TDO-bestand mislukt!", "Erstellen der DF-TDO-Datei fehlgeschlagen!",
      "Création du fichier DF-TDO échouée !"}},
    {"Make MA-TDO file failed!",
     {"Maken van het MA-TDO-bestand mislukt!", "Erstellen der MA-TDO-Datei fehlgeschlagen!",
      "Création du fichier MA-TDO échouée !"}},
};

// The memory block step names the address it asked for.
constexpr std::string_view BlockPrefix = "ask datablock with startaddress ";
// The leading space belongs to the suffix, so that the address cut out between the two parts has
// no space at its end.
constexpr std::string_view BlockSuffix = " failed";
// In the same language order as Reason::translated. Each template must contain %1: without it,
// find in ReasonText would return npos and replace would throw.
constexpr std::array<const char*, 3> BlockTexts = {"Vragen om het geheugenblok vanaf adres %1 mislukt",
                                                   "Anfrage des Speicherblocks ab Adresse %1 fehlgeschlagen",
                                                   "Demande du bloc mémoire à l'adresse %1 échouée"};

// The column of a language in both tables, or -1 for one that has none, such as English. The codes
// are compared exactly, so "nl" in small letters gives -1 as well.
int LanguageIndex(const std::string& language) {
    if (language == "NL") return 0;
    if (language == "D") return 1;
    if (language == "FR") return 2;
    return -1;
}

}  // namespace

// Tries the fixed reasons first and the address pattern last. The caller gets a string of its own
// in every case, so nothing refers to the table or to the argument afterwards.
std::string ReasonText(const std::string& reason, const std::string& language) {
    const int k = LanguageIndex(language);
    // This has to come before the lookups, because -1 cast to std::size_t would become a huge
    // index.
    if (k < 0) return reason;
    for (const Reason& r : Reasons)
        if (reason == r.english) return r.translated[static_cast<std::size_t>(k)];
    // A view on reason, so that the prefix and suffix can be compared without copying; it is valid
    // as long as reason is, which covers this call.
    const std::string_view text = reason;
    // The length is tested first and must be more than the 32 + 7 characters of prefix and suffix,
    // so at least one character of address remains. Without that test "ask datablock with
    // startaddress failed", 38 characters long, would match both parts through the space they
    // share, and the length computed below would wrap around.
    if (text.size() > BlockPrefix.size() + BlockSuffix.size() && text.substr(0, BlockPrefix.size()) == BlockPrefix &&
        text.substr(text.size() - BlockSuffix.size()) == BlockSuffix) {
        // The address is taken over as text and is not checked to be a number. With "ask datablock
        // with startaddress 4096 failed", 43 characters, this takes 43 - 32 - 7 = 4 characters
        // from position 32: "4096".
        const std::string address(
            text.substr(BlockPrefix.size(), text.size() - BlockPrefix.size() - BlockSuffix.size()));
        // A copy, because the templates are constants and the replacement changes the string in
        // place.
        std::string shown = BlockTexts[static_cast<std::size_t>(k)];
        // The 2 is the length of %1. Each language can put the address where its sentence needs
        // it: Dutch gives "Vragen om het geheugenblok vanaf adres 4096 mislukt".
        return shown.replace(shown.find("%1"), 2, address);
    }
    // A new reason without a row in the table ends here and is shown in English until its
    // translations are added.
    return reason;
}

}  // namespace tellaris
