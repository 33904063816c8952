#include "shell/catalogue/BackgroundJobs.h"

void BackgroundJobs::start(std::function<void()> job) {
    std::lock_guard lock(mutex_);
    reapFinished();
    auto done = std::make_shared<std::atomic<bool>>(false);
    // The job and what it holds are freed before it counts as done: a job whose work is freeing a
    // large value must not leave that to the thread that reaps it.
    running_.push_back({std::thread([job = std::move(job), done]() mutable {
                            job();
                            job = nullptr;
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
