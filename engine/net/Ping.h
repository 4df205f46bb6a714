// The platform ping: one ICMP echo to an IPv4 address, sent from an engine worker.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/log/Result.h"

namespace engine {

/// Sends echo requests. Replace it with Ping::setBackend (tests use stand-ins that never answer).
class PingBackend {
public:
    virtual ~PingBackend() = default;
    /// Runs on a worker. Sends one echo request to `address` (dotted IPv4) and waits for its
    /// reply until `limit` has passed or `cancelled` turns true. Returns the reply time in
    /// milliseconds, or a failure saying why there is none (a silent host, a bad address, a
    /// socket the system refuses).
    virtual Result<std::uint32_t> echo(const std::string& address, std::chrono::milliseconds limit,
                                       const std::atomic<bool>& cancelled) = 0;
};

/// ICMP echo through an unprivileged ICMP datagram socket where the kernel allows one
/// (net.ipv4.ping_group_range), a raw socket otherwise (needs CAP_NET_RAW).
class IcmpPingBackend final : public PingBackend {
public:
    /// Fails when the address is not dotted IPv4, when neither socket kind can be opened, when
    /// sending or waiting fails, and when no reply comes within `limit`.
    Result<std::uint32_t> echo(const std::string& address, std::chrono::milliseconds limit,
                               const std::atomic<bool>& cancelled) override;
};

/// One ping, started when made. The outcome arrives on the main thread (phase Completions) as
/// result(): from then on isDone() is true and time() holds the reply time, or failed() is true
/// and error() says why. A host that never answers leaves isDone() false; after kReplyLimit the
/// worker gives up and failed() turns true. Destroying the ping stops its wait.
///
/// \code
///   engine::Ping ping("10.0.0.1");
///   co_await engine::WaitUntil{[&] { return ping.isDone() || ping.failed(); }};
///   if (ping.isDone()) engine::Log::info("{0} ms", ping.time());
/// \endcode
class Ping {
public:
    /// How long a worker waits for one reply.
    static constexpr std::chrono::milliseconds kReplyLimit{std::chrono::seconds(30)};

    /// Main thread. Throws engine::Error when no engine exists.
    explicit Ping(std::string address);
    ~Ping();
    Ping(const Ping&) = delete;
    Ping& operator=(const Ping&) = delete;

    /// The address given, as given.
    [[nodiscard]] const std::string& ip() const noexcept { return address_; }
    /// The outcome: the reply time in milliseconds, or why no answer will come; nullptr while the
    /// ping waits.
    [[nodiscard]] const Result<std::uint32_t>* result() const noexcept {
        return result_ ? &*result_ : nullptr;
    }
    /// The host answered.
    [[nodiscard]] bool isDone() const noexcept { return result_ && result_->ok(); }
    /// Reply time in milliseconds; -1 until answered.
    [[nodiscard]] int time() const noexcept { return isDone() ? static_cast<int>(**result_) : -1; }
    /// No answer will come: the host stayed silent for kReplyLimit, or the ping could not be sent.
    [[nodiscard]] bool failed() const noexcept { return result_ && !result_->ok(); }
    /// Why no answer will come (a silent host, a bad address, sockets refused); empty until then.
    [[nodiscard]] const std::string& error() const noexcept;

    /// The backend that pings made from now on use; nullptr restores ICMP. Main thread.
    static void setBackend(std::shared_ptr<PingBackend> backend);
    /// The backend new pings use (never null: the ICMP one unless another was set).
    [[nodiscard]] static std::shared_ptr<PingBackend> backend();

    struct Exchange;  // shared by the ping and its worker

private:
    std::string address_;
    std::optional<Result<std::uint32_t>> result_;
    std::shared_ptr<Exchange> exchange_;
};

}  // namespace engine
