#include "send_queue.h"

#include <algorithm>
#include <chrono>

namespace glimmra {

SendQueue::SendQueue(Failed failed) : failed_(std::move(failed)), thread_([this] { run(); }) {}

SendQueue::~SendQueue() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void SendQueue::push(Batch batch) {
    {
        const std::lock_guard lock(mutex_);
        if (batch.replaceable) {
            const auto older = std::find_if(queue_.begin(), queue_.end(), [&](const Batch& b) {
                return b.replaceable && b.target == batch.target;
            });
            if (older != queue_.end()) {
                *older = std::move(batch);
                ++replaced_;
                return;
            }
        }
        queue_.push_back(std::move(batch));
    }
    wake_.notify_one();
}

bool SendQueue::drain(int ms) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, std::chrono::milliseconds(ms),
                          [this] { return queue_.empty() && !busy_; });
}

void SendQueue::run() {
    for (;;) {
        Batch batch;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            if (queue_.empty()) {
                return; // stopped, and everything went out
            }
            batch = std::move(queue_.front());
            queue_.pop_front();
            busy_ = true;
        }
        int error = 0;
        for (const Packet& p : batch.packets) {
            if ((error = batch.socket->send(p.data, p.to, batch.port)) != 0) {
                // The rest of the frame would be torn.
                break;
            }
        }
        if (error != 0) {
            failed_(batch.target, batch.serial, error);
        }
        batch = {}; // the socket may close here, once its last packets are out
        {
            const std::lock_guard lock(mutex_);
            busy_ = false;
        }
        idle_.notify_all();
    }
}

} // namespace glimmra
