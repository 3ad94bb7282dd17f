/*
 * Picks the wording of start-up faults by language code: three fixed sentences and one that has a
 * path put into it. Each function compares the code exactly, tries Dutch, French and German in
 * turn and ends in English, so an empty, unknown or lower-case code such as "nl" still gives a
 * message. The functions share no state and only build text; showing it is up to the caller.
 */
#include "startup/startup_texts.h"

namespace tellaris {

// UTF-8, as the window and the terminal show them.
std::string SettingsMarkerMessage(const std::string& language) {
    if (language == "NL") return "Tellaris.ini niet gevonden!";
    if (language == "FR") return "Tellaris.ini non trouvé ou endommagé";
    if (language == "DL") return "Tellaris.ini nicht gefunden oder beschädigt";
    return "Tellaris.ini not found!";
}

std::string DirectoryMessage(const std::string& language, const std::string& path) {
    if (language == "NL") return "Map '" + path + "' niet gevonden of niet kunnen aanmaken!";
    if (language == "FR") return "Répertoire '" + path + "' non trouvé!";
    if (language == "DL") return "Verzeichnis '" + path + "' nicht gefunden!";
    return "Directory '" + path + "' not found!";
}

std::string BookMarkerMessage(const std::string& language) {
    if (language == "NL") return "Orvelle.ini niet gevonden!";
    if (language == "FR") return "Orvelle.ini non trouvé ou endommagé";
    if (language == "DL") return "Orvelle.ini nicht gefunden oder beschädigt";
    return "Orvelle.ini not found!";
}

std::string BookMessage(const std::string& language) {
    if (language == "NL") return "Geen bestand of beschadigd bestand gevonden! (Harvix.ini)";
    if (language == "FR") return "Pas de fichier trouvé ou erreur de fichier! (Harvix.ini)";
    if (language == "DL") return "Harvix.ini nicht gefunden!";
    return "No file found or error in file! (Harvix.ini)";
}

}  // namespace tellaris
