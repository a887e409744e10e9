/*
 * Threads carry the server: the constructor starts one that accepts connections, and each
 * connection gets a worker of its own that reads one request, answers it and ends the sending
 * side. When stalled, no worker is started and the socket just stays open. The list of sockets and
 * the list of workers are shared under the mutex, and the destructor relies on a strict order to
 * bring it all down.
 */
#pragma once
// A tiny HTTP server on 127.0.0.1 for player tests: serves files from a folder (with byte
// ranges), answers 404 for anything else, or, when stalled, accepts and never answers.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace mediatest {

class LoopbackHttpServer {
 public:
  LoopbackHttpServer(std::string folder, bool stalled = false) : folder_(std::move(folder)), stalled_(stalled) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed port asks the kernel for a free one, which getsockname reads back below.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listener_, 16);
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
  }
  // Shutting the listener down wakes accept, which fails and ends the loop; once that thread is
  // joined no more workers can appear. Shutting the sockets down wakes workers blocked in recv or
  // send, and closing waits until they are joined, so that no descriptor number is reused under a
  // running worker.
  ~LoopbackHttpServer() {
    quitting_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    acceptor_.join();
    std::lock_guard lock(mutex_);
    for (int fd : open_) ::shutdown(fd, SHUT_RDWR);
    for (auto& t : workers_) t.join();
    for (int fd : open_) ::close(fd);
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  int connections() const { return connections_; }

  // A port nobody listens on (bound once, then let go).
  static int closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
  }

 private:
  void acceptLoop() {
    while (!quitting_) {
      int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0) return;
      ++connections_;
      std::lock_guard lock(mutex_);
      open_.push_back(fd);
      if (!stalled_) workers_.emplace_back([this, fd] { serve(fd); });
    }
  }

  void serve(int fd) {
    std::string request;
    char buf[4096];
    // A request may arrive in several pieces; the blank line marks the end of its headers.
    while (request.find("\r\n\r\n") == std::string::npos) {
      ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) return;
      request.append(buf, static_cast<std::size_t>(n));
    }
    // For "GET /clip.mp4 HTTP/1.1" the spaces are at 3 and 13, giving "/clip.mp4", whose slash
    // joins it to the folder.
    std::size_t sp = request.find(' '), sp2 = request.find(' ', sp + 1);
    std::string path = request.substr(sp + 1, sp2 - sp - 1);
    std::ifstream f(folder_ + path, std::ios::binary);
    if (path.find("..") != std::string::npos || !f) {
      send(fd, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
      ::shutdown(fd, SHUT_WR);
      return;
    }
    std::string body{std::istreambuf_iterator<char>(f), {}};
    std::size_t from = 0;
    std::size_t range = request.find("Range: bytes=");
    std::string head;
    if (range != std::string::npos) {
      // 13 is the length of "Range: bytes=", and stoul stops at the dash. With a body of 5000
      // bytes, "bytes=1000-" gives 1000-4999/5000 and a length of 4000.
      from = std::min<std::size_t>(std::stoul(request.substr(range + 13)), body.size());
      head = "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes " + std::to_string(from) + "-" +
             std::to_string(body.size() - 1) + "/" + std::to_string(body.size()) + "\r\n";
    } else {
      head = "HTTP/1.1 200 OK\r\n";
    }
    head += "Content-Type: video/mp4\r\nAccept-Ranges: bytes\r\nConnection: close\r\nContent-Length: " +
            std::to_string(body.size() - from) + "\r\n\r\n";
    send(fd, head);
    send(fd, body.substr(from));
    ::shutdown(fd, SHUT_WR);
  }

  static void send(int fd, const std::string& s) {
    std::size_t done = 0;
    while (done < s.size()) {
      // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a peer that has
      // gone away into an error return instead of a SIGPIPE, which would by default end the test
      // process.
      ssize_t n = ::send(fd, s.data() + done, s.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return;
      done += static_cast<std::size_t>(n);
    }
  }

  std::string folder_;
  bool stalled_;
  int listener_ = -1, port_ = 0;
  std::atomic<bool> quitting_{false};
  std::atomic<int> connections_{0};
  std::thread acceptor_;
  std::mutex mutex_;
  std::vector<std::thread> workers_;
  std::vector<int> open_;
};

}  // namespace mediatest
