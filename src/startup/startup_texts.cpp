/*
 * Picks the wording of the start-up messages by language. Each function takes LANGUAGE through
 * StartupLanguageOf, tests for Dutch, French and German in turn and ends in English, so a Language
 * without a wording of its own still gets a message. The functions only return the text; StartUp
 * shows the settings and folder messages itself and then stops.
 */
#include "startup/startup_texts.h"

#include "core/language.h"

namespace tellaris {

// UTF-8, as the window and the terminal show them.
std::string SettingsMarkerMessage(const std::string& language) {
    const Language l = StartupLanguageOf(language);
    if (l == Language::Dutch) return "Tellaris.ini niet gevonden!";
    if (l == Language::French) return "Tellaris.ini non trouvé ou endommagé";
    if (l == Language::German) return "Tellaris.ini nicht gefunden oder beschädigt";
    return "Tellaris.ini not found!";
}

// The path appears as passed in. EnsureSettingFolder hands over the setting before it is made
// absolute, so a relative "data" is named as 'data'.
std::string DirectoryMessage(const std::string& language, const std::string& path) {
    const Language l = StartupLanguageOf(language);
    if (l == Language::Dutch) return "Map '" + path + "' niet gevonden of niet kunnen aanmaken!";
    if (l == Language::French) return "Répertoire '" + path + "' non trouvé!";
    if (l == Language::German) return "Verzeichnis '" + path + "' nicht gefunden!";
    return "Directory '" + path + "' not found!";
}

std::string BookMarkerMessage(const std::string& language) {
    const Language l = StartupLanguageOf(language);
    if (l == Language::Dutch) return "Orvelle.ini niet gevonden!";
    if (l == Language::French) return "Orvelle.ini non trouvé ou endommagé";
    if (l == Language::German) return "Orvelle.ini nicht gefunden oder beschädigt";
    return "Orvelle.ini not found!";
}

std::string BookMessage(const std::string& language) {
    const Language l = StartupLanguageOf(language);
    if (l == Language::Dutch) return "Geen bestand of beschadigd bestand gevonden! (Harvix.ini)";
    if (l == Language::French) return "Pas de fichier trouvé ou erreur de fichier! (Harvix.ini)";
    if (l == Language::German) return "Harvix.ini nicht gefunden!";
    return "No file found or error in file! (Harvix.ini)";
}

}  // namespace tellaris
