#pragma once

#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <system_error>

#include "status/exit_code.h"

namespace tellaris {

// Runs a program's body so that a failure nothing inside took (no memory for the program's own parts or
// threads, under a tight `ulimit -v`) ends it with one line and a status instead of std::terminate. The
// run's own faults are taken inside it, with the log closed; what reaches here comes before or after it.
template <typename Body>
int RunToAClearEnd(const char* program, Body body) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        std::cerr << program << ": out of memory; the program ends" << std::endl;
    } catch (const std::system_error& e) {
        // A thread that cannot start for want of memory for its stack says "Resource temporarily unavailable".
        const bool memory =
            e.code() == std::errc::resource_unavailable_try_again || e.code() == std::errc::not_enough_memory;
        std::cerr << program << (memory ? ": out of memory (" : ": the program ends (") << e.what()
                  << (memory ? "); the program ends" : ")") << std::endl;
    } catch (const std::exception& e) {
        std::cerr << program << ": the program ends: " << e.what() << std::endl;
    }
    return ExitCode::StartUpStopped;
}

}  // namespace tellaris
