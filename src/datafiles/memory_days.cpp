#include "datafiles/memory_days.h"

#include "core/calendar_day.h"
#include "datafiles/day_record.h"
#include "datafiles/ma_file_text.h"

namespace tellaris {

MemoryDays DaysInMemory(ImageBytes image, ScanState scan, const LocalDateTime& downloadedAt) {
    using std::chrono::sys_days;
    MemoryDays days{downloadedAt, std::nullopt, std::nullopt};
    scan.ScanStart = scan.TodayPointer;
    scan.ScanBeforePointer = false;
    // Each search finds a record once per round of the memory; the run of searches ends at the pointer.
    for (DayRecordFound found = NextDayRecord(image, scan); found.firstBlock > 0; found = NextDayRecord(image, scan)) {
        const std::chrono::year_month_day day =
            CalendarDayOf(RecordFullYear(found.header.Year), found.header.Month, found.header.Day);
        if (!day.ok()) continue;
        if (!days.oldest || sys_days{day} < sys_days{*days.oldest}) days.oldest = day;
        if (!days.newest || sys_days{day} > sys_days{*days.newest}) days.newest = day;
    }
    return days;
}

}  // namespace tellaris
