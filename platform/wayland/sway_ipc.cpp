/*
 * Frames messages for i3's IPC and carries them over a Unix stream socket. request() sends one
 * encoded message and feeds what it receives to a reader of its own until an answer of the same
 * type is whole. readAvailable() only moves bytes into the caller's reader, which the caller then
 * drains with next(). A failed request() closes the socket; a failed readAvailable() leaves that
 * to the owner.
 */
#include "platform/wayland/sway_ipc.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform::wayland {

namespace {

constexpr std::string_view kMagic = "i3-ipc";
// The magic and two 32-bit fields: 6 + 8 = 14 bytes before the payload.
constexpr std::size_t kHeader = kMagic.size() + 8;

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error; SIGPIPE would by default end
        // the program. send() may take only part, hence the loop.
        ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Waits up to timeoutMs for the socket to be readable.
bool WaitReadable(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    for (;;) {
        int n = ::poll(&p, 1, timeoutMs);
        if (n < 0 && errno == EINTR) continue;
        // A hangup or error counts as readable too: the recv() that follows reports it.
        return n > 0;
    }
}

}  // namespace

std::string EncodeIpc(std::uint32_t type, std::string_view payload) {
    std::string out(kMagic);
    auto length = static_cast<std::uint32_t>(payload.size());
    out.append(reinterpret_cast<const char*>(&length), 4);
    out.append(reinterpret_cast<const char*>(&type), 4);
    out.append(payload);
    return out;
}

std::optional<IpcMessage> IpcReader::next() {
    if (broken_) return std::nullopt;
    // Compares only as much of the magic as has come: "i3" passes and waits for more, "x" breaks
    // the stream at once.
    std::size_t check = std::min(buffer_.size(), kMagic.size());
    if (buffer_.compare(0, check, kMagic.substr(0, check)) != 0) {
        broken_ = true;
        return std::nullopt;
    }
    if (buffer_.size() < kHeader) return std::nullopt;
    std::uint32_t length = 0, type = 0;
    // Copied out because the fields, at offsets 6 and 10, need not be aligned for a 32-bit read.
    std::memcpy(&length, buffer_.data() + kMagic.size(), 4);
    std::memcpy(&type, buffer_.data() + kMagic.size() + 4, 4);
    // Checked before the payload is waited for, or a senseless length would keep the buffer
    // growing.
    if (length > kMaxPayload) {
        broken_ = true;
        return std::nullopt;
    }
    // A payload of 5 needs 19 bytes; with 18 the buffer stays as it is and the next feed()
    // completes it.
    if (buffer_.size() < kHeader + length) return std::nullopt;
    IpcMessage m{type, buffer_.substr(kHeader, length)};
    buffer_.erase(0, kHeader + length);
    return m;
}

IpcSocket::~IpcSocket() { close(); }

IpcSocket& IpcSocket::operator=(IpcSocket&& o) noexcept {
    if (this != &o) {
        close();
        fd_ = o.fd_;
        o.fd_ = -1;
    }
    return *this;
}

void IpcSocket::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

IpcSocket IpcSocket::Connect(const std::string& path, std::string& error) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // ">=" leaves room for the terminating zero copied below.
    if (path.empty() || path.size() >= sizeof addr.sun_path) {
        error = "the socket path \"" + path + "\" is not usable";
        return {};
    }
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::string("no socket: ") + std::strerror(errno);
        return {};
    }
    // From here the object owns fd, so the failure return below closes it.
    IpcSocket s(fd);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        error = "cannot connect to " + path + ": " + std::strerror(errno);
        return {};
    }
    return s;
}

std::optional<std::string> IpcSocket::request(IpcType type, std::string_view payload,
                                              int timeoutMs) {
    if (fd_ < 0) return std::nullopt;
    auto want = static_cast<std::uint32_t>(type);
    if (!WriteAll(fd_, EncodeIpc(want, payload))) {
        close();
        return std::nullopt;
    }
    IpcReader reader;
    char chunk[65536];
    for (;;) {
        while (std::optional<IpcMessage> m = reader.next())
            if (m->type == want) return std::move(m->payload);
        if (reader.broken() || !WaitReadable(fd_, timeoutMs)) break;
        ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        reader.feed({chunk, static_cast<std::size_t>(n)});
    }
    // Half an answer left on the socket would be taken for the start of
    // the next one: the socket is of no further use.
    close();
    return std::nullopt;
}

bool IpcSocket::readAvailable(IpcReader& reader) {
    if (fd_ < 0) return false;
    char chunk[65536];
    for (;;) {
        // MSG_DONTWAIT affects this call alone; the socket itself stays blocking.
        ssize_t n = ::recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n > 0) {
            reader.feed({chunk, static_cast<std::size_t>(n)});
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        return false;  // closed by the other end, or failed
    }
}

}  // namespace platform::wayland
