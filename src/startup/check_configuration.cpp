/*
 * Examines the program folder, the settings file and the book of locations as a run would meet
 * them, and returns the problems with their place and their effect on a run. Reading comes first
 * and fills check_ with the settings, the locations and the line on which each key was set; the
 * later checks work on those values and look up those lines to place what they find. Where a run
 * would stop at a bad line, the check reads on, so that one call also shows the faults after it.
 * Problems enter the result through add alone, which masks password values.
 */
#include "startup/check_configuration.h"

#include <algorithm>
#include <map>
#include <optional>

#include "startup/startup_context.h"
#include "core/text.h"
#include "startup/config_lines.h"
#include "startup/config_values.h"
#include "startup/folder_problem.h"
#include "startup/mail_addresses.h"
#include "startup/metrics_path.h"
#include "startup/port_number.h"
#include "startup/program_files.h"
#include "startup/location_code.h"
#include "startup/settings_ranges.h"

namespace tellaris {

namespace {

const std::string SettingsFile = "Tellaris.ini";
const std::string BookFile = "Orvelle.ini";

// The mail password is named, never shown, also where its key is misspelt.
bool NamesPassword(const std::string& text) { return AsciiUpper(text).find("PWD") != std::string::npos; }

// A book line of blanks or only a comment, which the reader ignores as the operator meant it to.
bool IsNote(const std::string& text) {
    const std::string trimmed = Trim(text);
    // The test for empty comes first, because front() on an empty string is undefined.
    return trimmed.empty() || trimmed.front() == '{';
}

std::string CannotBeRead(const FileRead& file) {
    return file.kind == FileRead::Kind::Missing ? "cannot be read" : "cannot be read: " + file.problem;
}

// A misspelling of a known key: one letter off, or two in a longer key.
bool IsNearMiss(std::size_t distance, const std::string& known) { return distance <= (known.size() >= 6 ? 2u : 1u); }

// What a run does when a key is not set, where that is more than an empty value.
const std::map<std::string, std::string>& MissingKeyEffects() {
    // Built once, on the first call. A key without an entry here is not an error: reportUnknownKey
    // then says only that the key is not set, with no effect after it.
    static const std::map<std::string, std::string> effects = {
        {"AUTOSELECT", "the location is not pre-checked in the window"},
        {"AUTOSTART", "the location is not pre-checked for auto-start runs"},
        {"CONNECTIONTYPE", "the list shows no IP number and port"},
        {"IPNUMBER", "a run never calls the location"},
        {"PORTNUMBER", "a run never calls the location"},
        {"LOCATIONCODE", "the location's files carry no code"},
        {"TIMESYNC", "the logger's clock is not set"},
        {"MAFILE", "no MA files are made"},
        {"SENDMAIL", "the data files are not mailed"},
        {"ANALYSEMAIL", "no analysis report is mailed"},
        {"MAXCONNECTIONS", "a run calls 5 locations at a time"},
        {"STEPPAUSE", "every visit of a session pauses 2 ms"},
        {"SMTPSERVER", "no mail can be sent"},
        {"LANGUAGE", "the window's texts are English"},
        {"STATUSMAILTO", "tellaris-cli --status --mail stops with exit status 2"},
        {"METRICSFILE", "a run writes no metrics file unless --metrics names one"},
    };
    return effects;
}

// Something stands under the name (what cannot be looked at is left to the folder's own check).
bool Found(const FileStatus& status) {
    return status.kind != FileStatus::Kind::Missing && status.kind != FileStatus::Kind::Failed;
}

// Holds the state of one check. It is good for a single run(), which moves the result out at its
// end.
class Checker {
public:
    Checker(FileSystem& files, std::string programFolder, const OpenFileRoom& room)
        : files_(files), folder_(std::move(programFolder)), room_(room) {}

