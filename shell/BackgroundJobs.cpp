/*
 * Runs each job on its own thread, kept with a shared done flag until joined. start reaps finished
 * threads under the mutex. waitAll moves the list out under the mutex and joins outside it.
 */
#include "shell/BackgroundJobs.h"

void BackgroundJobs::start(std::function<void()> job) {
    std::lock_guard lock(mutex_);
    reapFinished();
    auto done = std::make_shared<std::atomic<bool>>(false);
    running_.push_back({std::thread([job = std::move(job), done] {
                            job();
                            done->store(true);
                        }),
        done});
}

void BackgroundJobs::waitAll() {
    std::vector<Running> joining;
    {
        std::lock_guard lock(mutex_);
        joining.swap(running_);
    }
    for (Running& running : joining) running.thread.join();
}

void BackgroundJobs::reapFinished() {
    std::erase_if(running_, [](Running& running) {
        if (!running.done->load()) return false;
        running.thread.join();
        return true;
    });
}
