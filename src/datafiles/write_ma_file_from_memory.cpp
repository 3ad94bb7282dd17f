/*
 * Turns the next record found in a memory image into the text of an MA count file and puts it
 * among the held saves. The record search works on the caller's ScanState, the counts become data
 * lines, and the record's date with the location code gives the file name. On that name the
 * decision falls whether to write the file, keep an existing one or skip the day.
 */
#include <exception>

#include "core/text.h"
#include "datafiles/count_file_names.h"
#include "datafiles/count_lines.h"
#include "datafiles/count_writers.h"
#include "datafiles/day_counts.h"
#include "datafiles/ma_file_text.h"
#include "datafiles/memory_file_rules.h"
#include "datafiles/save_count_file.h"

namespace tellaris {

WriterResult WriteMaFileFromMemory(ImageBytes image, ScanState& scan, const Location& loc, const WriterSetup& setup,
                                   HeldSaves& held) {
    WriterResult result;
    try {
        // No further record: -1, with the search's error when one ended it.
        const auto record = LoadNextRecordCounts(image, loc, scan, BalancingFactor::Rounded, result.error);
        if (!record) return result;
        const DayRecordHeader& day = record->header;
        const MaLineFields fields{TwoDigits(day.Day), TwoDigits(day.Month), RecordYear(day.Year),
                                  MaIdentifier(loc, false)};
        // Lines and totals are built ahead of the decision, so a day that is then skipped or kept
        // still reports its totals and its date.
        const std::string lines =
            BuildDataLines(record->counts, loc, IntervalCount(day), RecordStamps(day), result.totals,
                           [&](std::string& text, const std::string& stamp, const OutputRow& row) {
                               AppendMaDataLine(text, fields, stamp, row);
                           });
        const std::string name = CountFileName("MA", FileDateOf(day.Year, day.Month, day.Day), loc.LOCATIONCODE);
        result.day = RecordDay(day);
        const MemoryFileDecision decision = DecideMemoryFile(setup, loc, name, IntervalCount(day), held);
        switch (decision) {
            case MemoryFileDecision::SkipToday: result.code = 2; return result;
            case MemoryFileDecision::KeepExisting: result.code = 1; return result;
            case MemoryFileDecision::Write:
            case MemoryFileDecision::WriteUnlessHeldSaved: break;
        }
        const std::string guard =
            decision == MemoryFileDecision::WriteUnlessHeldSaved ? OverwriteGuard(setup, loc, name) : "";
        // Saved with the step's other files; a failed save is reported then, and the day counts as handled
        // all the same.
        HoldCountFile(setup, loc, name, lines, true, result, held, guard);
        result.code = 1;
    } catch (const std::exception& e) {
        // A standard exception from any step above ends here, so the caller gets -1 with a text. A
        // day or totals filled in by then stay in the result.
        result.code = -1;
        result.error = std::string("WriteMaFileFromMemory: ") + e.what();
    }
    return result;
}

}  // namespace tellaris