    ConfigurationCheck run() {
        // The order matters. checkSettings needs the stored settings and completes the folder
        // paths that checkLocation builds on, and the locations can be checked only once the whole
        // book is read, since a key may stand on the last line of its section. The unknown keys
        // wait for both files.
        checkProgramFolder();
        checkSettingsFile();
        checkSettings();
        checkBookFile();
        for (std::size_t k = 1; k <= check_.locations.size(); ++k) checkLocation(static_cast<int>(k));
        for (const UnknownKey& unknown : unknownKeys_) reportUnknownKey(unknown);
        for (ConfigProblem& problem : check_.problems) {
            // Location numbers start at 1, and 0 marks a problem that belongs to no location. The
            // names are filled in only now, because a problem may be found on a line above the one
            // that sets NAME or LOCATIONCODE.
            if (problem.location == 0) continue;
            const Location& loc = check_.locations[static_cast<std::size_t>(problem.location) - 1].location;
            problem.locationName = (loc.NAME.empty() ? "" : loc.NAME + " ") + "[" + loc.LOCATIONCODE + "]";
        }
        // By file and line; a problem of a whole file after those of its lines.
        const auto order = [](const ConfigProblem& p) {
            // False sorts before true, so the settings file leads. A line of 0 becomes the largest
            // number and goes last within its group; the program folder, its lock and its log have
            // no line and so end up behind the numbered lines of the book.
            return std::pair(p.file != SettingsFile, p.line == 0 ? std::string::npos : p.line);
        };
        // The sort must be stable: problems of the same line, and those without a line, keep the
        // order in which the checks found them.
        std::stable_sort(check_.problems.begin(), check_.problems.end(),
                         [&](const ConfigProblem& a, const ConfigProblem& b) { return order(a) < order(b); });
        return std::move(check_);
    }

private:
    // An unknown key waits until its whole file is read: the key it stands for may be set on a later line.
    struct UnknownKey {
        std::string file;
        std::size_t line;
        std::string key;
        std::string value;
        // Points at the caller's list of keys and is read only when the key is reported, so the
        // list must outlive the reading of the files.
        const std::vector<std::string>* known;
        // 0 for a key of the settings file, otherwise the number of the location whose section
        // holds the line. It also decides which line table reportUnknownKey searches.
        int location;
    };

    void add(const std::string& file, std::size_t line, const std::string& key, const std::string& value,
             const std::string& text, int location = 0) {
        ConfigProblem problem{file, line, location, {}, key, value, text};
        if (NamesPassword(key) || NamesPassword(value))
            problem.value = key.empty() ? "(a line naming the password)" : "(hidden)";
        check_.problems.push_back(std::move(problem));
    }

    // A run takes the lock and writes its log before it calls anybody: as a file of the folder, never
    // through a link. The folder is probed as the data folders are; its two files are opened, not changed.
    void checkProgramFolder() {
        const std::string stops = ", and stops with exit status 2 before calling any logger";
        // With a fault in the folder itself, the lock and the log are not looked at: their
        // problems would only repeat this one.
        if (const auto problem = FolderProblem(files_, folder_, folder_)) {
            add("program folder", 0, "", folder_,
                *problem + ": a run cannot take the lock " + LockFileName + " or write the log " + LogFileName + stops);
            return;
        }
        const std::string lock = folder_ + LockFileName;
        const FileStatus lockThere = files_.status(lock);
        // The link is tested before the file is opened, as opening would follow it and judge its
        // target instead of the lock.
        if (lockThere.link) {
            add(LockFileName, 0, "", lock,
                "a symbolic link, which a run's lock never follows: a run cannot take it" + stops);
        } else if (Found(lockThere) && files_.openToWrite(lock)) {
            add(LockFileName, 0, "", lock, "cannot be opened for writing: a run cannot take the lock" + stops);
        }
        const std::string log = folder_ + LogFileName;
        if (Found(files_.status(log)) && files_.openToWrite(log)) {
            add(LogFileName, 0, "", log, "cannot be opened for writing: a run's log lines are lost");
        }
    }

