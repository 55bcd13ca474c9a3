#pragma once
// A fake AOI server on 127.0.0.1 at a port of the system's choosing: it takes one connection
// after another, keeps every byte each one sent and answers as the test asks.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

enum class FakeReply {
    Status,       // reads the whole notice, then answers the 4-byte status
    StatusChunks, // the same, the reply one byte at a time
    CloseEarly,   // reads the notice and closes without a word
    TwoBytes,     // answers only two bytes and closes
    Silent,       // reads the notice and never answers (until the server stops)
};

class FakeAoiServer {
public:
    explicit FakeAoiServer(FakeReply reply = FakeReply::Status, uint32_t status = 0) : reply_(reply), status_(status)
    {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd_, 4) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &size) != 0)
            return;
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~FakeAoiServer()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (fd_ >= 0)
            close(fd_);
    }
    std::string port() const { return std::to_string(port_); }
    // Connections the client closed after the exchange (seen within a second).
    int closedByClient() const { return closed_; }
    // Waits (up to two seconds) until that many connections were closed by the client.
    bool waitClosed(int count)
    {
        for (int i = 0; i < 200 && closed_ < count; i++)
            usleep(10000);
        return closed_ >= count;
    }
    // What each connection sent, in order.
    std::vector<std::string> received()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }

private:
    bool ready(int fd, int ms)
    {
        pollfd p {fd, POLLIN, 0};
        return poll(&p, 1, ms) > 0;
    }
    void serve()
    {
        while (!stop_) {
            if (!ready(fd_, 20))
                continue;
            const int c = accept(fd_, nullptr, nullptr);
            if (c < 0)
                continue;
            handle(c);
            close(c);
        }
    }
    // Reads up to the end of the notice (its length field says where), one byte a read.
    std::string readNotice(int c)
    {
        std::string got;
        while (!stop_) {
            if (got.size() >= 5) {
                const auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(got[i])); };
                if (got.size() >= (b(1) << 24 | b(2) << 16 | b(3) << 8 | b(4)) + 6)
                    break;
            }
            if (!ready(c, 20))
                continue;
            char byte = 0;
            if (recv(c, &byte, 1, 0) != 1)
                break;
            got += byte;
        }
        return got;
    }
    void handle(int c)
    {
        const std::string notice = readNotice(c);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            received_.push_back(notice);
        }
        const unsigned char bytes[4] = {static_cast<unsigned char>(status_), static_cast<unsigned char>(status_ >> 8),
                                        static_cast<unsigned char>(status_ >> 16),
                                        static_cast<unsigned char>(status_ >> 24)};
        if (reply_ == FakeReply::Status)
            send(c, bytes, 4, MSG_NOSIGNAL);
        else if (reply_ == FakeReply::StatusChunks)
            for (unsigned char b : bytes) {
                send(c, &b, 1, MSG_NOSIGNAL);
                usleep(5000);
            }
        else if (reply_ == FakeReply::TwoBytes)
            send(c, bytes, 2, MSG_NOSIGNAL);
        else if (reply_ == FakeReply::Silent)
            while (!stop_)
                usleep(5000);
        char byte = 0;
        if ((reply_ == FakeReply::Status || reply_ == FakeReply::StatusChunks) && ready(c, 1000) && recv(c, &byte, 1, 0) == 0)
            closed_++;
    }

    FakeReply reply_;
    uint32_t status_;
    int fd_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stop_ {false};
    std::atomic<int> closed_ {0};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> received_;
};
