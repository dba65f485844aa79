/*
 * Opens, configures, uses and closes IPv4 sockets through system calls. Open creates a descriptor,
 * applies its options, binds it and only then stores it in the entry, where -1 means no socket.
 * The free functions work on a bare descriptor and touch no entry state, so any locking around
 * them is up to the caller. The use count relies on a mutex from CreateLocks, which therefore has
 * to come first.
 */
#include "Network_SocketEntry.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>

#include "Core_Core.h"

namespace Network {

bool SocketEntry::Open(int32_t socketType, const NetAddress& bindAddress, uint32_t flags) {
    // With a socket already held, the arguments are ignored, even if they ask for another type or
    // address.
    if (socket != -1)
        return true;
    const int kind = socketType == kStream ? SOCK_STREAM : SOCK_DGRAM;
    // Close-on-exec keeps the descriptor from leaking into programs the process starts.
    const int handle = ::socket(AF_INET, kind | SOCK_CLOEXEC, 0);
    if (handle == -1)
        return false;
    if (!ApplySocketOptions(handle, socketType, flags) ||
        bind(handle, bindAddress.GetSockAddrPointer(), sizeof(sockaddr_in)) != 0) {
        // The entry is still untouched here, so a failed Open can be tried again.
        close(handle);
        return false;
    }
    socket = handle;
    type = socketType;
    // Binding to port 0 lets the system choose the port, so the address is read back from the
    // socket.
    GetLocalAddress();
    return true;
}

bool SocketEntry::EnsureBuffer(uint32_t size, int which) {
    std::vector<uint8_t>& buffer = which == 0 ? receiveBuffer : sendBuffer;
    // Buffers only grow. Growing may move the storage, so pointers into the buffer taken earlier
    // must not be used afterwards.
    if (buffer.size() < size)
        buffer.resize(size);
    return true;
}

void SocketEntry::AddUse() {
    PAL::ThreadManager::LockMutex(useLock);
    ++useCount;
    PAL::ThreadManager::UnlockMutex(useLock);
}

void SocketEntry::ReleaseUse() {
    PAL::ThreadManager::LockMutex(useLock);
    --useCount;
    PAL::ThreadManager::UnlockMutex(useLock);
}

// The result is a snapshot: the count may change as soon as the mutex is released.
int32_t SocketEntry::GetUseCount() {
    PAL::ThreadManager::LockMutex(useLock);
    const int32_t count = useCount;
    PAL::ThreadManager::UnlockMutex(useLock);
    return count;
}

const NetAddress& SocketEntry::GetLocalAddress() {
    if (socket != -1) {
        socklen_t length = sizeof(sockaddr_in);
        // If the query fails, the text is not rebuilt from the socket.
        if (getsockname(socket, localAddress.GetSockAddrPointer(), &length) == 0)
            localAddress.UpdateText();
    }
    return localAddress;
}

bool SocketEntry::CreateLocks(PAL::ThreadManager& manager) {
    // Each mutex is tried only if the one before it was made, so the last test covers all three.
    // This relies on the handles being null beforehand.
    receiveLock = manager.CreateMutex();
    if (receiveLock)
        sendLock = manager.CreateMutex();
    if (sendLock)
        useLock = manager.CreateMutex();
    if (useLock)
        return true;
    DestroyLocks(manager);
    return false;
}

void SocketEntry::DestroyLocks(PAL::ThreadManager& manager) {
    manager.DestroyMutex(receiveLock);
    manager.DestroyMutex(sendLock);
    manager.DestroyMutex(useLock);
    receiveLock = sendLock = useLock = nullptr;
}

bool SocketEntry::CloseHandle() {
    if (socket == -1)
        return true;
    // A failed close still releases the descriptor on Linux, except when
    // interrupted before anything happened; either way the handle is gone.
    close(socket);
    // The system may hand the same number to a new descriptor, so keeping it could close someone
    // else's. With -1, Open can also be used again.
    socket = -1;
    type = kNoSocketType;
    return true;
}

namespace {

bool SetIntegerOption(int socket, int level, int option, int value) {
    return setsockopt(socket, level, option, &value, sizeof(value)) == 0;
}

}  // namespace

bool SetNonBlocking(int socket) {
    const int flags = fcntl(socket, F_GETFL, 0);
    // F_SETFL replaces the status flags as a whole, hence the read first to keep the others.
    return flags != -1 && fcntl(socket, F_SETFL, flags | O_NONBLOCK) == 0;
}

// Stops at the first refused option and leaves earlier ones set; Open then discards the socket.
bool ApplySocketOptions(int socket, int32_t socketType, uint32_t flags) {
    if ((flags & kOptionBroadcast) && !SetIntegerOption(socket, SOL_SOCKET, SO_BROADCAST, 1))
        return false;
    if ((flags & kOptionDebug) && !SetIntegerOption(socket, SOL_SOCKET, SO_DEBUG, 1))
        return false;
    if ((flags & kOptionDontRoute) && !SetIntegerOption(socket, SOL_SOCKET, SO_DONTROUTE, 1))
        return false;
    if ((flags & kOptionKeepAlive) && !SetIntegerOption(socket, SOL_SOCKET, SO_KEEPALIVE, 1))
        return false;
    if ((flags & kOptionReuseAddress) && !SetIntegerOption(socket, SOL_SOCKET, SO_REUSEADDR, 1))
        return false;
    if ((flags & kOptionNoDelay) && !SetIntegerOption(socket, IPPROTO_TCP, TCP_NODELAY, 1))
        return false;
    if ((flags & kOptionNonBlocking) && !SetNonBlocking(socket))
        return false;
    if ((flags & kOptionNoLinger) && socketType == kStream) {
        // Lingering off means close returns at once while the system still tries to deliver unsent
        // data.
        const linger off{0, 0};
        if (setsockopt(socket, SOL_SOCKET, SO_LINGER, &off, sizeof(off)) != 0)
            return false;
    }
    return true;
}

namespace {

// Writes the pieces in order, waiting for room up to the wait limit.
bool SendPieces(int socket, iovec* pieces, size_t count, int32_t waitLimitMs) {
    while (count > 0) {
        msghdr message{};
        message.msg_iov = pieces;
        message.msg_iovlen = count;
        // MSG_DONTWAIT keeps even a blocking socket from stalling here, so the poll below governs
        // the waiting. MSG_NOSIGNAL turns a broken connection into an error instead of a SIGPIPE.
        const ssize_t sent = sendmsg(socket, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent >= 0) {
            size_t left = static_cast<size_t>(sent);
            // Drops finished pieces and trims the one cut short. With pieces of 10 and 100 bytes
            // and 30 sent, the first is dropped, left becomes 20, and the second resumes 20 bytes
            // in with 80 to go.
            while (count > 0 && left >= pieces->iov_len) {
                left -= pieces->iov_len;
                ++pieces;
                --count;
            }
            if (count > 0) {
                pieces->iov_base = static_cast<uint8_t*>(pieces->iov_base) + left;
                pieces->iov_len -= left;
            }
            if (sent > 0)
                continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return false;
        pollfd waiter{socket, POLLOUT, 0};
        // The limit applies to each wait, not to the whole transfer, so a slow but steady receiver
        // can take longer. On a time-out, part of the data may already have been sent.
        const int ready = poll(&waiter, 1, waitLimitMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0 || (waiter.revents & (POLLERR | POLLHUP | POLLNVAL)))
            return false;
    }
    return true;
}

}  // namespace

bool SendAll(int socket, const uint8_t* bytes, size_t size, int32_t waitLimitMs) {
    iovec piece{const_cast<uint8_t*>(bytes), size};
    // Zero bytes succeed without a system call.
    return SendPieces(socket, &piece, size > 0 ? 1 : 0, waitLimitMs);
}

bool SendFrameParts(int socket, const uint8_t* header, const void* payload, size_t payloadSize,
                    int32_t waitLimitMs) {
    // Gathering both parts in one call avoids copying them together. The casts only satisfy iovec;
    // sending does not write to the memory.
    iovec pieces[2] = {{const_cast<uint8_t*>(header), NetPacketHeader::kSize},
                       {const_cast<void*>(payload), payloadSize}};
    return SendPieces(socket, pieces, payloadSize > 0 ? 2 : 1, waitLimitMs);
}

bool WaitReadable(int socket, int32_t timeoutMs) {
    const double deadline = Core::GetTime() + timeoutMs;
    for (;;) {
        pollfd waiter{socket, POLLIN, 0};
        // Recomputed each round so interruptions don't extend the wait: 100 ms interrupted after
        // 30 leaves about 70. Negative values become 0 below, since poll would take them as no
        // time limit.
        const int remaining = static_cast<int>(deadline - Core::GetTime());
        const int ready = poll(&waiter, 1, remaining > 0 ? remaining : 0);
        // An error or hang-up also counts as readable, leaving the following read to report it.
        if (ready > 0)
            return (waiter.revents & POLLNVAL) == 0;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

int32_t GetBytesWaiting(int socket) {
    int waiting = 0;
    // A failed query looks the same as nothing waiting.
    if (ioctl(socket, FIONREAD, &waiting) != 0)
        return 0;
    return waiting;
}

}  // namespace Network