    void checkSettingsFile() {
        using Kind = SettingsFileLine::Kind;
        const FileRead file = files_.read(folder_ + SettingsFile, SettingsFileLimit);
        if (!file.read()) {
            // The settings keep their defaults after this, and checkSettings still runs on them,
            // so an unreadable file also yields the problems of folders that are not set.
            add(SettingsFile, 0, "", folder_ + SettingsFile, CannotBeRead(file));
            return;
        }
        const std::string stops = "; a run stops reading " + SettingsFile + " here";
        for (const SettingsFileLine& line : SettingsFileLines(file.bytes)) {
            switch (line.kind) {
                case Kind::Blank:
                case Kind::Marker: break;
                case Kind::NotMarker:
                    add(SettingsFile, line.number, "", line.text,
                        "no marker TELLARIS on the first line: a run stops with \"Tellaris.ini not found!\"");
                    break;
                case Kind::Section: sectionWithKey(SettingsFile, line.number, line.text, 0); break;
                case Kind::NoEquals:
                    add(SettingsFile, line.number, "", line.text, "not a setting of the form KEY=value" + stops);
                    break;
                case Kind::CommentBeforeEquals:
                    add(SettingsFile, line.number, "", line.text, "a comment \"{\" before the \"=\"" + stops);
                    break;
                case Kind::Setting: {
                    // The value goes into check_.settings at once, so the later checks see what
                    // the file leaves behind. Only a stored value gets its line noted: a key whose
                    // value was refused counts as not set, and of two good lines for one key the
                    // later number stays.
                    const StoreOutcome outcome = StoreSetting(check_.settings, line.key, line.value);
                    if (outcome.kind == StoreOutcome::Kind::UnknownKey) {
                        unknownKey(SettingsFile, line.number, line.key, line.value, SettingKeys(), 0);
                    } else if (outcome.kind == StoreOutcome::Kind::Fault) {
                        add(SettingsFile, line.number, line.key, line.value, outcome.text + stops);
                    } else {
                        settingLines_[line.key] = line.number;
                    }
                    break;
                }
            }
        }
    }

    // A key line that holds "[" and "]" (the settings) or either (the book) is read as a section line.
    void sectionWithKey(const std::string& file, std::size_t number, const std::string& text, int location) {
        // A plain section line has no key and value to split and is passed over here. A line such
        // as NAME=Depot [2] does split, so it is reported with the key NAME, which the reader
        // would otherwise drop without a word.
        const KeyValueLine split = SplitKeyValue(RemoveTabs(text));
        if (split.shape != KeyValueLine::Shape::Ok || Trim(split.key).empty()) return;
        const std::string key = AsciiUpper(split.key);
        add(file, number, key, split.value, "a bracket makes the line a section line, so " + key + " is not set",
            location);
    }

    void unknownKey(const std::string& file, std::size_t number, const std::string& key, const std::string& value,
                    const std::vector<std::string>& known, int location) {
        // Only the address of the key list is kept. Passing a temporary list would leave a
        // dangling pointer by the time reportUnknownKey reads it.
        unknownKeys_.push_back({file, number, key, value, &known, location});
    }

    void reportUnknownKey(const UnknownKey& u) {
        const std::string nearest = NearestKey(u.key, *u.known);
        std::string text = "unknown key, which a run ignores; ";
        if (!IsNearMiss(EditDistance(u.key, nearest), nearest)) {
            text += "the nearest known key is " + nearest;
        } else {
            const auto& lines =
                u.location == 0 ? settingLines_ : check_.locations[static_cast<std::size_t>(u.location) - 1].keyLines;
            text += "probably " + nearest + " is meant, which ";
            if (const auto set = lines.find(nearest); set != lines.end()) {
                text += "line " + std::to_string(set->second) + " sets";
            } else {
                text += "is then not set";
                if (const auto effect = MissingKeyEffects().find(nearest); effect != MissingKeyEffects().end()) {
                    text += ": " + effect->second;
                }
            }
        }
        add(u.file, u.line, u.key, u.value, text, u.location);
    }

    // Gives 0 for a key that no line has set, which makes the problem one of the whole file. The
    // checks of single settings also use the 0 as the sign to stay silent.
    std::size_t settingLine(const std::string& key) const {
        const auto it = settingLines_.find(key);
        return it == settingLines_.end() ? 0 : it->second;
    }

