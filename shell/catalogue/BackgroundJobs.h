#pragma once
// Short jobs on threads of their own (one thread per job), joined before the owner goes: the
// theme item's writes and the parsing of large catalogue replies.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class BackgroundJobs {
public:
    BackgroundJobs() = default;
    /// Waits for every job that is still running.
    ~BackgroundJobs() { waitAll(); }
    BackgroundJobs(const BackgroundJobs&) = delete;
    BackgroundJobs& operator=(const BackgroundJobs&) = delete;

    /// Runs job on a new thread; threads of jobs that have ended are joined first.
    void start(std::function<void()> job);
    /// Waits until every job started so far has ended.
    void waitAll();

private:
    struct Running {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;  // set by the thread when its job has returned
    };
    void reapFinished();

    std::mutex mutex_;              // guards running_
    std::vector<Running> running_;  // started and not yet joined
};
