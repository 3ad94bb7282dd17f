/*
 * Turns the words of the command line into a CliArguments value, or into a refusal with its
 * reason, and builds the help text. The Options table drives both: it registers the options with
 * the Qt parser, decides which go together and supplies the help entries. ReadCliArguments first
 * separates the slash switches from the dashed options, lets Qt parse the latter, then rejects
 * repeats, empty values and combinations that do not fit. Reading stops at the first fault found.
 * Callers query the result by option name through has, value and values.
 */
#include "console/cli_arguments.h"

#include <QCommandLineParser>
#include <QStringList>
#include <algorithm>

#include "console/text_width.h"
#include "core/text.h"
#include "startup/startup.h"

namespace tellaris {

namespace {

// The kind decides which rule applies: two commands are refused together, while an option is
// tested against the command through its with mask.
enum class Kind {
    Command,  // chooses what the program does instead of a run; at most one
    Option,   // changes a run, or the commands named in `with`
};

// What an option goes with: a run (no command), --check, --status, --export (--archive-import takes none).
enum With : unsigned { Run = 1, Check = 2, Status = 4, Export = 8, Import = 16 };

// One row of the table. The texts are string literals, so pointers to them and to the rows stay
// valid for the whole program. A valueName that is not empty makes the parser expect a value and
// also appears in the help and in the "needs a" message.
struct CliOption {
    const char* name;       // without the dashes
    const char* valueName;  // "" for an option without a value
    Kind kind;
    unsigned with;  // for an option: the With values it goes with
    const char* help;
};

// Every "--" word of the program; a new one is one line here, read with CliArguments::has or ::value.
constexpr CliOption Options[] = {
    {"check", "", Kind::Command, 0,
     "Make no run: read Tellaris.ini and Orvelle.ini as a run reads them and print every problem found, one a line, "
     "with its file, line number, key and value. Nothing is made or written."},
    {"reach", "", Kind::Option, Check,
     "then call every location with AUTOSTART 1, an IP number and a port, read only its logger's code and clock, and "
     "print which loggers answer and how far each clock is off. Nothing is downloaded and no clock is set."},
    {"status", "", Kind::Command, 0,
     "Make no run: start up as a run does, then print for every location the newest day on file in its backup "
     "folder, how many nights old it is and the days missing of the last 14; a location with AUTOSTART 1 and "
     "nothing from yesterday or later is late, and the late ones come first."},
    {"late-only", "", Kind::Option, Status, "list only the late locations, then the closing line."},
    {"late", "", Kind::Option, Run,
     "Call only those of the locations to call that are late, by the rule of --status: nothing on file from "
     "yesterday or later, with /TDO nothing from today. Meant for a second call some hours after the nightly run; "
     "when none is late nobody is called and the exit status is 0."},
    {"mail", "", Kind::Option, Status,
     "also mail the late locations (each with its missing days, whether the logger still holds them, and its last "
     "attempt and reason) to STATUSMAILTO of Tellaris.ini, from STATUSMAILFROM, through SMTPSERVER, when a location "
     "with AUTOSTART 1 is late; a location is in the mail once a day for as long as it stays late."},
    {"json", "", Kind::Option, Run | Status,
     "End the output with one JSON document of every location's deliveries and, after a run, the run's figures; "
     "with --status, print only that document. The man page lists its fields."},
    {"metrics", "FILE", Kind::Option, Run,
     "After the run, write its figures and every location's deliveries to FILE in the Prometheus text format, "
     "for node_exporter's textfile collector; instead of METRICSFILE of Tellaris.ini."},
    {"export", "FILE", Kind::Command, 0,
     "Make no run: write the counts to FILE as CSV, one row per location and interval, with the interval's start "
     "and end in ISO 8601 with the UTC offset of the time zone then, and each count beside its channel's name; from "
     "the archive of ARCHIVE when there is one, else from the DF files in the backup folders. The man page gives "
     "the columns and the rule for the nights the clock changes."},
    {"from", "DAY", Kind::Option, Export, "only the days from DAY (YYYY-MM-DD) on."},
    {"to", "DAY", Kind::Option, Export, "only the days up to DAY (YYYY-MM-DD)."},
    {"location", "CODE", Kind::Option, Export,
     "only the location with LOCATIONCODE CODE; the one option that may be given again, for more."},
    {"archive-import", "", Kind::Command, 0,
     "Make no run: read every DF file in the backup folders of the locations in Orvelle.ini into the archive of "
     "ARCHIVE, each day's rows replaced, and print how many location-days were read, replaced and could not be "
     "read, naming each of the last."},
    {"version", "", Kind::Command, 0, "Print the program's name and version and end."},
    {"help", "", Kind::Command, 0, "Print this text and end."},
};

// The one command an option goes with alone, or nullptr when it goes with a run.
const CliOption* OnlyCommand(const CliOption& o) {
    // Found by position: check must stay the first row and status the third, or the messages and
    // the help name the wrong command. The masks are compared whole, so an option with several
    // bits, such as json with Run | Status, gets nullptr.
    if (o.with == Check) return &Options[0];
    if (o.with == Status) return &Options[2];
    if (o.with == Export)
        return &*std::find_if(std::begin(Options), std::end(Options),
                              [](const CliOption& c) { return std::string_view(c.name) == "export"; });
    return nullptr;
}

// Gives the bit to test an option's mask against; no command means a run. A new command needs its
// own line here, otherwise it falls through to the last return and accepts any option.
unsigned WithOf(const CliOption* command) {
    if (!command) return Run;
    if (std::string_view(command->name) == "check") return Check;
    if (std::string_view(command->name) == "status") return Status;
    if (std::string_view(command->name) == "export") return Export;
    if (std::string_view(command->name) == "archive-import") return Import;
    return Run | Check | Status | Export | Import;  // --help and --version take anything and print
}

// Wants the bare name without dashes; an unknown name gives nullptr.
const CliOption* Find(std::string_view name) {
    const auto it =
        std::find_if(std::begin(Options), std::end(Options), [&](const CliOption& o) { return name == o.name; });
    return it == std::end(Options) ? nullptr : &*it;
}

bool TakesValue(const std::string& word) {
    // A word such as --from=2026-03-01 carries its value already, so the next word is not part of
    // it.
    if (word.find('=') != std::string::npos) return false;
    // Dropping two characters also works for -h: the rest is empty, matches no row, and the answer
    // is false.
    const CliOption* option = Find(std::string_view(word).substr(2));
    return option && *option->valueName;
}

// A bare "--" is too short to count as an option and is judged as a switch word instead. The
// single-dash form is accepted for -h alone.
bool IsOurs(const std::string& word) { return (word.size() > 2 && word.rfind("--", 0) == 0) || word == "-h"; }

std::string Dashed(const std::string& name) { return "--" + name; }

// The option or switch a mistyped word most likely meant, or "" when none is near.
std::string Nearest(const std::string& word) {
    // Compares names without their leading dashes or slashes and in upper case. A word made only
    // of those characters gives npos, which min turns into the length, so substr returns an empty
    // text instead of throwing.
    std::string bare = AsciiUpper(word.substr(std::min(word.find_first_not_of("-/"), word.size())));
    // Cuts off a value, so --form=2026-03-01 is compared as FORM.
    if (const auto equals = bare.find('='); equals != std::string::npos) bare.resize(equals);
    std::vector<std::string> candidates = {"/A", "/S", "/TDO", "/E", "-h"};
    for (const CliOption& o : Options) candidates.push_back(Dashed(o.name));
    if (bare.empty()) return {};
    std::string best;
    // Near: a slip of a key or two (a swap is two), more in a long name, none for a short one.
    std::size_t bestDistance = (bare.size() < 3 ? 1 : std::max<std::size_t>(2, bare.size() / 3)) + 1;
    for (const std::string& candidate : candidates) {
        // A word written as a switch means a switch before an option as near (/TOD is /TDO, not --to).
        const bool otherKind = word.front() == '/' && candidate.front() != '/';
        // For /TOD, /TDO is 2 edits away. --to is 1 edit away, plus 1 for being the other kind, so
        // also 2. The switches stand first among the candidates, so /TDO is found first and keeps
        // its place.
        const std::size_t distance =
            EditDistance(bare, AsciiUpper(candidate.substr(candidate.find_first_not_of("-/")))) + (otherKind ? 1 : 0);
        // bestDistance starts one above the largest distance allowed: a name of 12 characters
        // allows 12 / 3 = 4 and starts at 5. Being strict, the test leaves a tie with the earlier
        // candidate.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

// Works on a copy and hands it back, so a caller can return the refusal directly. What was read
// before the fault stays in it, but the action tells the program to print the reason and stop.
CliArguments Refuse(CliArguments read, const std::string& why) {
    read.action = CliArguments::Action::Refused;
    read.refusal = "tellaris-cli: " + why;
    return read;
}

// A word that is neither a switch nor an option: a mistyped option must never start a full collection.
CliArguments RefuseUnknown(CliArguments read, const std::string& word) {
    // An empty result means nothing was near enough, and the message then points to --help instead
    // of offering a poor guess.
    const std::string nearest = Nearest(word);
    if (!nearest.empty()) return Refuse(read, word + ": did you mean " + nearest + "?");
    return Refuse(read, word + " is neither a switch nor an option (tellaris-cli --help lists them)");
}

// Puts a term and its help in two columns, with the help wrapped at width 100 and starting after
// 22 characters. "--archive-import" takes 2 + 16 = 18, so 4 spaces follow. A term of 18 characters
// still fits with 2 spaces; from 19 on, the help starts on a new line.
std::string Entry(const std::string& term, const std::string& help) {
    constexpr std::size_t Indent = 22;
    std::string line = "  " + term;
    line += line.size() + 1 < Indent ? std::string(Indent - line.size(), ' ') : "\n" + std::string(Indent, ' ');
    return line + Wrapped(help, Indent, Indent, 100) + "\n";
}

std::string Term(const CliOption& o) { return Dashed(o.name) + (*o.valueName ? std::string(" ") + o.valueName : ""); }

}  // namespace

// The test for whether an option was given. An option without a value is stored with an empty
// text, so value cannot tell it from an absent one.
bool CliArguments::has(std::string_view name) const {
    return std::any_of(given_.begin(), given_.end(), [&](const auto& g) { return g.first == name; });
}

// Returns the first value, or an empty text when the option is absent. For an option that may be
// repeated, use values.
std::string CliArguments::value(std::string_view name) const {
    const auto it = std::find_if(given_.begin(), given_.end(), [&](const auto& g) { return g.first == name; });
    return it == given_.end() ? std::string() : it->second;
}

// Collects the values of a repeated option; an empty list means it was not given, which the export
// takes as no restriction.
std::vector<std::string> CliArguments::values(std::string_view name) const {
    std::vector<std::string> all;
    for (const auto& g : given_)
        if (g.first == name) all.push_back(g.second);
    return all;
}

CliArguments ReadCliArguments(const std::vector<std::string>& arguments) {
    CliArguments read;
    // QCommandLineParser takes the first entry for the program's name and skips it, so one has to
    // stand there.
    QStringList ours{QStringLiteral("tellaris-cli")};
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (!IsOurs(arguments[i])) {
            // An empty word is no word: a script's empty variable must not stop the run.
            if (!arguments[i].empty() && !NamesASwitch(arguments[i])) return RefuseUnknown(read, arguments[i]);
            // Switch words are kept in the order given, and an empty word keeps its place among
            // them.
            read.switches_.push_back(arguments[i]);
            continue;
        }
        ours << QString::fromStdString(arguments[i]);
        // Takes the value along without judging it. Otherwise the file name in "--export
        // counts.csv" would come up as the next word and be refused as unknown. If no word
        // follows, the parser reports the missing value.
        if (TakesValue(arguments[i]) && i + 1 < arguments.size()) ours << QString::fromStdString(arguments[++i]);
    }

    QCommandLineParser parser;
    // Registers the table's rows. An empty valueName makes a plain flag, and help also gets its
    // short name h.
    for (const CliOption& o : Options) {
        QStringList names{QString::fromLatin1(o.name)};
        if (std::string_view(o.name) == "help") names.prepend(QStringLiteral("h"));
        parser.addOption(QCommandLineOption(names, QString(), QString::fromLatin1(o.valueName)));
    }
    // parse only reports failure and leaves the handling here, whereas process would end the
    // program itself. Unknown names are handled first, so that they get a suggestion; a missing or
    // unexpected value gets Qt's own text.
    if (!parser.parse(ours)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) return RefuseUnknown(read, Dashed(unknown.first().toStdString()));
        return Refuse(read, parser.errorText().toStdString());
    }
    QStringList seen;
    // optionNames lists a name once for each time it was given, as it was typed. That is why h is
    // mapped to help first: "-h --help" counts as given twice.
    for (const QString& name : parser.optionNames()) {
        const QString option = name == QStringLiteral("h") ? QStringLiteral("help") : name;
        // --export takes several locations, one --location each.
        if (seen.contains(option) && option != QStringLiteral("location"))
            return Refuse(read, Dashed(option.toStdString()) + " is given twice; give it once");
        seen << option;
    }

