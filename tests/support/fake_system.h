// A writer system for the plan's tests: every call goes to the system's own
// on real files, except the calls of one step chosen to fail, which answer
// with a chosen error and do nothing. Its clock only moves when the plan
// sleeps, so a test of the commit's retries does not wait; or it keeps the
// system's clock, for a test of what another program does meanwhile.
#pragma once

#include "fileio/writer_system.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace fake {

using writer::Clock;
using writer::Error;

enum class Step {
    Probe,            // opening the existing file as it is
    Inspect,          // reading what kind of file it is
    OpenFolder,       // reaching the folder for the temporary file
    CreateTemporary,  // creating the temporary file
    KeepOwnerAndMode, // giving it the old file's owner and mode, or attributes
    Write,            // writing the temporary file
    Sync,             // flushing it
    Close,            // closing it
    Commit,           // moving it to a name that is free
    Replace,          // moving it over the old file
    CloseFolder,      // the commit reaching the disk
    OpenInPlace,      // the fallback: opening the file itself, cut to 0
    WriteInPlace,     // the fallback's writing
};

inline const char* Name(Step step) {
    static const char* const names[] = {
        "probe",
        "inspect",
        "open folder",
        "create temporary",
        "keep owner and mode",
        "write",
        "sync",
        "close",
        "commit",
        "replace",
        "close folder",
        "open in place",
        "write in place",
    };
    return names[static_cast<int>(step)];
}

inline constexpr int kAlways = -1;

enum class Time { Fake, Real };

class System {
public:
    explicit System(Time time = Time::Fake) : saved_(writer::Calls()) {
        current_ = this;
        writer::System& calls = writer::Calls();
        calls.openExisting = [](const std::string& path, Sharing sharing, writer::Handle& file) {
            if (const Error error = Current().Fails(Step::Probe)) return error;
            return Real().openExisting(path, sharing, file);
        };
        calls.inspect = [](const writer::Handle& file, writer::Existing& existing) {
            if (const Error error = Current().Fails(Step::Inspect)) return error;
            return Real().inspect(file, existing);
        };
        calls.openFolder = [](const std::string& path, writer::Folder& folder) {
            if (Current().Fails(Step::OpenFolder)) return false;
            return Real().openFolder(path, folder);
        };
        calls.createNew = [](const writer::Folder& folder, const std::string& name,
                             const writer::Existing* existing, Sharing sharing,
                             writer::Handle& file) {
            if (const Error error = Current().Fails(Step::CreateTemporary)) return error;
            const Error error = Real().createNew(folder, name, existing, sharing, file);
            if (!error) {
                Current().temporary_ = file.value();
                Current().temporaryFolder_ = folder.path;
                Current().temporaryName_ = name;
            }
            return error;
        };
        calls.keepOwnerAndMode = [](const writer::Handle& file, const writer::Existing& existing) {
            if (const Error error = Current().Fails(Step::KeepOwnerAndMode)) return error;
            return Real().keepOwnerAndMode(file, existing);
        };
        calls.writeAll = [](const writer::Handle& file, std::string_view bytes) {
            const Step step =
                Current().IsTemporary(file.value()) ? Step::Write : Step::WriteInPlace;
            if (const Error error = Current().Fails(step)) return error;
            return Real().writeAll(file, bytes);
        };
        calls.sync = [](const writer::Handle& file) {
            if (Current().IsTemporary(file.value())) {
                if (const Error error = Current().Fails(Step::Sync)) return error;
            }
            return Real().sync(file);
        };
        calls.close = [](std::intptr_t handle) {
            const bool temporary = Current().IsTemporary(handle);
            if (temporary) Current().temporary_ = writer::Handle::kNone;
            // Refused or not, the handle is let go.
            const Error real = Real().close(handle);
            if (temporary) {
                if (Current().closed_)
                    Current().closed_(Current().temporaryFolder_, Current().temporaryName_);
                if (const Error error = Current().Fails(Step::Close)) return error;
            }
            return real;
        };
        calls.commit = [](const writer::Folder& folder, const std::string& temporary,
                          const std::string& name, bool existing) {
            if (const Error error = Current().Fails(existing ? Step::Replace : Step::Commit))
                return error;
            return Real().commit(folder, temporary, name, existing);
        };
        calls.closeFolder = [](writer::Folder& folder) {
            const Error real = Real().closeFolder(folder);
            if (const Error error = Current().Fails(Step::CloseFolder)) return error;
            return real;
        };
        calls.openInPlace = [](const std::string& path, Sharing sharing, writer::Handle& file) {
            if (const Error error = Current().Fails(Step::OpenInPlace)) return error;
            return Real().openInPlace(path, sharing, file);
        };
        if (time == Time::Real) return;
        calls.now = [] { return Current().now_; };
        calls.sleep = [](Clock::duration pause) {
            Current().pauses_.push_back(pause);
            Current().now_ += pause;
        };
    }
    ~System() {
        writer::Calls() = saved_;
        current_ = nullptr;
    }
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    // The first `times` calls of `step` from now on fail with `error`; all
    // of them with kAlways.
    void Refuse(Step step, Error error, int times = kAlways) { refusals_[step] = {error, times}; }

    // Called once the temporary file is written and closed, with its folder
    // (as the system's calls reach it) and its name.
    void WhenTemporaryClosed(
        std::function<void(const std::string& folder, const std::string& name)> closed) {
        closed_ = std::move(closed);
    }

    // How often the plan reached `step`, refused or not.
    int Reached(Step step) const {
        const auto found = reached_.find(step);
        return found == reached_.end() ? 0 : found->second;
    }
    // The plan's pauses, in order (with Time::Fake).
    const std::vector<Clock::duration>& Pauses() const { return pauses_; }
    Clock::duration Slept() const { return now_ - Clock::time_point(); }

private:
    struct Refusal {
        Error error;
        int times;
    };

    static System& Current() { return *current_; }
    static const writer::System& Real() { return writer::SystemCalls(); }

    bool IsTemporary(std::intptr_t handle) const {
        return handle != writer::Handle::kNone && handle == temporary_;
    }
    // The error the step fails with; 0 when it goes ahead.
    Error Fails(Step step) {
        ++reached_[step];
        const auto found = refusals_.find(step);
        if (found == refusals_.end() || found->second.times == 0) return 0;
        if (found->second.times > 0) --found->second.times;
        return found->second.error;
    }

    inline static System* current_ = nullptr;
    const writer::System saved_;
    std::map<Step, Refusal> refusals_;
    std::map<Step, int> reached_;
    std::intptr_t temporary_ = writer::Handle::kNone;
    std::string temporaryFolder_, temporaryName_;
    std::function<void(const std::string&, const std::string&)> closed_;
    Clock::time_point now_{};
    std::vector<Clock::duration> pauses_;
};

} // namespace fake