    // The settings as start-up leaves them: the fix-ups of the time-out and the connections, the folders.
    void checkSettings() {
        Settings& s = check_.settings;
        // The range checks must read the values as the file gave them, so they stand before
        // TakeTimingsInRange and TakeConnectionsInRange, which put the values in range. After
        // those calls nothing would be left to report. An RXTIMEOUT that no line sets is not
        // reported.
        if (const std::size_t line = settingLine("RXTIMEOUT"); line > 0 && !RxTimeoutInRange(s.RXTIMEOUT)) {
            add(SettingsFile, line, "RXTIMEOUT", std::to_string(s.RXTIMEOUT),
                "outside " + std::to_string(MinRxTimeout) + " to " + std::to_string(MaxRxTimeout) + ": a run uses " +
                    std::to_string(FallbackRxTimeout));
        }
        if (s.STEPPAUSE < 0 || s.STEPPAUSE > MaxStepPause) {
            add(SettingsFile, settingLine("STEPPAUSE"), "STEPPAUSE", std::to_string(s.STEPPAUSE),
                "outside 0 to " + std::to_string(MaxStepPause) + ": a run uses " + std::to_string(DefaultStepPause));
        }
        if (s.MAXCONNECTIONS < 0) {
            add(SettingsFile, settingLine("MAXCONNECTIONS"), "MAXCONNECTIONS", std::to_string(s.MAXCONNECTIONS),
                "below 0: a run uses " + std::to_string(FallbackConnections));
        }
        TakeTimingsInRange(s);
        TakeConnectionsInRange(s);
        // Kept aside because TakeConnectionsTheFilesServe gets the settings to change, while the
        // message has to show the number that was asked for. Only one of the two problems can be
        // reported: with no room for a run at all, the smaller number is not worked out.
        const int connections = s.MAXCONNECTIONS;
        if (const auto none = OpenFilesServeNoRun(room_)) {
            add(SettingsFile, settingLine("MAXCONNECTIONS"), "MAXCONNECTIONS", std::to_string(connections), *none);
        } else if (const auto fewer = TakeConnectionsTheFilesServe(s, room_)) {
            add(SettingsFile, settingLine("MAXCONNECTIONS"), "MAXCONNECTIONS", std::to_string(connections), *fewer);
        }
        // Both flags are read again for each location. They keep a fault of the main folder from
        // being repeated for every folder below it.
        dataFolderOk_ = settingFolder("DATAPATH", s.DATAPATH);
        backupFolderOk_ = settingFolder("BACKUPDATAPATH", s.BACKUPDATAPATH);
        checkStatusMail();
        checkMetricsFile();
    }

    void checkStatusMail() {
        const Settings& s = check_.settings;
        const std::size_t line = settingLine("STATUSMAILTO");
        // Without the key nobody asks for the status mail, so a missing server or sender is no
        // problem then.
        if (line == 0) return;
        const std::string none = "; tellaris-cli --status --mail sends nothing";
        // The lacks are reported one by one with no early return, so that an operator can mend
        // them together. They are placed on the line of STATUSMAILTO, the key that asks for the
        // mail; a missing key has no line of its own.
        if (Trim(s.SMTPSERVER).empty())
            add(SettingsFile, line, "STATUSMAILTO", s.STATUSMAILTO, "no SMTPSERVER is set" + none);
        if (Trim(s.STATUSMAILFROM).empty()) {
            add(SettingsFile, line, "STATUSMAILTO", s.STATUSMAILTO, "no STATUSMAILFROM is set" + none);
        }
        const std::vector<std::string> addresses = MailAddresses(s.STATUSMAILTO);
        if (addresses.empty()) add(SettingsFile, line, "STATUSMAILTO", s.STATUSMAILTO, "names no address" + none);
        for (const std::string& address : addresses) {
            if (address.find('@') == std::string::npos) {
                add(SettingsFile, line, "STATUSMAILTO", s.STATUSMAILTO, "'" + address + "' is no mail address");
            }
        }
    }

