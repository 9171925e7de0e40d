#pragma once

#include <exception>
#include <thread>
#include <vector>

// Runs work(part) for every part from 0 to parts - 1 at the same time, part 0 on the calling thread,
// and returns once all are done. The first exception a part threw is thrown again here, after every
// part has ended.
template <typename Work>
void inParts(int parts, const Work &work)
{
    std::vector<std::exception_ptr> failed(size_t(parts > 0 ? parts : 0));
    const auto run = [&](int part) {
        try {
            work(part);
        } catch (...) {
            failed[size_t(part)] = std::current_exception();
        }
    };
    std::vector<std::thread> others;
    others.reserve(failed.size());
    for (int part = 1; part < parts; ++part) {
        try {
            others.emplace_back(run, part);
        } catch (...) {
            // No thread to be had: this one does the part itself.
            run(part);
        }
    }
    if (parts > 0)
        run(0);
    for (std::thread &t : others)
        t.join();
    for (const std::exception_ptr &e : failed) {
        if (e)
            std::rethrow_exception(e);
    }
}
