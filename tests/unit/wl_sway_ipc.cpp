// i3's IPC framing on a socket pair: frames that come in pieces or several
// at once, events between a request and its answer, and streams that are
// not the protocol.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "platform/wayland/sway_ipc.h"

namespace {

using namespace platform::wayland;

// The test plays the compositor on the raw descriptor theirs, while ours is the socket under test.
struct SocketPair : ::testing::Test {
    SocketPair() {
        int fds[2];
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        ours = IpcSocket(fds[0]);
        theirs = fds[1];
    }
    ~SocketPair() override {
        // A test that closes this end itself must set it to -1, or the number would be closed
        // twice, perhaps after something else has reused it.
        if (theirs >= 0) ::close(theirs);
    }
    void Send(std::string_view bytes) const {
        ASSERT_EQ(::write(theirs, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    IpcSocket ours;
    int theirs = -1;
};

TEST_F(SocketPair, FramesInPiecesAndSeveralAtOnce) {
    std::string stream = EncodeIpc(kIpcWindowEvent, R"({"change":"new"})") +
                         EncodeIpc(kIpcWorkspaceEvent, "") + EncodeIpc(2, R"({"success":true})");
    IpcReader reader;
    // The stream is 74 bytes: frames of 30, 14 and 30. The first 14 go singly, then i = 14 sends
    // the other 60, and adding 74 to i ends the loop.
    std::vector<IpcMessage> got;
    // Byte by byte through the header, then the rest at once.
    for (std::size_t i = 0; i < stream.size(); i += i < 14 ? 1 : stream.size()) {
        Send(stream.substr(i, i < 14 ? 1 : std::string::npos));
        ASSERT_TRUE(ours.readAvailable(reader));
        while (auto m = reader.next()) got.push_back(*m);
    }
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].type, kIpcWindowEvent);
    EXPECT_EQ(got[0].payload, R"({"change":"new"})");
    EXPECT_EQ(got[1].type, kIpcWorkspaceEvent);
    EXPECT_EQ(got[1].payload, "");
    EXPECT_EQ(got[2].type, 2u);
    EXPECT_FALSE(reader.broken());

    ::close(theirs);
    theirs = -1;
    EXPECT_FALSE(ours.readAvailable(reader)) << "the other end's close is not seen";
}

TEST(IpcReader, StreamsThatAreNotTheProtocol) {
    std::string huge = EncodeIpc(4, "");
    // Bytes 6 to 9 are the length field, after the six of the magic word; four equal bytes read
    // the same in either byte order.
    huge[6] = huge[7] = huge[8] = huge[9] = '\x7f';  // a length of about 2 GB
    for (const std::string& bytes : {std::string("i3-ipX"), std::string("HTTP/1.1 400"), huge}) {
        IpcReader reader;
        reader.feed(bytes);
        // A good frame after the bad bytes must not revive the reader.
        reader.feed(EncodeIpc(4, "{}"));
        EXPECT_FALSE(reader.next());
        EXPECT_TRUE(reader.broken());
    }
}

TEST_F(SocketPair, RequestPassesOverEventsToItsAnswer) {
    std::thread server([fd = theirs] {
        char header[14];
        // A request with an empty payload is just its 14-byte header.
        ASSERT_EQ(::read(fd, header, sizeof header), 14);
        std::string reply = EncodeIpc(kIpcWindowEvent, "{}") + EncodeIpc(4, R"({"type":"root"})");
        ASSERT_EQ(::write(fd, reply.data(), reply.size()), static_cast<ssize_t>(reply.size()));
    });
    auto answer = ours.request(IpcType::kGetTree, "");
    // Joined before the assertion, which may return early: destroying a thread still joinable ends
    // the program.
    server.join();
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, R"({"type":"root"})");
    EXPECT_TRUE(ours.valid());
}

TEST_F(SocketPair, RequestWithoutAWholeAnswerGivesUpTheSocket) {
    // The whole frame is 29 bytes, so the header and 6 of 15 payload bytes arrive.
    Send(EncodeIpc(4, R"({"type":"root"})").substr(0, 20));  // half an answer, then silence
    EXPECT_FALSE(ours.request(IpcType::kGetTree, "", /*timeoutMs=*/50));
    // Kept open, the socket could deliver the late remainder as the start of the next answer.
    EXPECT_FALSE(ours.valid());
    EXPECT_FALSE(ours.request(IpcType::kGetTree, "")) << "a closed socket answered";
}

TEST(IpcSocket, ConnectSaysWhy) {
    std::string error;
    EXPECT_FALSE(IpcSocket::Connect("/nonexistent/sway-ipc.sock", error).valid());
    EXPECT_NE(error.find("/nonexistent/sway-ipc.sock"), std::string::npos) << error;
    // 200 characters do not fit a Unix socket address, which holds 108 bytes on Linux.
    EXPECT_FALSE(IpcSocket::Connect(std::string(200, 'x'), error).valid());
    EXPECT_NE(error.find("not usable"), std::string::npos) << error;
}

}  // namespace