    void checkMetricsFile() {
        const std::string& path = check_.settings.METRICSFILE;
        const std::size_t line = settingLine("METRICSFILE");
        if (line == 0) return;
        const std::string none = ": a run writes no metrics file";
        // This return also protects the code below, which takes path.front() and so needs a path
        // that is not empty.
        if (path.empty() || path.back() == '/') {
            add(SettingsFile, line, "METRICSFILE", path, "names no file" + none);
            return;
        }
        const std::size_t slash = path.rfind('/');
        // The slash stays in the folder, so /run.prom gives "/" and not an empty text, whose
        // front() would be undefined. A name without a slash, such as run.prom, gives ".", which
        // is then looked up below the program folder.
        const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
        if (files_.status(folder.front() == '/' ? folder : folder_ + folder).kind != FileStatus::Kind::Folder) {
            add(SettingsFile, line, "METRICSFILE", path, "its folder is not there" + none);
        } else if (const auto problem = FolderProblem(files_, folder, folder_)) {
            add(SettingsFile, line, "METRICSFILE", path, "its folder " + *problem + none);
        }
        // A question of its own, asked whatever the folder check found: that one looks at where
        // the file would stand, this one at what the path itself names.
        if (const auto problem = MetricsPathProblem(files_, path.front() == '/' ? path : folder_ + path, folder_)) {
            add(SettingsFile, line, "METRICSFILE", path,
                *problem + ": a run writes only files of its own, and stops before calling any logger");
        }
        if (!path.ends_with(".prom")) {
            add(SettingsFile, line, "METRICSFILE", path,
                "does not end in .prom, so node_exporter's textfile collector passes it over");
        }
    }

    // Checks one main folder and completes its path in place. value refers to the setting inside
    // check_, so the locations' checks can put a subfolder's name straight behind it. A false
    // result leaves the setting as the file gave it.
    bool settingFolder(const std::string& key, std::string& value) {
        const std::size_t line = settingLine(key);
        if (value.empty()) {
            add(SettingsFile, line, key, value, "no folder is set: a run stops with \"Directory '' not found!\"");
            return false;
        }
        if (const auto problem = FolderProblem(files_, value, folder_)) {
            add(SettingsFile, line, key, value,
                *problem + ": a run stops with \"Directory '" + value + "' not found!\"");
            return false;
        }
        // A relative path is taken from the program folder: with the program folder /srv/t/ the
        // value data becomes /srv/t/data/. front() and back() are defined here because an empty
        // value has already returned.
        if (value.front() != '/') value = folder_ + value;
        if (value.back() != '/') value += '/';
        return true;
    }

