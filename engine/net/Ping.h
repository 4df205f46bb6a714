// The platform ping: one ICMP echo to an IPv4 address, sent from an engine worker.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {

/// Sends echo requests. Replace it with Ping::setBackend (tests use stand-ins that never answer).
class PingBackend {
public:
    virtual ~PingBackend() = default;
    /// Runs on a worker. Sends one echo request to `address` (dotted IPv4) and waits for its
    /// reply until `limit` has passed or `cancelled` turns true. Returns the reply time in
    /// milliseconds, or nothing, with `error` saying why when it is more than a silent host.
    virtual std::optional<std::uint32_t> echo(const std::string& address,
                                              std::chrono::milliseconds limit,
                                              const std::atomic<bool>& cancelled,
                                              std::string& error) = 0;
};

/// ICMP echo through an unprivileged ICMP datagram socket where the kernel allows one
/// (net.ipv4.ping_group_range), a raw socket otherwise (needs CAP_NET_RAW).
class IcmpPingBackend final : public PingBackend {
public:
    std::optional<std::uint32_t> echo(const std::string& address, std::chrono::milliseconds limit,
                                      const std::atomic<bool>& cancelled,
                                      std::string& error) override;
};

/// One ping, started when made. The answer arrives on the main thread (phase Completions): from
/// then on isDone() is true and time() holds the reply time. A host that never answers leaves
/// isDone() false; after kReplyLimit the worker gives up and failed() turns true. Destroying the
/// ping stops its wait.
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

    /// Main thread; an engine must exist.
    explicit Ping(std::string address);
    ~Ping();
    Ping(const Ping&) = delete;
    Ping& operator=(const Ping&) = delete;

    [[nodiscard]] const std::string& ip() const noexcept { return address_; }
    /// The host answered.
    [[nodiscard]] bool isDone() const noexcept { return done_; }
    /// Reply time in milliseconds; -1 until answered.
    [[nodiscard]] int time() const noexcept { return time_; }
    /// No answer will come: the host stayed silent for kReplyLimit, or the ping could not be sent.
    [[nodiscard]] bool failed() const noexcept { return failed_; }
    /// Why the ping could not be sent (a bad address, sockets refused); empty otherwise.
    [[nodiscard]] const std::string& error() const noexcept { return error_; }

    /// The backend that pings made from now on use; nullptr restores ICMP. Main thread.
    static void setBackend(std::shared_ptr<PingBackend> backend);
    [[nodiscard]] static std::shared_ptr<PingBackend> backend();

    struct Exchange;  // shared by the ping and its worker

private:
    std::string address_;
    bool done_ = false;
    bool failed_ = false;
    int time_ = -1;
    std::string error_;
    std::shared_ptr<Exchange> exchange_;
};

}  // namespace engine
