// i3's IPC, as sway speaks it over $SWAYSOCK.
//
// Every message, either way, is the six bytes "i3-ipc", the payload's
// length and the message's type (both 32-bit, in the machine's own byte
// order: the socket never leaves the machine), then the payload, JSON.
// Events carry the type with its highest bit set.  A request socket is a
// plain question and answer; a socket that subscribed to events is read
// as its data comes, so a frame may arrive in pieces, or several at once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::wayland {

enum class IpcType : std::uint32_t {
    kRunCommand = 0,
    kSubscribe = 2,
    kGetTree = 4,
    kGetVersion = 7,
};
constexpr std::uint32_t kIpcEventBit = 0x80000000u;
constexpr std::uint32_t kIpcWorkspaceEvent = kIpcEventBit | 0;
constexpr std::uint32_t kIpcWindowEvent = kIpcEventBit | 3;

struct IpcMessage {
    std::uint32_t type = 0;
    std::string payload;
};

// One message as it goes over the socket.
std::string EncodeIpc(std::uint32_t type, std::string_view payload);

// Frames out of a stream of bytes.  A stream that does not start with the
// magic, or announces a payload larger than any tree a compositor sends,
// is broken for good: nothing after it can be framed again.
class IpcReader {
public:
    static constexpr std::uint32_t kMaxPayload = 64u << 20;

    void feed(std::string_view bytes) { buffer_.append(bytes); }
    // The next whole message; nullopt when more bytes are needed or the
    // stream is broken.
    std::optional<IpcMessage> next();
    bool broken() const { return broken_; }

private:
    std::string buffer_;
    bool broken_ = false;
};

// A connected socket to the compositor, closed with the object.
class IpcSocket {
public:
    IpcSocket() = default;
    explicit IpcSocket(int fd) : fd_(fd) {}
    ~IpcSocket();
    IpcSocket(IpcSocket&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
    IpcSocket& operator=(IpcSocket&& o) noexcept;
    IpcSocket(const IpcSocket&) = delete;
    IpcSocket& operator=(const IpcSocket&) = delete;

    // Connects to the socket at `path`; on failure an invalid socket, and
    // why in `error`.
    static IpcSocket Connect(const std::string& path, std::string& error);

    bool valid() const { return fd_ >= 0; }
    int fd() const { return fd_; }

    // Sends a request and waits for its answer, at most timeoutMs for each
    // piece of it (a compositor that stopped answering must not freeze
    // us).  Events that come in between are passed over.  nullopt when the
    // socket failed, the answer did not come, or the stream broke; the
    // socket is closed then.
    std::optional<std::string> request(IpcType type, std::string_view payload,
                                       int timeoutMs = 2000);

    // Reads what has arrived without waiting into the reader.  Returns
    // false once the other end has closed or the socket failed.  The socket
    // stays open then: its number may be in a caller's poll set.
    bool readAvailable(IpcReader& reader);

private:
    void close();
    int fd_ = -1;
};

}  // namespace platform::wayland