    void checkBookFile() {
        using Kind = BookFileLine::Kind;
        const FileRead file = files_.read(folder_ + BookFile, BookFileLimit);
        if (!file.read()) {
            add(BookFile, 0, "", folder_ + BookFile, CannotBeRead(file));
            return;
        }
        const auto lines = BookFileLines(file.bytes);
        // A file without any line counts as unmarked too; the size is tested first so that
        // lines[0] is not touched then. A missing marker does not end the check: the lines after
        // it are still read and judged.
        const bool marked = !lines.empty() && lines[0].kind != Kind::NotMarker;
        if (!marked) {
            add(BookFile, 1, "", lines.empty() ? std::string() : lines[0].text,
                "no marker BREVANT on the first line: a run lists no location");
        }
        bareLineEnds(lines);
        const std::string stops = "; a run stops reading " + BookFile + " here";
        // The locations past the table's room: how many, and the first of them as far as its keys name it.
        int leftOut = 0;
        std::size_t firstLeftOutLine = 0;
        Location firstLeftOut;
        // Starts at the second line, as the first was judged as the marker above.
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const BookFileLine& line = lines[i];
            // Taken before the switch adds a location, so it is the number of the section that the
            // line stands in, and 0 before the first one.
            const int current = static_cast<int>(check_.locations.size());
            switch (line.kind) {
                case Kind::Marker:
                case Kind::NotMarker:
                case Kind::Empty: break;
                case Kind::Location:
                    // The list is capped at MaxLocations. Sections beyond it are only counted, and
                    // the line of the first is kept as the place to report.
                    if (static_cast<int>(check_.locations.size()) == MaxLocations) {
                        if (++leftOut == 1) firstLeftOutLine = line.number;
                        break;
                    }
                    check_.locations.push_back({Location{}, line.number, {}});
                    // current was read before push_back, so the new location's number is one more.
                    sectionWithKey(BookFile, line.number, line.text, current + 1);
                    break;
                case Kind::Section: sectionWithKey(BookFile, line.number, line.text, current); break;
                case Kind::Key:
                case Kind::NoEquals:
                case Kind::CommentBeforeEquals:
                    // Comes before the other tests, so that the keys of a section left out are
                    // neither stored in the last location of the list nor reported as its faults.
                    // While only one section has been left out, its keys go to firstLeftOut, from
                    // which the message takes the name and the code.
                    if (leftOut > 0) {
                        if (leftOut == 1 && line.kind == Kind::Key)
                            StoreLocationValue(firstLeftOut, line.key, line.value);
                        break;
                    }
                    if (line.kind == Kind::NoEquals && IsNote(line.text)) break;
                    if (current == 0) {
                        add(BookFile, line.number, "", line.text, "before the first [LOCATION]: a run ignores it");
                    } else if (line.kind == Kind::NoEquals) {
                        add(BookFile, line.number, "", line.text, "not KEY=value: a run ignores it", current);
                    } else if (line.kind == Kind::CommentBeforeEquals) {
                        add(BookFile, line.number, "", line.text, "a comment \"{\" before the \"=\"" + stops, current);
                    } else {
                        keyLine(line, current, stops);
                    }
                    break;
            }
        }
        if (leftOut > 0) {
            // The message names the first location left out and counts the others: three left out
            // read as that one "and 2 more".
            const std::string name =
                (firstLeftOut.NAME.empty() ? "" : firstLeftOut.NAME + " ") + "[" + firstLeftOut.LOCATIONCODE + "]";
            add(BookFile, firstLeftOutLine, "", "",
                "location " + std::to_string(MaxLocations + 1) + " (" + name + ")" +
                    (leftOut > 1 ? " and " + std::to_string(leftOut - 1) + " more" : std::string()) +
                    " beyond the first " + std::to_string(MaxLocations) + ": a run stops reading " + BookFile +
                    " here and never calls " + (leftOut > 1 ? "them" : "it"));
        }
        // Said only of a marked file: without the marker the problem above already tells that no
        // location is listed.
        if (marked && check_.locations.empty()) add(BookFile, 0, "", "", "no [LOCATION] line: a run lists no location");
    }

    // A CR without its LF ends no line for the reader: the lines around it read as one.
    void bareLineEnds(const std::vector<BookFileLine>& lines) {
        std::size_t count = 0;
        std::size_t first = 0;
        for (const BookFileLine& line : lines) {
            // Counts the CRs still inside a line's text. A text with two of them adds 2 to the
            // count, but the problem is reported once for the whole file, at the first line that
            // holds one.
            const auto crs = static_cast<std::size_t>(std::count(line.text.begin(), line.text.end(), '\r'));
            if (crs > 0 && first == 0) first = line.number;
            count += crs;
        }
        if (count == 0) return;
        add(BookFile, first, "", "",
            Plural(count, "line end") + " of a CR alone, which a run does not take as line ends: the lines around " +
                (count > 1 ? "them" : "it") + " read as one line");
    }

    void keyLine(const BookFileLine& line, int current, const std::string& stops) {
        CheckedLocation& entry = check_.locations[static_cast<std::size_t>(current) - 1];
        const StoreOutcome outcome = StoreLocationValue(entry.location, line.key, line.value);
        // An unknown key and a refused value return before the line is noted, so such a key counts
        // as not set. A replaced value is reported and still noted, so later problems of that key
        // point at the line whose value is in use.
        switch (outcome.kind) {
            case StoreOutcome::Kind::UnknownKey:
                unknownKey(BookFile, line.number, line.key, line.value, LocationKeys(), current);
                return;
            case StoreOutcome::Kind::Fault:
                add(BookFile, line.number, line.key, line.value, outcome.text + stops, current);
                return;
            case StoreOutcome::Kind::Replaced:
                add(BookFile, line.number, line.key, line.value, outcome.text, current);
                break;
            case StoreOutcome::Kind::Stored: break;
        }
        entry.keyLines[line.key] = line.number;
    }

