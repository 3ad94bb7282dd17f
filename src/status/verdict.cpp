/*
 * Gives a location one verdict and words it for people or for machine-readable outputs. VerdictOf
 * tests the cases by precedence and the first that fits wins. The wording functions take that
 * verdict and look up only the detail that goes with it.
 */
#include "status/verdict.h"

#include "core/fill.h"
#include "status/delivery_texts.h"
#include "status/status_texts.h"

namespace tellaris {

Verdict VerdictOf(const LocationStatus& l, const RunFigures* run) {
    if (!l.leftOut.empty()) return Verdict::NeverCalled;
    if (l.folderUnreadable()) return Verdict::FolderUnreadable;
    if (const CalledLocation* called = run ? run->find(l.row) : nullptr; called && called->state == RowState::Ok)
        return l.behind ? Verdict::OkStillLate : Verdict::Fresh;
    if (!l.late) return Verdict::Fresh;
    // A row called in this run that gets here did not end "OK", so its record is not asked and it
    // is Late. For a row this run did not call, or without a run, a record whose last attempt was
    // OK gives OkStillLate.
    const bool calledThisRun = run && run->find(l.row);
    return !calledThisRun && l.record() && l.record()->attemptOk ? Verdict::OkStillLate : Verdict::Late;
}

std::string VerdictWords(const LocationStatus& l, Verdict verdict, Language language) {
    const StatusTexts& t = StatusTextsFor(language);
    switch (verdict) {
        case Verdict::Fresh: return t.fresh;
        case Verdict::Late: return t.late;
        case Verdict::OkStillLate: return StillLateWords(l, language);
        case Verdict::NeverCalled: return Fill(t.neverCalled, {LeftOutText(l.leftOut, language)});
        case Verdict::FolderUnreadable: return FolderProblemText(l.history.folderProblem, language);
    }
    return "";
}

std::string StillLateWords(const LocationStatus& l, Language language) {
    const StatusTexts& t = StatusTextsFor(language);
    return l.history.newest ? Fill(t.stillLate, {Counted(static_cast<std::size_t>(l.history.ageNights), t.nights)})
                            : t.stillLateNone;
}

std::string VerdictKey(Verdict verdict) {
    switch (verdict) {
        case Verdict::Fresh: return "fresh";
        case Verdict::Late: return "late";
        case Verdict::OkStillLate: return "ok_still_late";
        case Verdict::NeverCalled: return "never_called";
        case Verdict::FolderUnreadable: return "folder_unreadable";
    }
    return "";
}

}  // namespace tellaris
