#pragma once
// One value read on a named worker thread, for a UI that polls: the channel gets the value and
// then closes.

#include <functional>
#include <memory>
#include <string>

#include "data/channel.h"
#include "platform/threads.h"

namespace tovimar {

template <typename T>
std::shared_ptr<Channel<T>> read_on_worker(std::string name, std::function<T()> read) {
    auto channel = std::make_shared<Channel<T>>();
    spawn_named_thread(std::move(name), [channel, read = std::move(read)] {
        channel->send(read());
        channel->close();
    }).detach();
    return channel;
}

// The value once the worker has sent it; the channel is dropped then (or when it closed empty).
template <typename T>
std::optional<T> take_worker_read(std::shared_ptr<Channel<T>>& channel) {
    if (!channel) return std::nullopt;
    std::variant<T, ChannelState> got = channel->try_recv();
    if (T* value = std::get_if<T>(&got)) {
        channel.reset();
        return std::move(*value);
    }
    if (std::get<ChannelState>(got) == ChannelState::Closed) channel.reset();
    return std::nullopt;
}

}  // namespace tovimar