    void checkLocation(int k) {
        // The references stay valid because checkLocation runs after the book is read, when
        // check_.locations no longer grows.
        const CheckedLocation& entry = check_.locations[static_cast<std::size_t>(k) - 1];
        const Location& loc = entry.location;
        const auto lineOf = [&](const std::string& key) {
            const auto it = entry.keyLines.find(key);
            // A key that no line sets is placed at the line that opens its location, the nearest
            // place to add it.
            return it == entry.keyLines.end() ? entry.line : it->second;
        };
        // Ties a problem to this location and to the line of its key. The folder and mail checks
        // are templates because they take this lambda, whose type has no name.
        const auto problem = [&](const std::string& key, const std::string& value, const std::string& text) {
            add(BookFile, lineOf(key), key, value, text, k);
        };

        if (loc.IPNUMBER.empty()) problem("IPNUMBER", loc.IPNUMBER, "no IP number: a run never calls the location");
        if (loc.PORTNUMBER.empty()) {
            problem("PORTNUMBER", loc.PORTNUMBER, "no port: a run never calls the location");
        } else if (!PortNumberUsable(loc.PORTNUMBER)) {
            problem("PORTNUMBER", loc.PORTNUMBER,
                    "not a port 1 to 65535: a run leaves the location unchecked and never calls it");
        }
        // Filling the list names a bad value in a message, which auto-start runs clear unseen.
        struct Selection {
            const char* key;
            const std::string& value;
            const char* effect;
        };
        for (const Selection& field :
             {Selection{"CONNECTIONTYPE", loc.CONNECTIONTYPE,
                        "the list shows no IP number and port; a message says so, except in auto-start runs "
                        "(/A, and every tellaris-cli run), which show none"},
              Selection{"AUTOSTART", loc.AUTOSTART,
                        "the location is not pre-checked for auto-start runs (/A, and every tellaris-cli run), "
                        "which show no message about it"},
              Selection{"AUTOSELECT", loc.AUTOSELECT,
                        "the location is not pre-checked in the window, and a message says so"}}) {
            // An empty value is left alone: only a text that is there and is no number makes a
            // problem.
            if (!field.value.empty() && !ParseNumber(field.value)) {
                problem(field.key, field.value, std::string("not a number: ") + field.effect);
            }
        }

        // The tests form a chain, so only a usable code reaches codes_, and a location gets at
        // most one problem about its code here. emplace keeps the first holder: when locations 2,
        // 5 and 7 share a code, 5 and 7 are both reported against 2, and 2 itself is not.
        if (loc.LOCATIONCODE.empty()) {
            problem("LOCATIONCODE", loc.LOCATIONCODE, "no location code: the location's files carry no code");
        } else if (!LocationCodeUsable(loc.LOCATIONCODE)) {
            problem("LOCATIONCODE", loc.LOCATIONCODE,
                    "not usable as a folder name: a run leaves the location unchecked and never calls it");
        } else if (const auto [first, fresh] = codes_.emplace(loc.LOCATIONCODE, k); !fresh) {
            const CheckedLocation& other = check_.locations[static_cast<std::size_t>(first->second) - 1];
            problem("LOCATIONCODE", loc.LOCATIONCODE,
                    "also the code of location " + std::to_string(first->second) + " (line " +
                        std::to_string(other.line) +
                        "): both would write the same files, so a run leaves this location unchecked and never "
                        "calls it");
        }

        checkLocationFolders(loc, problem);
        checkMail(loc, problem);
    }

    template <typename Problem>
    void checkLocationFolders(const Location& loc, const Problem& problem) {
        const Settings& s = check_.settings;
        // A SUBBAKPATH takes the place of the usual backup folder and is checked as it stands, not
        // below BACKUPDATAPATH. Without it the folder is the main one and the code: /bak/ and L07
        // give /bak/L07. That needs a good main folder and a usable code, whose own faults are
        // reported elsewhere.
        if (!loc.SUBBAKPATH.empty()) {
            if (const auto fault = FolderProblem(files_, loc.SUBBAKPATH, folder_))
                problem("SUBBAKPATH", loc.SUBBAKPATH, *fault);
        } else if (backupFolderOk_ && !loc.LOCATIONCODE.empty() && LocationCodeUsable(loc.LOCATIONCODE)) {
            if (const auto fault = FolderProblem(files_, s.BACKUPDATAPATH + loc.LOCATIONCODE, folder_)) {
                problem("LOCATIONCODE", loc.LOCATIONCODE, "the backup folder " + *fault);
            }
        }
        // Unlike SUBBAKPATH, this one is always a folder below DATAPATH. settingFolder has already
        // put the slash at the end of DATAPATH, so the two can simply be joined.
        if (dataFolderOk_ && !loc.SUBFILEPATH.empty()) {
            if (const auto fault = FolderProblem(files_, s.DATAPATH + loc.SUBFILEPATH, folder_))
                problem("SUBFILEPATH", loc.SUBFILEPATH, *fault);
        }
    }

