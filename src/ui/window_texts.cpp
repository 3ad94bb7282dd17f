/*
 * Supplies the main window's captions by language. Each set is a function-local static, built on
 * the first call and kept until the program ends, so callers may hold on to the reference or
 * pointer. The strings are matched to the fields by position alone: two swapped captions still
 * compile, and the column captions must stay in column order.
 */
#include "ui/window_texts.h"

#include "core/language.h"

namespace tellaris {

const MainWindowTexts& DesignTexts() {
    static const MainWindowTexts texts{"Tellaris",
                                       "Select All",
                                       "Select None",
                                       "Review Log",
                                       "Start",
                                       "Close",
                                       "Total Time:",
                                       {"Name", "IP number", "Port", "Connect", "Loc.Code", "Date/Time", "Set D/T",
                                        "MemSize", "BufCnt", "DF", "MA", "Total OK", "Response", "Stap"}};
    return texts;
}

const MainWindowTexts* TranslatedTexts(Language language) {
    static const MainWindowTexts dutch{"Tellaris",
                                       "Alles selecteren",
                                       "Selectie opheffen",
                                       "Bekijk log",
                                       "Start",
                                       "Sluiten",
                                       "Totaal tijd:",
                                       {"Naam", "IP nummer", "Poort", "Connect", "Lok.Code", "Datum/Tijd", "Zet D/T",
                                        "Geheugen", "Geh.Teller", "DF", "MA", "Totaal OK", "Response", "Stap"}};
    static const MainWindowTexts german{
        "Tellaris",
        "Alle Standorte",
        "Keine Auswahl",
        "Sichten log",
        "Start",
        "Schließen",
        "Gesamt zeit:",
        {"Name", "IP nummer", "Poort", "Verbindung", "Stand.ID", "Datum/Zeit", "Setzt D/Z", "Mem ML", "Anzahl Mem",
         "DF", "MA", "Totaal OK", "Response", "Stap"}};
    // French and English leave the switch and reach the null return, so a caller must test the
    // pointer and keep the design texts then. There is no default case, which lets a compiler warn
    // when a new language is not handled here.
    switch (language) {
        case Language::Dutch: return &dutch;
        case Language::German: return &german;
        case Language::French:
        case Language::English: break;
    }
    return nullptr;
}

}  // namespace tellaris
