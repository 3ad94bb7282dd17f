/*
 * Words the reason a location is left out, from one table with a row for each kind and a column
 * for each language. LeftOutText picks the row by the kind and passes the values its pattern
 * needs; NotANumberMessage borrows one row for any key.
 */
#include "core/left_out_cause.h"

#include <array>
#include <cstddef>

#include "core/fill.h"

namespace tellaris {

namespace {

// By kind from SharedCode: EN, NL, D, FR. %1 the value; SharedCode: %2 the earlier row, %3 its name;
// AutostartNoNumber: %2 the key.
constexpr std::array<const char*, 4> Texts[] = {
    {"Location code %1 is also the code of location %2 (%3 [%1]); this location is not called",
     "Lokatiecode %1 is ook de code van locatie %2 (%3 [%1]); deze locatie wordt niet gebeld",
     "Standortnummer %1 ist auch die Nummer von Standort %2 (%3 [%1]); dieser Standort wird nicht angerufen",
     "Le code de site %1 est aussi le code du site %2 (%3 [%1]) ; ce site n'est pas appelé"},
    {"Location code not usable as a folder name: %1", "Lokatiecode niet bruikbaar als mapnaam: %1",
     "Standortnummer nicht als Ordnername verwendbar: %1", "Code de site inutilisable comme nom de dossier : %1"},
    {"PORTNUMBER value '%1' is not a port from 1 to 65535: the location is not called",
     "PORTNUMBER-waarde '%1' is geen poort van 1 tot en met 65535: de locatie wordt niet gebeld",
     "PORTNUMBER-Wert '%1' ist kein Port von 1 bis 65535: der Standort wird nicht angerufen",
     "La valeur PORTNUMBER '%1' n'est pas un port de 1 à 65535 : le site n'est pas appelé"},
    {"%2 value '%1' is not a number", "%2-waarde '%1' is geen getal", "%2-Wert '%1' ist keine Zahl",
     "La valeur %2 '%1' n'est pas un nombre"},
    {"the backup folder %1 cannot be made", "de back-upmap %1 kan niet worden gemaakt",
     "der Sicherungsordner %1 kann nicht angelegt werden", "le dossier de sauvegarde %1 ne peut pas être créé"},
};

// None has no row, so the first row belongs to SharedCode and a kind's row is its enum value less
// this.
constexpr std::size_t FirstKind = static_cast<std::size_t>(LeftOutKind::SharedCode);
// Stops the build when a kind up to BackupFolder has no row, or a row no kind: 1 + 5 rows must
// equal 5 + 1. It checks the count only, so the rows must be kept in the enum's order.
static_assert(FirstKind + std::size(Texts) == static_cast<std::size_t>(LeftOutKind::BackupFolder) + 1);

// The kind must not be None, whose index would fall outside the table. The columns follow the
// order of Language: UnusablePort in German reads row 3 - 1 = 2, column 2.
const char* TextOf(LeftOutKind kind, Language language) {
    return Texts[static_cast<std::size_t>(kind) - FirstKind][static_cast<std::size_t>(language)];
}

}  // namespace

std::string LeftOutText(const LeftOutCause& l, Language language) {
    switch (l.kind) {
        // Returns before the table is touched, as None has no row in it.
        case LeftOutKind::None: return "";
        case LeftOutKind::SharedCode:
            return Fill(TextOf(l.kind, language), {l.value, std::to_string(l.earlier), l.earlierName});
        // The cause holds only the value, so the key for %2 is given here.
        case LeftOutKind::AutostartNoNumber: return Fill(TextOf(l.kind, language), {l.value, "AUTOSTART"});
        case LeftOutKind::UnusableCode:
        case LeftOutKind::UnusablePort:
        // These kinds need the value alone and share the return below.
        case LeftOutKind::BackupFolder: break;
    }
    return Fill(TextOf(l.kind, language), {l.value});
}

// Takes the English row that LeftOutText uses for AUTOSTART, so both give the same words when the
// key is AUTOSTART.
std::string NotANumberMessage(const std::string& key, const std::string& value) {
    return Fill(TextOf(LeftOutKind::AutostartNoNumber, Language::English), {value, key});
}

}  // namespace tellaris