    template <typename Problem>
    void checkMail(const Location& loc, const Problem& problem) {
        const bool serverSet = !Trim(check_.settings.SMTPSERVER).empty();
        // The mail fields are judged only for a location that asks for the mail; in others they
        // may stay empty. Each lack is a problem of its own, placed at the key that asks, and one
        // recipient of the two is enough.
        if (loc.ANALYSEMAIL == 1) {
            const std::string asks = "asks for the analysis mail, but ";
            if (!serverSet) problem("ANALYSEMAIL", "1", asks + "Tellaris.ini sets no SMTPSERVER");
            if (Trim(loc.MFROM).empty()) problem("ANALYSEMAIL", "1", asks + "MFROM gives no sender");
            if (Trim(loc.MTO1).empty() && Trim(loc.MTO2).empty())
                problem("ANALYSEMAIL", "1", asks + "neither MTO1 nor MTO2 gives a recipient");
            for (const auto& [key, value] :
                 {std::pair<std::string, const std::string&>{"MTYPE1", loc.MTYPE1}, {"MTYPE2", loc.MTYPE2}}) {
                if (!ParseNumber(value)) problem(key, value, "not a number: the analysis report stops with an error");
            }
        }
        if (loc.SENDMAIL == 1) {
            const std::string asks = "asks for the data file mail, but ";
            if (!serverSet) problem("SENDMAIL", "1", asks + "Tellaris.ini sets no SMTPSERVER");
            if (loc.EFROM.empty()) problem("SENDMAIL", "1", asks + "EFROM gives no sender");
            if (loc.ETO.empty()) problem("SENDMAIL", "1", asks + "ETO gives no recipient");
        }
    }

    FileSystem& files_;
    const std::string folder_;
    // A copy, so the caller's object need not outlive the call.
    const OpenFileRoom room_;
    ConfigurationCheck check_;
    std::map<std::string, std::size_t> settingLines_;
    // Each usable code with the number of the first location that has it.
    std::map<std::string, int> codes_;
    std::vector<UnknownKey> unknownKeys_;
    bool dataFolderOk_ = false;
    bool backupFolderOk_ = false;
};

}  // namespace

std::string ConfigProblem::message() const {
    std::string shown = file;
    if (line > 0) shown += " line " + std::to_string(line);
    if (location > 0)
        shown += (line > 0 ? ", location " : " location ") + std::to_string(location) + " (" + locationName + ")";
    shown += ": ";
    if (!key.empty()) {
        shown += key + "=" + value + ": ";
    } else if (!value.empty()) {
        shown += "'" + value + "': ";
    }
    return shown + text;
}

std::string NearestKey(const std::string& key, const std::vector<std::string>& known) {
    std::string nearest;
    // Starts at the largest number, so the first candidate is taken. The strict comparison below
    // lets the earlier key win a tie, which makes the answer depend on the order of the list; an
    // empty list gives an empty name.
    std::size_t best = std::string::npos;
    for (const std::string& candidate : known) {
        const std::size_t distance = EditDistance(key, candidate);
        if (distance < best) {
            best = distance;
            nearest = candidate;
        }
    }
    return nearest;
}

// programFolder must end in a slash, because the file names are joined straight to it.
ConfigurationCheck CheckConfiguration(FileSystem& files, const std::string& programFolder, const OpenFileRoom& room) {
    return Checker(files, programFolder, room).run();
}

}  // namespace tellaris