    const CliOption* command = nullptr;
    // Runs in table order, not in the order typed, so given_ and the order of names in a refusal
    // follow the table.
    for (const CliOption& o : Options) {
        if (!parser.isSet(QString::fromLatin1(o.name))) continue;
        for (const QString& value : parser.values(QString::fromLatin1(o.name))) {
            read.given_.emplace_back(o.name, value.toStdString());
            // Catches an empty value, as in "--export=", which the parser lets through. An empty
            // path or day would otherwise look like an option that was not given.
            if (*o.valueName && read.given_.back().second.empty())
                return Refuse(read, Dashed(o.name) + " needs a " + o.valueName);
        }
        // values returned nothing for a flag, so it is recorded here with an empty text for has to
        // find.
        if (!*o.valueName) read.given_.emplace_back(o.name, std::string());
        if (o.kind != Kind::Command) continue;
        // help and version are commands too, so "--check --help" is refused like any other pair.
        if (command)
            return Refuse(read, Dashed(command->name) + " and " + Dashed(o.name) + " do not go together; give one");
        command = &o;
    }
    // A second pass, because the command must be known before an option can be judged. json has
    // the mask 1 | 4 = 5: with --status, 5 & 4 is not 0 and it passes; with --check, 5 & 2 is 0
    // and it is refused. reach has 2, so without a command 2 & 1 is 0 and the message names
    // --check.
    for (const CliOption& o : Options) {
        if (o.kind != Kind::Option || !read.has(o.name) || (o.with & WithOf(command))) continue;
        if (const CliOption* only = OnlyCommand(o))
            return Refuse(read, Dashed(o.name) + " goes with " + Dashed(only->name));
        // command is not null here: an option that gets this far without a single command of its
        // own has the Run bit, and that bit passes when no command is given. A new row must keep
        // to this, with either Run or exactly one of Check, Status and Export in its mask.
        return Refuse(read, Dashed(o.name) + " does not go with " + Dashed(command->name));
    }
    // Both cannot be set at once, since two commands were refused above, so the order of these
    // lines does not matter.
    if (read.has("help")) read.action = CliArguments::Action::Help;
    if (read.has("version")) read.action = CliArguments::Action::Version;
    return read;
}

// Builds the synopsis and the option list from the table, so a new row appears in both without a
// change here. The switches, the environment and the exit statuses are written out by hand and
// must be kept in step with the program.
std::string CliUsage() {
    std::string synopsis = "Usage: tellaris-cli [/A] [/S] [/TDO] [/E]";
    // The first line of the synopsis is the run, so it lists the options whose mask has the Run
    // bit.
    for (const CliOption& o : Options)
        if (o.kind == Kind::Option && (o.with & Run)) synopsis += " [" + Term(o) + "]";
    for (const CliOption& command : Options) {
        if (command.kind != Kind::Command) continue;
        synopsis += "\n       tellaris-cli " + Term(command);
        // Adds the options that go with this command. The full mask marks help and version, which
        // accept any option; without that test their lines would list the whole table.
        for (const CliOption& o : Options)
            if (o.kind == Kind::Option && WithOf(&command) != (Run | Check | Status | Export | Import) &&
                (o.with & WithOf(&command)))
                synopsis += " [" + Term(o) + "]";
    }

    std::string text = synopsis + "\n\n" +
                       Wrapped(
                           "Collects count data from remote counting loggers without a window: the run of tellaris "
                           "with the A switch, for cron, systemd timers and servers without a display. It calls "
                           "every location whose AUTOSTART is 1 and that has an IP number and a port, saves the DF "
                           "and MA files, writes the session log and sends the mails that are due.",
                           0, 0, 100) +
                       "\n\nSwitches (case-blind; the first character of each word is dropped; a word that matches "
                       "none is\nrefused; only the first six words are looked at):\n";
    text += Entry("/A", "Auto-start; always on here.");
    text += Entry("/S", "Also show the bytes received of today's counts in the progress.");
    text += Entry("/TDO", "Read only the counts of today, and never set the logger clocks.");
    text += Entry("/E", "After the run, mail the data files of every location that ended \"OK\".");
    text += "\nOptions (an unknown word, a repeated option or one that does not go with the command is refused):\n";
    for (const CliOption& o : Options) {
        const std::string term = o.kind == Kind::Command && std::string_view(o.name) == "help" ? "-h, --help" : Term(o);
        // An option that belongs to one command gets a prefix such as "With --check: ". One that
        // also goes with a run gets none, and its help text has to say where it applies.
        const CliOption* only = o.kind == Kind::Option ? OnlyCommand(o) : nullptr;
        text += Entry(term, (only ? "With " + Dashed(only->name) + ": " : std::string()) + o.help);
    }
    text += "\nEnvironment:\n";
    text += Entry("TELLARIS_HOME", "The program folder, which holds Tellaris.ini, Orvelle.ini and Quillon.log.");
    text += "\nExit status:\n";
    text += Entry("0", "Every called location ended \"OK\" and every mail asked for was sent; nothing wrong found.");
    text += Entry("1", "A location did not end \"OK\", none could be called, a mail failed, or a problem was found.");
    text += Entry("2", "Start-up stopped, or the command line was refused.");
    return text;
}

}  // namespace tellaris
