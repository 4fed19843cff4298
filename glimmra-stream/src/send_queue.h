#pragma once

#include <QByteArray>
#include <QHostAddress>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <netinet/in.h>
#include <netinet/ip.h>
#include <sys/socket.h>
#include <unistd.h>

namespace glimmra {

// A UDP socket to one receiver, connected so that the kernel reports a receiver that
// refuses the data, or unconnected for multicast, where each universe has its own group;
// it never waits.
class Sender {
public:
    Sender() = default;
    Sender(const Sender&) = delete;
    Sender& operator=(const Sender&) = delete;
    ~Sender() { close(); }

    // 0 on success, else the errno of the failure.
    int open(const QHostAddress& address, std::uint16_t port) {
        close();
        sockaddr_storage storage{};
        const socklen_t length = toSockaddr(address, port, storage);
        if (const int error = makeSocket(storage.ss_family)) {
            return error;
        }
        // Art-Net nodes are often reached by the network's broadcast address.
        const int on = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        if (::connect(fd_, reinterpret_cast<const sockaddr*>(&storage), length) != 0) {
            const int error = errno;
            close();
            return error;
        }
        return 0;
    }

    // An IPv4 socket for multicast groups, whose packets take at most `ttl` hops.
    int openMulticast(int ttl) {
        close();
        if (const int error = makeSocket(AF_INET)) {
            return error;
        }
        const int hops = std::clamp(ttl, 1, 255);
        if (::setsockopt(fd_, IPPROTO_IP, IP_MULTICAST_TTL, &hops, sizeof hops) != 0) {
            const int error = errno;
            close();
            return error;
        }
        return 0;
    }

    bool isOpen() const { return fd_ >= 0; }

    // 0 when the packet went out, EAGAIN when the socket buffer is full, else the errno.
    // A null address sends to the connected receiver.
    int send(const QByteArray& packet, const QHostAddress& to = {}, std::uint16_t port = 0) {
        ssize_t n = 0;
        if (to.isNull()) {
            n = ::send(fd_, packet.constData(), std::size_t(packet.size()),
                       MSG_DONTWAIT | MSG_NOSIGNAL);
        } else {
            sockaddr_storage storage{};
            const socklen_t length = toSockaddr(to, port, storage);
            n = ::sendto(fd_, packet.constData(), std::size_t(packet.size()),
                         MSG_DONTWAIT | MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&storage),
                         length);
        }
        if (n == packet.size()) {
            return 0;
        }
        return errno == EWOULDBLOCK ? EAGAIN : errno;
    }

    void close() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

private:
    int makeSocket(int family) {
        fd_ = ::socket(family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        return fd_ < 0 ? errno : 0;
    }

    static socklen_t toSockaddr(const QHostAddress& address, std::uint16_t port,
                                sockaddr_storage& storage) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol) {
            auto* in = reinterpret_cast<sockaddr_in*>(&storage);
            in->sin_family = AF_INET;
            in->sin_port = htons(port);
            in->sin_addr.s_addr = htonl(address.toIPv4Address());
            return sizeof(sockaddr_in);
        }
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(port);
        const Q_IPV6ADDR a = address.toIPv6Address();
        std::copy(std::begin(a.c), std::end(a.c), in6->sin6_addr.s6_addr);
        in6->sin6_scope_id = address.scopeId().toUInt();
        return sizeof(sockaddr_in6);
    }

    int fd_ = -1;
};

// The packets of the frames go out from a thread of their own: what the system does for
// each datagram (on a loopback the receiver's part too) then costs the GUI thread
// nothing. The GUI thread never waits on it: a frame still queued for a target when the
// next one comes is replaced by it, the newest picture winning.
class SendQueue {
public:
    struct Packet {
        QByteArray data;
        QHostAddress to; // null: the receiver the socket is connected to
    };
    struct Batch {
        std::shared_ptr<Sender> socket;
        std::uint16_t port = 0;
        std::vector<Packet> packets;
        std::uint64_t target = 0; // whose packets
        std::uint64_t serial = 0; // which of its frames
        bool replaceable = true;  // not the packets that end a stream
    };
    // Called on the sending thread when a batch did not go out whole: the errno,
    // EAGAIN for a full socket buffer.
    using Failed = std::function<void(std::uint64_t target, std::uint64_t serial, int error)>;

    explicit SendQueue(Failed failed);
    SendQueue(const SendQueue&) = delete;
    SendQueue& operator=(const SendQueue&) = delete;
    // Sends what is queued, then stops.
    ~SendQueue();

    void push(Batch batch);
    // Waits at most `ms` until everything queued went out; whether it did.
    bool drain(int ms);
    // The frames replaced by newer ones before they went out.
    std::uint64_t replaced() const { return replaced_; }

private:
    void run();

    Failed failed_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Batch> queue_;
    bool busy_ = false;
    bool stop_ = false;
    std::atomic<std::uint64_t> replaced_{0};
    std::thread thread_;
};

} // namespace glimmra
