/*
 * Holds the wording of the counts window as one fixed table per language and hands out a reference
 * to the table that fits. A table is filled by position, so its lines follow the member order of
 * CountsWindowTexts. The strings are UTF-8 with Qt markers, and their users decode them with
 * QString::fromUtf8 before filling in the markers.
 */
#include "ui/counts_window_texts.h"

#include "core/language.h"

namespace tellaris {

// Returns a reference to a function-local static, which lives until the program ends. DayStrip
// counts on that: it keeps the reference instead of copying the texts.
const CountsWindowTexts& CountsTextsFor(Language language) {
    // All members are const char*, so the compiler accepts two swapped lines and leaves a
    // forgotten last one null. A new text goes at the same position in all four tables, with the
    // same markers.
    static const CountsWindowTexts english{
        "Counts - %1 [%2]",
        "< Earlier day",
        "Later day >",
        "(day %1 of %2)",
        "No DF files of location %1 in %2",
        "This DF file cannot be shown: %1",
        "This DF file holds no count columns.",
        "Totals of the day",
        "interval",
        "end of interval",
        "count",
        "Counts...",
        "The last %1 days:",
        "%1: %2",
        "Close",
        "Column %1",
        "In",
        "Out",
        "Both",
        "on file",
        "part day",
        "missing",
        "missing, still in the logger",
        "lost",
        "before the first file",
    };
    static const CountsWindowTexts dutch{
        "Tellingen - %1 [%2]",
        "< Vorige dag",
        "Volgende dag >",
        "(dag %1 van %2)",
        "Geen DF-bestanden van locatie %1 in %2",
        "Dit DF-bestand kan niet getoond worden: %1",
        "Dit DF-bestand bevat geen telkolommen.",
        "Totalen van de dag",
        "interval",
        "einde van het interval",
        "aantal",
        "Tellingen...",
        "De laatste %1 dagen:",
        "%1: %2",
        "Sluiten",
        "Kolom %1",
        "In",
        "Uit",
        "Beide",
        "aanwezig",
        "deel van de dag",
        "ontbreekt",
        "ontbreekt, nog in de logger",
        "verloren",
        "vóór het eerste bestand",
    };
    static const CountsWindowTexts german{
        "Zählungen - %1 [%2]",
        "< Voriger Tag",
        "Nächster Tag >",
        "(Tag %1 von %2)",
        "Keine DF-Dateien vom Standort %1 in %2",
        "Diese DF-Datei kann nicht gezeigt werden: %1",
        "Diese DF-Datei enthält keine Zählspalten.",
        "Summen des Tages",
        "Intervall",
        "Ende des Intervalls",
        "Anzahl",
        "Zählungen...",
        "Die letzten %1 Tage:",
        "%1: %2",
        "Schließen",
        "Spalte %1",
        "Ein",
        "Aus",
        "Beide",
        "vorhanden",
        "Teiltag",
        "fehlt",
        "fehlt, noch im Logger",
        "verloren",
        "vor der ersten Datei",
    };
    // French sets a space before the colon, which is why even the bare "%1: %2" is a text of its
    // own here.
    static const CountsWindowTexts french{
        "Comptages - %1 [%2]",
        "< Jour précédent",
        "Jour suivant >",
        "(jour %1 sur %2)",
        "Aucun fichier DF du site %1 dans %2",
        "Ce fichier DF ne peut pas être affiché : %1",
        "Ce fichier DF ne contient aucune colonne de comptage.",
        "Totaux du jour",
        "intervalle",
        "fin de l'intervalle",
        "nombre",
        "Comptages...",
        "Les %1 derniers jours :",
        "%1 : %2",
        "Fermer",
        "Colonne %1",
        "Entrée",
        "Sortie",
        "Les deux",
        "présent",
        "journée partielle",
        "manquant",
        "manquant, encore dans l'enregistreur",
        "perdu",
        "avant le premier fichier",
    };
    // There is no default, so that a compiler can warn when a new Language has no case. English
    // leaves the switch and takes the return below, as would a value outside the enum.
    switch (language) {
        case Language::Dutch: return dutch;
        case Language::German: return german;
        case Language::French: return french;
        case Language::English: break;
    }
    return english;
}

}  // namespace tellaris
